// The replacement scenario AI: roles, goals, targets and fire plans for each kind of scenario.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "battle/battle_runtime.h"
#include "battle/replacement_ai_queries.h"
#include "battle/replacement_movement.h"

namespace qz::battle {

namespace {

constexpr std::uint8_t kRoleNone = 0;
constexpr std::uint8_t kRoleRetrieve = 2;
constexpr std::uint8_t kRoleDestroy = 3;
constexpr std::uint8_t kRoleProtect = 4;
constexpr std::uint8_t kRoleEngagement = 5;
constexpr std::uint8_t kRoleSprint = 6;
// An enemy is taken up within 1200 but kept out to 1600, so one hovering near a limit is not
// dropped and retaken. Chosen at 1100, it is still kept at 1500; at 1700 the near search looks for
// another.
constexpr double kKeepRange = 1600.0;
constexpr double kOpportunityRange = 1200.0;
constexpr double kEscapeFallback = 20000.0;

// Maps the mission to the one role both sides share this tick; updateWalker then splits it by
// team. A protect battle needs the whole chain of proof flags, while destroy and retrieve ask for
// an active objective with a proven transform, since their anchor is its position. A failed
// condition gives kRoleNone, which stops the walkers.
std::uint8_t battleRole(const BattleRuntime& runtime) {
    const MissionLaunchParameters& mission = runtime.config.missionParameters;
    if (!mission.valid || mission.extended != 0)
        return kRoleNone;
    const MissionObjective& o = runtime.objective;
    switch (mission.kind) {
        case kMissionDeathmatch:
            return kRoleEngagement;
        case kMissionDefence:
            return o.active && o.semanticFlag && o.bound && o.semanticsProven && o.transformProven &&
                           o.activeObjectProven && o.semanticKind == kObjectiveIntentProtect
                       ? kRoleProtect
                       : kRoleNone;
        case kMissionAssault:
            return o.active && o.transformProven ? kRoleDestroy : kRoleNone;
        case kMissionRetrieval:
            return o.active && o.transformProven ? kRoleRetrieve : kRoleNone;
        case kMissionSprint:
            return kRoleSprint;
        default:
            return kRoleNone;
    }
}

bool isLive(const Combatant& c) {
    return c.status == kStatusActive && !isDestroyedOrDying(c);
}

bool isEnemyOf(const Combatant& c, std::uint8_t team) {
    return c.identity.team != team && isLive(c);
}

double distanceBetween(const Combatant& a, const Combatant& b) {
    return horizontalDistance(a.position.x, a.position.z, b.position.x, b.position.z);
}

Pose4 poseOf(const Combatant& c) {
    return {c.position.x, c.position.y, c.position.z, c.heading};
}

struct Direction {
    double x = 0.0;
    double z = 1.0;
};

// Gives a vector of length one, or the default (0, 1) when the points coincide, so callers can
// multiply by it unchecked. The negated comparison also catches a NaN length. From (0, 0) to (300,
// 400) the result is (0.6, 0.8).
Direction unitFrom(double fromX, double fromZ, double toX, double toZ) {
    const double dx = toX - fromX;
    const double dz = toZ - fromZ;
    const double length = horizontalDistance(fromX, fromZ, toX, toZ);
    if (!(length > 0.0))
        return {};
    return {dx / length, dz / length};
}

// The centres of both sides and the sprint's escape point, from the launch record.
struct Centres {
    Pose4 player;
    Pose4 opposing;
    bool opposingEntries = false;
    Pose4 escape;
};

Centres battleCentres(const BattleRuntime& runtime) {
    const BattleLaunchConfig& config = runtime.config;
    Centres centres;
    double sumX = config.commanderEntry ? config.commanderEntry->x : config.playerX;
    double sumZ = config.commanderEntry ? config.commanderEntry->z : config.playerZ;
    // The commander, or the player start without one, is the first member of the sum, so the
    // division is by at least one. With the player at x 0 and allies at 90 and 210 the centre is
    // 300 / 3 = 100.
    double count = 1.0;
    for (const LaunchRosterEntry& e : config.alliedRoster) {
        if (e.team != kTeamPlayer)
            continue;
        sumX += e.x;
        sumZ += e.z;
        count += 1.0;
    }
    centres.player = {sumX / count, 0.0, sumZ / count, 0.0};
    sumX = 0.0;
    sumZ = 0.0;
    count = 0.0;
    for (const LaunchRosterEntry& e : config.opposingRoster) {
        if (e.team != kTeamOpposing)
            continue;
        sumX += e.x;
        sumZ += e.z;
        count += 1.0;
    }
    // Without an opposing entry count stays 0, so the player start is used and nothing is divided
    // by zero. The flag tells updateWalker not to aim the protect line at that substitute.
    centres.opposingEntries = count > 0.0;
    centres.opposing = centres.opposingEntries
                           ? Pose4{sumX / count, 0.0, sumZ / count, 0.0}
                           : Pose4{config.playerX, config.playerY, config.playerZ, config.playerHeading};

    // The escape line runs from the opposing centre towards the player centre and on to the first
    // boundary edge ahead, so the smallest positive distance wins. From (0, 0) with direction
    // (0.6, 0.8) and maxima 6000 and 4000 the distances are 10000 and 5000, which puts the escape
    // point at (3000, 4000).
    const Direction u = unitFrom(centres.opposing.x, centres.opposing.z, centres.player.x, centres.player.z);
    double distance = kEscapeFallback;
    const BattlefieldBoundary& box = config.boundary;
    if (box.active != 0) {
        double best = 0.0;
        bool found = false;
        const auto consider = [&](double value) {
            if (std::isfinite(value) && value > 0.0 && (!found || value < best)) {
                best = value;
                found = true;
            }
        };
        if (u.x > 0.0)
            consider((box.maxX - centres.opposing.x) / u.x);
        else if (u.x < 0.0)
            consider((box.minX - centres.opposing.x) / u.x);
        if (u.z > 0.0)
            consider((box.maxZ - centres.opposing.z) / u.z);
        else if (u.z < 0.0)
            consider((box.minZ - centres.opposing.z) / u.z);
        if (found)
            distance = best;
    }
    centres.escape = {centres.opposing.x + distance * u.x, 0.0, centres.opposing.z + distance * u.z, 0.0};
    return centres;
}

// The roster entry a walker was created from, found by its entity name as the runtime gives it.
const LaunchRosterEntry* rosterEntryOf(const BattleRuntime& runtime, const Combatant& c) {
    const BattleLaunchConfig& config = runtime.config;
    const std::string& name = c.identity.entityId;
    if (c.identity.team == kTeamPlayer) {
        // Unnamed entries are matched by the names the constructor hands out: allies count from 1,
        // opposing entries from 0 over the whole opposing list, neutrals included. If the two
        // places disagreed, the lookup would fail and rosterPose would fall back to the current
        // position.
        for (std::size_t i = 0; i < config.alliedRoster.size(); ++i) {
            const LaunchRosterEntry& e = config.alliedRoster[i];
            if ((e.entityId.empty() ? "player:" + std::to_string(i + 1) : e.entityId) == name)
                return &e;
        }
        return nullptr;
    }
    for (std::size_t k = 0; k < config.opposingRoster.size(); ++k) {
        const LaunchRosterEntry& e = config.opposingRoster[k];
        if (e.team == c.identity.team &&
            (e.entityId.empty() ? "opposing:" + std::to_string(k) : e.entityId) == name)
            return &e;
    }
    return nullptr;
}

Pose4 rosterPose(const BattleRuntime& runtime, const Combatant& c) {
    const LaunchRosterEntry* e = rosterEntryOf(runtime, c);
    return e != nullptr ? Pose4{e->x, e->y, e->z, e->heading} : poseOf(c);
}

// Turn and throttle are zeroed because a walker that drops out of the update gets no new demands
// and would keep its last ones. Clearing retreating also ends a withdrawal, which updateWalker
// itself does not do.
void resetPlan(Combatant& c) {
    ReplacementAiState& ai = c.replacementAi;
    ai.planKind = 0;
    ai.planTargetId = 0;
    ai.guardReleased = false;
    ai.strafing = false;
    ai.retreating = false;
    ai.retreatThreatId = 0;
    ai.retreatPoint = Pose4{};
    c.turn = 0.0;
    c.throttle = 0.0;
}

std::size_t pickCount(const std::vector<std::int32_t>& picks, std::int32_t id) {
    return static_cast<std::size_t>(std::count(picks.begin(), picks.end(), id));
}

// The walker's threat while it withdraws: the one it fled before, else its last attacker, else the
// nearest live enemy.
Combatant* retreatThreat(BattleRuntime& runtime, const Combatant& w) {
    const std::uint8_t team = w.identity.team;
    // Trying the remembered threat first keeps the walker fleeing from one enemy instead of
    // switching as distances change. An id of 0 means none, and an id that no longer names a live
    // enemy falls through to the next choice.
    for (const std::int32_t id : {w.replacementAi.retreatThreatId, w.lastAttackerId}) {
        if (id == 0)
            continue;
        Combatant* c = runtime.findCombatant(id);
        if (c != nullptr && isEnemyOf(*c, team))
            return c;
    }
    Combatant* nearest = nullptr;
    double best = 0.0;
    for (Combatant& c : runtime.combatants) {
        if (&c == &w || !isEnemyOf(c, team))
            continue;
        const double d = distanceBetween(w, c);
        if (nearest == nullptr || d < best) {
            nearest = &c;
            best = d;
        }
    }
    return nearest;
}

// Fewest picks, then (optionally) the previous target, then the nearest, then the lower id.
template <class Accept>
Combatant* searchEnemies(BattleRuntime& runtime, const Combatant& w, const std::vector<std::int32_t>& picks,
                         std::int32_t previousId, Accept accept) {
    Combatant* best = nullptr;
    std::size_t bestPicks = 0;
    bool bestPrevious = false;
    double bestDistance = 0.0;
    for (Combatant& c : runtime.combatants) {
        if (&c == &w || !isEnemyOf(c, w.identity.team) || !accept(c))
            continue;
        // Picks outrank distance, which spreads a side over the accepted enemies. If an earlier
        // walker took enemy 5, a later one with enemy 5 at 200 and enemy 6 at 900 takes enemy 6,
        // since 0 picks beat 1. The final id comparison settles exact ties, so list order does not
        // decide.
        const std::size_t n = pickCount(picks, c.id);
        const bool previous = previousId != 0 && c.id == previousId;
        const double d = distanceBetween(w, c);
        bool better = best == nullptr;
        if (!better) {
            if (n != bestPicks)
                better = n < bestPicks;
            else if (previous != bestPrevious)
                better = previous;
            else if (d != bestDistance)
                better = d < bestDistance;
            else
                better = static_cast<std::uint32_t>(c.id) < static_cast<std::uint32_t>(best->id);
        }
        if (better) {
            best = &c;
            bestPicks = n;
            bestPrevious = previous;
            bestDistance = d;
        }
    }
    return best;
}

struct TargetChoice {
    Combatant* target = nullptr;
    std::uint8_t planKind = 0;
};

// Tries its sources in turn: a command order, an enemy close by, the remembered target while its
// hold lasts, recent retaliation, then a wide search by role. Without an order a retreating walker
// leaves with an empty choice, and an escaper finds no target here.
TargetChoice chooseTarget(BattleRuntime& runtime, Combatant& w, const ReplacementDecision& d,
                          Combatant* orderTarget, const std::vector<std::int32_t>& picks) {
    ReplacementAiState& ai = w.replacementAi;
    const std::uint64_t tick = runtime.tick;
    if (d.handled) {
        TargetChoice choice;
        choice.target = d.retreating ? nullptr : orderTarget;
        choice.planKind = d.objectiveTarget ? 2 : choice.target != nullptr ? 1 : 0;
        return choice;
    }
    Combatant* remembered = nullptr;
    if (ai.planKind == 1 && ai.planTargetId != 0) {
        Combatant* previous = runtime.findCombatant(ai.planTargetId);
        if (previous != nullptr && previous != &w && isEnemyOf(*previous, w.identity.team))
            remembered = previous;
    }
    const std::int32_t rememberedId = remembered != nullptr ? remembered->id : 0;
    const bool retaliating = ai.retaliationTargetId != 0 && tick <= ai.retaliationUntilTick;
    Combatant* target = nullptr;
    ai.opportunityTarget = false;
    if (!d.retreating && !d.escaper) {
        if (remembered != nullptr && distanceBetween(w, *remembered) <= kKeepRange) {
            target = remembered;
        } else {
            // The previous id is passed as 0 because a remembered enemy that gets this far is
            // beyond 1600 and cannot pass the 1200 limit.
            target = searchEnemies(runtime, w, picks, 0, [&](const Combatant& c) {
                return distanceBetween(w, c) <= kOpportunityRange;
            });
        }
        ai.opportunityTarget = target != nullptr;
    }
    // Outside keep range the target survives until the hold tick if the role still has a reason to
    // chase it. Defenders and assaulters need the player-team proximity test, and an attacker
    // needs it to be the enemy it is retaliating against. A guard not yet released lets go.
    if (target == nullptr && remembered != nullptr && tick < ai.targetHoldUntil) {
        const bool keep =
            d.role == kRoleEngagement || d.pursuer || (d.guard && ai.guardReleased) ||
            ((d.defender || d.assaulter) && hasTeamUnitWithin20000(runtime, kTeamPlayer, *remembered)) ||
            (d.attacker && retaliating && ai.retaliationTargetId == remembered->id);
        if (keep)
            target = remembered;
    }
    if (target == nullptr && !d.retreating) {
        if (d.attacker && retaliating) {
            Combatant* c = runtime.findCombatant(ai.retaliationTargetId);
            if (c != nullptr && c != &w && isEnemyOf(*c, w.identity.team))
                target = c;
        }
        // These searches have no distance limit of their own and prefer the remembered enemy among
        // equal picks, so the end of the hold does not by itself cause a switch. Unreleased guards
        // and attackers get no such search.
        if (d.role == kRoleEngagement || d.pursuer || (d.guard && ai.guardReleased)) {
            target = searchEnemies(runtime, w, picks, rememberedId, [](const Combatant&) { return true; });
        } else if (d.defender || d.assaulter) {
            target = searchEnemies(runtime, w, picks, rememberedId, [&](const Combatant& c) {
                return c.identity.team == kTeamOpposing && hasTeamUnitWithin20000(runtime, kTeamPlayer, c);
            });
        }
    }
    TargetChoice choice;
    if (d.retreating)
        return choice;
    choice.target = target;
    // An attacker with no enemy to fight is planned against the objective, giving kind 2 with a
    // null target.
    choice.planKind = (d.attacker && target == nullptr) ? 2 : target != nullptr ? 1 : 0;
    return choice;
}

const CombatantWeapon* findWeapon(const Combatant& c, std::int32_t id) {
    for (const CombatantWeapon& w : c.weapons)
        if (w.id == id)
            return &w;
    return nullptr;
}

// With direct fire: the ready or recycling long-range weapon of the lowest slot.
const CombatantWeapon* directFireWeapon(const Combatant& c) {
    const CombatantWeapon* best = nullptr;
    for (const CombatantWeapon& w : c.weapons) {
        if (!w.hasLongRange || !(w.maxRange > 0.0) ||
            (w.status != kWeaponReady && w.status != kWeaponRecycling))
            continue;
        if (best == nullptr || w.slot < best->slot || (w.slot == best->slot && w.id < best->id))
            best = &w;
    }
    return best;
}

// Rounds up so a wait is not shorter than asked: 8 seconds at 0.03 per tick is 266.67, giving 267.
// The tick length must be positive, which validateTuning checks at construction.
std::uint64_t ticksFor(double seconds, double tickSeconds) {
    return static_cast<std::uint64_t>(std::ceil(seconds / tickSeconds));
}

void updateWalker(BattleRuntime& runtime, Combatant& w, std::uint8_t role, const Centres& centres,
                  bool contact, const std::vector<Combatant*>& walkers, std::vector<std::int32_t>& picks) {
    ReplacementAiState& ai = w.replacementAi;
    const BattleLaunchConfig& config = runtime.config;
    const std::uint64_t tick = runtime.tick;
    const std::uint8_t team = w.identity.team;
    const bool opposing = team == kTeamOpposing;

    ReplacementDecision d;
    d.role = role;
    d.attacker = role == kRoleProtect && opposing;
    d.defender = role == kRoleProtect && !opposing;
    d.guard = (role == kRoleRetrieve || role == kRoleDestroy) && opposing;
    d.assaulter = (role == kRoleRetrieve || role == kRoleDestroy) && !opposing;
    d.retriever = d.assaulter && role == kRoleRetrieve;
    d.escaper = role == kRoleSprint && opposing;
    d.pursuer = role == kRoleSprint && !opposing;

    std::uint8_t rank = 0;
    std::uint8_t size = 0;
    // Rank is the number of teammates with a lower id among the walkers being updated, so ranks
    // run from 0 to size minus 1 without gaps. When one falls, the others close up and their
    // formation goals shift.
    for (const Combatant* other : walkers) {
        if (other->identity.team != team)
            continue;
        ++size;
        if (static_cast<std::uint32_t>(other->id) < static_cast<std::uint32_t>(w.id))
            ++rank;
    }
    ai.teamRank = rank;
    ai.teamSize = size;

    const Pose4 ownCentre = opposing ? centres.opposing : centres.player;
    const Pose4 otherCentre = opposing ? centres.player : centres.opposing;
    const Pose4& objective = runtime.objective.position;
    Pose4 anchor;
    // The formation stands across the line u. It points towards the anchor, except in a protect
    // battle with opposing entries, where it points from the objective out to the opposing centre.
    // The goal formulas below depend on which way it runs.
    Direction u;
    if (role == kRoleEngagement || d.pursuer) {
        anchor = otherCentre;
        u = unitFrom(ownCentre.x, ownCentre.z, anchor.x, anchor.z);
    } else if (d.escaper) {
        anchor = centres.escape;
        u = unitFrom(centres.opposing.x, centres.opposing.z, anchor.x, anchor.z);
    } else {
        anchor = objective;
        if (role == kRoleProtect && centres.opposingEntries) {
            u = unitFrom(objective.x, objective.z, centres.opposing.x, centres.opposing.z);
        } else if (d.guard) {
            const Pose4 post = rosterPose(runtime, w);
            u = unitFrom(post.x, post.z, objective.x, objective.z);
        } else {
            u = unitFrom(config.playerX, config.playerZ, objective.x, objective.z);
        }
    }

    // Once set, retreating persists here even if isRetreatDue stops reporting it. The retreat
    // point is computed on the first tick alone so the goal stays put, while the threat is looked
    // up anew each tick.
    if (!d.escaper && (ai.retreating || runtime.isRetreatDue(w))) {
        Combatant* threat = retreatThreat(runtime, w);
        if (!ai.retreating)
            ai.retreatPoint = retreatPoint(runtime, w, threat);
        ai.retreating = true;
        ai.retreatThreatId = threat != nullptr ? threat->id : 0;
        w.aiState = kAiStateOut;
        w.aiTargetKind = threat != nullptr ? 1 : 0;
        w.aiTargetId = threat != nullptr ? threat->id : 0;
        w.aiTargetPose = threat != nullptr ? poseOf(*threat) : Pose4{};
        w.aiTargetDistance = threat != nullptr ? distanceBetween(w, *threat) : 0.0;
    }
    d.retreating = ai.retreating;

    Combatant* orderTarget = nullptr;
    d.handled = runtime.acquireAiTarget(w, orderTarget, d.objectiveTarget);
    d.pointOrder = d.handled && w.orders.order.orderTargetMode == 3;

    const std::uint8_t previousRole = ai.aiRole;
    const Pose4 previousAnchor = ai.anchor;
    const Pose4 previousGoal = ai.goal;
    ai.aiActive = true;
    ai.aiRole = role;
    // A guard is released by contact and stays so while the role lasts, even when contact ends.
    // Other walkers count as released.
    ai.guardReleased = !d.guard || (previousRole == role && ai.guardReleased) || contact;
    ++ai.aiDecisionCount;
    ai.aiLastUpdateTick = tick;

    // Reach is three quarters of the planned weapon's range, so 1000 gives 750. Without a weapon,
    // or while retreating, it stays 0 and the fixed minimum distances below take over.
    double reach = 0.0;
    if (!d.retreating) {
        const CombatantWeapon* weapon =
            config.auxSwitch3 != 0
                ? directFireWeapon(w)
                : chooseReadyWeapon(
                      w, {horizontalDistance(w.position.x, w.position.z, anchor.x, anchor.z), true});
        ai.plannedWeaponId = weapon != nullptr ? weapon->id : 0;
        reach = weapon != nullptr ? weapon->maxRange * 0.75 : 0.0;
    }

    double spacing = 800.0;
    double depth = 900.0;
    if (d.attacker) {
        spacing = 600.0;
        depth = std::max(reach, 600.0);
    } else if (d.defender) {
        spacing = 700.0;
        depth = 700.0;
    } else if (d.retriever) {
        spacing = 600.0;
        depth = 600.0;
    } else if (d.escaper) {
        spacing = 400.0;
    }
    // The tighter radius of 100 is left for assaulters in a destroy battle without a point order;
    // the other cases get 125.
    d.arrivalRadius = (d.pointOrder || role == kRoleProtect || d.retriever || role == kRoleEngagement ||
                       role == kRoleSprint || d.guard)
                          ? 125.0
                          : 100.0;

    // Centres the row on the line whatever its size. With three walkers and spacing 800 the
    // offsets are -800, 0 and 800; with two they are -400 and 400.
    const double offset =
        (static_cast<double>(ai.teamRank) - (static_cast<double>(ai.teamSize) - 1.0) / 2.0) * spacing;
    // The sideways step is offset times (-u.z, u.x), the line turned by a right angle. Depth is
    // added in a protect battle, where u normally points out at the opposing side, and subtracted
    // in the last formula to stop short of the anchor. With u (0, 1), anchor (0, 0), depth 900 and
    // offset -800 that last formula gives (800, -900).
    Pose4 goal = anchor;
    if (d.guard) {
        goal = rosterPose(runtime, w);
    } else if (d.escaper) {
        goal.x = anchor.x - offset * u.z;
        goal.z = anchor.z + offset * u.x;
        const BattlefieldBoundary& box = config.boundary;
        if (box.active != 0) {
            goal.x = std::clamp(goal.x, box.minX, box.maxX);
            goal.z = std::clamp(goal.z, box.minZ, box.maxZ);
        }
    } else if (role == kRoleProtect) {
        goal.x = anchor.x + depth * u.x - offset * u.z;
        goal.z = anchor.z + offset * u.x + depth * u.z;
    } else {
        goal.x = anchor.x - (depth * u.x + offset * u.z);
        goal.z = anchor.z - (depth * u.z - offset * u.x);
    }
    // These overrides are ranked: a withdrawal beats a point order, which beats an objective
    // order, and whichever applies discards the goal worked out above.
    if (d.retreating) {
        goal = ai.retreatPoint;
    } else if (d.pointOrder) {
        const auto& v = w.orders.order.orderValues;
        anchor = {v[0], v[1], v[2], v[3]};
        goal = anchor;
    } else if (d.objectiveTarget) {
        anchor = objective;
        const Pose4 p = rosterPose(runtime, w);
        // The floor of 1 avoids dividing by zero when the launch position lies on the objective;
        // the goal is then the objective itself. Otherwise the standoff has to clear the structure
        // too: reach 750 against 100 + 50 + 150 = 300 gives 750.
        const double length = std::max(horizontalDistance(objective.x, objective.z, p.x, p.z), 1.0);
        const double standoff = std::max(reach, config.structureRadius + w.collisionRadius + 150.0);
        goal = objective;
        goal.x = objective.x + (p.x - objective.x) / length * standoff;
        goal.z = objective.z + (p.z - objective.z) / length * standoff;
    }
    ai.anchor = anchor;
    ai.goal = goal;
    // A changed anchor or goal restarts the bookkeeping and drops the arrival, so both must come
    // out the same from tick to tick while nothing has changed.
    if (previousRole != role || !(previousAnchor == anchor) || !(previousGoal == goal))
        resetReplacementMovement(ai, tick, true);

    const std::uint8_t previousKind = ai.planKind;
    const std::int32_t previousTarget = ai.planTargetId;
    const TargetChoice choice = chooseTarget(runtime, w, d, orderTarget, picks);
    ai.planKind = choice.planKind;
    ai.planTargetId = choice.target != nullptr ? choice.target->id : 0;
    // Runs on a change of plan alone, so the 8-second hold counts from when the target was taken
    // and is not renewed while it is kept. Passing false keeps the arrival at the goal. The fire
    // tick is left alone while orders are queued.
    if (ai.planKind != previousKind || ai.planTargetId != previousTarget) {
        resetReplacementMovement(ai, tick, false);
        if (w.orders.orderCount == 0)
            ai.planNextFireTick = tick;
        const double t = config.tickSeconds;
        ai.targetHoldUntil = choice.target != nullptr ? tick + ticksFor(8.0, t) : 0;
        ai.strafing = false;
        if (choice.target != nullptr) {
            ai.strafeSide = static_cast<std::int8_t>(lessDamagedSide(w));
            ai.nextStrafeSideCheck = tick + ticksFor(12.0, t);
        } else {
            ai.strafeSide = 0;
            ai.nextStrafeSideCheck = 0;
        }
        const CombatantWeapon* planned = findWeapon(w, ai.plannedWeaponId);
        ai.engageDistance =
            planned != nullptr ? planned->maxRange * (config.auxSwitch3 != 0 ? 0.75 : 0.7) : 0.0;
    }
    // Recorded after the choice, so a walker does not count itself; order targets are counted too.
    if (choice.target != nullptr)
        picks.push_back(choice.target->id);

    d.target = choice.target;
    d.planKind = ai.planKind;
    steerReplacementWalker(runtime, w, d);
}

}  // namespace

void runReplacementScenarioAi(BattleRuntime& runtime) {
    for (Combatant& c : runtime.combatants)
        if (c.aiFlight)
            c.aiMoveIntent = false;
    const std::uint8_t role = battleRole(runtime);
    std::vector<Combatant*> walkers;
    for (Combatant& c : runtime.combatants) {
        if (c.id == runtime.playerId)
            continue;
        if (role == kRoleNone || c.identity.team > kTeamOpposing) {
            c.replacementAi.aiActive = false;
            c.replacementAi.aiRole = 0;
            resetPlan(c);
            continue;
        }
        // A walker that is not standing keeps its plan and demands untouched and drops out of the
        // ranks until it stands again.
        if (c.posture.state != kPostureStanding)
            continue;
        if (!isLive(c)) {
            if (c.orders.orderCount > 0) {
                c.orders.aiStatus = kAiStatusInactive;
                c.orders.aiStatusDetail = kAiStatusDetailInactive;
            }
            ReplacementAiState& ai = c.replacementAi;
            ai.aiActive = false;
            ai.aiRole = 0;
            ai.anchor = Pose4{};
            ai.atGoal = false;
            ai.atGoalTick = 0;
            resetPlan(c);
            continue;
        }
        walkers.push_back(&c);
    }
    if (walkers.empty())
        return;
    // Walkers act in id order because each sees the picks of those before it; another order could
    // give other targets. The unsigned comparison matches the one used for ranks and for ties in
    // searchEnemies.
    std::stable_sort(walkers.begin(), walkers.end(), [](const Combatant* a, const Combatant* b) {
        return static_cast<std::uint32_t>(a->id) < static_cast<std::uint32_t>(b->id);
    });
    const Centres centres = battleCentres(runtime);
    bool contact = false;
    // Contact is worked out once, so the guards are released by the same test in the same tick.
    // The loop includes the player's own walker, and one passing walker is enough.
    if (role == kRoleRetrieve || role == kRoleDestroy) {
        for (const Combatant& c : runtime.combatants)
            if (c.identity.team == kTeamPlayer && isLive(c) &&
                hasTeamUnitWithin20000(runtime, kTeamOpposing, c)) {
                contact = true;
                break;
            }
    }
    std::vector<std::int32_t> picks;
    picks.reserve(walkers.size());
    for (Combatant* w : walkers)
        updateWalker(runtime, *w, role, centres, contact, walkers, picks);
}

}  // namespace qz::battle
