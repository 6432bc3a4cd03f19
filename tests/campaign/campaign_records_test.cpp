/*
 * Covers the campaign's plain records and the rules that convert between them: chassis numbers and
 * identifiers, walkers built from chassis rows, lance choices, mission stages and default values.
 * Most tests call free functions on records they build themselves, so they share nothing and can
 * run in any order. A walker usually starts in makeMechFromChassis or initMechRecord, is altered
 * field by field, and then goes through exactStateFromMech or applyExactMechState, which mirror
 * each other across the two torso sections. The last two tests use the App fixture instead and
 * look at the campaign a new App holds and at its seeding.
 */
#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include "campaign/campaign_records.h"
#include "campaign/chassis_table.h"
#include "campaign/lance_choices.h"
#include "campaign/mech_record.h"
#include "campaign/mission_sequence_tests.h"
#include "campaign/pilot_record.h"
#include "mechs/chassis_combat_tables.h"
#include "tests/campaign/app_fixture.h"
#include "tests/support/main_image_builder.h"

namespace {

// Normalising maps a number above 9 to type 2, while validating returns the number itself or
// nothing. Type 0 is a real chassis, so it is compared as a value.
TEST(ChassisTypes, NormaliseAndValidate) {
    EXPECT_EQ(normaliseChassisType(2), 2u);
    EXPECT_EQ(normaliseChassisType(10), 2u);
    EXPECT_EQ(normaliseChassisType(65535), 2u);
    EXPECT_EQ(normaliseChassisType(9), 9u);
    EXPECT_EQ(normaliseChassisType(1), 1u);
    EXPECT_EQ(isValidChassisType(9), ChassisType{9});
    EXPECT_EQ(isValidChassisType(0), ChassisType{0});
    EXPECT_FALSE(isValidChassisType(10));
    EXPECT_FALSE(isValidChassisType(0xFFFF));

    EXPECT_EQ(chassisIdFromIndex(0), "kestrin");
    EXPECT_EQ(chassisIdFromIndex(9), "castovane");
    // 1 and 5 are valid chassis numbers without an identifier, so an empty result does not by
    // itself mean that the number is out of range, as 10 is.
    EXPECT_FALSE(chassisIdFromIndex(1));
    EXPECT_FALSE(chassisIdFromIndex(5));
    EXPECT_FALSE(chassisIdFromIndex(10));
}

TEST(ChassisTypes, IdentifiersNameTheirTypeExactly) {
    const std::pair<std::string_view, std::optional<ChassisType>> cases[] = {{"kestrin", 0},
                                                                             {"talvek", 2},
                                                                             {"ostrevan", 3},
                                                                             {"dravelin", 4},
                                                                             {"tessarin", 6},
                                                                             {"mordakel", 7},
                                                                             {"skellion", 8},
                                                                             {"castovane", 9},
                                                                             {"KESTRIN", std::nullopt},
                                                                             {"kestrin ", std::nullopt},
                                                                             {"", std::nullopt},
                                                                             {"kestri", std::nullopt}};
    for (const auto& [id, type] : cases) {
        EXPECT_EQ(chassisIndexFromId(id), type) << id;
        // Asks whether the optional holds a value, not whether the type is nonzero, so kestrin
        // with type 0 takes the round trip as well.
        if (type) {
            EXPECT_EQ(chassisIdFromIndex(*type), std::string(id));
        }
    }
}

TEST(ChassisTypes, OriginalBytesComeFromThreeImageRanges) {
    // Distinct values from 100 to 129 make a swapped, shifted or repeated range show up in the
    // comparison.
    std::array<std::uint8_t, 30> bytes{};
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<std::uint8_t>(100 + i);
    ByteImage image = testsupport::MainImageBuilder().placeChassisOriginalBytes(bytes).image();
    EXPECT_EQ(image.size(), 47138u);
    EXPECT_EQ(chassisOriginalBytes(image), bytes);
    image[47095] = 0xEE;  // between the second and the third row: not read
    EXPECT_EQ(chassisOriginalBytes(image), bytes);
    // 47138 bytes is the exact minimum: with one byte less the last range is cut, and the read
    // must throw instead of returning a short row.
    image.pop_back();
    EXPECT_THROW(chassisOriginalBytes(image), std::out_of_range);
}

TEST(MechRecords, NewWalkerTakesItsChassisRow) {
    const MechRecord mech = makeMechFromChassis(4, -1);
    EXPECT_EQ(mech.chassisName, u"DRAVELIN");
    EXPECT_EQ(mech.heatSinks, 12);
    EXPECT_EQ(mech.heatSinksMax, 12);
    EXPECT_EQ(mech.jumpJets, 3);
    EXPECT_EQ(mech.jumpJetsMax, 3);
    EXPECT_EQ(mech.weightTons, 55);
    EXPECT_EQ(mech.speedKph, 86);
    EXPECT_EQ(mech.jumpCapacity, 90);
    EXPECT_EQ(mech.iconPicture, 18);
    EXPECT_EQ(mech.largePicture, 10);
    EXPECT_EQ(mech.conditionPercent, 100);
    EXPECT_EQ(mech.pilotSlot, -1);
    EXPECT_FALSE(mech.detailedState);
    int weapons = 0;
    for (const MechWeapon& weapon : mech.weapons)
        weapons += weapon.name.empty() ? 0 : 1;
    EXPECT_EQ(weapons, 4);
    EXPECT_EQ(mech.weapons[2].name, u"QEN2");
    EXPECT_EQ(mech.weapons[2].location, u"HD");
    // Building a walker does not fall back to type 2 as normaliseChassisType does: a number past
    // the table throws.
    EXPECT_THROW(makeMechFromChassis(10, 0), std::out_of_range);
}

TEST(MechRecords, DefaultAmmunitionFromTheModelOrTwentyFivePerKind) {
    // A modelled chassis takes its ammunition profile.
    const MechRecord talvek = makeMechFromChassis(2, 0);
    const mech3d::MechAmmunitionProfile profile = mech3d::mechAmmunitionProfile("talvek");
    for (std::size_t kind = 0; kind < 6; ++kind)
        EXPECT_EQ(talvek.ammunition[kind], profile.rounds[kind]) << kind;
    // The market-only grathmoor carries YW/5 and QEN6.
    const MechRecord grathmoor = makeMechFromChassis(5, 0);
    // Present kinds and rounds line up by index: kinds 0 and 4 are true, so exactly those two
    // places get 25 rounds.
    EXPECT_EQ(presentAmmunitionKinds(grathmoor),
              (std::array<bool, 6>{true, false, false, false, true, false}));
    EXPECT_EQ(grathmoor.ammunition, (std::array<std::int32_t, 6>{25, 0, 0, 0, 25, 0}));
    // "M LAS" carries nothing; names compare as whole texts.
    MechRecord lasers = initMechRecord();
    lasers.chassisType = 1;
    lasers.weapons[0].name = u"M LAS";
    lasers.weapons[1].name = u"MGX";
    EXPECT_EQ(defaultAmmunitionLoadout(lasers), (std::array<std::int32_t, 6>{}));
}

TEST(MechRecords, ExactStateClampsAndSwapsTheTorsos) {
    MechRecord mech = makeMechFromChassis(2, 0);
    mech.heatSinks = 300;
    mech.heatSinksMax = -4;
    // System levels are cut to eight bits, not clamped like the heat sinks: 0x102 & 0xFF is 2,
    // where clamping would have given a high level.
    mech.systemLevels[0] = 0x102;  // the low byte
    mech.weapons[1].state = 2;
    mech.armorLevels = {1, 2, 3, 0, 1, 2, 3, 1, 2};
    mech.conditionPercent = -7;
    const ExactMechState state = exactStateFromMech(mech, "campaign_save");
    EXPECT_TRUE(state.valid);
    EXPECT_EQ(state.sourceTag, "campaign_save");
    EXPECT_EQ(state.heatSinksCurrent, 255);
    EXPECT_EQ(state.heatSinksMaximum, 0);
    EXPECT_EQ(state.engineLevel, 2);
    EXPECT_EQ(state.weaponLevels[1], 2);
    EXPECT_EQ(state.conditionPercent, 0);
    EXPECT_EQ(state.jumpJetsMaximum, 3);
    // Walker armour 7 (left torso) is section 8, walker armour 8 (right torso) section 7.
    EXPECT_EQ(state.armorLevels, (std::array<DamageLevel, 9>{1, 2, 3, 0, 1, 2, 3, 2, 1}));
}

TEST(MechRecords, ApplyingAStateCapsLevelsAndRecomputesTheCondition) {
    ExactMechState state;
    state.valid = true;
    // Damage levels run from 0 to 3, so 7 and 9 both end as 3; counts such as the 200 jump jets
    // pass through unchanged.
    state.weaponLevels[0] = 7;
    state.gyrosLevel = 9;
    state.heatSinksCurrent = 11;
    state.jumpJetsMaximum = 200;
    state.conditionPercent = 1;  // not read
    state.armorLevels = {0, 0, 0, 0, 0, 0, 0, 2, 1};
    MechRecord mech = makeMechFromChassis(0, 3);
    mech.repairCost = 777;
    applyExactMechState(mech, state);
    EXPECT_EQ(mech.weapons[0].state, 3);
    EXPECT_EQ(mech.systemLevels[1], 3);
    EXPECT_EQ(mech.heatSinks, 11);
    EXPECT_EQ(mech.jumpJetsMax, 200);
    EXPECT_EQ(mech.armorLevels[7], 1);
    EXPECT_EQ(mech.armorLevels[8], 2);
    // Nine sections with at most 3 levels each give 27; levels 2 and 1 take off 3, so 2400 / 27
    // rounds down to 88. The incoming value of 1 plays no part.
    EXPECT_EQ(mech.conditionPercent, (27 - 3) * 100 / 27);
    EXPECT_EQ(mech.pilotSlot, 3);
    EXPECT_EQ(mech.repairCost, 777);
    EXPECT_EQ(mech.chassisName, u"KESTRIN");
    const ExactMechState back = exactStateFromMech(mech, "roundtrip");
    EXPECT_EQ(back.armorLevels[7], 2);
    EXPECT_EQ(back.armorLevels[8], 1);

    // With a detailed state the condition follows the armour points.
    DetailedMechState detailed;
    detailed.valid = true;
    // Equal sections make the expected share independent of how many there are: 15 of 20 is 75
    // percent. The armour levels alone would still give 88, so the result shows which source wins.
    for (ArmorSectionState& section : detailed.armor) {
        section.maximum = 20;
        section.current = 15;
    }
    state.detailed = detailed;
    applyExactMechState(mech, state);
    EXPECT_EQ(mech.conditionPercent, 75);
    ASSERT_TRUE(mech.detailedState);
    // Applying a state without details must clear the walker's earlier ones, or its condition
    // would keep following stale points.
    state.detailed.reset();
    applyExactMechState(mech, state);
    EXPECT_FALSE(mech.detailedState);
}

TEST(MechRecords, ConditionWithoutPointsOrLevels) {
    MechRecord mech = initMechRecord();
    // A total maximum of 0 must give 0 percent and not divide by zero.
    mech.detailedState = DetailedMechState{};  // all maxima 0
    mechConditionPercent(mech);
    EXPECT_EQ(mech.conditionPercent, 0);
    mech.detailedState.reset();
    mech.armorLevels.fill(9);  // each held to 3
    mechConditionPercent(mech);
    EXPECT_EQ(mech.conditionPercent, 0);
    // Negative levels are held to 0, so they cannot push the condition above 100.
    mech.armorLevels.fill(-2);
    mechConditionPercent(mech);
    EXPECT_EQ(mech.conditionPercent, 100);
}

TEST(LanceChoices, SlotsSeeFreeWalkersAndTheirOwn) {
    std::vector<MechRecord> mechs(3, initMechRecord());
    mechs[0].pilotSlot = -1;  // A
    mechs[1].pilotSlot = 2;   // B
    mechs[2].pilotSlot = 0;   // C
    auto summary = [&](std::int32_t slot) {
        std::vector<std::pair<std::int32_t, std::uint64_t>> out;
        for (const LanceSlotChoice& choice : lanceSlotMechChoices(mechs, slot))
            out.emplace_back(choice.kind, choice.mechIndex);
        return out;
    };
    using List = std::vector<std::pair<std::int32_t, std::uint64_t>>;
    // Kind 1 entries carry a walker's index; the entries of kinds 0 and 2 frame them and hold
    // index 0. Slot 0 gets walkers A and C but no kind 0 entry, slot 2 gets A and B with one.
    EXPECT_EQ(summary(0), (List{{1, 0}, {1, 2}, {2, 0}}));
    EXPECT_EQ(summary(2), (List{{0, 0}, {1, 0}, {1, 1}, {2, 0}}));
    EXPECT_EQ(lanceSlotMechChoices({}, 1).size(), 2u);
}

TEST(MissionSequenceTests, StagesAndResults) {
    // In progress needs a nonzero kind and an index below the count: index 2 of 3 is running, 3 of
    // 3 is finished. A next stage needs index + 1 below the count, so index 1 of 3 has one and 2
    // of 3 has none.
    EXPECT_FALSE(missionSequenceInProgress(0, 0, 3));
    EXPECT_FALSE(missionSequenceInProgress(1, 0, 0));
    EXPECT_TRUE(missionSequenceInProgress(1, 2, 3));
    EXPECT_FALSE(missionSequenceInProgress(2, 3, 3));
    EXPECT_TRUE(missionSequenceHasNextStage(1, 1, 3));
    EXPECT_FALSE(missionSequenceHasNextStage(1, 2, 3));
    // A local type shows that the overload works from these field names and not from one fixed
    // type; index 1 of 2 is in progress.
    struct Sequence {
        std::uint8_t kind = 2;
        std::uint64_t stageIndex = 1;
        std::uint64_t stageCount = 2;
    };
    EXPECT_TRUE(missionSequenceInProgress(Sequence{}));

    // The flag blocks a first argument of 1 but not of 0. The values 2 and -1 are refused even
    // without the flag, and so is a nonzero last argument.
    EXPECT_FALSE(canAdvanceMissionSequence(1, true, 0));
    EXPECT_TRUE(canAdvanceMissionSequence(1, false, 0));
    EXPECT_TRUE(canAdvanceMissionSequence(0, true, 0));
    EXPECT_FALSE(canAdvanceMissionSequence(2, false, 0));
    EXPECT_FALSE(canAdvanceMissionSequence(0, false, 1));
    EXPECT_FALSE(canAdvanceMissionSequence(-1, false, 0));
    EXPECT_TRUE(stageResultAllowsContinuation(1, 0));
    EXPECT_FALSE(stageResultAllowsContinuation(2, 0));
    EXPECT_FALSE(stageResultAllowsContinuation(0, -1));
}

TEST(CampaignRecords, Defaults) {
    const MarketStock market = initMarketStock();
    // 0xFFFF marks an empty place, since 0 is a valid chassis number; the lance slots below use
    // the same mark.
    for (const MarketSlot& slot : market.slots)
        EXPECT_EQ(slot.chassis, 0xFFFF);
    EXPECT_EQ(market.stampA, 0);
    const ContractProgress progress;
    EXPECT_EQ(progress.lanceSlots[3], 0xFFFFu);
    EXPECT_EQ(progress.pending, 0);
    const CampaignDate date;
    EXPECT_EQ(date.year, 3024);
    EXPECT_EQ(date.month, 3);
    EXPECT_EQ(date.halfDay, 1);
    EXPECT_EQ(date.dayOfMonth, 8);
    EXPECT_EQ(initRecruitPool().board[7], 0);
}

TEST_F(CampaignAppTest, FreshAppHoldsTheStartingCampaign) {
    ASSERT_EQ(app->campaign.mechs.size(), 1u);
    const MechRecord& mech = app->campaign.mechs[0];
    EXPECT_EQ(mech.chassisType, 2u);
    EXPECT_EQ(mech.pilotSlot, 0);
    EXPECT_EQ(mech.ammunition[3], 8);
    EXPECT_EQ(app->mechCount(), 1u);
    EXPECT_EQ(app->campaign.wealth, 1000000u);
    EXPECT_EQ(app->commanderName.size(), 8u);
    const PilotRecord& commander = app->campaign.pilots[0];
    EXPECT_TRUE(commander.engaged);
    EXPECT_EQ(commander.name, app->commanderName);
    EXPECT_EQ(commander.gunneryWord, u"POOR");
    EXPECT_EQ(commander.pilotingWord, u"POOR");
    EXPECT_EQ(commander.portrait, 22);
    EXPECT_EQ(commander.recruitIndex, -1);
    EXPECT_FALSE(app->campaign.pilots[1].engaged);
    EXPECT_EQ(app->campaign.pilots[3].portrait, -1);
    static_assert(std::tuple_size_v<decltype(Campaign::storyFlags)> == 256);
    EXPECT_EQ(app->campaignDrosk, DroskRng{});
    EXPECT_FALSE(app->campaign.marketStock);
    EXPECT_FALSE(app->hasActiveContract());
    EXPECT_EQ(app->campaign.activeContract, ContractOffer{});
    EXPECT_EQ(app->lanceSlotMechChoices(1).size(), 2u);  // the walker is the commander's
}

TEST_F(CampaignAppTest, SeedingSetsBothWordsFromTheTicks) {
    // The high and low halves of the ticks are mixed separately: 0x0012 ^ 0x0615 is 0x0607, and
    // 0xABCD ^ 0x1988 is 0xB245.
    app->seedCampaignRng(0x0012ABCDu);
    EXPECT_EQ(app->campaignRng.word0, 0x0012 ^ 0x0615);
    EXPECT_EQ(app->campaignRng.word1, 0xABCD ^ 0x1988);
}

}  // namespace
