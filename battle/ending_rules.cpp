// How a battle ends: the objective's depletion, the side counts, the player's crossing of a
// battlefield edge, and the pending ending that most outcomes wait out before they commit.
#include <cmath>

#include "battle/battle_runtime.h"

namespace qz::battle {

namespace {

// beginMissionEnding recognises the commander's death by this very text, so such a candidate must
// carry it unchanged.
constexpr const char* kCommanderKilled = "commander_killed";

// Tick and time stay unset, because these outcomes go through the pending ending and
// commitPendingEnding stamps them when they commit.
BattleOutcome ownOutcome(BattleResult result, std::int32_t code, const char* reason, std::int32_t entityId) {
    BattleOutcome o;
    o.valid = true;
    o.result = result;
    o.code = code;
    o.reason = reason;
    o.entityId = entityId;
    return o;
}

bool isTerminal(BattleResult result) {
    // Relies on the enumerators from victory to unsupported being contiguous and on no unfinished
    // state lying between them.
    return result >= kResultVictory && result <= kResultUnsupported;
}

}  // namespace

// Proposes an outcome and changes nothing; evaluateEndConditions weighs it against the state of
// the two sides.
std::optional<BattleOutcome> BattleRuntime::evaluateObjectiveDepletion() const {
    if (isTerminal(terminalResult) || config.objectiveRuntime == 0 || !objective.depleted)
        return std::nullopt;
    BattleOutcome o;
    o.valid = true;
    o.tick = tick + 1;
    o.elapsedMs = clockMs + tickMilliseconds();
    o.entityId = objective.lastAttackerId;
    o.edgeCode = 0;
    if (objective.bound && objective.semanticsProven) {
        // Stands when none of the branches below knows how to judge the depletion.
        o.result = kResultUnsupported;
        o.code = -1;
        o.reason = "objective_depleted";
        // A proven policy goes before the kind of objective, and winning goes before losing if
        // both flags are set.
        if (objective.depletionPolicyProven && (objective.depletionWins || objective.depletionLoses)) {
            o.result = objective.depletionWins ? kResultVictory : kResultDefeat;
            o.reason = objective.depletionWins ? "objective_depletion_player_win"
                                               : "objective_depletion_player_loss";
            o.code = objective.selectorValue;
        } else if (objective.semanticKind == kObjectiveIntentProtect) {
            o.result = kResultDefeat;
            o.code = 1;
            o.reason = "protected_objective_depleted";
        } else if (objective.semanticKind == kObjectiveIntentDestroy) {
            o.result = kResultVictory;
            o.code = 0;
            o.reason = "destroy_objective_depleted";
        } else if (objective.semanticKind == kObjectiveIntentDisable) {
            o.result = kResultVictory;
            o.code = 0;
            o.reason = "disable_objective_depleted";
        }
    } else {
        o.result = kResultUnsupported;
        o.code = -1;
        o.reason = "objective_depleted_without_bound_mission_semantics";
    }
    return o;
}

// Unsupported outcomes commit at once, while victories and defeats go through the pending ending
// and its delay.
void BattleRuntime::evaluateEndConditions(const std::optional<BattleOutcome>& objectiveCandidate) {
    if (isTerminal(terminalResult))
        return;
    // Without the deterministic combat the sides are not counted, so the objective alone can end
    // the battle here.
    if (config.deterministicCombat == 0) {
        if (objectiveCandidate && objectiveCandidate->valid) {
            if (objectiveCandidate->result == kResultUnsupported)
                commitOutcome(*objectiveCandidate);
            else
                beginMissionEnding(*objectiveCandidate, false);
        }
        return;
    }
    const Combatant* player = findCombatant(playerId);
    if (player == nullptr)
        return;

    const bool replacementRules = config.behaviourMode == kBehaviourReplacement;
    bool playerSideActive = false;
    bool anyOpposing = false;
    bool opposingActive = false;
    bool opposingEscaped = false;
    for (const Combatant& c : combatants) {
        const bool active = c.status == kStatusActive && !isDestroyedOrDying(c);
        // The player's side is counted under the replacement rules alone; otherwise the fate of
        // the player's own walker decides.
        if (c.identity.team == kTeamPlayer && replacementRules && active)
            playerSideActive = true;
        if (c.identity.team == kTeamOpposing) {
            anyOpposing = true;
            opposingActive = opposingActive || active;
            // An escaped walker is not active, so it no longer holds up a victory; the flag just
            // picks the wording of the reason.
            opposingEscaped = opposingEscaped || c.status == kStatusEscaped;
        }
    }
    const bool campaignContract =
        replacementRules && config.campaignSettings.kind != kCampaignKindNone && config.placement.valid != 0;

    const bool commanderLost = isPlayerCommanderLost(*this);
    std::optional<BattleOutcome> candidate;
    // The order decides ties. If both sides fall in the same tick, the replacement rules find no
    // active opponent, pass over the defeat and reach the victory; under the other rules the
    // player's own destruction is tested first and gives a defeat.
    if (commanderLost) {
        candidate = ownOutcome(kResultDefeat, 1, kCommanderKilled, player->lastAttackerId);
    } else if (replacementRules && !playerSideActive &&
               (opposingActive || (!anyOpposing && !campaignContract))) {
        candidate = ownOutcome(kResultDefeat, 1, "all_player_mechs_destroyed", player->lastAttackerId);
    } else if (!replacementRules && (player->status == kStatusDestroyed || isDestroyedOrDying(*player))) {
        candidate = ownOutcome(kResultDefeat, 1, "player_mech_destroyed", player->lastAttackerId);
    } else if ((anyOpposing || campaignContract) && !opposingActive) {
        candidate = ownOutcome(
            kResultVictory, 0,
            opposingEscaped ? "all_opposing_mechs_destroyed_or_escaped" : "all_opposing_mechs_destroyed",
            playerId);
    }

    // The commander's loss outranks the objective, even an unsupported one.
    if (objectiveCandidate && objectiveCandidate->valid && !commanderLost) {
        if (objectiveCandidate->result == kResultUnsupported) {
            commitOutcome(*objectiveCandidate);
            return;
        }
        // A victory already earned survives an objective's defeat: if the last opponent falls as
        // the protected objective is depleted, the player wins. In the other cases the objective's
        // outcome replaces the candidate, so its victory also overrides a defeat.
        const bool ownVictoryStands =
            candidate && candidate->result == kResultVictory && objectiveCandidate->result != kResultVictory;
        if (!ownVictoryStands)
            candidate = objectiveCandidate;
    }
    if (candidate)
        beginMissionEnding(*candidate, false);
}

// Commits directly, without the delay of a pending ending, even if one is already running.
void BattleRuntime::evaluateBoundaryExit() {
    const BattlefieldBoundary& b = config.boundary;
    if (isTerminal(terminalResult) || b.active == 0 || b.passive != 0)
        return;
    const Combatant* player = findCombatant(playerId);
    if (player == nullptr)
        return;
    const double x = player->position.x;
    const double z = player->position.z;
    std::uint8_t edge = 0;
    // The comparisons are strict, so standing on the line is still inside. Z is tested before x: a
    // player beyond both minZ and minX leaves by edge 0.
    if (z < b.minZ)
        edge = 0;
    else if (z > b.maxZ)
        edge = 1;
    else if (x < b.minX)
        edge = 2;
    else if (x > b.maxX)
        edge = 3;
    else
        return;
    // One bit per edge: edge 2 gives mask 4, and the exit is allowed if playerExitMask contains
    // that bit.
    const auto mask = static_cast<std::uint8_t>(1u << edge);
    const bool allowed = (mask & b.playerExitMask) != 0;
    BattleOutcome o;
    o.valid = true;
    o.result = allowed ? kResultVictory : kResultWithdraw;
    o.reason = allowed ? "player_allowed_boundary_exit" : "player_ordinary_boundary_exit";
    o.code = allowed ? b.allowedExitCode : b.ordinaryExitCode;
    o.tick = tick + 1;
    o.elapsedMs = clockMs + tickMilliseconds();
    o.entityId = playerId;
    // Maps edges 0 to 3 to -2 to -5, clear of the 0 that the other outcomes carry.
    o.edgeCode = -2 - static_cast<std::int32_t>(edge);
    o.edge = edge;
    o.edgeMask = mask;
    o.allowedExit = allowed;
    commitOutcome(o);
}

// The first ending normally stands. A later commander's death replaces it and starts its own
// delay, and nothing replaces a commander's death.
void BattleRuntime::beginMissionEnding(const BattleOutcome& candidate, bool upgradeToVictory) {
    const bool commander = candidate.reason == kCommanderKilled;
    if (pendingEnding.started) {
        if (pendingEnding.commanderKilled)
            return;
        if (!commander) {
            if (upgradeToVictory && candidate.result == kResultVictory &&
                pendingEnding.result != kResultVictory) {
                // An upgrade swaps the result but leaves both ticks alone, so the wait already
                // begun is not prolonged.
                pendingEnding.result = candidate.result;
                pendingEnding.reason = candidate.reason;
                pendingEnding.entityId = candidate.entityId;
            }
            return;
        }
    }
    const double delay = commander ? config.commanderEndingDelaySeconds : config.endingDelaySeconds;
    // Rounded up so that the wait is never shorter than the delay: 2.5 seconds at 0.4 a tick is
    // 6.25, so 7 ticks, and an ending begun at tick 100 is due at 107.
    const double ticks = std::ceil(delay / config.tickSeconds);
    // A delay that is not a sensible count of ticks ends at the current tick.
    const std::uint64_t delayTicks =
        ticks > 0.0 && ticks < 1.8e19 ? static_cast<std::uint64_t>(ticks) : std::uint64_t{0};
    pendingEnding.started = true;
    pendingEnding.commanderKilled = commander;
    pendingEnding.result = candidate.result;
    pendingEnding.reason = candidate.reason;
    pendingEnding.entityId = candidate.entityId;
    pendingEnding.startTick = tick;
    pendingEnding.endTick = tick + delayTicks;
}

void BattleRuntime::commitPendingEnding(bool endNow) {
    if (isTerminal(terminalResult) || !pendingEnding.started)
        return;
    // endNow cuts the wait short, except after the commander's death, which runs its full delay.
    if (!(tick >= pendingEnding.endTick || (endNow && !pendingEnding.commanderKilled)))
        return;
    BattleOutcome o;
    o.valid = true;
    o.result = pendingEnding.result;
    o.reason = pendingEnding.reason;
    // beginMissionEnding stores no code, so it is derived from the result: 0 for a victory, 1 for
    // anything else.
    o.code = pendingEnding.result == kResultVictory ? 0 : 1;
    o.tick = tick + 1;
    o.elapsedMs = clockMs + tickMilliseconds();
    o.entityId = pendingEnding.entityId;
    o.edgeCode = 0;
    commitOutcome(o);
}

}  // namespace qz::battle
