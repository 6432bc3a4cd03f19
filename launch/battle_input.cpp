/*
 * Builds the list of commands for one tick from the held keys, the mouse look and the requests
 * gathered in the battle context. The sampled command is filled first, then the queued ones are
 * stamped to match it, and the one-tick requests are cleared so that none acts twice. The current
 * snapshot supplies the player's flight and mouse-aim state.
 */
#include "launch/battle_input.h"

namespace {

constexpr std::uint8_t kCockpitPresentation = 3;
// Smallest height above the ground that counts as airborne: 0.0005 is still standing, 0.002 is
// not.
constexpr double kAirborneHeight = 0.001;

}  // namespace

bool jumpGateOpen(const BattleContext& context) {
    // A pending request opens the gate before any snapshot shows the walker in flight, so thrust
    // keys work on the tick of the jump itself.
    if (context.jumpRequest)
        return true;
    const qz::battle::CombatantSnapshot* player = context.currentSnapshot.findPlayerCombatant();
    if (player == nullptr)
        return false;
    return player->thrusting || player->airborne ||
           player->position.y - player->groundHeight > kAirborneHeight;
}

std::vector<qz::battle::InputCommand> sampleBattleInput(BattleContext& context, std::uint64_t tick,
                                                        std::int32_t playerId, const HeldBattleKeys& keys,
                                                        const MouseLookInput& mouse) {
    const bool gateOpen = jumpGateOpen(context);
    qz::battle::InputCommand command;
    command.tick = tick;
    command.combatantId = playerId;
    command.throttle = context.throttle;
    // Left is +1 and right is -1, so both held together give 0.
    command.turn = (keys.left ? 1.0 : 0.0) + (keys.right ? -1.0 : 0.0);
    command.yawSteps = context.torsoYawRequest;
    command.pitchSteps = context.pitchRequest;

    const qz::battle::CombatantSnapshot* player = context.currentSnapshot.findPlayerCombatant();
    // The change is sent while the snapshot disagrees with the setting, so it repeats each tick
    // until the snapshot shows it.
    if (player != nullptr && player->mouseAim != mouse.on) {
        command.mouseAimOn = mouse.on;
        command.mouseAimChange = true;
    }
    // Zoom and re-centring need only the setting; motion and fire also need the captured mouse.
    if (mouse.on) {
        command.zoomFactor = context.zoomLevel;
        command.recentreYaw = mouse.recentre;
        if (mouse.capturedAndAllowed) {
            command.mouseYawDelta = mouse.yaw;
            command.mousePitchDelta = mouse.pitch;
            command.groupFire = mouse.salvoHeld;
            // A held salvo suppresses the single shot, so one command never asks for both.
            command.fire = mouse.firePressed && !mouse.salvoHeld;
        }
    }
    command.jump = context.jumpRequest;
    command.standUp = context.standUpRequest;
    context.standUpRequest = false;
    command.endNow = context.endRequest && context.presentationMode == kCockpitPresentation;
    command.retreat = context.retreatConfirmed;
    // Cleared even when the presentation did not let it through, so a refused request is dropped
    // and does not wait for the cockpit.
    context.endRequest = false;
    context.retreatConfirmed = false;
    if (gateOpen) {
        command.forwardThrust = keys.up;
        command.liftThrust = keys.down;
    }
    command.radarToggle = context.radarToggleRequest;
    command.radarRangeCycle = context.radarRangeRequest;
    command.targetCycle = context.targetScanRequest;

    std::vector<qz::battle::InputCommand> commands{command};
    // Taken by value: the stamping changes the copy, and fields not listed here, such as jump,
    // stay as queued.
    for (qz::battle::InputCommand queued : context.uiQueue) {
        queued.tick = command.tick;
        queued.combatantId = command.combatantId;
        queued.throttle = command.throttle;
        queued.turn = command.turn;
        queued.forwardThrust = command.forwardThrust;
        queued.liftThrust = command.liftThrust;
        commands.push_back(queued);
    }
    context.uiQueue.clear();
    context.torsoYawRequest = 0;
    context.pitchRequest = 0;
    context.jumpRequest = false;
    context.radarToggleRequest = false;
    context.radarRangeRequest = false;
    context.targetScanRequest = false;
    return commands;
}
