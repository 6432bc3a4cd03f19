/*
 * Adds up the armour, structure and weapon damage a walker has left in 16-bit sums and turns the
 * total into a score, with negative codes for a walker that cannot fight or stands off the field.
 * originalLiveObjectStatus checks a damage state and weapon list, copies them into a flat input
 * and passes that to liveObjectStatusFromSummary, which does the scoring. The checks must come
 * first, because the copying picks records by position.
 */
#include "battle/live_object_status.h"

#include "battle/fixed_angles.h"
#include "battle/old_rule_integers.h"

namespace qz::battle {

namespace {

// Positions in state.criticals. They hold only because originalLiveObjectStatus first confirms
// that every record's id equals its index.
constexpr std::size_t kSensors = 2;
constexpr std::size_t kLeftLegActuator = 7;
constexpr std::size_t kRightLegActuator = 8;

}  // namespace

LiveObjectStatus liveObjectStatusFromSummary(const LiveObjectStatusInput& in) {
    LiveObjectStatus s;
    s.slot = in.slot;
    // A slot of 8 or more returns here with the other fields at their defaults. An absent object
    // returns valid and accepted but with score 0, so read present before the score.
    s.valid = in.slot < 8;
    s.accepted = s.valid;
    if (!s.valid)
        return s;
    s.present = in.present;
    if (!in.present)
        return s;
    std::int32_t total = 0;
    // Only a gyro level of exactly 2 leaves armour out; armourSum then stays 0 and the total
    // starts from structure alone.
    s.armourCounted = in.gyroLevel != 2;
    if (s.armourCounted) {
        std::int32_t sum = 0;
        for (const std::int16_t a : in.armour)
            sum = wrap16(sum + a);
        s.armourSum = static_cast<std::int16_t>(sum);
        total = wrap16(total + s.armourSum);
    }
    // Structure has no condition: it enters the total whatever the gyro and sensor levels are.
    std::int32_t internal = 0;
    for (const std::int16_t v : in.internal)
        internal = wrap16(internal + v);
    s.internalSum = static_cast<std::int16_t>(internal);
    total = wrap16(total + s.internalSum);
    s.weaponsCounted = in.sensorsLevel != 2;
    if (s.weaponsCounted) {
        std::int32_t sum = 0;
        for (const LiveObjectWeaponInput& w : in.weapons) {
            if (!w.present)
                continue;
            if (s.weaponCount < 255)
                ++s.weaponCount;
            // A weapon counts for twice its damage: 5 adds 10 to both the weapon sum and the
            // running total.
            sum = wrap16(sum + 2 * static_cast<std::int32_t>(w.damage));
            total = wrap16(total + 2 * static_cast<std::int32_t>(w.damage));
        }
        s.weaponSum = static_cast<std::int16_t>(sum);
    }
    s.total = static_cast<std::int16_t>(total);
    // Leg actuators matter only when legsRequired is exactly 1; structure entries 2 and 3 must be
    // nonzero for every walker.
    s.operational = in.engineLevel < 3 && in.lifeSupportLevel < 2 && in.criticalAlarm == 0 &&
                    in.internal[2] != 0 && in.internal[3] != 0 &&
                    (in.legsRequired != 1 || (in.leftLegActuatorWorks != 0 && in.rightLegActuatorWorks != 0));
    s.notOperational = !s.operational;
    s.score = s.operational ? s.total : static_cast<std::int16_t>(-1);
    s.finalScore = s.score;
    s.positionKnown = true;
    s.x = in.x;
    s.z = in.z;
    // x is tested before z, so a walker past both limits gets an x code. The comparison is strict:
    // standing exactly on the limit is inside.
    if (magnitude16(in.x) > static_cast<std::uint32_t>(kOldFieldHalfX))
        s.edge = in.x >= 0 ? 3 : 2;
    else if (magnitude16(in.z) > static_cast<std::uint32_t>(kOldFieldHalfZ))
        s.edge = in.z < 0 ? 1 : 0;
    else
        s.edge = kEdgeInside;
    s.inside = s.edge == kEdgeInside;
    if (s.edge < kEdgeInside) {
        s.outside = true;
        s.outsideFlag = true;
        s.outsideFlagB = true;
        s.outsideFlagC = true;
        // Replaces the total or the -1: edges 0 to 3 give -2 to -5, so leaving by +x (edge 3)
        // scores -5. The on-field value stays readable in score.
        s.finalScore = static_cast<std::int16_t>(-2 - s.edge);
    }
    return s;
}

LiveObjectStatus originalLiveObjectStatus(std::uint8_t slot, std::int32_t x, std::int32_t z,
                                          std::int16_t legsRequired, const DetailedMechState& state,
                                          const std::vector<CombatantWeapon>& weapons) {
    // A rejection keeps the slot and says present, but leaves valid and accepted false.
    LiveObjectStatus rejected;
    rejected.slot = slot;
    rejected.present = true;
    // One flag runs through all the loops, and each stops at the first mismatch, so a single
    // misplaced record rejects the whole state.
    bool ok = slot < 8 && state.valid && weapons.size() <= kWeaponSlotCount;
    for (std::size_t i = 0; ok && i < state.armor.size(); ++i)
        ok = state.armor[i].id == i;
    for (std::size_t i = 0; ok && i < state.internal.size(); ++i)
        ok = state.internal[i].id == i;
    for (std::size_t i = 0; ok && i < state.criticals.size(); ++i)
        ok = state.criticals[i].id == i;
    for (std::size_t i = 0; ok && i < state.weapons.size(); ++i)
        ok = state.weapons[i].slot == i;
    LiveObjectStatusInput in;
    in.slot = slot;
    in.present = true;
    in.x = x;
    in.z = z;
    // A mount is installed when the chassis's loadout has a weapon there; each is listed once.
    for (const CombatantWeapon& w : weapons) {
        if (!ok)
            break;
        // The range test must stay first, since it guards the index into in.weapons that follows.
        // A slot already filled means the weapon is listed twice.
        ok = w.slot < kWeaponSlotCount && !in.weapons[w.slot].present && w.hasDamage;
        if (ok)
            in.weapons[w.slot] = LiveObjectWeaponInput{true, static_cast<std::int16_t>(w.damage)};
    }
    if (!ok)
        return rejected;
    in.lifeSupportLevel = static_cast<std::int16_t>(state.criticals[kCriticalLifeSupport].hits);
    in.sensorsLevel = static_cast<std::int16_t>(state.criticals[kSensors].hits);
    in.engineLevel = static_cast<std::int16_t>(state.criticals[kCriticalEngine].hits);
    in.gyroLevel = static_cast<std::int16_t>(state.criticals[kCriticalGyros].hits);
    // Actuators go by their functional flag, while the four levels above are hit counts.
    in.leftLegActuatorWorks = state.criticals[kLeftLegActuator].functional ? 1 : 0;
    in.rightLegActuatorWorks = state.criticals[kRightLegActuator].functional ? 1 : 0;
    in.criticalAlarm = state.cockpitHit ? 1 : 0;
    in.legsRequired = legsRequired;
    for (std::size_t i = 0; i < in.armour.size(); ++i)
        in.armour[i] = static_cast<std::int16_t>(state.armor[i].current);
    for (std::size_t i = 0; i < in.internal.size(); ++i)
        in.internal[i] = static_cast<std::int16_t>(state.internal[i].current);
    return liveObjectStatusFromSummary(in);
}

}  // namespace qz::battle
