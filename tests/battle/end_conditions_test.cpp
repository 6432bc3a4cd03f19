/*
 * Drives a battle to its end and checks which ending rule wins, when it is committed and what the
 * recorded outcome holds. Tests build a small launch, then write combatant status, objective state
 * or boundary settings straight into the runtime before calling one rule or stepping. An ordinary
 * candidate first becomes the pending ending with a start and end tick, and a later step turns it
 * into the final outcome. Boundary exits and unsupported objective results skip the pending stage.
 * The last test covers the predicates for acting and retreating, which read damage, heat and the
 * behaviour mode.
 */
#include <gtest/gtest.h>

#include "battle/battle_runtime.h"
#include "battle/runtime_abi.h"

namespace {

using qz::battle::BattleLaunchConfig;
using qz::battle::BattleOutcome;
using qz::battle::BattleRuntime;
using qz::battle::Combatant;

// One opponent, left at its defaults except for a place far along x, so putting that single walker
// out of action already satisfies the rule about all opponents.
BattleLaunchConfig duel() {
    BattleLaunchConfig c;
    c.deterministicCombat = 1;
    c.opposingRoster.push_back(qz::battle::LaunchRosterEntry{});
    c.opposingRoster.back().x = 40000.0;
    return c;
}

// The ending rules read the behaviour mode only, so it is set after construction, which would ask
// for the complete rule set of mode 11.
BattleRuntime build(const BattleLaunchConfig& c, std::uint8_t mode = qz::battle::kBehaviourNone) {
    BattleRuntime r(c, qz::battle::battleRuntimeAbiTag());
    r.config.behaviourMode = mode;
    return r;
}

// The player is at the front of the list and the duel's only opponent at the back, so this holds
// only for launches that have an opposing roster. The reference lives as long as the combatant
// list is not rebuilt.
Combatant& opponent(BattleRuntime& r) {
    return r.combatants.back();
}

BattleOutcome candidate(qz::battle::BattleResult result, const char* reason) {
    BattleOutcome o;
    o.valid = true;
    o.result = result;
    o.reason = reason;
    return o;
}

// The limit is compared with the absolute tick count, not with the steps made here: a runtime
// already at tick 101 gets at most 99 more. Reaching the limit is silent, so callers assert the
// final outcome before they dereference it.
void runUntilEnd(BattleRuntime& r, std::uint64_t limit = 200) {
    while (!r.finalOutcome() && r.tickCount() < limit)
        r.step();
}

TEST(EndConditions, VictoryWaitsItsDelayAndCommitsWithTheNextTick) {
    BattleRuntime r = build(duel());
    for (int i = 0; i < 100; ++i)
        r.step();
    // One hundred steps have completed, so the next step works on tick 100 and stamps that as the
    // start. The delay of 50 ticks puts the end at 150.
    opponent(r).status = qz::battle::kStatusDestroyed;
    r.step();
    EXPECT_TRUE(r.pendingEnding.started);
    EXPECT_EQ(r.pendingEnding.startTick, 100u);
    EXPECT_EQ(r.pendingEnding.endTick, 150u);
    runUntilEnd(r);
    ASSERT_TRUE(r.finalOutcome());
    EXPECT_EQ(r.finalOutcome()->reason, "all_opposing_mechs_destroyed");
    EXPECT_EQ(r.finalOutcome()->result, qz::battle::kResultVictory);
    EXPECT_EQ(r.finalOutcome()->code, 0);
    // The ending due at 150 is committed under the following tick number, 151. At 100 ms a tick
    // that gives the 15100 ms checked next.
    EXPECT_EQ(r.finalOutcome()->tick, 151u);
    EXPECT_EQ(r.finalOutcome()->elapsedMs, 15100u);
    EXPECT_EQ(r.finalOutcome()->entityId, r.playerId);
}

// With both sides down, mode 0 reports the player's loss while mode 11 reports the victory over
// the opponents. A single escaped walker among the losses is enough to change the victory's
// reason.
TEST(EndConditions, OwnCandidatesByMode) {
    struct Case {
        std::uint8_t mode;
        bool playerDown;
        bool opponentDown;
        bool opponentEscaped;
        const char* reason;  // empty: no ending begins
    };
    const Case cases[] = {
        {0, true, true, false, "player_mech_destroyed"},
        {11, true, true, false, "all_opposing_mechs_destroyed"},
        {11, true, false, false, "all_player_mechs_destroyed"},
        {0, false, true, true, "all_opposing_mechs_destroyed_or_escaped"},
        {0, false, false, false, ""},
    };
    for (const Case& c : cases) {
        BattleRuntime r = build(duel(), c.mode);
        if (c.playerDown)
            r.combatants.front().status = qz::battle::kStatusDestroyed;
        if (c.opponentDown)
            opponent(r).status =
                c.opponentEscaped ? qz::battle::kStatusEscaped : qz::battle::kStatusDestroyed;
        // Passing no objective candidate leaves the runtime's own rules without a competitor. The
        // call is made without a step, so only the choice of ending is tested here and not its
        // delay.
        r.evaluateEndConditions(std::nullopt);
        EXPECT_EQ(r.pendingEnding.reason, c.reason) << int(c.mode) << c.reason;
    }
}

// An empty opposing roster would satisfy "all opponents destroyed" trivially, so a plain battle
// must not win by it at once.
TEST(EndConditions, WithoutOpponentsOnlyACampaignContractWins) {
    BattleLaunchConfig plain = duel();
    plain.opposingRoster.clear();
    BattleRuntime a = build(plain);
    a.evaluateEndConditions(std::nullopt);
    EXPECT_FALSE(a.pendingEnding.started);

    BattleRuntime b = build(plain);
    // Mode, campaign kind and a valid placement are set together, so the test shows that the three
    // suffice in combination, not what each one does alone.
    b.config.behaviourMode = qz::battle::kBehaviourReplacement;
    b.config.campaignSettings.kind = qz::battle::kCampaignKindContract;
    b.config.placement.valid = 1;
    b.evaluateEndConditions(std::nullopt);
    EXPECT_EQ(b.pendingEnding.reason, "all_opposing_mechs_destroyed");
}

// An objective candidate displaces the player's own defeat whether it brings victory or defeat,
// but an own victory holds against an objective defeat.
TEST(EndConditions, ObjectiveCandidatesAgainstOwnOnes) {
    using qz::battle::kResultDefeat;
    using qz::battle::kResultVictory;
    struct Case {
        bool opponentDown;  // own victory, else own defeat (player down)
        qz::battle::BattleResult objective;
        const char* reason;
    };
    const Case cases[] = {
        {false, kResultDefeat, "objective"},
        {false, kResultVictory, "objective"},
        {true, kResultDefeat, "all_opposing_mechs_destroyed"},
    };
    for (const Case& c : cases) {
        BattleRuntime r = build(duel());
        if (c.opponentDown)
            opponent(r).status = qz::battle::kStatusDestroyed;
        else
            r.combatants.front().status = qz::battle::kStatusDestroyed;
        r.evaluateEndConditions(candidate(c.objective, "objective"));
        EXPECT_EQ(r.pendingEnding.reason, c.reason);
    }
    BattleRuntime r = build(duel());
    // An unsupported result does not wait: the final outcome is there straight after the call,
    // with no pending delay and no step.
    r.evaluateEndConditions(candidate(qz::battle::kResultUnsupported, "objective_depleted"));
    ASSERT_TRUE(r.finalOutcome());
    EXPECT_EQ(r.finalOutcome()->result, qz::battle::kResultUnsupported);
}

// The victory begins in tick 0 and the commander's death in tick 1. The later ending takes over
// with its own delay of 21 ticks, so it is due at 22 and recorded at 23.
TEST(EndConditions, CommanderEndingReplacesAPendingVictoryAndIsNeverShortened) {
    BattleRuntime r = build(duel());
    r.beginMissionEnding(candidate(qz::battle::kResultVictory, "all_opposing_mechs_destroyed"), false);
    r.step();
    r.beginMissionEnding(candidate(qz::battle::kResultDefeat, "commander_killed"), false);
    EXPECT_TRUE(r.pendingEnding.commanderKilled);
    EXPECT_EQ(r.pendingEnding.endTick, 1u + 21u);
    // The true flag lets a candidate replace an ordinary pending ending, as the next test shows,
    // but it has no effect once the commander has been killed.
    r.beginMissionEnding(candidate(qz::battle::kResultVictory, "retrieval_structure_contact"), true);
    EXPECT_EQ(r.pendingEnding.reason, "commander_killed");
    qz::battle::InputCommand endNow;
    // The command carries the current tick so that the next step takes it. It must leave the queue
    // even though it is refused; the two expectations after the step check both halves.
    endNow.tick = 1;
    endNow.endNow = true;
    queueInputCommand(r, endNow);
    r.step();
    EXPECT_FALSE(r.finalOutcome());
    EXPECT_TRUE(r.inputQueue.empty());
    runUntilEnd(r);
    ASSERT_TRUE(r.finalOutcome());
    EXPECT_EQ(r.finalOutcome()->tick, 23u);
    EXPECT_EQ(r.finalOutcome()->code, 1);
}

// Between ordinary endings the first one stands unless a candidate comes with the upgrade flag,
// which here turns a pending defeat into a victory.
TEST(EndConditions, UpgradeAndEndNowOnAnOrdinaryEnding) {
    BattleRuntime r = build(duel());
    r.beginMissionEnding(candidate(qz::battle::kResultDefeat, "sprint_opponent_escaped"), false);
    r.beginMissionEnding(candidate(qz::battle::kResultVictory, "all_opposing_mechs_destroyed"), false);
    EXPECT_EQ(r.pendingEnding.result, qz::battle::kResultDefeat);
    r.beginMissionEnding(candidate(qz::battle::kResultVictory, "retrieval_structure_contact"), true);
    EXPECT_EQ(r.pendingEnding.result, qz::battle::kResultVictory);
    // Everything so far happened in tick 0, so the ordinary delay of 50 gives 50.
    EXPECT_EQ(r.pendingEnding.endTick, 50u);
    qz::battle::InputCommand endNow;
    endNow.endNow = true;
    queueInputCommand(r, endNow);
    // An ordinary ending does obey the request to end now: it is recorded at tick 1 instead of 51,
    // with the upgraded reason.
    r.step();
    ASSERT_TRUE(r.finalOutcome());
    EXPECT_EQ(r.finalOutcome()->reason, "retrieval_structure_contact");
    EXPECT_EQ(r.finalOutcome()->tick, 1u);
}

// Edge 0 is below the z range, 1 above it and 2 below the x range. The last row is outside in both
// x and z and reports the z edge, so z is decided before x.
TEST(EndConditions, BoundaryExits) {
    struct Case {
        double x;
        double z;
        int edge;  // -1: inside
        bool allowed;
    };
    const Case cases[] = {
        {5000.0, 5000.0, -1, false}, {10000.0, 5000.0, -1, false},  // on the edge is inside
        {5000.0, -1.0, 0, false},    {5000.0, 10001.0, 1, true},
        {-1.0, 5000.0, 2, false},    {10001.0, -5.0, 0, false},
    };
    for (const Case& c : cases) {
        BattleRuntime r = build(duel());
        qz::battle::BattlefieldBoundary& b = r.config.boundary;
        b.active = 1;
        b.passive = 0;
        b.maxX = 10000.0;
        b.maxZ = 10000.0;
        // The mask holds one bit per edge. The value 2 is bit 1, so only leaving over edge 1
        // counts as an allowed exit; the other edges give a withdrawal with the ordinary code 3.
        b.playerExitMask = 2;
        b.allowedExitCode = 0;
        b.ordinaryExitCode = 3;
        r.combatants.front().position.x = c.x;
        r.combatants.front().position.z = c.z;
        r.evaluateBoundaryExit();
        if (c.edge < 0) {
            EXPECT_FALSE(r.finalOutcome());
            // An inside position leaves no outcome, so the checks below would have nothing to
            // dereference.
            continue;
        }
        ASSERT_TRUE(r.finalOutcome());
        const BattleOutcome o = *r.finalOutcome();
        EXPECT_EQ(o.edge, c.edge);
        // Edge codes run downwards from -2: edges 0, 1 and 2 give -2, -3 and -4, while their masks
        // are 1, 2 and 4.
        EXPECT_EQ(o.edgeCode, -2 - c.edge);
        EXPECT_EQ(o.edgeMask, 1 << c.edge);
        EXPECT_EQ(o.allowedExit, c.allowed);
        EXPECT_EQ(o.result, c.allowed ? qz::battle::kResultVictory : qz::battle::kResultWithdraw);
        EXPECT_EQ(o.reason, c.allowed ? "player_allowed_boundary_exit" : "player_ordinary_boundary_exit");
        EXPECT_EQ(o.code, c.allowed ? 0 : 3);
        // No step has run, yet the outcome carries tick 1: as with the pending endings, the
        // recorded number is one past the tick being worked on.
        EXPECT_EQ(o.tick, 1u);
    }
}

// Without proven semantics the depletion cannot be judged and stays unsupported. With them, kind 1
// loses, kind 2 wins and kind 4 is still unsupported.
TEST(EndConditions, ObjectiveDepletionReasons) {
    struct Case {
        bool proven;
        std::uint8_t intent;
        bool wins;
        qz::battle::BattleResult result;
        const char* reason;
    };
    const Case cases[] = {
        {false, 1, false, qz::battle::kResultUnsupported,
         "objective_depleted_without_bound_mission_semantics"},
        {true, 1, false, qz::battle::kResultDefeat, "protected_objective_depleted"},
        {true, 2, false, qz::battle::kResultVictory, "destroy_objective_depleted"},
        {true, 4, false, qz::battle::kResultUnsupported, "objective_depleted"},
        {true, 1, true, qz::battle::kResultVictory, "objective_depletion_player_win"},
    };
    for (const Case& c : cases) {
        BattleRuntime r = build(duel());
        r.config.objectiveRuntime = 1;
        r.objective.depleted = true;
        r.objective.bound = c.proven;
        r.objective.semanticsProven = c.proven;
        r.objective.semanticKind = c.intent;
        // A proven policy that depletion wins outranks the kind: the last row has kind 1, which
        // alone would be a defeat, and still yields a victory.
        r.objective.depletionPolicyProven = c.wins;
        r.objective.depletionWins = c.wins;
        const auto o = r.evaluateObjectiveDepletion();
        ASSERT_TRUE(o);
        EXPECT_EQ(o->result, c.result);
        EXPECT_EQ(o->reason, c.reason);
    }
}

}  // namespace

