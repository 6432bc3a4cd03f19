// The old rules' stand-and-shoot AI of the opposing walkers.
#include "battle/stationary_ai.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "battle/battle_runtime.h"
#include "battle/criticals.h"
#include "battle/old_rule_integers.h"

namespace qz::battle {

namespace {

constexpr double kCadenceSeconds = 0.1;
// Absorbs rounding residue in speeds that should be zero.
constexpr double kStillSlack = 1e-9;
constexpr double kReachMargin = 400.0;
constexpr std::int32_t kHeatLimit = 1440;
constexpr std::array<std::int16_t, 5> kBandBase = {6, 2, 4, 6, 12};

// Target speed and throttle count as well, so a walker that is about to move is already treated as
// moving.
bool standsStill(const Combatant& c) {
    return std::fabs(c.speed) <= kStillSlack && std::fabs(c.targetSpeed) <= kStillSlack &&
           std::fabs(c.throttle) <= kStillSlack && !c.thrusting && !c.airborne;
}

const CombatantWeapon* weaponInSlot(const Combatant& c, std::uint8_t slot) {
    for (const CombatantWeapon& w : c.weapons)
        if (w.slot == slot)
            return &w;
    return nullptr;
}

// Gives the first reason against firing, or 0 if there is none, so the order of the tests decides
// which code is reported. The band comes from the caller because it may belong to another weapon.
std::uint8_t refusal(const Combatant& shooter, const CombatantWeapon& w, double distance, double low,
                     double high) {
    if (!w.functional || w.status == kWeaponDestroyed)
        return kStationaryWeaponBroken;
    if (w.cooldownRemaining > 0 || w.status == kWeaponRecycling)
        return kStationaryWeaponRecycling;
    if (w.usesAmmunition && !(w.ammunitionAvailable && w.ammunitionCount > 0))
        return kStationaryWeaponNoAmmunition;
    // Both ends are exclusive: a target at exactly the minimum or the long range is out of band.
    if (!w.hasLongRange || !(low < distance && distance < high))
        return kStationaryWeaponOutOfBand;
    // The shot's heat is added first: a total of 1439 passes and 1440 is refused. A weapon without
    // a heat value gets the same code.
    if (!w.hasHeat || static_cast<std::int32_t>(w.heat) + shooter.heat.heat >= kHeatLimit)
        return kStationaryWeaponHot;
    return 0;
}

// Upper edges are inclusive, so a distance equal to the short range is band 1. A weapon checked
// against its own limits lands in bands 1 to 3; bands 0 and 4 can arise when it was held to
// another weapon's.
std::uint8_t rangeBand(const CombatantWeapon& w, double distance) {
    const std::array<std::uint16_t, 4> steps = {w.minimumRange, w.shortRange, w.mediumRange, w.longRange};
    for (std::uint8_t b = 0; b < steps.size(); ++b)
        if (steps[b] * kRangeStepUnits >= distance)
            return b;
    return 4;
}

}  // namespace

// For a speed of -95.5 in band 2 the movement part is 95 / 30 = 3, which gives 3 + 4 = 7. A band
// outside the table counts as 4. The bonus needs a speed of exactly 0.0, which is stricter than
// the slack used for standing still.
std::int16_t stationaryToHitNumber(double enemySpeed, std::uint8_t band) {
    const std::int64_t movement = static_cast<std::int64_t>(std::trunc(std::fabs(enemySpeed))) / 30;
    std::int64_t number = movement + kBandBase[band < kBandBase.size() ? band : 4];
    if (enemySpeed == 0.0)
        number -= 4;
    return static_cast<std::int16_t>(number);
}

void BattleRuntime::runStationaryAi() {
    if (config.behaviourMode != kBehaviourStationary)
        return;
    for (Combatant& p : combatants) {
        if (p.id == playerId || p.identity.team != kTeamOpposing)
            continue;
        // Counts time in decision intervals and keeps the remainder: ticks of 0.04 s add 0.4 each,
        // so the third reaches 1.2, decides and leaves 0.2. A call makes at most one decision per
        // walker, even after a long tick.
        p.aiCadence += config.tickSeconds / kCadenceSeconds;
        if (p.aiCadence < 1.0)
            continue;
        p.aiCadence -= 1.0;
        ++p.aiUpdateCount;
        // Withdraws the previous request first, so a decision that ends in a refusal also stops
        // the firing.
        p.fireRequested = false;
        StationaryFireRecord r;
        r.valid = true;
        r.decisionNumber = ++p.replacementAi.aiDecisionCount;
        r.updateNumber = p.aiUpdateCount;
        r.tick = tick;
        r.combatantId = p.id;
        r.tag = kStationaryFireTag;
        r.allAligned = true;
        r.laneFlagC = true;
        r.laneFlagD = true;
        // Returns a decision code and fills the record as far as it gets, so after an early return
        // the later fields keep their initial values. The dice come last, so a refusal uses up no
        // random numbers.
        const auto decide = [&]() -> std::uint8_t {
            if (!standsStill(p))
                return kStationaryMoving;
            if (!canAct(p))
                return kStationaryCannotAct;
            std::uint16_t longest = 0;
            for (const CombatantWeapon& w : p.weapons) {
                if (!w.functional || w.cooldownRemaining != 0)
                    continue;
                // One ready weapon without a long range ends the whole decision, even if others
                // could fire.
                if (!w.hasLongRange)
                    return kStationaryNoReadyWeapon;
                if (r.readyWeapons < 255)
                    ++r.readyWeapons;
                longest = std::max(longest, w.longRange);
            }
            r.longestRange = longest;
            // The margin is taken off the longest ready weapon: reach ends 400 short of its full
            // range.
            r.reach = longest * kRangeStepUnits - kReachMargin;
            if (r.readyWeapons == 0)
                return kStationaryNoReadyWeapon;
            Combatant* enemy = nullptr;
            int live = 0;
            for (Combatant& s : combatants)
                if (&s != &p && s.identity.team == kTeamPlayer && s.status == kStatusActive &&
                    !isDestroyedOrDying(s)) {
                    ++live;
                    enemy = &s;
                }
            // The pointer holds the last enemy found, so it is unambiguous only when the count is
            // exactly one.
            if (live != 1)
                return kStationaryNotOneEnemy;
            r.singleTarget = true;
            r.targetId = enemy->id;
            if (!standsStill(*enemy))
                return kStationaryEnemyMoving;

            // Looks for the nearest walker in the line of fire. Starting from the reach means that
            // nothing at or beyond it can be chosen.
            double nearestDistance = r.reach;
            const Combatant* nearest = nullptr;
            bool inReach = false, pitchOk = false;
            for (const Combatant& s : combatants) {
                if (&s == &p)
                    continue;
                // Every teammate has to be active and standing still. A destroyed one also holds
                // fire, as does any walker of another team besides the one enemy.
                if (s.identity.team == p.identity.team) {
                    if (s.status != kStatusActive || isDestroyedOrDying(s) || !standsStill(s))
                        return kStationaryLaneUnsettled;
                } else if (&s != enemy) {
                    return kStationaryLaneUnsettled;
                }
                if (p.aimYawSteps != 0 || p.aimPitchSteps != 0 || p.mouseAim)
                    return kStationaryAimNotCentred;
                // The check works on world coordinates as integers: a walker off the integral grid
                // never fires.
                const AimCheck aim = originalAimCheck(p, s);
                if (!aim.valid)
                    return kStationaryAimNotCentred;
                const double distance = aim.distance;
                // Kept apart from the nearest search, so that a refusal below can tell whether
                // reach or pitch was the cause.
                if (&s == enemy) {
                    r.targetDistance = distance;
                    r.distanceKnown = true;
                    inReach = r.reach > distance;
                    pitchOk = aim.pitchOk;
                    r.shooterAngle = aim.shooterAngle;
                    r.bearing = aim.bearing;
                    r.bearingOffset = aim.bearingOffset;
                    r.arcLimit = aim.arcLimit;
                    r.pitchAngle = aim.pitchAngle;
                    r.pitchAngleCopy = aim.pitchAngleCopy;
                    r.pitchTolerance = aim.pitchTolerance;
                    r.pitchOk = aim.pitchOk;
                }
                // A tie keeps the walker found earlier. The friendly fields stay filled if the
                // enemy later proves nearer, so the nearest flag is what tells whether the lane is
                // free.
                if (nearestDistance > distance && aim.fireOk) {
                    nearest = &s;
                    nearestDistance = distance;
                    if (!aim.exactlyAligned)
                        r.allAligned = false;
                    if (&s != enemy) {
                        r.friendlyId = s.id;
                        r.friendlyDistance = distance;
                        r.friendlyFlagA = 1;
                        r.friendlyFlagB = true;
                    }
                }
            }
            r.targetNearest = nearest == enemy;
            // With nobody in the line, the enemy failed on reach, pitch or arc, and the first that
            // applies in this order is reported.
            if (nearest != enemy) {
                if (nearest != nullptr)
                    return kStationaryFriendlyInLane;
                if (!inReach)
                    return kStationaryBeyondReach;
                if (!pitchOk)
                    return kStationaryPitch;
                return kStationaryArc;
            }

            const double k = r.targetDistance;
            std::uint8_t reason = 0;
            double low = 0.0, high = 0.0;
            const CombatantWeapon* best = nullptr;
            for (std::uint8_t slot = 0; slot < kWeaponSlotCount; ++slot) {
                const CombatantWeapon* w = weaponInSlot(p, slot);
                if (w == nullptr)
                    continue;
                // Once a weapon is refused, the later ones are held to the refused weapon's band.
                if (reason == 0) {
                    low = w->minimumRange * kRangeStepUnits;
                    high = w->longRange * kRangeStepUnits;
                }
                const std::uint8_t why = refusal(p, *w, k, low, high);
                if (why != 0) {
                    if (reason == 0)
                        reason = why;
                    continue;
                }
                // Only a strictly higher damage replaces the choice, so equal weapons go to the
                // lower slot.
                if (w->hasDamage && (best == nullptr || w->damage > best->damage))
                    best = w;
            }
            // The code reported is that of the first refused slot, not the last.
            if (best == nullptr)
                return reason == 0 ? kStationaryNoWeaponExamined : reason;

            r.weaponId = best->id;
            r.rangeFlag = true;
            r.bestDamage = best->damage;
            r.minRange = best->minimumRange * kRangeStepUnits;
            r.maxRange = best->longRange * kRangeStepUnits;
            r.band = rangeBand(*best, k);
            r.toHitNumber = stationaryToHitNumber(enemy->speed, r.band);
            // The to-hit roll adds 2 to its two draws, while the location roll keeps the bare sum:
            // draws of 3 and 2 make a roll of 7 but a location of 5. A miss takes two draws and a
            // hit four, so changing this shifts all later results from the same generator.
            const std::uint16_t first = rng.draw(6);
            const std::uint16_t second = rng.draw(6);
            r.roll = static_cast<std::uint8_t>(first + second + 2);
            r.hit = r.roll >= r.toHitNumber;
            r.arc = p.hitArc(*enemy);
            if (r.hit) {
                const std::uint16_t a = rng.draw(6);
                const std::uint16_t b = rng.draw(6);
                r.locationRoll = static_cast<std::uint8_t>(a + b);
                r.section = hitLocationTable(r.arc, r.locationRoll);
            }
            r.fireFlagA = true;
            r.fireFlagB = true;
            // The shot is not fired here: the weapon is selected and the request left on the
            // walker.
            p.selectedWeaponId = best->id;
            p.fireRequested = true;
            return kStationaryFire;
        };
        // Stored for refusals too, replacing the previous record, so the latest decision can
        // always be read back.
        r.code = decide();
        p.stationaryFire = r;
    }
}

}  // namespace qz::battle
