#pragma once
// The eight modelled chassis that can appear as opposition, by DROSK mech type id (the row).
#include <cstdint>
#include <optional>
#include <string>

inline constexpr std::size_t kChassisCatalogRows = 8;
inline constexpr std::uint8_t kWeightClassHeavy = 0;
inline constexpr std::uint8_t kWeightClassMedium = 1;
inline constexpr std::uint8_t kWeightClassLight = 2;

struct ChassisCatalogEntry {
    std::uint16_t typeCode = 0;  // weight class x 256 + row
    std::string displayName;
    std::string identifier;
    bool operator==(const ChassisCatalogEntry&) const = default;
};

// Empty for row 8 and above.
std::optional<ChassisCatalogEntry> chassisCatalogEntry(std::uint64_t row);
