/*
 * Decides what a key means in a running battle, from the battle context and the key input.
 * applyBattleKey wraps both in a KeyStep and runs decide, which tries the states in order of
 * precedence: a confirmed retreat, the retreat prompt, the status page, the mission status, the
 * command map, and last the keys of the views and the controls. What the simulation is to do is
 * left in the context as values, flags or queued commands. Log lines, the mouselook re-centre and
 * command-map requests go back in the outcome for the caller to carry out.
 */
#include "presentation/battle_keys.h"

#include <algorithm>

#include "platform/keys.h"
#include "presentation/command_map.h"
#include "presentation/hud_colors.h"
#include "presentation/presentation_mode.h"

namespace {

namespace key = platform::key;

// The virtual keys of the function row are consecutive, so F2 and F3 follow from F1.
constexpr std::uint32_t kF2 = key::F1 + 1;
constexpr std::uint32_t kF3 = key::F1 + 2;
constexpr double kThrottleStep = 0.25;

// One key press on its way through the rules. It refers to the caller's context and input, so it
// must not outlive the call; only the outcome is its own.
struct KeyStep {
    BattleContext& context;
    const BattleKeyInput& input;
    BattleKeyOutcome outcome;

    // Moves the step clock up to the time of this key, so that time measured from it starts again
    // at zero.
    void restartStepClock() { context.stepClock = input.now; }
    // Clears the time of the last frame, so that the next one is not held back by it.
    void requestFrame() { context.lastRenderTime = 0; }
    void log(std::string line) { outcome.logLines.push_back(std::move(line)); }
    void logMode() {
        log(std::string("Phase 11 battle presentation: ") + presentationModeName(context.presentationMode));
    }
    // Letter and digit keys have the code of their uppercase character, so comparisons use 'C',
    // not 'c'.
    bool is(char c) const { return input.key == static_cast<std::uint32_t>(c); }
};

std::optional<CommandMapAction> commandMapAction(std::uint32_t k) {
    switch (k) {
        case key::Left:
            return CommandMapAction::Left;
        case key::Right:
            return CommandMapAction::Right;
        case key::Up:
            return CommandMapAction::Up;
        case key::Down:
            return CommandMapAction::Down;
        case key::Return:
            return CommandMapAction::Confirm;
        case key::Escape:
            return CommandMapAction::Back;
        case 'G':
            return CommandMapAction::StatusPage;
        case 'C':
        case 'Q':
            return CommandMapAction::Cockpit;
        default:
            return std::nullopt;
    }
}

// Escape has two meanings: once an ending has begun it asks to finish at once, and before that it
// opens the retreat prompt. A fresh snapshot is exported to tell which, instead of relying on the
// one last drawn.
void escapeInCockpit(KeyStep& k) {
    BattleContext& c = k.context;
    const qz::battle::BattleSnapshot snapshot = c.runtime->exportSnapshot();
    if (snapshot.pendingEnding.started) {
        // The input poll hands the request to the runtime, which then ends the battle at once; the
        // commander's own death is left to run its course.
        if (!snapshot.pendingEnding.commanderKilled)
            c.endRequest = true;
        return;
    }
    // No prompt once the battle has its outcome, and none from a held key. The branch above does
    // not look at the repeat flag.
    if (c.runtime->finalOutcome() || k.input.repeated)
        return;
    c.retreatPromptOpen = true;
    c.previousSnapshot = c.currentSnapshot;  // the picture stands still while the prompt is open
    c.interpolationFactor = 1.0;
    k.requestFrame();
}

// The keys of the tactical map, the cockpit and the external view; false when the key goes on to
// the mapped keys.
bool viewKey(KeyStep& k) {
    BattleContext& c = k.context;
    const std::uint32_t key = k.input.key;
    const bool cockpit = c.presentationMode == kPresentationCockpit;
    if (key == key::Escape && cockpit) {
        escapeInCockpit(k);
        return true;
    }
    if (k.is('C')) {
        // A change of view withdraws an end request that has not been picked up yet.
        c.endRequest = false;
        c.presentationMode = cockpit ? kPresentationCommandMap : kPresentationCockpit;
        k.restartStepClock();
        k.requestFrame();
        k.logMode();
        return true;
    }
    // With no mechs in the lance there is no page to open, and the key goes on to the later tests.
    if (k.is('G') && cockpit && !c.lanceMechIndices.empty()) {
        c.endRequest = false;
        c.statusPageOpen = true;
        k.requestFrame();
        k.log("Phase 11 battle mech status opened; simulation paused.");
        return true;
    }
    if (key == kF2) {
        c.endRequest = false;
        c.presentationMode =
            c.presentationMode == kPresentationTacticalMap ? kPresentationCockpit : kPresentationTacticalMap;
        k.logMode();
        return true;
    }
    // These are one-shot requests, so a held key must not queue them again. A repeat falls through
    // to the tests below.
    if (cockpit && !k.input.repeated) {
        if (k.is('T')) {
            c.radarToggleRequest = true;
            k.log("Phase 12 cockpit radar toggle queued for simulation tick.");
            return true;
        }
        if (k.is('R')) {
            c.radarRangeRequest = true;
            k.log("Phase 12 cockpit radar range cycle queued for simulation tick.");
            return true;
        }
        if (key == key::Return) {
            c.targetScanRequest = true;
            k.log("Phase 12 target scan cycle queued for simulation tick.");
            return true;
        }
    }
    if (key == kF3) {
        c.endRequest = false;
        c.presentationMode =
            c.presentationMode == kPresentationExternal ? kPresentationCockpit : kPresentationExternal;
        k.logMode();
        return true;
    }
    if (k.is('H')) {
        // Wraps round after the last colour, so the index stays within the table.
        c.hudColourIndex = (c.hudColourIndex + 1) % hudColorCount();
        k.log(std::string("Phase 11 cockpit HUD color: ") + hudColorEntry(c.hudColourIndex).name);
        return true;
    }
    if (k.is('Z')) {
        // Cycles 1, 2, 3 and back to 1. Adding 3 before the second remainder brings a negative
        // level into range too: -1 gives 3.
        c.zoomLevel = (c.zoomLevel % 3 + 3) % 3 + 1;
        k.log("Phase 11 cockpit zoom: x" + std::to_string(c.zoomLevel));
        return true;
    }
    if (key == key::Up || key == key::Down) {
        const double step = key == key::Up ? kThrottleStep : -kThrottleStep;
        // Repeats count, so holding the key moves the throttle on. From 0, four steps of 0.25
        // reach the limit of 1, and further ones change nothing.
        c.throttle = std::clamp(c.throttle + step, -1.0, 1.0);
        return true;
    }
    return false;
}

// The mapped weapon keys and the control requests.
bool controlKey(KeyStep& k) {
    BattleContext& c = k.context;
    if (const std::optional<qz::battle::InputCommand> command = mapBattleKey(k.input.key, k.input.repeated)) {
        c.uiQueue.push_back(*command);
        return true;
    }
    // A repeat is still taken, so that it goes nowhere else, but it does not ask again.
    if (k.is('U')) {
        if (!k.input.repeated)
            c.standUpRequest = true;
        return true;
    }
    if (k.is('J')) {
        c.jumpRequest = true;
        return true;
    }
    if (k.is('N') || k.is('M')) {
        // Presses add up until the request is read: two of N and one of M leave +1.
        c.pitchRequest += k.is('N') ? 1 : -1;
        return true;
    }
    if (k.input.key == key::OemComma || k.input.key == key::OemPeriod) {
        c.torsoYawRequest += k.input.key == key::OemComma ? 1 : -1;
        return true;
    }
    if (k.is('A')) {
        if (k.input.mouselookOn) {
            k.outcome.recentreMouselook = true;
        } else if (const qz::battle::CombatantSnapshot* player = c.currentSnapshot.findPlayerCombatant()) {
            // Brings the torso back to the front at the next tick.
            c.torsoYawRequest -= player->aimYawSteps;
        }
        return true;
    }
    // The input poll reads the two arrows as held keys.
    return k.input.key == key::Left || k.input.key == key::Right;
}

// The order of the tests is the precedence of the states. From here on the key counts as taken
// even when it does nothing, so an open page or prompt swallows the keys it has no use for. Only
// controlKey at the end can hand a key back.
void decide(KeyStep& k) {
    BattleContext& c = k.context;
    const std::uint32_t key = k.input.key;
    if (!c.live || !c.runtime)
        return;
    k.outcome.taken = true;
    if (c.retreatConfirmed)
        return;  // the confirmation waits for the next tick
    if (c.retreatPromptOpen) {
        // The Escape that opened the prompt may still be held, and its repeats must not answer it.
        if (k.input.repeated)
            return;
        // Any key answers the prompt; only Y confirms.
        c.retreatPromptOpen = false;
        c.retreatConfirmed = k.is('Y');
        k.restartStepClock();
        k.requestFrame();
        return;
    }
    // These keys switch pages both ways, so a held one would flip back and forth.
    if (k.input.repeated && (k.is('C') || k.is('G') || k.is('Q')))
        return;
    if (c.statusPageOpen) {
        if (k.is('C') || k.is('G') || k.is('Q')) {
            c.statusPageOpen = false;
            // C leads on to the command map, G and Q back to the cockpit. The mode is set in
            // either case, whichever one the page was opened from.
            const bool toMap = k.is('C');
            c.presentationMode = toMap ? kPresentationCommandMap : kPresentationCockpit;
            k.log(toMap ? "Phase 11 battle mech status -> command map."
                        : "Phase 11 battle mech status -> cockpit.");
            k.restartStepClock();
            k.requestFrame();
        }
        return;
    }
    if (c.presentationMode == kPresentationMissionStatus) {
        if (k.is('C') || key == key::Return) {
            c.presentationMode = kPresentationCockpit;
            k.restartStepClock();
            c.interpolationFactor = 1.0;
            k.requestFrame();
            k.log("Phase 11 mission status dismissed; cockpit runtime active.");
        }
        return;
    }
    if (c.presentationMode == kPresentationCommandMap) {
        const std::optional<CommandMapAction> action = commandMapAction(key);
        // A key without a menu action ends here as well, and is still taken.
        if (!action || c.oneShotStepPending)
            return;  // an earlier order's tick has not run yet
        k.outcome.request = commandMapMenuAction(c.currentSnapshot, c.commandMap, *action, k.input.repeated);
        return;
    }
    if (viewKey(k))
        return;
    // The one place where taken can become false again: a key unknown to viewKey and controlKey is
    // left to the caller.
    k.outcome.taken = controlKey(k);
}

}  // namespace

