/*
 * Checks the status picture lookups against tables typed in here: which location a pixel of a
 * chassis hits, which colour a pixel takes, and how damaged a section or component counts as.
 * kRows and kLocations run in the same column order, so one index pairs a box with its location
 * code, and a second walk over them gives the expected answer for every pixel. The colour and
 * condition tests need no picture: they feed rows of values to free functions, with withSection
 * building the damage states.
 */
#include <gtest/gtest.h>

#include <array>
#include <optional>

#include "presentation/status_picture.h"

namespace {

// The rows below are copied from the status-picture description, not from the code: per chassis
// the boxes of LA, RA, LL, RL, CT, LT, RT, HD as x, y, width, height.
using BoxRow = std::array<std::array<std::int32_t, 4>, 8>;
// The outer index is the chassis index, so the blocks must stay in the order of the ids in
// ChassisIndexes. Coordinates count from 1: kestrin's LA box {38, 3, 3, 6} covers x 38 to 40,
// which are pixels 37 to 39.
const BoxRow kRows[] = {
    {{{38, 3, 3, 6},
      {16, 3, 3, 6},
      {31, 14, 7, 33},
      {19, 14, 7, 33},
      {24, 3, 9, 15},
      {34, 4, 3, 9},
      {20, 4, 3, 9},
      {26, 7, 5, 2}}},
    {{{39, 6, 7, 8},
      {10, 6, 7, 8},
      {31, 18, 6, 28},
      {19, 18, 6, 28},
      {23, 4, 10, 17},
      {33, 4, 5, 13},
      {18, 4, 5, 13},
      {23, 10, 10, 4}}},
    {{{37, 11, 9, 17},
      {11, 11, 9, 18},
      {30, 23, 8, 24},
      {19, 23, 8, 24},
      {25, 6, 7, 20},
      {32, 4, 5, 19},
      {20, 4, 5, 19},
      {26, 6, 5, 6}}},
    {{{38, 7, 6, 18},
      {13, 7, 6, 29},
      {28, 22, 10, 25},
      {19, 22, 9, 25},
      {24, 6, 9, 20},
      {31, 4, 7, 23},
      {20, 6, 7, 20},
      {26, 3, 5, 6}}},
    {{{36, 8, 8, 28},
      {11, 8, 8, 28},
      {29, 20, 11, 27},
      {15, 20, 11, 27},
      {24, 3, 7, 23},
      {31, 6, 5, 15},
      {19, 6, 5, 15},
      {25, 8, 5, 6}}},
    {{{38, 10, 4, 16},
      {14, 10, 4, 16},
      {28, 26, 12, 21},
      {16, 26, 12, 21},
      {23, 12, 11, 15},
      {33, 7, 3, 18},
      {18, 7, 5, 18},
      {23, 4, 10, 8}}},
    {{{36, 15, 8, 16},
      {12, 15, 8, 16},
      {30, 20, 8, 27},
      {18, 20, 8, 27},
      {24, 4, 8, 17},
      {32, 8, 4, 11},
      {20, 8, 4, 11},
      {25, 11, 6, 5}}},
    {{{38, 7, 6, 23},
      {13, 7, 6, 34},
      {30, 23, 7, 24},
      {20, 23, 7, 24},
      {25, 12, 7, 14},
      {32, 3, 5, 19},
      {20, 9, 5, 13},
      {26, 4, 5, 8}}},
};
// Location codes in the column order of kRows. Code 6 does not occur, so no pixel can give it.
constexpr std::array<std::uint8_t, 8> kLocations = {1, 0, 3, 2, 5, 8, 7, 4};

TEST(StatusPicture, ChassisIndexes) {
    const char* const ids[] = {"kestrin",  "talvek",   "ostrevan", "dravelin",
                               "tessarin", "mordakel", "skellion", "castovane"};
    for (std::int32_t i = 0; i < 8; ++i)
        EXPECT_EQ(statusPictureChassisIndex(ids[i]), i);
    // Ids match by exact case, and an unknown or empty one gives -1.
    EXPECT_EQ(statusPictureChassisIndex("brenlet"), -1);
    EXPECT_EQ(statusPictureChassisIndex("Kestrin"), -1);
    EXPECT_EQ(statusPictureChassisIndex(""), -1);
}

TEST(StatusPicture, HitBoxesRowByRow) {
    for (std::size_t chassis = 0; chassis < 8; ++chassis) {
        for (std::size_t i = 0; i < 8; ++i) {
            const StatusPictureBox& box = statusPictureBoxes()[chassis][i];
            EXPECT_EQ(box.location, kLocations[i]) << chassis << " " << i;
            EXPECT_EQ((std::array<std::int32_t, 4>{box.x, box.y, box.width, box.height}), kRows[chassis][i])
                << chassis << " " << i;
        }
    }
}

// An independent walk of the table: the last box (in column order) that holds the point.
std::optional<std::uint8_t> expectedLocation(std::size_t chassis, std::int32_t x, std::int32_t y) {
    std::optional<std::uint8_t> found;
    for (std::size_t i = 0; i < 8; ++i) {
        const auto& [bx, by, bw, bh] = kRows[chassis][i];
        // Pixels count from 0 and boxes from 1, hence the + 1. The far edge is exclusive:
        // kestrin's pixel x 40 becomes 41, which fails 41 < 38 + 3 for the LA box.
        if (bx <= x + 1 && x + 1 < bx + bw && by <= y + 1 && y + 1 < by + bh)
            found = kLocations[i];
    }
    return found;
}

// A picture is 56 by 49 pixels, so 2744 points are compared per chassis. ASSERT stops at the first
// difference, since one shifted box would otherwise report a failure for many pixels.
TEST(StatusPicture, EveryPixelOfEveryPicture) {
    for (std::uint32_t chassis = 0; chassis < 8; ++chassis)
        for (std::uint32_t y = 0; y < 49; ++y)
            for (std::uint32_t x = 0; x < 56; ++x)
                ASSERT_EQ(
                    statusPictureLocationAt(chassis, x, y),
                    expectedLocation(chassis, static_cast<std::int32_t>(x), static_cast<std::int32_t>(y)))
                    << chassis << " " << x << "," << y;
}

TEST(StatusPicture, LocationsAndSections) {
    // kestrin: (26, 7) lies in the CT box and the HD box; the head wins. Pixels are one off the boxes.
    EXPECT_EQ(statusPictureLocationAt(0, 25, 6), std::optional<std::uint8_t>(4));
    EXPECT_EQ(statusPictureLocationAt(0, 23, 2), std::optional<std::uint8_t>(5));
    EXPECT_EQ(statusPictureLocationAt(0, 24, 2), std::optional<std::uint8_t>(5));
    EXPECT_EQ(statusPictureLocationAt(0, 0, 0), std::nullopt);
    // Chassis 8, x 56 and y 49 are each the first value out of range.
    EXPECT_EQ(statusPictureLocationAt(8, 25, 6), std::nullopt);
    EXPECT_EQ(statusPictureLocationAt(0, 56, 6), std::nullopt);
    EXPECT_EQ(statusPictureLocationAt(0, 25, 49), std::nullopt);

    EXPECT_EQ(statusPictureSection(0, 37, 2), 4);   // LA
    EXPECT_EQ(statusPictureSection(0, 15, 2), 4);   // RA
    EXPECT_EQ(statusPictureSection(0, 30, 20), 3);  // LL
    EXPECT_EQ(statusPictureSection(0, 25, 6), 2);   // HD
    EXPECT_EQ(statusPictureSection(0, 23, 2), 1);   // CT
    EXPECT_EQ(statusPictureSection(0, 33, 3), 1);   // LT
    EXPECT_EQ(statusPictureSection(0, 0, 0), 0);
}

TEST(StatusPicture, PixelColours) {
    // Columns: nibble, in section, level, destroyed, expected index. Nibble 0 inside a section
    // takes the level's colour (7, 14, 4, 0 for levels 0 to 3, and 7 again for 9), or 0 once
    // destroyed. Nibble 3 becomes 0, while 5 and 15 keep their own index.
    const std::tuple<std::uint8_t, bool, std::uint8_t, bool, std::uint8_t> rows[] = {
        {3, true, 0, false, 0}, {5, true, 2, false, 5}, {15, false, 0, true, 15}, {0, false, 1, false, 0},
        {0, true, 0, true, 0},  {0, true, 0, false, 7}, {0, true, 1, false, 14},  {0, true, 2, false, 4},
        {0, true, 3, false, 0}, {0, true, 9, false, 7},
    };
    for (const auto& [nibble, inSection, level, destroyed, index] : rows)
        EXPECT_EQ(sectionStateColorIndex(nibble, inSection, level, destroyed), index)
            << int(nibble) << " " << inSection << " " << int(level) << " " << destroyed;
}

// Armour and internal entries have separate indices because the two arrays do not line up:
// location 6 goes with internal entry 5.
DetailedMechState withSection(std::uint8_t armour, std::uint16_t armourMax, std::uint16_t armourLeft,
                              std::size_t internal, std::uint16_t internalMax, std::uint16_t internalLeft) {
    DetailedMechState s;
    s.valid = true;
    s.armor[armour].maximum = armourMax;
    s.armor[armour].current = armourLeft;
    s.internal[internal].maximum = internalMax;
    s.internal[internal].current = internalLeft;
    return s;
}

TEST(StatusPicture, SectionConditions) {
    struct Row {
        std::uint8_t location;
        std::size_t internal;
        std::uint16_t armourLeft;
        std::uint16_t internalLeft;
        std::uint8_t condition;
    };
    // Each location with 6 armour and 4 internal points: a total of 10.
    const Row rows[] = {
        {0, 0, 6, 4, 0}, {1, 1, 2, 4, 1}, {2, 2, 1, 4, 2}, {3, 3, 0, 0, 3}, {4, 4, 5, 0, 2},
        {5, 5, 6, 0, 1}, {6, 5, 0, 1, 2}, {7, 6, 3, 3, 1}, {8, 7, 0, 0, 3},
    };
    // Armour and structure are added before grading: 2 + 4 = 6 of 10 is above half and gives 1, 1
    // + 4 = 5 is exactly half and gives 2, and nothing left gives 3.
    for (const Row& row : rows)
        EXPECT_EQ(
            sectionCondition(withSection(row.location, 6, row.armourLeft, row.internal, 4, row.internalLeft),
                             row.location),
            row.condition)
            << int(row.location);
    EXPECT_EQ(sectionCondition(withSection(0, 0, 0, 0, 0, 0), 0), 0);  // nothing to lose
    EXPECT_EQ(sectionCondition(withSection(0, 6, 9, 0, 4, 4), 0), 0);  // more than the maximum left
    EXPECT_EQ(sectionCondition(withSection(3, 6, 0, 3, 4, 0), 9), 0);
    DetailedMechState invalid = withSection(3, 6, 0, 3, 4, 0);
    // The same losses give 3 in a valid state; an invalid one counts as undamaged.
    invalid.valid = false;
    EXPECT_EQ(sectionCondition(invalid, 3), 0);
}

TEST(StatusPicture, ComponentConditions) {
    // Columns: state, hits, present, expected level. Hits raise state 0 to 1 but a negative count
    // does not, state 9 is held at 3, and an absent component counts as 3 even with state 0.
    const std::tuple<std::uint8_t, std::int32_t, bool, std::uint8_t> rows[] = {
        {0, 0, true, 0}, {0, 2, true, 1}, {1, 0, true, 1},  {2, 0, true, 2},
        {3, 0, true, 3}, {9, 0, true, 3}, {0, 0, false, 3}, {0, -1, true, 0},
    };
    for (const auto& [state, hits, present, level] : rows)
        EXPECT_EQ(conditionLevel(state, hits, present), level) << int(state) << " " << hits << " " << present;
}

}  // namespace
