// Battles of the replacement scenario AI, one for each kind of scenario, run from construction to
// the committed ending. The player stands still unless a script says otherwise; its companions and
// the opponents are driven by the AI. The golden digests were recorded from this code's own output
// on the Linux build after the endings below were checked against the rules; the Windows build and
// the clang build must give the same ones.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "tests/battle/golden_digests.h"
#include "battle/battle_runtime.h"
#include "battle/runtime_abi.h"
#include "battle/snapshot_digest.h"
#include "battle/snapshot_queries.h"
#include "tests/battle/scenario_fixture.h"

namespace {

using qz::battle::BattleLaunchConfig;
using qz::battle::BattleRuntime;
using qz::battle::InputCommand;
using scenariofixture::placeObjective;
using scenariofixture::scenario;
using scenariofixture::walker;

using Golden = GoldenDigests;

// Bounds the battle loop and also sets the length of the everyTick scripts, so scripted input
// cannot run out before the loop does. The longest battle here ends after 386 steps, far below the
// limit.
constexpr std::uint64_t kTickLimit = 6000;

// Runs to the committed ending and reports the first golden step whose digest differs.
std::vector<std::uint64_t> runToEnding(BattleRuntime& runtime, const std::vector<InputCommand>& script,
                                       const Golden& golden) {
    // The whole script is queued before the first step. Each command carries its own tick, so the
    // loop below feeds in no input.
    for (const InputCommand& command : script)
        queueInputCommand(runtime, command);
    // The state before any step is digested first, so the index of a digest equals the number of
    // steps taken. A battle of 310 steps therefore yields 311 digests, and its last golden step is
    // 310.
    std::vector<std::uint64_t> digests{qz::battle::snapshotDigest(runtime.exportSnapshot())};
    // The outcome is tested before each step and the digest is taken after it, so the state that
    // holds the committed ending is the last one digested. A battle without an ending leaves the
    // loop at the tick limit.
    while (!runtime.finalOutcome() && runtime.tickCount() < kTickLimit) {
        runtime.step();
        digests.push_back(qz::battle::snapshotDigest(runtime.exportSnapshot()));
    }
    // Setting the variable to any value, even an empty one, prints the steps in the form of the
    // golden lists below. Printing comes before the comparison, so fresh values appear even when
    // the old ones no longer match.
    if (std::getenv("QZ_PRINT_GOLDENS") != nullptr) {
        // At least the starting digest is present, so n - 1 is a valid index. With n = 311 the
        // integer divisions pick steps 0, 77, 155, 233 and 310, the ones listed for the protect
        // battle.
        const std::size_t n = digests.size();
        for (std::size_t step : {std::size_t{0}, n / 4, n / 2, 3 * n / 4, n - 1})
            std::printf("{%zu, 0x%sull},\n", step, hexDigest(digests[step]).c_str());
    }
    expectGoldenDigests(digests, golden);
    return digests;
}

// Builds one command for each tick from 0 to ticks - 1, all with the same throttle and trigger.
// The combatant id keeps its default, and zero ticks give an empty script.
std::vector<InputCommand> everyTick(std::uint64_t ticks, double throttle, bool fire) {
    std::vector<InputCommand> script;
    for (std::uint64_t t = 0; t < ticks; ++t) {
        InputCommand command;
        command.tick = t;
        command.throttle = throttle;
        command.fire = fire;
        script.push_back(command);
    }
    return script;
}

// If the battle hit the tick limit there is no outcome. A default one is returned then, so the
// tests compare plain fields instead of reading an empty optional.
qz::battle::BattleOutcome ending(const BattleRuntime& runtime) {
    return runtime.finalOutcome().value_or(qz::battle::BattleOutcome{});
}

// The opponents come for the structure the player protects; a companion holds the line before it.
TEST(ScenarioReplay, ProtectEndsWhenTheStructureFalls) {
    // The seed goes into the launch state of the generator, so a new seed can call for new golden
    // digests.
    BattleLaunchConfig c = scenario(kMissionDefence, 0x1A2B);
    // This replaces the mission id 7 set by scenario() with the first catalog id below 40 whose
    // intent matches, so it has to follow that call. The structure stands 2000 ahead of the
    // player, between it and the opponents at z 26000 and 26200.
    placeObjective(c, qz::battle::kObjectiveIntentProtect, 40000.0, 22000.0);
    c.objectiveMaxDamage = 40;
    // Roster order fixes the indices used below: the player is combatant 0, the companion 1 and
    // the opponents 2 and 3.
    c.alliedRoster.push_back(walker("kestrin", 0, 39400.0, 20000.0));
    // Heading 0 faces north, towards larger z, so a heading of pi turns the opponents south to
    // face the player's side.
    c.opposingRoster.push_back(walker("kestrin", 1, 39000.0, 26000.0, std::numbers::pi));
    c.opposingRoster.push_back(walker("ostrevan", 1, 41000.0, 26200.0, std::numbers::pi));
    BattleRuntime runtime(c, qz::battle::battleRuntimeAbiTag());
    const std::vector<std::uint64_t> digests = runToEnding(runtime, {},
                                                           {{0, 0x1dfcd753c23f3adcull},
                                                            {77, 0x19c3a3f5adce9e5eull},
                                                            {155, 0xe898e6f5529c82fbull},
                                                            {233, 0x7fadab85534876d4ull},
                                                            {310, 0xa9082108c99feda1ull}});
    const qz::battle::BattleOutcome outcome = ending(runtime);
    EXPECT_EQ(outcome.reason, "objective_depletion_player_loss");
    EXPECT_EQ(outcome.result, qz::battle::kResultDefeat);
    EXPECT_EQ(digests.size(), 311u);
    EXPECT_TRUE(runtime.objective.depleted);
    EXPECT_EQ(runtime.combatants[1].replacementAi.aiRole, 4);  // the defender
    EXPECT_EQ(runtime.combatants[2].identity.team, 1);
    // Either opponent may be the one the outcome names, so both ids are accepted.
    EXPECT_TRUE(outcome.entityId == runtime.combatants[2].id || outcome.entityId == runtime.combatants[3].id);
}

// Both sides advance on each other; the player fires at the nearest opponent.
TEST(ScenarioReplay, EngagementEndsWithOneSideDestroyed) {
    // No objective is placed, so the mission id stays 7 and the fight alone decides the ending.
    BattleLaunchConfig c = scenario(kMissionDeathmatch, 0x2B1D);
    c.alliedRoster.push_back(walker("kestrin", 0, 39400.0, 20000.0));
    c.opposingRoster.push_back(walker("kestrin", 1, 39000.0, 23000.0, std::numbers::pi));
    c.opposingRoster.push_back(walker("ostrevan", 1, 41000.0, 23200.0, std::numbers::pi));
    BattleRuntime runtime(c, qz::battle::battleRuntimeAbiTag());
    const std::vector<std::uint64_t> digests = runToEnding(runtime, everyTick(kTickLimit, 0.0, true),
                                                           {{0, 0x86c66ae8daa8d609ull},
                                                            {95, 0xd5420611a6724df2ull},
                                                            {191, 0x3dda6abdeba8e507ull},
                                                            {287, 0xc56c22fc8835e6f5ull},
                                                            {382, 0x777c0a8e70db3231ull}});
    EXPECT_EQ(ending(runtime).reason, "all_player_mechs_destroyed");
    EXPECT_EQ(ending(runtime).result, qz::battle::kResultDefeat);
    EXPECT_EQ(digests.size(), 383u);
    EXPECT_GT(runtime.combatants[0].shotsFired, 0u);
    // Indices 2 and 3 are the opponents; the companion at index 1 has no shot check.
    for (std::size_t i = 2; i < 4; ++i)
        EXPECT_GT(runtime.combatants[i].shotsFired, 0u);
}

// The opponents run for the far edge past the player's side, which gives chase.
TEST(ScenarioReplay, SprintEndsWhenAnOpponentEscapes) {
    BattleLaunchConfig c = scenario(kMissionSprint, 0x3C4D);
    // The opponents start at z 28000 heading south, so the edge they run for is minZ. It lies
    // 14000 ahead of them and 6000 behind the player at z 20000.
    qz::battle::BattlefieldBoundary& b = c.boundary;
    b.active = 1;
    b.originalMaxX = 80;
    b.originalMaxZ = 70;
    b.minX = 30000.0;
    b.maxX = 50000.0;
    b.minZ = 14000.0;
    b.maxZ = 36000.0;
    c.alliedRoster.push_back(walker("kestrin", 0, 39400.0, 20000.0));
    c.opposingRoster.push_back(walker("kestrin", 1, 38000.0, 28000.0, std::numbers::pi));
    c.opposingRoster.push_back(walker("ostrevan", 1, 42000.0, 28000.0, std::numbers::pi));
    BattleRuntime runtime(c, qz::battle::battleRuntimeAbiTag());
    const std::vector<std::uint64_t> digests = runToEnding(runtime, {},
                                                           {{0, 0x03571959dac6c98dull},
                                                            {76, 0xbf8a7f73618d21cfull},
                                                            {152, 0xa896cd042221ba11ull},
                                                            {228, 0xa72a5d8cecf3c9d9ull},
                                                            {304, 0x54431fa2186cbb37ull}});
    const qz::battle::BattleOutcome outcome = ending(runtime);
    EXPECT_EQ(outcome.reason, "sprint_opponent_escaped");
    EXPECT_EQ(outcome.result, qz::battle::kResultDefeat);
    EXPECT_EQ(outcome.code, 1);
    EXPECT_EQ(digests.size(), 305u);
    // The escaper is looked up by the id in the outcome, since either opponent could be first. The
    // assertion stops the test before a null pointer is read.
    const qz::battle::Combatant* escaper = runtime.findCombatant(outcome.entityId);
    ASSERT_NE(escaper, nullptr);
    EXPECT_EQ(escaper->replacementAi.aiRole, 6);
    EXPECT_EQ(escaper->identity.team, 1);
    EXPECT_EQ(escaper->shotsFired, 0u);  // escapers never stop to fight
}

// The player walks to the structure while the guards far off come out once they are released.
TEST(ScenarioReplay, RetrieveEndsAtTheStructure) {
    BattleLaunchConfig c = scenario(kMissionRetrieval, 0x4D5E);
    // The structure is 1500 due north of the player, who starts facing north, so full throttle
    // reaches it without any steering in the script.
    placeObjective(c, qz::battle::kObjectiveIntentRetrieve, 40000.0, 21500.0);
    c.alliedRoster.push_back(walker("kestrin", 0, 39400.0, 20000.0));
    // The guards start 8000 to either side of the structure and 12500 beyond it, which leaves the
    // player time to arrive first, after 102 steps.
    c.opposingRoster.push_back(walker("kestrin", 1, 32000.0, 34000.0, std::numbers::pi));
    c.opposingRoster.push_back(walker("ostrevan", 1, 48000.0, 34000.0, std::numbers::pi));
    BattleRuntime runtime(c, qz::battle::battleRuntimeAbiTag());
    const std::vector<std::uint64_t> digests = runToEnding(runtime, everyTick(kTickLimit, 1.0, false),
                                                           {{0, 0x4b81b56ceca5c40eull},
                                                            {25, 0x598d29dff75d379dull},
                                                            {51, 0x34f1bcbd67c1358full},
                                                            {77, 0xf16437e780e208fbull},
                                                            {102, 0x99ab07e474312b7bull}});
    EXPECT_EQ(ending(runtime).reason, "retrieval_structure_contact");
    EXPECT_EQ(ending(runtime).result, qz::battle::kResultVictory);
    EXPECT_EQ(digests.size(), 103u);
    EXPECT_EQ(runtime.retrievalContact.phase, 2);
    EXPECT_EQ(runtime.combatants[1].replacementAi.aiRole, 2);
    EXPECT_TRUE(runtime.combatants[2].replacementAi.guardReleased);
}

// The command map sends the companion against the structure to destroy; the guard defends it.
TEST(ScenarioReplay, DestroyEndsWhenTheStructureFalls) {
    BattleLaunchConfig c = scenario(kMissionAssault, 0x5E6F);
    placeObjective(c, qz::battle::kObjectiveIntentDestroy, 40000.0, 23000.0);
    c.objectiveMaxDamage = 40;
    c.alliedRoster.push_back(walker("kestrin", 0, 39400.0, 20000.0));
    c.opposingRoster.push_back(walker("kestrin", 1, 36000.0, 27000.0, std::numbers::pi));
    BattleRuntime runtime(c, qz::battle::battleRuntimeAbiTag());
    // The order names combatants by id, so the runtime must exist before it can be filled in. The
    // command belongs to the player, who is also the issuer, while the subject is the companion
    // that carries it out.
    InputCommand order;
    order.tick = 1;
    order.combatantId = runtime.playerCombatantId();
    order.hasOrder = true;
    order.order.orderSubjectId = runtime.combatants[1].id;
    order.order.orderIssuerId = runtime.playerCombatantId();
    order.order.orderTick = 1;
    order.order.orderCommand = 3;     // ATTACK ENEMY
    order.order.orderTargetMode = 2;  // the objective
    const std::vector<std::uint64_t> digests = runToEnding(runtime, {order},
                                                           {{0, 0x083db189c782bf25ull},
                                                            {96, 0xd977c47ca55edcd6ull},
                                                            {193, 0xac81ca12a6896a86ull},
                                                            {290, 0xd55146753bbebcd6ull},
                                                            {386, 0x382580d3ace9ba93ull}});
    EXPECT_EQ(ending(runtime).reason, "objective_depletion_player_win");
    EXPECT_EQ(ending(runtime).result, qz::battle::kResultVictory);
    EXPECT_EQ(digests.size(), 387u);
    const qz::battle::Combatant& companion = runtime.combatants[1];
    EXPECT_EQ(companion.orders.orderCount, 1u);
    // Charging while the structure stood, on its own once it fell.
    EXPECT_EQ(qz::battle::aiStatusName(companion.orders), "ACTING ON OWN");
    EXPECT_EQ(companion.orders.aiStatusDetail, 7);
    EXPECT_TRUE(companion.orders.engaged);
    // The script holds no fire command, so the damage that counts must come from the companion,
    // and the last attacker confirms it.
    EXPECT_EQ(runtime.objective.lastAttackerId, companion.id);
}

}  // namespace
