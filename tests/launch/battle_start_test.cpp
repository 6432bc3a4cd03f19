/*
 * Checks the steps that turn a campaign lance and a launch record into the start of a battle:
 * roster lookup, choice of participants, tick interval and behaviour mode. The two builders at the
 * top make entries with just the identifying fields filled, so each test sets what its
 * expectations depend on. chooseBehaviourMode edits the record it is given and returns the log
 * text, so the tests check both, and no record is passed to it twice.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "battle/campaign_command_policy.h"
#include "launch/battle_start.h"

namespace {

using qz::battle::BattleLaunchConfig;
using qz::battle::LaunchRosterEntry;

LaunchRosterEntry named(const std::string& id, std::uint8_t team = 0) {
    LaunchRosterEntry entry;
    entry.entityId = id;
    entry.team = team;
    return entry;
}

LanceEntry lanceEntry(std::int32_t crewSlot, std::int32_t mechIndex) {
    LanceEntry entry;
    entry.crewSlot = crewSlot;
    entry.mechIndex = mechIndex;
    return entry;
}

TEST(BattleStart, RosterNamesAreTheCommandersWhileEngagedAndTheAllies) {
    BattleLaunchConfig config;
    config.playerEntityId = "player:0";
    config.alliedRoster = {named("player:1"), named("player:3")};
    // playerEntityId holds this name already, but the lookup goes by the roster entries, so the
    // answer turns true once commanderEntry is filled.
    EXPECT_FALSE(hasLaunchRosterName(config, "player:0"));  // no commander entry
    config.commanderEntry = named("player:0");
    EXPECT_TRUE(hasLaunchRosterName(config, "player:0"));
    EXPECT_TRUE(hasLaunchRosterName(config, "player:3"));
    EXPECT_FALSE(hasLaunchRosterName(config, "player:2"));
    EXPECT_FALSE(hasLaunchRosterName(config, "Player:1"));  // byte-wise

    EXPECT_FALSE(hasOpposingRoster(config));
    // A non-empty list is not enough: an entry of team 0 does not count, and the answer changes
    // with the first entry of team 1.
    config.opposingRoster = {named("opposing:0", 0)};
    EXPECT_FALSE(hasOpposingRoster(config));
    config.opposingRoster.push_back(named("opposing:1", 1));
    EXPECT_TRUE(hasOpposingRoster(config));
}

TEST(BattleStart, ParticipantsAreNamedByTheirPlaceInTheLance) {
    BattleLaunchConfig config;
    config.commanderEntry = named("player:0");
    config.alliedRoster = {named("player:1"), named("player:2"), named("player:3")};
    // The second entry has no crew slot: it is left out, and the others keep their lance index.
    const std::vector<LanceEntry> lance = {lanceEntry(0, 0), lanceEntry(-1, 1), lanceEntry(2, 2),
                                           lanceEntry(3, 3)};
    LaunchParticipants taking = launchParticipants(lance, 4, config);
    // An assertion rather than an expectation, because the lines below index the vector and must
    // not run on a shorter one.
    ASSERT_EQ(taking.participants.size(), 3u);
    EXPECT_EQ(taking.participants[0], (MissionParticipant{"player:0", 0, 0}));
    EXPECT_EQ(taking.participants[1], (MissionParticipant{"player:2", 2, 2}));
    EXPECT_EQ(taking.participants[2], (MissionParticipant{"player:3", 3, 3}));
    EXPECT_EQ(taking.lanceMechIndices, (std::vector<std::int32_t>{0, 2, 3}));

    // A name the launch lacks still counts the walker; a walker the campaign does not own, or a
    // negative index, counts nothing.
    config.alliedRoster = {named("player:1")};
    // With player:1 as the one ally, places 0 and 1 give participants. Place 2 finds no player:2
    // in the launch and adds just its mech index. Place 3 names mech 5 of 4 and adds nothing,
    // hence two participants but three indices.
    taking = launchParticipants({lanceEntry(0, 0), lanceEntry(1, 1), lanceEntry(2, 2), lanceEntry(3, 5)}, 4,
                                config);
    ASSERT_EQ(taking.participants.size(), 2u);
    EXPECT_EQ(taking.participants[1].entityId, "player:1");
    EXPECT_EQ(taking.lanceMechIndices, (std::vector<std::int32_t>{0, 1, 2}));
    EXPECT_FALSE(isUsableLanceEntry(lanceEntry(0, -1), 4));
}

TEST(BattleStart, StepIntervalIsTheTickLengthRoundedAtLeastOne) {
    // Seconds become whole milliseconds by rounding to nearest: 0.0334 gives 33.4 and so 33,
    // 0.0336 gives 33.6 and so 34. 0.0002 would round to 0 and is raised to 1.
    EXPECT_EQ(stepIntervalMs(0.05), 50u);
    EXPECT_EQ(stepIntervalMs(0.1), 100u);
    EXPECT_EQ(stepIntervalMs(0.0334), 33u);
    EXPECT_EQ(stepIntervalMs(0.0336), 34u);
    EXPECT_EQ(stepIntervalMs(0.0002), 1u);
}

TEST(BattleStart, ScenarioMissionsWithTheCompleteRulesTakeTheReplacementAi) {
    BattleLaunchConfig config;
    config.missionParameters.valid = true;
    config.missionParameters.kind = 1;
    config.deterministicCombat = config.individualWeapons = config.featureSwitch3 = 1;
    config.originalHeat = config.criticalEffects = config.collisionReady = 1;
    config.behaviourMode = qz::battle::kBehaviourSimple;
    // Worked on as a copy, since the call overwrites the mode and the retreat flag; config must
    // stay unspoilt as the base for the cases below.
    BattleLaunchConfig replaced = config;
    EXPECT_EQ(chooseBehaviourMode(replaced), "Phase 14 Wiki scenario combat AI enabled");
    EXPECT_EQ(replaced.behaviourMode, qz::battle::kBehaviourReplacement);
    EXPECT_EQ(replaced.replacementRetreat, 1);

    // Any condition missing leaves the old rules to the command policy, which finds nothing to do
    // on a record without scenario data: the builder's mode stays.
    struct Case {
        const char* name;
        void (*spoil)(BattleLaunchConfig&);
    };
    const Case cases[] = {
        {"no mission", [](BattleLaunchConfig& c) { c.missionParameters.valid = false; }},
        {"extended", [](BattleLaunchConfig& c) { c.missionParameters.extended = 1; }},
        {"kind 5", [](BattleLaunchConfig& c) { c.missionParameters.kind = 5; }},
        {"original heat off", [](BattleLaunchConfig& c) { c.originalHeat = 0; }},
        {"no collision", [](BattleLaunchConfig& c) { c.collisionReady = 0; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BattleLaunchConfig kept = config;
        c.spoil(kept);
        // An empty text goes with an untouched record: mode and retreat flag keep the values they
        // had before the call.
        EXPECT_EQ(chooseBehaviourMode(kept), "");
        EXPECT_EQ(kept.behaviourMode, qz::battle::kBehaviourSimple);
        EXPECT_EQ(kept.replacementRetreat, 0);
    }
}

TEST(BattleStart, OtherwiseTheCampaignCommandPolicyMayGiveAnOldCompanionMode) {
    // No scenario mission, but every condition of the policy's mode 7 met.
    BattleLaunchConfig config;
    qz::battle::PlacementSlot slot;
    slot.valid = 1;
    slot.rawValid = 1;
    config.placement.valid = 1;
    config.placement.playerSlots.assign(4, slot);
    config.placement.opposingSlots.assign(4, slot);
    config.deterministicCombat = config.individualWeapons = config.featureSwitch3 = 1;
    config.originalHeat = config.criticalEffects = config.collisionReady = 1;
    config.collisionGrid.valid = true;
    config.collisionGrid.cells.assign(qz::battle::kCollisionGridCells, 0);
    config.sceneCatalog.valid = true;
    // named gives team 0 by default, so the teams are stated here for both rosters.
    config.alliedRoster = {named("player:1", qz::battle::kTeamPlayer)};
    config.opposingRoster = {named("opposing:0", qz::battle::kTeamOpposing),
                             named("opposing:1", qz::battle::kTeamOpposing)};
    EXPECT_EQ(chooseBehaviourMode(config),
              std::string(qz::battle::kPolicyAppliedLogPrefix) + qz::battle::kPolicyBothActOnOwnTag);
    EXPECT_EQ(config.behaviourMode, qz::battle::kBehaviourActOnOwnBothSides);
    // The retreat flag is raised with the replacement mode and stays 0 in this one.
    EXPECT_EQ(config.replacementRetreat, 0);
}

}  // namespace
