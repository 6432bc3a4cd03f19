/*
 * Checks how a mission of several stages carries the player's lance from one battle to the next.
 * explicitLaunchRosterFromSnapshot turns the final snapshot into roster entries with damage,
 * status and ammunition, and applyExplicitLaunchRoster writes them into the next launch record
 * once its player pose and placement are known. applySequenceStageCatalogEntry sets the mission
 * parameters of the current stage. The last test runs the chain through the App, with a real
 * runtime at both ends.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/battle_runtime.h"
#include "battle/runtime_abi.h"
#include "campaign/mission_catalog.h"
#include "launch/mech_state_return.h"
#include "launch/mission_sequence_stages.h"
#include "launch/original_battle_setup.h"
#include "shell/app.h"
#include "tests/support/battle_launch_builder.h"
#include "tests/support/fake_host.h"
#include "tests/support/synthetic_terrain.h"
#include "tests/support/temp_folder.h"

namespace {

using qz::battle::BattleLaunchConfig;
using qz::battle::BattleRuntime;
using qz::battle::BattleSnapshot;
using qz::battle::CombatantSnapshot;
using qz::battle::LaunchRosterEntry;

// No damage state is filled in here, so the conversion hands back such a combatant's entry state
// untouched.
CombatantSnapshot combatant(const std::string& entityId, std::uint8_t team) {
    CombatantSnapshot c;
    c.presetId = "talvek";
    c.identity.team = team;
    c.identity.entityId = entityId;
    return c;
}

std::vector<std::string> entityIds(const std::vector<LaunchRosterEntry>& roster) {
    std::vector<std::string> ids;
    for (const LaunchRosterEntry& e : roster)
        ids.push_back(e.entityId);
    return ids;
}

// A stage of the player's lance (commander and two mates) against one opposing walker.
BattleLaunchConfig stageLaunch() {
    BattleLaunchConfig config;
    config.playerChassisId = "kestrin";
    config.playerHouse = 2;
    config.playerTeamName = "VORMAK";
    config.playerGunnery = 2;
    config.alliedRoster.push_back(testsupport::rosterEntry("talvek", 0, 43000.0, 23000.0));
    config.alliedRoster.push_back(testsupport::rosterEntry("ostrevan", 0, 44000.0, 23000.0));
    config.opposingRoster.push_back(testsupport::rosterEntry("dravelin", 1, 50000.0, 30000.0));
    return config;
}

TEST(MissionSequenceStages, RosterTakesThePlayerSideInEntityIdOrder) {
    BattleSnapshot snapshot;
    // The order is shuffled and two other teams are mixed in, so neither the filter nor the sort
    // can pass by luck.
    snapshot.combatants = {combatant("player:2", 0),  combatant("opposing:0", 1), combatant("player:10", 0),
                           combatant("neutral:1", 2), combatant("player:0", 0),   combatant("player:1", 0)};
    // This is player:2, which sorting moves from the first place to the last.
    snapshot.combatants[0].status = 2;
    const std::vector<LaunchRosterEntry> roster = explicitLaunchRosterFromSnapshot(snapshot);
    // Byte order: "player:10" sorts by its leading digit, before "player:2".
    EXPECT_EQ(entityIds(roster), (std::vector<std::string>{"player:0", "player:1", "player:10", "player:2"}));
    EXPECT_EQ(roster[3].initialStatus, 2);  // destroyed walkers come along
    EXPECT_TRUE(explicitLaunchRosterFromSnapshot(BattleSnapshot{}).empty());
}

TEST(MissionSequenceStages, EntriesCarryIdentityDamageStatusAndAmmunition) {
    // A real runtime supplies the snapshot because the entries need valid damage records, which a
    // hand-made combatant lacks.
    const BattleRuntime runtime(stageLaunch(), qz::battle::battleRuntimeAbiTag());
    BattleSnapshot snapshot = runtime.exportSnapshot();
    // A reference into the snapshot: the edits below change what is converted, and it stays usable
    // only while the combatant list is not resized.
    CombatantSnapshot& mate = snapshot.combatants[1];
    ASSERT_EQ(mate.identity.entityId, "player:1");
    ASSERT_TRUE(mate.damageState.valid);
    mate.status = 1;
    mate.destroyedComponentIds = {3, 7};
    mate.hiddenComponentIds = {9};
    mate.ammunitionTracked = true;
    mate.ammunition = {1, 2, 3, 4, 5, 6};
    mate.identity.sourceTag = "stage_one_mate";
    // Internal structure and armour of the first location go to zero, one to be found in the
    // detailed record, the other in the summary.
    mate.damageState.internal[0].current = 0;
    mate.damageState.armor[0].current = 0;

    const std::vector<LaunchRosterEntry> roster = explicitLaunchRosterFromSnapshot(snapshot);
    ASSERT_EQ(roster.size(), 3u);
    const LaunchRosterEntry& e = roster[1];
    EXPECT_EQ(e.chassisId, "talvek");
    EXPECT_EQ(e.team, 0);
    EXPECT_EQ(e.sourceTag, "stage_one_mate");  // the combatant's own tag, not the roster default
    EXPECT_EQ(e.entityId, "player:1");
    EXPECT_EQ(e.originalSlot, std::uint8_t{1});
    EXPECT_EQ(e.initialStatus, 1);
    EXPECT_EQ(e.carriedList, (std::vector<std::int32_t>{3, 7}));
    EXPECT_EQ(e.ammunition, (std::array<std::int32_t, 6>{1, 2, 3, 4, 5, 6}));
    // stageLaunch gave this mate 43000 and 23000, so the position is not carried over from the
    // last battle.
    EXPECT_EQ(e.x, 43500.0);  // the default pose; the next stage places it
    EXPECT_EQ(e.z, 23500.0);
    EXPECT_EQ(e.carriedFlagA, 0);
    ASSERT_TRUE(e.entryState.detailed.has_value());
    EXPECT_TRUE(e.entryState.valid);
    // Status 1 becomes disabled and not destroyed; the same walker is turned to status 2 further
    // down for the other half.
    EXPECT_TRUE(e.entryState.detailed->disabled);
    EXPECT_FALSE(e.entryState.detailed->destroyed);
    // The component ids appear twice, signed in the entry's own list and unsigned in the detailed
    // state.
    EXPECT_EQ(e.entryState.detailed->destroyedComponents, (std::vector<std::uint32_t>{3, 7}));
    EXPECT_EQ(e.entryState.detailed->hiddenComponents, (std::vector<std::uint32_t>{9}));
    EXPECT_EQ(e.entryState.detailed->internal[0].current, 0);
    EXPECT_LT(e.entryState.conditionPercent, 100);  // the summary follows the lost armour
    EXPECT_GT(e.entryState.armorLevels[0], 0);

    const LaunchRosterEntry& commander = roster[0];
    EXPECT_EQ(commander.house, std::uint8_t{2});
    EXPECT_EQ(commander.teamName, "VORMAK");
    EXPECT_EQ(commander.gunnery, 2);
    // Only the mate was marked as tracking ammunition. An absent value keeps untracked apart from
    // six empty counts.
    EXPECT_FALSE(commander.ammunition.has_value());

    // Status 2 marks the state destroyed; no damage record leaves the entry state alone.
    mate.status = 2;
    EXPECT_TRUE(exactStateFromCombatant(mate).detailed->destroyed);
    CombatantSnapshot bare = combatant("player:3", 0);
    bare.entryState.sourceTag = "entry";
    EXPECT_EQ(exactStateFromCombatant(bare), bare.entryState);
}

TEST(MissionSequenceStages, LanceMatesStandOnTheirSlotsOrBehindTheCommander) {
    // Entry 0 becomes the commander and the other two the mates. They carry original slots so that
    // the test can see them dropped.
    std::vector<LaunchRosterEntry> roster(3);
    for (std::size_t i = 0; i < roster.size(); ++i) {
        roster[i].chassisId = i == 0 ? "kestrin" : "talvek";
        roster[i].team = 0;
        roster[i].entityId = "player:" + std::to_string(i);
        roster[i].originalSlot = static_cast<std::uint8_t>(i);
        roster[i].gunnery = 3;
        roster[i].sourceTag = "carried";
    }
    BattleLaunchConfig config;
    config.playerX = 1000.0;
    config.playerZ = 2000.0;
    config.playerHeading = 0.5;
    config.playerOriginalSlot = 0;
    // A placeholder that must disappear: the carried mates replace the allied roster and are not
    // appended, so its size ends at 2 and not 3.
    config.alliedRoster.push_back(LaunchRosterEntry{});
    applyExplicitLaunchRoster(roster, config);
    ASSERT_TRUE(config.commanderEntry.has_value());
    EXPECT_EQ(config.commanderEntry->x, 1000.0);
    EXPECT_EQ(config.commanderEntry->heading, 0.5);
    // The original slots are cleared on the commander, the config and the mate checked below, so
    // the poses written here are not tied to the slots of the previous stage.
    EXPECT_FALSE(config.commanderEntry->originalSlot.has_value());
    EXPECT_FALSE(config.playerOriginalSlot.has_value());
    EXPECT_EQ(config.playerEntityId, "player:0");
    EXPECT_EQ(config.playerGunnery, 3);
    EXPECT_EQ(config.sourceTag, "carried");
    ASSERT_EQ(config.alliedRoster.size(), 2u);
    // Without a placement each mate stands 700 further along z than the one before: 2000 + 700 =
    // 2700, then 2000 + 1400 = 3400. The offset ignores the heading of 0.5, and x stays at 1000.
    EXPECT_EQ(config.alliedRoster[0].z, 2700.0);
    EXPECT_EQ(config.alliedRoster[1].z, 3400.0);
    EXPECT_EQ(config.alliedRoster[1].x, 1000.0);
    EXPECT_FALSE(config.alliedRoster[1].originalSlot.has_value());

    // With a valid placement the mates take the player slots of their place.
    config.placement.valid = 1;
    for (std::uint64_t i = 0; i < 4; ++i) {
        qz::battle::PlacementSlot slot;
        slot.index = i;
        // Each slot has its own x and z, so a mate placed on the wrong slot shows up in the
        // numbers.
        slot.pose = {100.0 * i, 0.0, 50.0 * i, 1.25};
        config.placement.playerSlots.push_back(slot);
    }
    // Applying the same roster again replaces the mates once more. Mate 1 takes slot 1 with x =
    // 100, mate 2 takes slot 2 with z = 2 * 50 = 100, and slot 0 is passed over.
    applyExplicitLaunchRoster(roster, config);
    EXPECT_EQ(config.commanderEntry->x, 1000.0);  // the commander keeps the player pose
    EXPECT_EQ(config.alliedRoster[0].x, 100.0);
    EXPECT_EQ(config.alliedRoster[1].z, 100.0);
    EXPECT_EQ(config.alliedRoster[1].heading, 1.25);

    // An empty roster leaves the record as the builder made it.
    BattleLaunchConfig untouched;
    untouched.alliedRoster.push_back(LaunchRosterEntry{});
    applyExplicitLaunchRoster({}, untouched);
    EXPECT_FALSE(untouched.commanderEntry.has_value());
    EXPECT_EQ(untouched.alliedRoster.size(), 1u);
}

TEST(MissionSequenceStages, StageCatalogEntryOnlyWhileAStageIsCurrent) {
    // Stands for the parameters the launch builder chose; they must survive wherever no stage is
    // current.
    const MissionLaunchParameters builderSet = defaultMissionLaunchParameters({});
    MissionSequenceState sequence;
    sequence.kind = kSequenceContract;
    sequence.stageCount = 2;
    sequence.stageCatalogIds = {3, 4, 0};
    struct Case {
        const char* name;
        std::uint8_t kind;
        std::uint64_t index;
        std::uint64_t count;
        std::uint8_t expectedId;
    };
    // A stage is current when there is a sequence and its index is below the count. With a count
    // of 2, index 1 selects catalog id 4 while index 2 is already past the end and keeps the
    // builder's mission.
    const Case cases[] = {{"first stage", kSequenceContract, 0, 2, 3},
                          {"second stage", kSequenceContract, 1, 2, 4},
                          {"past the last", kSequenceContract, 2, 2, builderSet.missionId},
                          {"no sequence", kSequenceNone, 0, 2, builderSet.missionId},
                          {"no stages", kSequenceFinalBattle, 0, 0, builderSet.missionId}};
    for (const Case& c : cases) {
        sequence.kind = c.kind;
        sequence.stageIndex = c.index;
        sequence.stageCount = c.count;
        // A fresh record per case keeps one case's mission from passing as the result of the next.
        BattleLaunchConfig config;
        config.missionParameters = builderSet;
        applySequenceStageCatalogEntry(sequence, {}, config);
        EXPECT_EQ(config.missionParameters.missionId, c.expectedId) << c.name;
        EXPECT_TRUE(config.missionParameters.valid) << c.name;
    }
    sequence.kind = kSequenceContract;
    sequence.stageIndex = 0;
    sequence.stageCatalogIds[0] = 40;  // no such mission
    BattleLaunchConfig config;
    config.missionParameters = builderSet;
    applySequenceStageCatalogEntry(sequence, {}, config);
    EXPECT_EQ(config.missionParameters, builderSet);
}

// Stage one ends with the second lance mate destroyed; the App carries the three walkers into
// stage two, placed on the player slots of that stage's scenario.
TEST(MissionSequenceStages, TwoStageMissionRebuildsItsRosterFromTheFinalSnapshot) {
    testsupport::TempFolder folder;
    testsupport::FakeHost host;
    host.exeDir = folder.path();
    host.curDir = folder.path();
    App app(host, folder / "Original");
    app.battle.missionSequence.kind = kSequenceContract;
    app.battle.missionSequence.stageCount = 2;
    app.battle.missionSequence.stageCatalogIds = {3, 4, 0};

    BattleLaunchConfig first = stageLaunch();
    // No roster has been rebuilt yet, so this call has nothing to apply and leaves the record
    // alone.
    app.applyExplicitLaunchRoster(first);  // the first stage keeps the lance it was built with
    EXPECT_FALSE(first.commanderEntry.has_value());
    EXPECT_EQ(first.alliedRoster.size(), 2u);
    BattleRuntime stageOne(first, qz::battle::battleRuntimeAbiTag());
    stageOne.step();
    BattleSnapshot finalSnapshot = stageOne.exportSnapshot();
    // The loss is written into the exported snapshot instead of being fought out, which keeps the
    // outcome fixed.
    finalSnapshot.combatants[2].status = 2;
    finalSnapshot.combatants[2].damageState.internal[5].current = 0;

    // Keeps the converted lance in the sequence state, where the later call for stage two finds
    // it.
    app.rebuildExplicitLaunchRoster(finalSnapshot);
    ASSERT_EQ(app.battle.missionSequence.explicitLaunchRoster.size(), 3u);
    // The index has to move on before the catalog entry is applied; at 0 the second launch would
    // get mission 3 again.
    app.battle.missionSequence.stageIndex = 1;

    // The builder of stage two: mission 4 on its own row of synthetic scenario 6.
    testsupport::writeSyntheticTerrain(folder.path());
    const OriginalBattleSetup setup =
        buildOriginalBattleSetup(folder / "SNARIO.DAT", 6, catalogIdToMissionNumber(4), 500.0);
    BattleLaunchConfig second;
    // Placement and player pose must be in the record before the roster is applied, because the
    // commander's and the mates' positions are taken from them.
    second.placement = setup.placementRecord;
    second.objective = setup.objective;
    second.boundary = setup.boundary;
    second.playerX = setup.playerStart.x;
    second.playerZ = setup.playerStart.z;
    second.playerHeading = setup.playerStart.w;
    // Only the opposition is given here. The player's chassis and the allies are left unset, so
    // the lance found in stage two can only be the carried one.
    second.opposingRoster.push_back(testsupport::rosterEntry("dravelin", 1, 50000.0, 30000.0));
    app.applySequenceStageCatalogEntry(second);
    EXPECT_EQ(second.missionParameters.missionId, 4);
    app.applyExplicitLaunchRoster(second);

    const BattleRuntime stageTwo(second, qz::battle::battleRuntimeAbiTag());
    // Three carried walkers and one opposing; the destroyed mate keeps its place in the list.
    ASSERT_EQ(stageTwo.combatants.size(), 4u);
    const qz::battle::Combatant& commander = stageTwo.combatants[0];
    EXPECT_EQ(commander.identity.entityId, "player:0");
    EXPECT_EQ(commander.presetId, "kestrin");
    EXPECT_EQ(commander.position.x, setup.playerStart.x);
    // The setup keeps the starting heading in the fourth component of the player start.
    EXPECT_EQ(commander.heading, setup.playerStart.w);
    for (std::size_t i = 1; i <= 2; ++i) {
        const qz::battle::Combatant& mate = stageTwo.combatants[i];
        EXPECT_EQ(mate.identity.entityId, "player:" + std::to_string(i));
        // Mate i stands on player slot i, and slot 0 stays the commander's.
        EXPECT_EQ(mate.position.x, setup.placementRecord.playerSlots[i].pose.x) << i;
        EXPECT_EQ(mate.position.z, setup.placementRecord.playerSlots[i].pose.z) << i;
    }
    EXPECT_EQ(stageTwo.combatants[1].presetId, "talvek");
    // Status and damage come through the whole chain, from snapshot to roster, launch record and
    // new runtime, so a walker lost in stage one is not repaired for stage two.
    EXPECT_EQ(stageTwo.combatants[2].status, qz::battle::kStatusDestroyed);
    EXPECT_EQ(stageTwo.combatants[2].entryState.detailed->internal[5].current, 0);
    EXPECT_EQ(stageTwo.combatants[3].identity.entityId, "opposing:0");
}

}  // namespace
