/*
 * Finds which armour location a pixel of a chassis picture belongs to, and turns damage into
 * condition levels and palette indexes. A pixel is tested against a table of boxes, and the
 * resulting location can be reduced to a section group. Conditions run from 0 for intact to 3 for
 * gone, for armour sections and critical components alike, and sectionStateColorIndex has a colour
 * for each of these levels. Nothing is stored between calls; the tables are constant.
 */
#include "presentation/status_picture.h"

namespace {

// These values also index the armour array in sectionCondition, and statusPictureSection relies on
// their order: arms up to 1, legs up to 3.
constexpr std::uint8_t RA = 0, LA = 1, RL = 2, LL = 3, HD = 4, CT = 5, RT = 7, LT = 8;

using Boxes = std::array<StatusPictureBox, kStatusPictureBoxCount>;

// Each box is location, x, y, width and height, and the rows follow the order of kChassis. The
// right arm has the smaller x, so the walker is seen from the front. Changing the order of boxes
// within a row changes which one wins where they overlap.
constexpr std::array<Boxes, kStatusPictureChassisCount> kBoxes = {{
    // kestrin
    {{{LA, 38, 3, 3, 6},
      {RA, 16, 3, 3, 6},
      {LL, 31, 14, 7, 33},
      {RL, 19, 14, 7, 33},
      {CT, 24, 3, 9, 15},
      {LT, 34, 4, 3, 9},
      {RT, 20, 4, 3, 9},
      {HD, 26, 7, 5, 2}}},
    // talvek
    {{{LA, 39, 6, 7, 8},
      {RA, 10, 6, 7, 8},
      {LL, 31, 18, 6, 28},
      {RL, 19, 18, 6, 28},
      {CT, 23, 4, 10, 17},
      {LT, 33, 4, 5, 13},
      {RT, 18, 4, 5, 13},
      {HD, 23, 10, 10, 4}}},
    // ostrevan
    {{{LA, 37, 11, 9, 17},
      {RA, 11, 11, 9, 18},
      {LL, 30, 23, 8, 24},
      {RL, 19, 23, 8, 24},
      {CT, 25, 6, 7, 20},
      {LT, 32, 4, 5, 19},
      {RT, 20, 4, 5, 19},
      {HD, 26, 6, 5, 6}}},
    // dravelin
    {{{LA, 38, 7, 6, 18},
      {RA, 13, 7, 6, 29},
      {LL, 28, 22, 10, 25},
      {RL, 19, 22, 9, 25},
      {CT, 24, 6, 9, 20},
      {LT, 31, 4, 7, 23},
      {RT, 20, 6, 7, 20},
      {HD, 26, 3, 5, 6}}},
    // tessarin
    {{{LA, 36, 8, 8, 28},
      {RA, 11, 8, 8, 28},
      {LL, 29, 20, 11, 27},
      {RL, 15, 20, 11, 27},
      {CT, 24, 3, 7, 23},
      {LT, 31, 6, 5, 15},
      {RT, 19, 6, 5, 15},
      {HD, 25, 8, 5, 6}}},
    // mordakel
    {{{LA, 38, 10, 4, 16},
      {RA, 14, 10, 4, 16},
      {LL, 28, 26, 12, 21},
      {RL, 16, 26, 12, 21},
      {CT, 23, 12, 11, 15},
      {LT, 33, 7, 3, 18},
      {RT, 18, 7, 5, 18},
      {HD, 23, 4, 10, 8}}},
    // skellion
    {{{LA, 36, 15, 8, 16},
      {RA, 12, 15, 8, 16},
      {LL, 30, 20, 8, 27},
      {RL, 18, 20, 8, 27},
      {CT, 24, 4, 8, 17},
      {LT, 32, 8, 4, 11},
      {RT, 20, 8, 4, 11},
      {HD, 25, 11, 6, 5}}},
    // castovane
    {{{LA, 38, 7, 6, 23},
      {RA, 13, 7, 6, 34},
      {LL, 30, 23, 7, 24},
      {RL, 20, 23, 7, 24},
      {CT, 25, 12, 7, 14},
      {LT, 32, 3, 5, 19},
      {RT, 20, 9, 5, 13},
      {HD, 26, 4, 5, 8}}},
}};

// A name's position here is its row in kBoxes, so both tables must be changed together.
constexpr std::array<std::string_view, kStatusPictureChassisCount> kChassis = {
    "kestrin", "talvek", "ostrevan", "dravelin", "tessarin", "mordakel", "skellion", "castovane"};

// The right and bottom edges are exclusive: x = 38 with width 3 covers columns 38 to 40. A box
// without width or height contains nothing.
bool contains(const StatusPictureBox& box, std::int32_t px, std::int32_t py) {
    return box.width > 0 && box.height > 0 && box.x <= px && px < box.x + box.width && box.y <= py &&
           py < box.y + box.height;
}

}  // namespace

