// The old-rule companion and opposing pipelines: a status for every way an update ends, the
// first-update-only mode, the chosen counts steering a lance onto different targets, the opposing
// side's scoring that ignores the player, the fixed point's turn and acceleration limits, and the
// write-back into the runtime pose.
#include <gtest/gtest.h>

#include "battle/battle_runtime.h"
#include "battle/fixed_angles.h"
#include "battle/old_rule_integers.h"
#include "battle/original_companion_ai.h"
#include "battle/runtime_abi.h"
#include "tests/battle/old_rule_fixture.h"

namespace {

using namespace qz::battle;
using oldrule::OldSpot;

// Building the runtime already fills the old-rule blocks from the slots, so a test can change a
// block before the first pipeline run.
BattleRuntime battle(const BattleLaunchConfig& config) {
    return BattleRuntime(config, battleRuntimeAbiTag());
}

// The player, one companion 4000 ahead of it and one opponent 10000 ahead of the companion.
BattleLaunchConfig duel(std::uint8_t mode) {
    // Combatant 0 is the player, 1 the companion and 2 the opponent, in slots 0, 1 and 4. All
    // three share x = 0, so the companion's bearing to its target is 0.
    return oldrule::oldRuleBattle(mode, {0, -4000}, {{0, 0}}, {{0, 10000}});
}

TEST(CompanionPipelines, AStatusForEveryEnding) {
    struct Case {
        const char* name;
        std::uint8_t mode;
        // setUp works on the config before the runtime is built, adjust on the built runtime. Both
        // are plain function pointers, so the lambdas below cannot capture anything.
        void (*setUp)(BattleLaunchConfig&);
        void (*adjust)(BattleRuntime&);
        std::uint8_t status;
    };
    // The modes are chosen for their target rule: 4 wants exactly one live opponent, while 5
    // scores its opponents and can end without a target. The raised cell's row is 20000 / 512 = 39
    // in integer division, on the line between the companion at z 0 and the opponent at z 10000.
    const Case cases[] = {
        {"moves", 4, [](BattleLaunchConfig&) {}, [](BattleRuntime&) {}, kPipelineMoved},
        {"immobile with a destroyed leg", 4, [](BattleLaunchConfig&) {},
         [](BattleRuntime& r) { r.combatants[1].damageState.internal[3].current = 0; }, kPipelineImmobile},
        {"two live opponents", 4,
         [](BattleLaunchConfig& c) {
             // Changing the roster means rebuilding the whole battle, so the mode is repeated here
             // and must equal the case's own mode, which the tag check uses.
             c = oldrule::oldRuleBattle(4, {0, -4000}, {{0, 0}}, {{0, 10000}, {4000, 10000}});
         },
         [](BattleRuntime&) {}, kPipelineNotOneEnemy},
        {"a line of travel off the field", 5, [](BattleLaunchConfig&) {},
         [](BattleRuntime& r) { r.combatants[2].liveObject.x = 50000; }, kPipelineCandidate},
        {"no clear line to the single opponent", 4,
         [](BattleLaunchConfig& c) { oldrule::raiseCell(c.collisionGrid, 86, (24000 - 4000) / 512, 40); },
         [](BattleRuntime&) {}, kPipelineNoLane},
        {"its own status not valid", 4, [](BattleLaunchConfig&) {},
         [](BattleRuntime& r) { r.combatants[1].damageState.criticals[2].id = 9; }, kPipelineOwnStatus},
        {"the only opponent cannot fight", 5, [](BattleLaunchConfig&) {},
         [](BattleRuntime& r) { r.combatants[2].damageState.internal[2].current = 0; }, kPipelineNoTarget},
        {"the objective is proven in mode 7", 7, [](BattleLaunchConfig&) {},
         [](BattleRuntime& r) { r.objective.activeObjectProven = true; }, kPipelineRefused},
        {"touching the opponent", 4,
         [](BattleLaunchConfig& c) {
             // The two start 300 units apart, close enough for the step to be refused.
             c = oldrule::oldRuleBattle(4, {0, -4000}, {{0, 9700}}, {{0, 10000}});
         },
         [](BattleRuntime&) {}, kPipelineBlocked},
        {"a pose word set", 4, [](BattleLaunchConfig&) {},
         [](BattleRuntime& r) { setImageWord(r.combatants[1].liveObject.image, 76, 1); }, kPipelinePoseWord},
    };
    for (const Case& c : cases) {
        BattleLaunchConfig config = duel(c.mode);
        c.setUp(config);
        BattleRuntime runtime = battle(config);
        c.adjust(runtime);
        runOriginalCompanionAi(runtime);
        const OriginalLiveObject& o = runtime.combatants[1].liveObject;
        EXPECT_EQ(o.pipelineStatus, c.status) << c.name;
        EXPECT_EQ(o.firstStatus, c.status) << c.name;
        EXPECT_EQ(o.tag, originalPipelineTag(c.mode)) << c.name;
        // Each of these endings counts as an update, but only a move raises moveCount.
        EXPECT_EQ(o.updateCount, 1u) << c.name;
        EXPECT_EQ(o.moveCount, c.status == kPipelineMoved ? 1u : 0u) << c.name;
    }
}

TEST(CompanionPipelines, TheWriteBackMovesTheRuntimePoseAndStopsTheRuntimeMotion) {
    BattleRuntime runtime = battle(duel(4));
    Combatant& companion = runtime.combatants[1];
    // Nonzero on purpose, so that the zeros checked below show the write-back at work.
    companion.throttle = 1.0;
    companion.speed = 40.0;
    runOriginalCompanionAi(runtime);
    const OriginalLiveObject& o = companion.liveObject;
    ASSERT_EQ(o.pipelineStatus, kPipelineMoved);
    EXPECT_EQ(o.targetId, runtime.combatants[2].id);
    EXPECT_EQ(o.targetSlot, 4);
    // One update from rest adds 5 to the speed, and at heading 0 the step goes wholly into z: 0 +
    // 5 = 5.
    EXPECT_EQ(o.speed, 5);
    EXPECT_EQ(o.z, 5);
    EXPECT_EQ(o.moveCount, 1u);
    EXPECT_EQ(companion.throttle, 0.0);
    EXPECT_EQ(companion.speed, 0.0);
    const double cell = runtime.config.cellSize;
    // Compared exactly, because the runtime pose is the integer pose put through these same
    // conversions.
    EXPECT_EQ(companion.position.x, worldXFromOld(o.x, cell));
    EXPECT_EQ(companion.position.z, worldZFromOld(o.z, cell));
    EXPECT_EQ(companion.heading, worldHeadingFromOld(o.heading));
    // The movement step leaves it where the write-back put it.
    const Point3 before = companion.position;
    // With throttle and speed at 0 the runtime's own movement adds nothing; left nonzero, they
    // would move the walker a second time.
    runtime.moveCombatant(companion);
    EXPECT_EQ(companion.position.x, before.x);
    EXPECT_EQ(companion.position.z, before.z);
}

TEST(CompanionPipelines, ModeThreeMovesOnceAndThenLeavesTheWalkerAlone) {
    BattleRuntime runtime = battle(duel(3));
    runOriginalCompanionAi(runtime);
    // A copy, because a reference would compare the block with itself after the later runs.
    const OriginalLiveObject after = runtime.combatants[1].liveObject;
    EXPECT_EQ(after.pipelineStatus, kPipelineMoved);
    EXPECT_TRUE(after.firstMoved);
    for (int i = 0; i < 5; ++i)
        runOriginalCompanionAi(runtime);
    EXPECT_EQ(runtime.combatants[1].liveObject, after);
}

TEST(CompanionPipelines, ALanceSpreadsOverEqualTargets) {
    // Two equal opponents at the same distance from every companion.
    BattleRuntime runtime = battle(oldrule::oldRuleBattle(5, {0, -6000}, {{0, -2000}, {0, -3000}, {0, -4000}},
                                                          {{-3000, 10000}, {3000, 10000}}));
    // One call runs all three companions in turn, and the choices of the earlier ones count
    // against a target for the later ones.
    runOriginalCompanionAi(runtime);
    const OriginalLiveObject& first = runtime.combatants[1].liveObject;
    const OriginalLiveObject& second = runtime.combatants[2].liveObject;
    const OriginalLiveObject& third = runtime.combatants[3].liveObject;
    // With equal scores the lower slot wins.
    EXPECT_EQ(first.targetSlot, 4);
    EXPECT_EQ(first.pipelineStatus, kPipelineMoved);
    // No opponent has been chosen yet, so no penalty separates the two scores.
    EXPECT_EQ(first.ownScore, first.targetScore);
    // Slot 4 chosen once: compared against 0 with a penalty of 128, it scores below slot 5.
    EXPECT_EQ(second.targetSlot, 5);
    EXPECT_EQ(second.pipelineStatus, kPipelineMoved);
    // Both chosen once: neither scores above 0.
    EXPECT_EQ(third.pipelineStatus, kPipelineNoTarget);
    // 255 stands for no target.
    EXPECT_EQ(third.targetSlot, 255);
}

TEST(CompanionPipelines, OpposingWalkersIgnoreThePlayerInModeSeven) {
    struct Case {
        OldSpot player, companion;
        std::uint8_t status;
    };
    // The nearer walker is 2000 from the opponent and the farther one 18000. With the player
    // nearer, counting it or ignoring it gives different winners, so the update stops at the
    // candidate; with the companion nearer both ways agree and the opponent moves.
    const Case cases[] = {
        {{0, 8000}, {0, -8000}, kPipelineCandidate},  // the player nearer: the winner depends on it
        {{0, -8000}, {0, 8000}, kPipelineMoved},      // the companion nearer either way
    };
    for (const Case& c : cases) {
        BattleRuntime runtime = battle(oldrule::oldRuleBattle(7, c.player, {c.companion}, {{0, 10000}}));
        runOriginalCompanionAi(runtime);
        const OriginalLiveObject& opponent = runtime.combatants[2].liveObject;
        EXPECT_EQ(opponent.pipelineStatus, c.status);
        EXPECT_EQ(opponent.tag, kPipelineTagMode7);
        EXPECT_EQ(opponent.winnerInvariant, c.status == kPipelineMoved);
        if (c.status == kPipelineMoved) {
            EXPECT_EQ(opponent.targetSlot, 1);
        }
    }
}

TEST(CompanionPipelines, TheFarPointTurnsAtMost546AndSpeedsUpByFive) {
    BattleRuntime runtime = battle(oldrule::oldRuleBattle(8, {0, 0}, {{6000, 0}}, {{0, 10000}}, 3, 0));
    Combatant& companion = runtime.combatants[1];
    ASSERT_TRUE(companion.liveObject.valid);
    EXPECT_EQ(companion.liveObject.tag, "DROSK.EXE:1a22+6fd8:mode0_1_2_3_4_original_slot_setup");
    // An offset of 10000 is more than three turns of 546, 1638 in all, can undo, so each update
    // meets the limit. The wrap keeps the sum a valid 16-bit angle.
    companion.liveObject.heading = wrap16(companion.liveObject.heading + 10000);
    for (int update = 1; update <= 3; ++update) {
        const std::int16_t before = companion.liveObject.heading;
        runOriginalCompanionAi(runtime);
        const OriginalLiveObject& o = companion.liveObject;
        ASSERT_EQ(o.pipelineStatus, kPipelineMoved) << update;
        EXPECT_EQ(o.speed, 5 * update);
        // The difference is wrapped too, so that a turn across -32768 still reads as -546.
        EXPECT_EQ(wrap16(o.heading - before), -546) << update;
        // 8 lies past the walker slots 0 to 7: the target here is a point, not a walker.
        EXPECT_EQ(o.targetSlot, 8);
        EXPECT_EQ(imageWord(o.image, 70), 6);
        EXPECT_EQ(imageWord(o.image, 30), 8);
        // The pipeline's tag has replaced the placement tag checked before the loop.
        EXPECT_EQ(o.tag, kPipelineTagMode8);
    }
}

TEST(CompanionPipelines, SkippedWithoutAnyChange) {
    struct Case {
        const char* name;
        std::uint8_t mode;
        void (*adjust)(BattleRuntime&);
    };
    // The last case adjusts nothing: duel() passes no command words, and the default is not the 3
    // that the objective pipeline needs.
    const Case cases[] = {
        {"fallen", 4, [](BattleRuntime& r) { r.combatants[1].posture.state = 1; }},
        {"no old-rule block", 4, [](BattleRuntime& r) { r.combatants[1].liveObject.valid = false; }},
        {"a command word outside the mode", 5,
         [](BattleRuntime& r) { r.combatants[1].liveObject.commandWord = 1; }},
        {"the objective pipeline without word 3", 8, [](BattleRuntime&) {}},
    };
    for (const Case& c : cases) {
        BattleRuntime runtime = battle(duel(c.mode));
        c.adjust(runtime);
        // Copied after adjust, so that the comparison shows only what the run changes and not the
        // case's own edit.
        const Combatant before = runtime.combatants[1];
        runOriginalCompanionAi(runtime);
        EXPECT_EQ(runtime.combatants[1].liveObject, before.liveObject) << c.name;
        EXPECT_EQ(runtime.combatants[1].aiCadence, before.aiCadence) << c.name;
    }
}

TEST(SlotPlacement, TheOldRuleBlockFromTheSlots) {
    BattleRuntime runtime = battle(duel(4));
    const OriginalLiveObject& player = runtime.combatants[0].liveObject;
    const OriginalLiveObject& companion = runtime.combatants[1].liveObject;
    const OriginalLiveObject& opponent = runtime.combatants[2].liveObject;
    ASSERT_TRUE(player.valid && companion.valid && opponent.valid);
    EXPECT_EQ(companion.tag, "DROSK.EXE:1a22+6fd8:mode0_1_2_3_4_original_slot_setup");
    EXPECT_EQ(companion.slot, 1);
    EXPECT_EQ(companion.z, 0);
    EXPECT_EQ(companion.y, 300);
    EXPECT_EQ(companion.heading, 0);     // towards the opposing side's first slot
    EXPECT_EQ(opponent.heading, 32760);  // turned about, 32760 and not 32768
    EXPECT_EQ(opponent.side, 1);
    EXPECT_EQ(opponent.image[16], 1);
    EXPECT_TRUE(companion.moved);  // it stands on its slot

    // A walker whose slot entry is absent keeps an invalid block.
    BattleLaunchConfig config = duel(4);
    config.placement.playerSlots[1].rawValid = 0;
    EXPECT_FALSE(battle(config).combatants[1].liveObject.valid);
    // Without the first slots nothing is placed.
    config = duel(4);
    // The headings come from the bearing between the two first slots, so losing the opposing one
    // leaves the player's companion unplaced as well.
    config.placement.opposingSlots[0].valid = 0;
    EXPECT_FALSE(battle(config).combatants[1].liveObject.valid);

    // Word 3 in mode 10 faces the objective's slot from the player's first slot.
    config = oldrule::oldRuleBattle(10, {0, 0}, {{0, -2000}}, {{5000, 10000}, {-5000, 5000}}, 3, 3);
    // Opponent 1 at -5000, 5000 is now the objective. From the player's first slot at 0, 0 its
    // bearing is 8192; measured from the companion at 0, -2000, or towards opponent 0, it would
    // differ.
    config.placement.objectiveSlot = 1;
    // Copied out because the runtime is a temporary that ends with this statement.
    const OriginalLiveObject mode10 = battle(config).combatants[1].liveObject;
    EXPECT_EQ(mode10.tag,
              "compatibility_provisional:DROSK_mode3_CCEE_null:player_companion_pose_from_slot+slot0_"
              "to_mission_objective_bearing");
    EXPECT_EQ(mode10.heading, fixedAtan2(-5000, 5000));
    EXPECT_EQ(mode10.side, 0);
}

}  // namespace
