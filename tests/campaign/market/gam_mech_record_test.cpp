/*
 * Checks the 29-byte record of a walker's damage: system levels with the heat sinks and jump jets
 * lost among them, then ten weapon levels and nine armour levels. One pair of functions writes and
 * reads a summary state, the other builds a record from a walker and applies it to one. The record
 * holds losses but no installed maxima, so reading needs a base state or walker that already has
 * them. The side torsos change places between summary and record, but not between walker and
 * record.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "campaign/gam_mech_record.h"

namespace {

ExactMechState summary() {
    ExactMechState state;
    state.valid = true;
    state.sourceTag = "campaign_save";
    state.engineLevel = 1;
    state.gyrosLevel = 2;
    state.sensorsLevel = 3;
    state.lifeSupportLevel = 0;
    state.heatSinksCurrent = 7;
    state.heatSinksMaximum = 10;
    state.leftArmActuatorsLevel = 1;
    state.rightArmActuatorsLevel = 0;
    state.leftLegActuatorsLevel = 2;
    state.rightLegActuatorsLevel = 3;
    state.jumpJetsCurrent = 9;  // more than installed: none lost
    state.jumpJetsMaximum = 6;
    state.weaponLevels = {0, 1, 2, 3, 0, 0, 1, 0, 0, 2};
    state.armorLevels = {1, 2, 3, 0, 1, 2, 3, 1, 2};  // section 7 right torso 1, 8 left torso 2
    return state;
}

TEST(GamMechRecord, WritesTheSummaryWithTheTorsosExchanged) {
    // The filler shows a write outside the record: from offset 5 the 29 bytes fill 5 to 33, so 4
    // and 34 must keep 0xEE.
    std::vector<std::uint8_t> image(40, 0xEE);
    writeGamMechRecord(image, 5, summary());
    // Byte 4 is 10 - 7 = 3 heat sinks lost; byte 9 is 0, since 9 jump jets against 6 installed
    // must not give a negative loss.
    const std::vector<std::uint8_t> expected = {1, 2, 3, 0, 3, 1, 0, 2, 3, 0, 0, 1, 2, 3, 0,
                                                0, 1, 0, 0, 2, 1, 2, 3, 0, 1, 2, 3, 2, 1};
    EXPECT_EQ(std::vector<std::uint8_t>(image.begin() + 5, image.begin() + 34), expected);
    EXPECT_EQ(image[4], 0xEE);
    EXPECT_EQ(image[34], 0xEE);
}

TEST(GamMechRecord, ReadsBackClampedWithTheCondition) {
    ExactMechState base = summary();
    base.sourceTag = "kept";
    base.detailed = DetailedMechState{};
    GamMechRecord record{};
    record[0] = 9;                       // clamped to 3
    record[kGamHeatSinksLostByte] = 12;  // more than the 10 installed: none working
    record[kGamJumpJetsLostByte] = 2;
    record[27] = 2;  // left torso, section 8
    record[28] = 1;  // right torso, section 7
    const ExactMechState state = readGamMechRecord(record, 0, base);
    EXPECT_TRUE(state.valid);
    EXPECT_EQ(state.sourceTag, "kept");
    EXPECT_FALSE(state.detailed.has_value());
    EXPECT_EQ(state.engineLevel, 3);
    EXPECT_EQ(state.heatSinksCurrent, 0);
    EXPECT_EQ(state.jumpJetsCurrent, 4);
    EXPECT_EQ(state.armorLevels[8], 2);
    EXPECT_EQ(state.armorLevels[7], 1);
    // Three armour levels of 27 are gone: 2400 / 27 = 88. The engine at 3 and the lost heat sinks
    // do not lower it.
    EXPECT_EQ(state.conditionPercent, (2700 - 100 * 3) / 27);

    // A written summary reads back as it was (its levels are 0..3, its jump jets none lost).
    GamMechRecord written{};
    writeGamMechRecord(written, 0, summary());
    ExactMechState again = readGamMechRecord(written, 0, summary());
    EXPECT_EQ(again.armorLevels, summary().armorLevels);
    EXPECT_EQ(again.weaponLevels, summary().weaponLevels);
    EXPECT_EQ(again.heatSinksCurrent, 7);
    EXPECT_EQ(again.jumpJetsCurrent, 6);
}

TEST(GamMechRecord, ConditionOfAllAndNoArmourDamage) {
    // Nine sections at level 1 leave 18 of 27, and 1800 / 27 is cut to 66; level 7 counts as 3, so
    // the result stops at 0.
    for (const auto& [armor, percent] :
         {std::pair{0, 100}, std::pair{3, 0}, std::pair{7, 0}, std::pair{1, 66}}) {
        GamMechRecord record{};
        for (std::size_t i = kGamFirstArmorByte; i < kGamMechRecordSize; ++i)
            record[i] = static_cast<std::uint8_t>(armor);
        EXPECT_EQ(readGamMechRecord(record, 0, ExactMechState{}).conditionPercent, percent) << armor;
    }
}

TEST(GamMechRecord, RefusesARecordThatDoesNotFit) {
    std::vector<std::uint8_t> image(1816, 0);
    EXPECT_NO_THROW(writeGamMechRecord(image, 1787, summary()));
    // 1816 - 29 = 1787 is the last offset that fits. For the largest 64-bit offset, offset + 29
    // wraps to 28, so a bounds check on that plain sum would let it through.
    for (const std::uint64_t offset : {std::uint64_t{1788}, std::uint64_t{1816}, ~std::uint64_t{0}}) {
        try {
            writeGamMechRecord(image, offset, summary());
            ADD_FAILURE() << offset;
        } catch (const std::runtime_error& error) {
            EXPECT_STREQ(error.what(), "GAM mech record out of range");
        }
        EXPECT_THROW(readGamMechRecord(image, offset, ExactMechState{}), std::runtime_error);
    }
}

TEST(GamMechRecord, WalkerRecordAndItsApplication) {
    MechRecord mech = makeMechFromChassis(4, 0);
    mech.heatSinks = 9;  // of 12
    mech.systemLevels[6] = 2;
    mech.weapons[3].state = 1;
    mech.armorLevels = {0, 0, 0, 0, 0, 0, 0, 3, 1};  // left torso 3, right torso 1
    const GamMechRecord record = gamMechRecordOf(mech);
    EXPECT_EQ(record[kGamHeatSinksLostByte], 3);
    // Systems 4 to 7 lie one byte further on, behind the heat sinks lost, so system 6 is byte 7;
    // weapon 3 is byte 10 + 3.
    EXPECT_EQ(record[7], 2);
    EXPECT_EQ(record[13], 1);
    EXPECT_EQ(record[27], 3);
    EXPECT_EQ(record[28], 1);

    MechRecord restored = makeMechFromChassis(4, 0);
    restored.detailedState = DetailedMechState{};
    applyGamMechRecord(record, 0, restored);
    EXPECT_FALSE(restored.detailedState.has_value());
    EXPECT_EQ(restored.heatSinks, 9);
    EXPECT_EQ(restored.systemLevels, mech.systemLevels);
    EXPECT_EQ(restored.armorLevels, mech.armorLevels);
    EXPECT_EQ(restored.weapons[3].state, 1);
    EXPECT_EQ(restored.conditionPercent, (27 - 4) * 100 / 27);
}

}  // namespace
