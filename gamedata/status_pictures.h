#pragma once
// The status bitmaps of the battle pages: one 152 x 193 picture per modelled chassis, on which the
// chassis picture of the large picture file must lie exactly. Its white pixels find the placement,
// its purple (armour) pixels must all fall on black ones of the bitmap; the placements then tell
// the battle pages where to colour each armour section.
#include <array>
#include <cstdint>
#include <filesystem>
#include <string_view>
#include <vector>

#include "gamedata/picture_set.h"

struct StatusImageRegistration {
    bool exact = false;         // every mask pixel found a match at this placement
    std::int32_t x = 0;         // column of the placement in the status picture
    std::int32_t y = 0;         // row of the placement in the status picture
    std::uint64_t matched = 0;  // mask pixels matched there

    friend bool operator==(const StatusImageRegistration&, const StatusImageRegistration&) = default;
};

struct StatusBitmapRow {
    std::uint64_t chassisRow = 0;  // row of the chassis table
    std::string_view fileName;
};

inline constexpr std::size_t kStatusBitmapCount = 8;
inline constexpr std::int32_t kStatusBitmapWidth = 152;
inline constexpr std::int32_t kStatusBitmapHeight = 193;

// One bitmap per modelled chassis, in registration order; the market-only rows 1 and 5 have none.
inline constexpr std::array<StatusBitmapRow, kStatusBitmapCount> statusBitmapTable = {{
    {0, "KES.BMP"},
    {2, "TAL.BMP"},
    {3, "OST.BMP"},
    {4, "DRV.BMP"},
    {6, "TES.BMP"},
    {7, "MRD.BMP"},
    {8, "SKL.BMP"},
    {9, "CZT.BMP"},
}};

// The armour layout 0..7 of a chassis type: 2 -> 1, 3 -> 2, 4 and 5 -> 3, 6 -> 4, 7 -> 5, 8 -> 6,
// 9 -> 7, every other type 0. The status bitmaps' rows map to 0..7 in table order.
constexpr std::size_t armorLayoutIndex(std::uint64_t chassisType) {
    switch (chassisType) {
        case 2:
            return 1;
        case 3:
            return 2;
        case 4:
        case 5:
            return 3;
        case 6:
            return 4;
        case 7:
            return 5;
        case 8:
            return 6;
        case 9:
            return 7;
        default:
            return 0;
    }
}

// The palette of the status pictures: entry nibblePaletteMap[n] holds egaPalette[n], so a nibble n
// drawn through the map shows EGA colour n, the colour numbers the bitmaps store.
std::vector<RgbColor> statusPicturePalette();

// The placement of the mask's white pixels (shown colour 15) that matches the most target pixels of
// raw nibble 15; rows first, then columns, and a later placement wins only with a higher count.
// No mask pixel, or a target smaller than the mask, gives the default registration. Never throws.
StatusImageRegistration findBestMaskOffset(const PicsImage& mask, const PicsImage& target);

// Whether every purple pixel of the chassis picture (shown colour 5 or 13) lies on a raw 0 of the
// status picture at the registration; false as well when the chassis picture has no purple pixel.
bool armorStencilMatches(const PicsImage& chassisPicture, const PicsImage& statusPicture,
                         const StatusImageRegistration& registration);

using StatusRegistrations = std::array<StatusImageRegistration, kStatusBitmapCount>;  // by armour layout

// Reads and registers the bitmaps of statusBitmapTable, in order, from the resource root against
// the chassis pictures; `chassisPictureIndex` gives the index of each chassis row's picture. The
// status pictures get statusPicturePalette and are appended in table order. Throws a runtime error
// at the first failure, leaving the rows done so far:
// "QZ_PICS status image missing for battle BMP registration",
// "battle status BMP decode failed: " + the reader's status,
// "battle status BMP does not have original 152x193 dimensions",
// "battle status BMP could not be registered exactly to QZ_PICS armor masks",
// "battle status BMP black armor stencil does not exactly match QZ_PICS purple armor pixels".
void registerStatusPictures(const std::filesystem::path& resourceRoot, const PictureSet& chassisPictures,
                            const std::array<std::int32_t, 10>& chassisPictureIndex,
                            PictureSet& statusPictures, StatusRegistrations& registrations);
