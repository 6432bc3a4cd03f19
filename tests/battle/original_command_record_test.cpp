/*
 * Checks the 16-bit angle arithmetic of the old rules and the placement record built on it.
 * fixedAtan2 turns an offset into an angle of 65536 units per turn through a 512-entry table, and
 * originalCommandRecord uses such bearings to give a slot its heading. The command word picks the
 * way: 0, 2 and 4 face the other side's first slot, 1 faces a field edge, 3 faces a point, and the
 * other words tried give no valid record. The record tests start from request() and change only
 * the fields a case needs.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "battle/fixed_angles.h"
#include "battle/original_command_record.h"

namespace {

using qz::battle::CommandRecordInput;
using qz::battle::fixedAtan2;
using qz::battle::OriginalCommandRecord;
using qz::battle::originalCommandRecord;

TEST(FixedAngles, ArcTangentOfTheAxesAndDiagonals) {
    struct Case {
        std::int32_t a, b;
        std::int16_t angle;
    };
    // Angle 0 points along +b and grows towards -a. In the row 40000, -20000 the ratio 1/2 selects
    // entry 256, which is 302; one table unit is 16 angle units, so 302 * 16 = 4832 beyond -16384
    // gives -21216.
    const Case cases[] = {
        {0, 0, 0},
        {0, 5, 0},
        {-5, 0, 16384},
        {5, 0, -16384},
        {0, -5, -32768},
        {1, 1, -8192},
        {-1, 1, 8192},
        {-1, -1, 24576},
        {1, -1, -24576},
        {40000, -20000, -21216},      // 4096 - T[256] = 3794
        {-2147483647 - 1, 0, 16384},  // the most negative x still has a magnitude
    };
    for (const Case& c : cases)
        EXPECT_EQ(fixedAtan2(c.a, c.b), c.angle) << c.a << ", " << c.b;
}

TEST(FixedAngles, TableIsTheFlooredArcTangent) {
    // Near zero the table climbs by about 1.27 per entry, so flooring skips 4: entry 3 is 3.8
    // before flooring and entry 4 is 5.1.
    const std::uint16_t first[] = {0, 1, 2, 3, 5, 6, 7, 8};
    for (std::size_t i = 0; i < 8; ++i)
        EXPECT_EQ(qz::battle::kFixedAtanTable[i], first[i]);
    EXPECT_EQ(qz::battle::kFixedAtanTable[256], 302);
    EXPECT_EQ(qz::battle::kFixedAtanTable[511], 511);
    // Every entry is at least 2e-4 from an integer, so the host's atan is exact enough to check it.
    for (std::size_t i = 0; i < 512; ++i) {
        const double value = std::atan(static_cast<double>(i) / 512.0) * 2048.0 / std::numbers::pi;
        EXPECT_EQ(qz::battle::kFixedAtanTable[i], static_cast<std::uint16_t>(std::floor(value))) << i;
    }
}

// Player first slot at the origin, the opposing one at (1000, 1000): bearing -8192.
CommandRecordInput request(std::uint8_t slot, std::int16_t word) {
    CommandRecordInput in;
    in.slot = slot;
    in.valid = true;
    in.commandWord = word;
    in.placementPresent = true;
    // The slot stands 10, 20 away from its side's first slot, so a bearing taken from the slot
    // itself would not come out as exactly -8192.
    in.x = slot < 4 ? 10 : 1010;
    in.z = slot < 4 ? 20 : 1020;
    in.opposingSlot0X = 1000;
    in.opposingSlot0Z = 1000;
    in.boundaryPresent = true;
    return in;
}

TEST(OriginalCommandRecord, BearingModesFaceTheOtherSide) {
    for (const std::int16_t word : {0, 2, 4}) {
        const OriginalCommandRecord player = originalCommandRecord(request(0, word));
        ASSERT_TRUE(player.valid) << word;
        EXPECT_EQ(player.kind, qz::battle::kCommandKindBearing);
        EXPECT_EQ(player.bearing, -8192);
        EXPECT_EQ(player.heading, -8192);
        EXPECT_EQ(player.opposing, 0);
        // The opposing side turns by the old half turn of 32760.
        const OriginalCommandRecord opposing = originalCommandRecord(request(5, word));
        // This is 24568, eight units short of the exact half turn at 24576.
        EXPECT_EQ(opposing.heading, -8192 + 32760);
        EXPECT_EQ(opposing.opposing, 1);
        EXPECT_EQ(opposing.word, word);
        EXPECT_EQ(opposing.x, 1010);
        EXPECT_EQ(opposing.y, 300);
        EXPECT_EQ(opposing.z, 1020);
        EXPECT_EQ(opposing.flag, 1);
    }
    // bearing + 32760 wraps in 16 bits.
    CommandRecordInput wrapped = request(4, 0);
    wrapped.opposingSlot0X = -1000;
    wrapped.opposingSlot0Z = -1000;  // bearing 24576
    // 24576 + 32760 = 57336 does not fit a signed 16-bit word, so the heading becomes -8200.
    EXPECT_EQ(originalCommandRecord(wrapped).heading, static_cast<std::int16_t>(24576 + 32760 - 65536));
}

TEST(OriginalCommandRecord, EdgeModeTakesTheFirstEdgeBit) {
    struct Case {
        std::uint8_t bits;
        std::uint8_t chosen;
        std::int16_t heading;
    };
    // The lowest of the four low bits wins: 0x3A holds 2, 8 and two higher bits and gives 2, while
    // 0x30 has none of the four and gives 0.
    const Case cases[] = {{0x00, 0, 0},      {0x01, 1, 0},     {0x02, 2, 32760}, {0x04, 4, 16380},
                          {0x08, 8, -16380}, {0x0C, 4, 16380}, {0x3A, 2, 32760}, {0x30, 0, 0}};
    for (const Case& c : cases) {
        CommandRecordInput in = request(0, 1);
        in.edgeBits = c.bits;
        const OriginalCommandRecord out = originalCommandRecord(in);
        ASSERT_TRUE(out.valid) << int{c.bits};
        EXPECT_EQ(out.kind, qz::battle::kCommandKindEdge);
        EXPECT_EQ(out.chosenEdgeBit, c.chosen) << int{c.bits};
        EXPECT_EQ(out.heading, c.heading) << int{c.bits};
        EXPECT_EQ(out.edgeBits, c.bits);
    }
    CommandRecordInput noBoundary = request(0, 1);
    // Without a boundary there is no edge to face and the record is refused; with one, even zero
    // edge bits give a valid record.
    noBoundary.boundaryPresent = false;
    EXPECT_FALSE(originalCommandRecord(noBoundary).valid);
}

TEST(OriginalCommandRecord, PointModeFacesThePointFromItsOwnSide) {
    CommandRecordInput player = request(1, 3);
    player.explicitPoint = true;
    player.explicitX = -500;
    player.explicitZ = 0;
    const OriginalCommandRecord toPoint = originalCommandRecord(player);
    ASSERT_TRUE(toPoint.valid);
    EXPECT_EQ(toPoint.kind, qz::battle::kCommandKindPoint);
    EXPECT_EQ(toPoint.heading, 16384);  // from the player's first slot, not from slot 1's own place

    CommandRecordInput opposing = request(6, 3);
    opposing.explicitPoint = true;
    opposing.explicitX = 1000;
    opposing.explicitZ = 0;
    // The opposing side faces the point directly: the 32760 of the bearing modes is not added,
    // which would give -8.
    EXPECT_EQ(originalCommandRecord(opposing).heading, -32768);  // from (1000, 1000) straight down z

    CommandRecordInput substituted = request(0, 3);
    substituted.explicitPoint = true;
    // The flag wins over the explicit point. The expected heading uses the fixed point's
    // coordinates unchanged because the player's first slot is the origin.
    substituted.substitution = true;
    const OriginalCommandRecord toSubstitute = originalCommandRecord(substituted);
    EXPECT_EQ(toSubstitute.kind, qz::battle::kCommandKindSubstitution);
    EXPECT_EQ(toSubstitute.heading,
              fixedAtan2(qz::battle::kSubstitutionPointX, qz::battle::kSubstitutionPointZ));

    EXPECT_FALSE(originalCommandRecord(request(0, 3)).valid);  // no point at all
}

TEST(OriginalCommandRecord, InvalidRequestsHaveNoFacing) {
    struct Case {
        std::string name;
        CommandRecordInput in;
    };
    // Slots 0 to 3 are the player's side and 4 to 7 the opposing one, so 8 is the first number
    // outside.
    CommandRecordInput slot8 = request(8, 0);
    CommandRecordInput invalid = request(0, 0);
    invalid.valid = false;
    CommandRecordInput word5 = request(0, 5);
    CommandRecordInput negative = request(0, -1);  // 65535 as an unsigned word
    CommandRecordInput unplaced = request(0, 0);
    unplaced.placementPresent = false;
    const Case cases[] = {{"slot 8", slot8},
                          {"not valid", invalid},
                          {"word 5", word5},
                          {"word -1", negative},
                          {"no placement", unplaced}};
    for (const Case& c : cases) {
        const OriginalCommandRecord out = originalCommandRecord(c.in);
        EXPECT_FALSE(out.valid) << c.name;
        EXPECT_EQ(out.kind, qz::battle::kCommandKindNone) << c.name;
        EXPECT_EQ(out.heading, 0) << c.name;
    }
    EXPECT_FALSE(originalCommandRecord(word5).wordInRange);
    EXPECT_TRUE(originalCommandRecord(request(0, 0)).wordIsZero);
}

}  // namespace
