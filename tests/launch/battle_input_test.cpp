// The controls sampled into one tick's commands: held keys, the pending requests and what stays,
// the jump gate, the end-now flag, the mouse look and the battle keys' queued commands.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "launch/battle_input.h"

namespace {

using qz::battle::InputCommand;

// The id expected on the sampled commands. It differs from the 77 that a queued command brings
// along below, so the restamping can be seen.
constexpr std::int32_t kPlayer = 3;

// Sampling works from the snapshot and the request fields of the context, so one combatant marked
// as the player is enough and no runtime is created.
BattleContext battleWithPlayer() {
    BattleContext c;
    qz::battle::CombatantSnapshot player;
    player.id = kPlayer;
    player.isPlayer = true;
    c.currentSnapshot.combatants = {player};
    return c;
}

// The reference points into the snapshot's list, so it may be taken only while the list has an
// entry; the row without a player entry clears the list and does not call this.
qz::battle::CombatantSnapshot& player(BattleContext& c) {
    return c.currentSnapshot.combatants.front();
}

// Returns the first command, which is the sampled one; commands from the queue come after it. The
// context is passed by reference because sampling clears its requests.
InputCommand sample(BattleContext& c, const HeldBattleKeys& keys = {}, const MouseLookInput& mouse = {}) {
    const std::vector<InputCommand> commands = sampleBattleInput(c, 41, kPlayer, keys, mouse);
    EXPECT_FALSE(commands.empty());
    return commands.front();
}

TEST(BattleInput, StampsTheTickAndTheArrowsTurn) {
    struct Row {
        bool left;
        bool right;
        double turn;
    };
    // Left counts as +1 and right as -1, so both held together cancel to 0.
    for (const Row row :
         {Row{false, false, 0.0}, Row{true, false, 1.0}, Row{false, true, -1.0}, Row{true, true, 0.0}}) {
        BattleContext c = battleWithPlayer();
        const InputCommand command = sample(c, {row.left, row.right, false, false});
        EXPECT_EQ(command.turn, row.turn) << row.left << row.right;
        EXPECT_EQ(command.tick, 41u);
        EXPECT_EQ(command.combatantId, kPlayer);
        EXPECT_FALSE(command.hasOrder);
    }
}

TEST(BattleInput, OneTickRequestsAreConsumedAndTheThrottleAndZoomStay) {
    BattleContext c = battleWithPlayer();
    c.throttle = -0.5;
    c.zoomLevel = 3;
    c.torsoYawRequest = -2;
    c.pitchRequest = 4;
    c.jumpRequest = true;
    c.standUpRequest = true;
    c.radarToggleRequest = true;
    c.radarRangeRequest = true;
    c.targetScanRequest = true;
    c.retreatConfirmed = true;
    const InputCommand first = sample(c);
    EXPECT_EQ(first.throttle, -0.5);
    EXPECT_EQ(first.yawSteps, -2);
    EXPECT_EQ(first.pitchSteps, 4);
    EXPECT_TRUE(first.jump && first.standUp && first.radarToggle && first.radarRangeCycle &&
                first.targetCycle && first.retreat);
    EXPECT_EQ(first.zoomFactor, 0);  // the zoom goes with the mouse look only

    // The same context is sampled again with no new request, so whatever still shows here has
    // outlived a tick.
    const InputCommand second = sample(c);
    EXPECT_EQ(second.throttle, -0.5);
    EXPECT_EQ(second.yawSteps, 0);
    EXPECT_EQ(second.pitchSteps, 0);
    EXPECT_FALSE(second.jump || second.standUp || second.radarToggle || second.radarRangeCycle ||
                 second.targetCycle || second.retreat);
    EXPECT_EQ(c.zoomLevel, 3);
    EXPECT_EQ(c.throttle, -0.5);
}

TEST(BattleInput, UpAndDownPassOnlyThroughTheJumpGate) {
    // The order is left, right, up, down; up drives the forward thrust and down the lift.
    const HeldBattleKeys upAndDown{false, false, true, true};
    struct Row {
        const char* name;
        void (*arrange)(BattleContext&);
        bool open;
    };
    // The gate keeps a margin above the ground: a clearance of 0.0005 leaves it closed, while
    // 40.01 over a ground height of 40 is a clearance of 0.01 and opens it.
    const Row rows[] = {
        {"on the ground", [](BattleContext&) {}, false},
        {"just above the ground",
         [](BattleContext& c) { player(c).position.y = player(c).groundHeight + 0.0005; }, false},
        {"a jump asked for", [](BattleContext& c) { c.jumpRequest = true; }, true},
        {"a jump under way", [](BattleContext& c) { player(c).thrusting = true; }, true},
        {"airborne", [](BattleContext& c) { player(c).airborne = true; }, true},
        {"high above the ground",
         [](BattleContext& c) {
             player(c).groundHeight = 40.0;
             player(c).position.y = 40.01;
         },
         true},
        {"no player entry", [](BattleContext& c) { c.currentSnapshot.combatants.clear(); }, false},
    };
    for (const Row& row : rows) {
        BattleContext c = battleWithPlayer();
        row.arrange(c);
        // The gate is asked before the sampling, because sampling consumes the jump request that
        // opens it in one of the rows.
        EXPECT_EQ(jumpGateOpen(c), row.open) << row.name;
        const InputCommand command = sample(c, upAndDown);
        EXPECT_EQ(command.forwardThrust, row.open) << row.name;
        EXPECT_EQ(command.liftThrust, row.open) << row.name;
    }
}

TEST(BattleInput, EndNowOnlyInTheCockpitAndTheRequestClearedAnyway) {
    // Mode 3 is the cockpit. The request is cleared in the other modes as well, so one made there
    // cannot end the battle later, when the cockpit opens.
    for (std::uint8_t mode = 0; mode < 5; ++mode) {
        BattleContext c = battleWithPlayer();
        c.presentationMode = mode;
        c.endRequest = true;
        EXPECT_EQ(sample(c).endNow, mode == 3) << int{mode};
        EXPECT_FALSE(c.endRequest);
    }
}

TEST(BattleInput, MouseLookDeltasAndButtonsOnlyWhileCapturedAndAllowed) {
    // The one false is the salvo button; the fire button and the recentring start as held.
    MouseLookInput mouse{true, true, false, true, true, 0.25, -0.125};
    BattleContext c = battleWithPlayer();
    c.zoomLevel = 2;
    InputCommand command = sample(c, {}, mouse);
    EXPECT_TRUE(command.mouseAimChange);  // the player's walker does not aim by mouse yet
    EXPECT_TRUE(command.mouseAimOn);
    EXPECT_EQ(command.zoomFactor, 2);
    EXPECT_TRUE(command.recentreYaw);
    EXPECT_EQ(command.mouseYawDelta, 0.25);
    EXPECT_EQ(command.mousePitchDelta, -0.125);
    EXPECT_TRUE(command.fire);
    EXPECT_FALSE(command.groupFire);

    mouse.salvoHeld = true;  // the right button turns the click into a salvo
    command = sample(c, {}, mouse);
    EXPECT_TRUE(command.groupFire);
    EXPECT_FALSE(command.fire);

    // Without the capture the deltas and the fire buttons stop, but the zoom and the recentring
    // still pass as long as the mouse look is on.
    mouse.capturedAndAllowed = false;
    // The walker now aims by mouse already and the switch agrees with it, so no change is sent.
    player(c).mouseAim = true;
    command = sample(c, {}, mouse);
    EXPECT_FALSE(command.mouseAimChange);
    EXPECT_EQ(command.zoomFactor, 2);
    EXPECT_TRUE(command.recentreYaw);
    EXPECT_EQ(command.mouseYawDelta, 0.0);
    EXPECT_FALSE(command.fire || command.groupFire);

    // The snapshot still shows the walker aiming by mouse, and its difference from the switch is
    // what raises the change flag.
    mouse.on = false;  // switched off: the walker is told once, and nothing of the mouse passes
    command = sample(c, {}, mouse);
    EXPECT_TRUE(command.mouseAimChange);
    EXPECT_FALSE(command.mouseAimOn);
    EXPECT_EQ(command.zoomFactor, 0);
    EXPECT_FALSE(command.recentreYaw);
}

TEST(BattleInput, TheBattleKeysCommandsFollowRestampedAndTheQueueEmpties) {
    BattleContext c = battleWithPlayer();
    c.throttle = 0.75;
    c.jumpRequest = true;
    // The queued command carries a tick, an id and a turn of its own on purpose. Sampling
    // overwrites them with 41, 3 and the -1.0 of the held right key, but leaves the salvo it asks
    // for.
    InputCommand salvo;
    salvo.groupFire = true;
    salvo.tick = 999;
    salvo.combatantId = 77;
    salvo.turn = 0.3;
    InputCommand select;
    select.selectWeaponId = 4;
    c.uiQueue = {salvo, select};
    const std::vector<InputCommand> commands =
        sampleBattleInput(c, 41, kPlayer, HeldBattleKeys{false, true, true, false}, MouseLookInput{});
    // One sampled command and the two queued ones, which keep their order in the queue.
    ASSERT_EQ(commands.size(), 3u);
    EXPECT_TRUE(commands[1].groupFire);
    EXPECT_EQ(commands[2].selectWeaponId, 4);
    for (std::size_t i = 1; i < 3; ++i) {
        EXPECT_EQ(commands[i].tick, 41u);
        EXPECT_EQ(commands[i].combatantId, kPlayer);
        EXPECT_EQ(commands[i].throttle, 0.75);
        EXPECT_EQ(commands[i].turn, -1.0);
        EXPECT_TRUE(commands[i].forwardThrust);
        EXPECT_FALSE(commands[i].liftThrust);
        EXPECT_FALSE(commands[i].jump);  // only the sampled command carries the requests
    }
    EXPECT_TRUE(c.uiQueue.empty());
}

}  // namespace