const std::array<std::array<StatusPictureBox, kStatusPictureBoxCount>, kStatusPictureChassisCount>&
statusPictureBoxes() {
    return kBoxes;
}

std::int32_t statusPictureChassisIndex(std::string_view chassisId) {
    for (std::size_t i = 0; i < kChassis.size(); ++i)
        if (kChassis[i] == chassisId)
            return static_cast<std::int32_t>(i);
    return -1;
}

std::optional<std::uint8_t> statusPictureLocationAt(std::uint32_t chassis, std::uint32_t x, std::uint32_t y) {
    // The arguments are unsigned, so a chassis index of -1 from statusPictureChassisIndex arrives
    // as a huge number and is rejected here before the table is read.
    if (chassis >= kStatusPictureChassisCount || x >= kStatusPictureWidth || y >= kStatusPictureHeight)
        return std::nullopt;
    // The boxes are measured from 1, one pixel off the picture's own columns and rows.
    const auto px = static_cast<std::int32_t>(x) + 1;
    const auto py = static_cast<std::int32_t>(y) + 1;
    std::optional<std::uint8_t> location;
    // Runs through to the end instead of stopping at the first match. Kestrin pixel (27, 6)
    // becomes (28, 7), which lies in the CT box (24..32, 3..17) and then in the HD box (26..30,
    // 7..8), so the answer is HD.
    for (const StatusPictureBox& box : kBoxes[chassis])
        if (contains(box, px, py))
            location = box.location;
    return location;
}

std::uint8_t statusPictureSection(std::uint32_t chassis, std::uint32_t x, std::uint32_t y) {
    const std::optional<std::uint8_t> location = statusPictureLocationAt(chassis, x, y);
    if (!location)
        return 0;
    // The comparisons work as ranges and must stay in this order, since LL and RL are told from
    // the arms only by having failed this test. What is left after HD is CT, RT or LT.
    if (*location <= LA)
        return 4;
    if (*location <= LL)
        return 3;
    if (*location == HD)
        return 2;
    return 1;
}

std::uint8_t sectionStateColorIndex(std::uint8_t nibble, bool inSection, std::uint8_t level, bool destroyed) {
    // Only pixels with nibble 0 take on the condition's colour. Nibble 3 turns into index 0, and
    // the other values keep their own index whatever the damage.
    if (nibble == 3)
        return 0;
    if (nibble != 0)
        return nibble;
    // A pixel to be filled stays at index 0 outside the section, and also inside it once the
    // section is destroyed, whatever the level says.
    if (!inSection || destroyed)
        return 0;
    switch (level) {
        case 1:
            return 14;
        case 2:
            return 4;
        case 3:
            return 0;
        // Level 0 ends up here, as does any level above 3.
        default:
            return 7;
    }
}

std::uint8_t sectionCondition(const DetailedMechState& state, std::uint8_t location) {
    if (!state.valid || location >= kArmorSectionCount)
        return 0;
    const ArmorSectionState& armour = state.armor[location];
    // Armour and internal sections are numbered differently, so the internal one is found through
    // the mapping table.
    const InternalSectionState& internal = state.internal[kInternalOfArmorSection[location]];
    const std::uint32_t total = std::uint32_t{armour.maximum} + internal.maximum;
    const std::uint32_t left = std::uint32_t{armour.current} + internal.current;
    // A section with no maximum at all counts as intact, not as gone.
    if (total == 0 || left >= total)
        return 0;
    // Half is rounded down and exactly half already counts as level 2: of 20 points, 11 left gives
    // 1 and 10 left gives 2; of 25 points, 13 left gives 1 and 12 left gives 2.
    if (left > total / 2)
        return 1;
    if (left > 0)
        return 2;
    return 3;
}

std::uint8_t conditionLevel(std::uint8_t state, std::int32_t hits, bool present) {
    if (!present || state >= 3)
        return 3;
    if (state == 2)
        return 2;
    if (state == 1)
        return 1;
    // Hits matter only at state 0, where they raise the level to 1; they never worsen a component
    // already at state 1 or 2.
    return hits > 0 ? 1 : 0;
}