namespace {

TEST(EndConditions, RetreatAndActionPredicates) {
    BattleRuntime r = build(duel());
    Combatant& c = opponent(r);
    ASSERT_TRUE(c.damageState.valid);
    EXPECT_TRUE(r.canAct(c));
    EXPECT_FALSE(r.isRetreatDue(c));  // the retreat switch is off
    r.config.replacementRetreat = 1;
    // Outside the replacement mode the retreat is decided by hit counts, which is why damageTaken
    // is written here and not the armour's remaining points.
    c.damageState.armor[5].damageTaken = 2;  // two core hits
    EXPECT_TRUE(r.isRetreatDue(c));
    c.damageState.armor[3].damageTaken = 3;  // legs gone: no retreat
    EXPECT_FALSE(r.isRetreatDue(c));

    c.damageState.criticals[6].hits = 3;  // an arm actuator at the hits-to-destroy count
    EXPECT_FALSE(r.canAct(c));
    c.damageState.criticals[6].hits = 0;
    // Each cause is undone before the next is tried, so every refusal to act comes from one cause
    // alone.
    c.heat.heatEnabled = true;
    c.heat.overheated = true;
    EXPECT_FALSE(r.canAct(c));
    c.heat.overheated = false;

    // From here remaining points decide. The three hits left on armor[3] above no longer hold the
    // walker back, so this mode does not read the hit counts for it.
    r.config.behaviourMode = qz::battle::kBehaviourReplacement;
    for (auto& a : c.damageState.armor)
        a.current = 0;
    // Integer division rounds down, so an odd maximum such as 21 leaves 10, just under half. With
    // all armour gone this makes the retreat due while every section still has structure.
    for (auto& i : c.damageState.internal)
        i.current = static_cast<std::uint16_t>(i.maximum / 2);
    EXPECT_TRUE(r.isRetreatDue(c));
    c.damageState.internal[2].current = 0;  // a leg lost: immobile walkers stay
    EXPECT_FALSE(r.isRetreatDue(c));
}

}  // namespace
