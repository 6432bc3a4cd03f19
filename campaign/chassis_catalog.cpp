/*
 * Turns a row number into a catalog entry built from a fixed table, copying the names into strings
 * that the caller owns.
 */
#include "campaign/chassis_catalog.h"

#include <array>
#include <string_view>

namespace {

struct CatalogRow {
    std::uint8_t weightClass;
    std::string_view displayName;
    std::string_view identifier;
};

constexpr std::array<CatalogRow, kChassisCatalogRows> kCatalog = {{
    {kWeightClassLight, "KESTRIN", "kestrin"},
    {kWeightClassLight, "TALVEK", "talvek"},
    {kWeightClassMedium, "OSTREVAN", "ostrevan"},
    {kWeightClassMedium, "DRAVELIN", "dravelin"},
    {kWeightClassHeavy, "TESSARIN", "tessarin"},
    {kWeightClassHeavy, "MORDAKEL", "mordakel"},
    {kWeightClassHeavy, "SKELLION", "skellion"},
    {kWeightClassHeavy, "CASTOVANE", "castovane"},
}};

}  // namespace

std::optional<ChassisCatalogEntry> chassisCatalogEntry(std::uint64_t row) {
    if (row >= kChassisCatalogRows)
        return std::nullopt;
    // The range test above has to come first, because this index is unchecked. Row 3, DRAVELIN, is
    // medium, so its type code is 1 x 256 + 3 = 259.
    const CatalogRow& r = kCatalog[row];
    return ChassisCatalogEntry{static_cast<std::uint16_t>(r.weightClass * 256u + row),
                               std::string(r.displayName), std::string(r.identifier)};
}
