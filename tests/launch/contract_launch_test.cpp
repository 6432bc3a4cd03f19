/*
 * Checks the steps that turn an accepted offer into a battle launch. The offer becomes launch
 * settings, the settings and the mission sequence give the opposing force bytes, and date and seed
 * values give a reseeded generator. The roster tests then fill a launch config in place: lance
 * entries point to mechs and pilots by index, the placement's player slots limit who comes along,
 * and the opposing roster receives its entry states. The stage cache test covers what a mission
 * sequence may keep from one stage to the next.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "campaign/mech_record.h"
#include "campaign/pilot_record.h"
#include "launch/contract_launch.h"

namespace {

using qz::battle::BattleLaunchConfig;
using qz::battle::CampaignLaunchSettings;
using qz::battle::LaunchRosterEntry;

TEST(ContractLaunchSettings, FromTheAcceptedOffer) {
    ContractOffer offer;
    // House 7 folds onto 4, the highest index, before the name is looked up, so number and name
    // agree.
    offer.employerHouse = 7;
    offer.targetHouse = 2;
    // Clears only targetKnown. The target's number and name are filled in all the same, so a
    // reader of the settings has to look at the flag.
    offer.targetIsHouse = false;
    // The accented letter does not fit the narrow name and becomes a single question mark.
    offer.targetPlanetName = u"NEW \u00c9DRA";
    offer.targetPlanetClass = 5;
    offer.terrainType = 1;
    offer.modThreeFlag = true;
    offer.targetPlanetOrder = 13;
    // 300 and -2 do not fit a byte. The settings keep both unchanged, and only the spawn context's
    // counts are held to 0 to 255, giving {255, 0, 1}.
    offer.heavyCount = 300;
    offer.mediumCount = -2;
    offer.lightCount = 1;
    offer.pay = 250;
    offer.salvage = 40;
    offer.advance = 30;

    const CampaignLaunchSettings s = contractLaunchSettings(offer);
    EXPECT_EQ(s.kind, 1);
    EXPECT_EQ(s.kindTag, "campaign_contract");
    EXPECT_EQ(s.employerHouse, 4);
    EXPECT_EQ(s.employerName, "CASTREL");
    EXPECT_EQ(s.targetHouse, 2);
    EXPECT_EQ(s.targetName, "VORMAK");
    EXPECT_EQ(s.targetKnown, 0);
    EXPECT_EQ(s.planetName, "NEW ?DRA");
    EXPECT_EQ(s.planetCode, 5);
    EXPECT_EQ(s.terrainType, 1);
    EXPECT_EQ(s.offerVariant, 1);
    EXPECT_EQ(s.scenarioIndex, 13u);
    EXPECT_EQ(s.scenarioTag, "qz_main_ds0956_plus1_drosk_mod20_target_planet");
    EXPECT_EQ(s.heavyCount, 300);
    EXPECT_EQ(s.mediumCount, -2);
    EXPECT_EQ(s.lightCount, 1);
    EXPECT_EQ(s.flagA, 1);
    EXPECT_EQ(s.flagB, 0);
    EXPECT_TRUE(s.spawnContext.valid);
    EXPECT_EQ(s.spawnContext.contextTag, "campaign_hml_to_drosk_context_3_5");
    EXPECT_EQ(s.spawnContext.forceCounts, (ForceCounts{255, 0, 1}));
    EXPECT_EQ(s.pay, 250u);
    EXPECT_EQ(s.salvagePercent, 40u);
    EXPECT_EQ(s.advancePercent, 30u);
}

// The spawn context's bytes win as soon as one of them is nonzero: {2, 1, 0} is used although all
// three settings counts are 9. Only a context of all zeros falls back to the settings.
TEST(ContractLaunchSettings, ForceBytes) {
    struct Case {
        const char* name;
        ForceCounts context;
        std::int32_t heavy, medium, light;
        std::uint8_t sequenceKind;
        std::uint64_t stage, stages;
        ForceCounts expected;
    };
    // Reduction needs a contract sequence and a stage index below the stage count. With three
    // stages, {3, 3, 3} at index 1 gives {1, 1, 1} and {3, 2, 4} at index 0 gives {1, 1, 2}, so
    // the counts shrink at index 0 too. Index 3 of 3 is already past the end.
    const Case cases[] = {
        {"the spawn context's bytes", {2, 1, 0}, 9, 9, 9, kSequenceNone, 0, 0, {2, 1, 0}},
        {"counts held to a byte when the context is empty", {}, 300, -2, 1, kSequenceNone, 0, 0, {255, 0, 1}},
        {"a later contract stage reduces them", {3, 3, 3}, 0, 0, 0, kSequenceContract, 1, 3, {1, 1, 1}},
        {"the first stage is reduced by none", {3, 2, 4}, 0, 0, 0, kSequenceContract, 0, 3, {1, 1, 2}},
        {"the final battle's sequence does not reduce",
         {3, 3, 3},
         0,
         0,
         0,
         kSequenceFinalBattle,
         1,
         2,
         {3, 3, 3}},
        {"a stage past the sequence does not reduce", {3, 3, 3}, 0, 0, 0, kSequenceContract, 3, 3, {3, 3, 3}},
    };
    for (const Case& c : cases) {
        CampaignLaunchSettings settings;
        settings.spawnContext.forceCounts = c.context;
        settings.heavyCount = c.heavy;
        settings.mediumCount = c.medium;
        settings.lightCount = c.light;
        MissionSequenceState sequence;
        sequence.kind = c.sequenceKind;
        sequence.stageIndex = c.stage;
        sequence.stageCount = c.stages;
        EXPECT_EQ(contractForceBytes(settings, sequence), c.expected) << c.name;
    }
}

TEST(LaunchReseed, SameInputsSameWordsAndAHalfDayShiftsEveryWordAlike) {
    const CampaignDate date{3026, 4, 20, 3, 11};
    const DroskRng first = reseededLaunchGenerator(launchSeedHash(date, 44, 0x1234567800000009ull));
    // The two seeds differ only in their upper 32 bits, which do not affect the generator.
    EXPECT_EQ(first, reseededLaunchGenerator(launchSeedHash(date, 44, 0x0000000000000009ull)));
    EXPECT_EQ(first.cursorA, 0);
    EXPECT_EQ(first.cursorB, 15);

    CampaignDate later = date;
    later.halfDay = 21;
    const DroskRng next = reseededLaunchGenerator(launchSeedHash(later, 44, 9));
    // Subtracting two 16-bit words is done in int and can go negative; the cast brings the
    // difference back modulo 65536. Words 2 and 65535, for example, differ by -65533, which
    // becomes 3.
    const auto shift = static_cast<std::uint16_t>(next.words[0] - first.words[0]);
    EXPECT_NE(shift, 0);
    for (std::size_t i = 0; i < kDroskWordCount; ++i) {
        EXPECT_EQ(static_cast<std::uint16_t>(next.words[i] - first.words[i]), shift) << i;
        // Reseeding adds the low 16 bits of the hash to every default word. That is why two dates
        // differ by one constant across all words.
        EXPECT_EQ(static_cast<std::uint16_t>(first.words[i] - kDroskDefaultSeed[i]),
                  static_cast<std::uint16_t>(launchSeedHash(date, 44, 9)))
            << i;
    }
    // The final battle's variant hash mixes the stage in.
    EXPECT_EQ(finalBattleVariantHash(date, 44, 9, 0), launchSeedHash(date, 44, 9) ^ 0x9E3779B9u);
    // The factor is the stage plus one, so stage 0 also differs from the plain launch hash. The
    // product wraps at 32 bits: 2 * 0x9E3779B9 becomes 0x3C6EF372.
    EXPECT_EQ(finalBattleVariantHash(date, 44, 9, 1), launchSeedHash(date, 44, 9) ^ (2u * 0x9E3779B9u));
}

TEST(StageCaches, BelongToTheirStage) {
    MissionSequenceState sequence;
    sequence.stageIndex = 1;
    sequence.cacheStage = 1;
    // An empty lance still counts as cached, because the optional is what is tested and not its
    // contents.
    sequence.cachedLance = OpposingLance{};
    sequence.variantDraw = 2;
    dropStaleStageCaches(sequence);
    EXPECT_TRUE(sequence.cachedLance);
    EXPECT_EQ(sequence.variantDraw, 2);

    // The stage moves on while cacheStage stays at 1. The mismatch clears both caches and then
    // sets cacheStage to 2, so values stored from here on belong to the new stage.
    sequence.stageIndex = 2;
    dropStaleStageCaches(sequence);
    EXPECT_FALSE(sequence.cachedLance);
    EXPECT_FALSE(sequence.variantDraw);
    EXPECT_EQ(sequence.cacheStage, 2u);
}

LanceEntry member(std::int32_t crewSlot, std::int32_t mechIndex) {
    LanceEntry entry;
    entry.crewSlot = crewSlot;
    entry.mechIndex = mechIndex;
    return entry;
}

// A record whose placement has a player slot for the commander and one lance mate.
BattleLaunchConfig twoSlotLaunch() {
    BattleLaunchConfig config;
    config.playerX = 100.0;
    config.playerZ = 200.0;
    config.playerHeading = 0.5;
    config.playerHouse = 3;
    config.playerTeamName = "YEVRA";
    config.playerOriginalSlot = 2;
    config.placement.valid = 1;
    config.placement.playerSlots.resize(2);
    // Slot 0 keeps its default pose because the commander is placed from playerX, playerZ and
    // playerHeading. Slot 1 places the first lance mate.
    config.placement.playerSlots[1].pose = {300.0, 0.0, 400.0, 1.5};
    return config;
}

TEST(LaunchPlayerRoster, CommanderAndTheLanceMatesThePlacementHasRoomFor) {
    std::vector<MechRecord> mechs = {makeMechFromChassis(2, 0), makeMechFromChassis(7, 1),
                                     makeMechFromChassis(0, 2)};
    // Values unlike the chassis defaults show that a mate's ammunition comes from the assigned
    // mech record.
    mechs[1].ammunition = {1, 2, 3, 4, 5, 6};
    std::array<PilotRecord, kCrewSlotCount> pilots = defaultPilotSlots(u"LEAD");
    pilots[0].gunneryWord = u"GOOD";
    pilots[0].pilotingWord = u"AVERAGE";
    pilots[1].engaged = true;
    pilots[1].gunneryWord = u"EXCELLENT";
    pilots[1].pilotingWord = u"POOR";
    // The third member has an engaged pilot and an existing mech, so only the lack of a third
    // player slot keeps it out.
    pilots[2].engaged = true;
    const std::vector<LanceEntry> lance = {member(0, 0), member(1, 1), member(2, 2)};

    BattleLaunchConfig config = twoSlotLaunch();
    fillLaunchPlayerRoster(config, lance, mechs, pilots);

    // Has to stop the test on failure, since the next line dereferences the optional.
    ASSERT_TRUE(config.commanderEntry);
    const LaunchRosterEntry& commander = *config.commanderEntry;
    EXPECT_EQ(commander.chassisId, "talvek");
    EXPECT_EQ(commander.entityId, "player:0");
    EXPECT_EQ(commander.sourceTag, "campaign_controlled_player_launch_state");
    EXPECT_EQ(commander.team, qz::battle::kTeamPlayer);
    EXPECT_EQ(commander.house, std::uint8_t{3});
    EXPECT_EQ(commander.teamName, "YEVRA");
    EXPECT_EQ(commander.originalSlot, std::uint8_t{2});
    // The skill words become numbers: POOR 0, AVERAGE 1, GOOD 2 and EXCELLENT 3.
    EXPECT_EQ(commander.gunnery, 2);
    EXPECT_EQ(commander.piloting, 1);
    EXPECT_EQ(commander.x, 100.0);
    EXPECT_EQ(commander.z, 200.0);
    EXPECT_EQ(commander.heading, 0.5);
    EXPECT_EQ(commander.entryState.sourceTag, "campaign_owned_mech_immutable_entry_state");
    EXPECT_EQ(commander.ammunition, mechs[0].ammunition);
    EXPECT_EQ(config.playerChassisId, "talvek");
    EXPECT_EQ(config.playerGunnery, 2);
    EXPECT_EQ(config.playerPiloting, 1);

    // The third member has no slot: it stays home, though "player:2" stays its name.
    ASSERT_EQ(config.alliedRoster.size(), 1u);
    const LaunchRosterEntry& mate = config.alliedRoster[0];
    EXPECT_EQ(mate.chassisId, "mordakel");
    EXPECT_EQ(mate.entityId, "player:1");
    EXPECT_EQ(mate.sourceTag, "campaign_assigned_lance_launch_state");
    EXPECT_EQ(mate.gunnery, 3);
    EXPECT_EQ(mate.piloting, 0);
    EXPECT_EQ(mate.x, 300.0);
    EXPECT_EQ(mate.z, 400.0);
    EXPECT_EQ(mate.heading, 1.5);
    EXPECT_EQ(mate.ammunition, (std::array<std::int32_t, 6>{1, 2, 3, 4, 5, 6}));
}

TEST(LaunchPlayerRoster, WalkersWithoutABattleIdentifierAreSkipped) {
    // A market-only walker first: the record keeps its default player and has no commander; the
    // lance mate behind it keeps its place in the names.
    std::vector<MechRecord> mechs = {makeMechFromChassis(1, 0), makeMechFromChassis(7, 1)};
    std::array<PilotRecord, kCrewSlotCount> pilots = defaultPilotSlots(u"LEAD");
    pilots[1].engaged = true;
    BattleLaunchConfig config = twoSlotLaunch();
    // Mech index 9 lies beyond the two records. The call has to cope with such an entry, and the
    // allied roster still ends up with one mate.
    fillLaunchPlayerRoster(config, {member(0, 0), member(1, 1), member(2, 9)}, mechs, pilots);
    EXPECT_FALSE(config.commanderEntry);
    EXPECT_EQ(config.playerChassisId, "kestrin");
    EXPECT_EQ(config.playerEntityId, "player:0");
    ASSERT_EQ(config.alliedRoster.size(), 1u);
    EXPECT_EQ(config.alliedRoster[0].entityId, "player:1");
}

TEST(OppositionEntryStates, PristineStatesOfTheirChassis) {
    BattleLaunchConfig config;
    config.opposingRoster.resize(2);
    config.opposingRoster[0].chassisId = "skellion";
    config.opposingRoster[1].chassisId = "unknown";
    // The argument sets the gunnery of the whole opposing roster, while piloting comes out as 1
    // without being passed in.
    fillOppositionEntryStates(config, 3);
    for (const LaunchRosterEntry& entry : config.opposingRoster) {
        EXPECT_EQ(entry.gunnery, 3);
        EXPECT_EQ(entry.piloting, 1);
        EXPECT_EQ(entry.entryState.sourceTag, "campaign_opposition_pristine_launch_state");
    }
    EXPECT_EQ(config.opposingRoster[0].entryState,
              exactStateFromMech(makeMechFromChassis(8, -1), "campaign_opposition_pristine_launch_state"));
    EXPECT_EQ(config.opposingRoster[0].ammunition, makeMechFromChassis(8, -1).ammunition);
    // An unknown chassis id falls back to the entry state of chassis 0, but its ammunition stays
    // unset and does not take that chassis's load.
    EXPECT_EQ(config.opposingRoster[1].entryState,
              exactStateFromMech(makeMechFromChassis(0, -1), "campaign_opposition_pristine_launch_state"));
    EXPECT_FALSE(config.opposingRoster[1].ammunition);
}

}  // namespace