// Turns a key into one weapon command, or none for a repeat or an unmapped key. A repeat of a
// mapped key therefore ends up not taken by controlKey, and holding Space queues a single shot.
std::optional<qz::battle::InputCommand> mapBattleKey(std::uint32_t key, bool repeated) {
    if (repeated)
        return std::nullopt;
    qz::battle::InputCommand command;
    if (key == key::Tab)
        command.groupFire = true;
    else if (key == key::Space)
        command.fire = true;
    else if (key == 'O')
        command.groupMemberToggle = true;
    else if (key == 'W')
        command.groupFireModeToggle = true;
    else if (key == key::Add || key == key::Oem6)
        command.weaponCycle = 1;
    else if (key == key::Subtract || key == key::Oem4)
        command.weaponCycle = -1;
    else if (key >= '1' && key <= '9')
        command.selectWeaponId = static_cast<std::int32_t>(key - '0');
    else if (key == '0')
        command.selectWeaponId = 10;
    else
        return std::nullopt;
    return command;
}

BattleKeyOutcome applyBattleKey(BattleContext& context, const BattleKeyInput& input) {
    KeyStep step{context, input, {}};
    decide(step);
    // The outcome is a member of a local object, which is not moved implicitly on return; the
    // explicit move saves copying the log lines.
    return std::move(step.outcome);
}
