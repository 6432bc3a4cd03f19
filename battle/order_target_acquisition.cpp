// The target and status that a command-map order gives a companion under the replacement AI.
#include <optional>

#include "battle/battle_runtime.h"
#include "battle/replacement_ai_queries.h"

namespace qz::battle {

namespace {

// The entry radius is half the exit radius, so the near state has a dead band: a walker 180 units
// from its point keeps the state it already had and does not flicker between moving and arrived.
constexpr double kNearOrderPoint = 125.0;
constexpr double kLeaveOrderPoint = 250.0;
constexpr double kAmbushRange = 6000.0;
constexpr double kSearchRange = 6000.0;
// The keep range exceeds the search range on purpose of stability: an enemy at 6500 is not picked
// up anew, but one already being pursued is held until it passes 7000.
constexpr double kKeepRange = 7000.0;

constexpr std::uint8_t kCommandAmbush = 1;
constexpr std::uint8_t kCommandDefend = 2;
constexpr std::uint8_t kCommandMoveAttack = 4;
constexpr std::uint8_t kCommandMoveAvoid = 5;

constexpr std::uint8_t kStatusActingOnOwn = 0;
constexpr std::uint8_t kStatusMoving = 1;
constexpr std::uint8_t kStatusWaiting = 2;
constexpr std::uint8_t kStatusCharging = 3;
constexpr std::uint8_t kStatusReturning = 4;
constexpr std::uint8_t kStatusAtLocation = 5;
constexpr std::uint8_t kStatusLost = 6;  // acts on its own after a lost target
constexpr std::uint8_t kStatusFleeing = 7;

constexpr std::uint8_t kDetailNone = 0;
constexpr std::uint8_t kDetailMoving = 2;
constexpr std::uint8_t kDetailAtPoint = 3;
constexpr std::uint8_t kDetailAmbushNear = 4;
constexpr std::uint8_t kDetailAmbushContact = 5;
constexpr std::uint8_t kDetailCharging = 6;
constexpr std::uint8_t kDetailNotLiveEnemy = 7;
constexpr std::uint8_t kDetailOutOfContact = 8;
constexpr std::uint8_t kDetailReturning = 9;
constexpr std::uint8_t kDetailAvoiding = 10;
constexpr std::uint8_t kDetailFleeing = 11;
constexpr std::uint8_t kDetailImmobile = 12;

bool isLiveOpponent(const Combatant& c) {
    return c.identity.team == kTeamOpposing && c.status == kStatusActive && !isDestroyedOrDying(c);
}

double distanceFrom(double x, double z, const Combatant& c) {
    return horizontalDistance(x, z, c.position.x, c.position.z);
}

}  // namespace

// The result says whether the order still directs the walker, not whether a target was found. True
// with a null target happens for an objective order, for move-and-avoid, and when no enemy
// qualifies; false comes with a null target on each path. The order block carries state between
// calls, so the near, engaged and status fields must survive from tick to tick.
bool BattleRuntime::acquireAiTarget(Combatant& c, Combatant*& target, bool& objectiveTarget) {
    target = nullptr;
    objectiveTarget = false;
    OrderBlock& orders = c.orders;
    if (c.identity.team != kTeamPlayer || c.id == playerId || orders.orderCount == 0)
        return false;
    if (c.replacementAi.retreating) {
        orders.aiStatus = kStatusFleeing;
        orders.aiStatusDetail = kDetailFleeing;
        return false;
    }
    // The lost status is sticky: it is tested before the order is read and nothing in this
    // function clears it, so the walker stays on its own until the status is reset elsewhere.
    if (orders.aiStatus == kStatusLost)
        return false;
    const CommandOrder& order = orders.order;
    if (order.orderTargetMode == 0) {
        orders.aiStatus = kStatusActingOnOwn;
        orders.aiStatusDetail = kDetailNone;
        return false;
    }
    if (order.orderTargetMode == 1 || order.orderTargetMode == 2) {
        Combatant* named = order.orderTargetMode == 1 ? findCombatant(order.orderTargetId) : nullptr;
        const MissionObjective& o = objective;
        // An objective order yields no combatant. The target stays null and objectiveTarget
        // carries the answer, which is why this test rules out an objective that is itself a
        // damageable target.
        const bool objectiveOrder = order.orderTargetMode == 2 &&
                                    config.missionParameters.kind == kMissionAssault && o.active &&
                                    o.maxDamage > 0 && !o.depleted && o.damagePolicyProven &&
                                    !o.damageSuppressed && !o.isDamageableTarget();
        const bool good =
            order.orderTargetMode == 1 ? named != nullptr && isLiveOpponent(*named) : objectiveOrder;
        // The contact test applies to a named enemy only, since an objective order has named at
        // null. The value of good then separates the two causes: still true means the enemy is
        // live but out of contact, false means the target itself no longer qualifies.
        if (!good || (named != nullptr && !hasTeamUnitWithin20000(*this, kTeamPlayer, *named))) {
            orders.aiStatus = kStatusLost;
            orders.aiStatusDetail = good ? kDetailOutOfContact : kDetailNotLiveEnemy;
            orders.targetLostTick = tick;
            return false;
        }
        target = named;
        objectiveTarget = objectiveOrder;
        orders.aiStatus = kStatusCharging;
        orders.aiStatusDetail = kDetailCharging;
        // The latch makes engagedTick hold the first tick of the engagement; without it the value
        // would move forward on each call.
        if (!orders.engaged) {
            orders.engaged = true;
            orders.engagedTick = tick;
        }
        return true;
    }

    const std::uint8_t command = order.orderCommand;
    const double px = order.orderValues[0];
    const double pz = order.orderValues[2];
    const double d = distanceFrom(px, pz, c);
    // For example, arriving at 120 sets the flag and its tick, drifting out to 200 changes
    // nothing, and 251 clears it. Coming back to 200 is then not enough; the walker must reach 125
    // again.
    if (orders.nearOrderPoint && d > kLeaveOrderPoint) {
        orders.nearOrderPoint = false;
    } else if (!orders.nearOrderPoint && d <= kNearOrderPoint) {
        orders.nearOrderPoint = true;
        orders.nearOrderPointTick = tick;
    }
    const bool near = orders.nearOrderPoint;
    // Avoidance leaves before the target search, so this command never gives a target, and the
    // immobile detail at the end is not applied to it.
    if (command == kCommandMoveAvoid) {
        orders.aiStatus = near ? kStatusAtLocation : kStatusMoving;
        orders.aiStatusDetail = near ? kDetailAtPoint : kDetailAvoiding;
        return true;
    }
    // Defending starts with the first arrival and stays engaged afterwards, so the walker may
    // leave the point to chase an enemy and is later reported as returning.
    if (command == kCommandDefend && near && !orders.engaged) {
        orders.engaged = true;
        orders.engagedTick = tick;
    }
    const auto inContact = [&](const Combatant& e) {
        return isLiveOpponent(e) && hasTeamUnitWithin20000(*this, kTeamPlayer, e);
    };
    // An ambush is sprung only at the order point. An enemy in contact within 6000 of the walker
    // gives the near detail, which takes precedence over the plain contact detail when both hold.
    if (command == kCommandAmbush && !orders.engaged && near) {
        bool close = false;
        for (const Combatant& e : combatants)
            if (inContact(e) && distanceFrom(c.position.x, c.position.z, e) <= kAmbushRange)
                close = true;
        if (close || hasTeamUnitWithin20000(*this, kTeamOpposing, c)) {
            orders.engaged = true;
            orders.engagedTick = tick;
            orders.aiStatusDetail = close ? kDetailAmbushNear : kDetailAmbushContact;
        }
    }
    // Ambush and defend hold their search until engaged; the other commands search at once.
    const bool search = (command != kCommandAmbush && command != kCommandDefend) || orders.engaged;
    if (search) {
        Combatant* current =
            c.replacementAi.planTargetId != 0 ? findCombatant(c.replacementAi.planTargetId) : nullptr;
        // The planned target is kept if it still qualifies, even when another enemy is closer.
        // Defend measures from the order point and move-attack from the walker; ambush has no
        // limit here beyond contact.
        if (current != nullptr && inContact(*current) &&
            (command != kCommandDefend || distanceFrom(px, pz, *current) <= kKeepRange) &&
            (command != kCommandMoveAttack ||
             distanceFrom(c.position.x, c.position.z, *current) <= kKeepRange)) {
            target = current;
        } else {
            std::optional<double> best;
            for (Combatant& e : combatants) {
                if (!inContact(e))
                    continue;
                const double fromPoint = distanceFrom(px, pz, e);
                const double fromWalker = distanceFrom(c.position.x, c.position.z, e);
                if (command == kCommandDefend && fromPoint > kSearchRange)
                    continue;
                if (command == kCommandMoveAttack && fromWalker > kSearchRange)
                    continue;
                const double distance = command == kCommandDefend ? fromPoint : fromWalker;
                // The first accepted enemy fills best and target together, so target is non-null
                // when a tie is compared. Equal distances go to the lower id read as unsigned,
                // which makes the choice independent of the list order.
                if (!best || distance < *best ||
                    (distance == *best &&
                     static_cast<std::uint32_t>(e.id) < static_cast<std::uint32_t>(target->id))) {
                    best = distance;
                    target = &e;
                }
            }
        }
    }
    if (target != nullptr) {
        orders.aiStatus = kStatusCharging;
        // The two ambush details outlive the tick that set them, as long as a target is found;
        // otherwise the reason for springing the ambush would be overwritten at once.
        if (orders.aiStatusDetail != kDetailAmbushNear && orders.aiStatusDetail != kDetailAmbushContact)
            orders.aiStatusDetail = kDetailCharging;
    } else {
        // This must read the status before the branches below replace it. Charging here is left
        // from an earlier call, so the lost tick is stamped once, on the change from having a
        // target to having none.
        if (orders.aiStatus == kStatusCharging)
            orders.targetLostTick = tick;
        if (near) {
            orders.aiStatus =
                (command == kCommandAmbush || command == kCommandDefend) ? kStatusWaiting : kStatusAtLocation;
            orders.aiStatusDetail = kDetailAtPoint;
        } else if (command == kCommandDefend && orders.engaged) {
            orders.aiStatus = kStatusReturning;
            orders.aiStatusDetail = kDetailReturning;
        } else {
            orders.aiStatus = kStatusMoving;
            orders.aiStatusDetail = kDetailMoving;
        }
    }
    // Applied last so that it overrides the detail chosen above, while the status and the target
    // stay as they are.
    if (c.isImmobile())
        orders.aiStatusDetail = kDetailImmobile;
    return true;
}

}  // namespace qz::battle
