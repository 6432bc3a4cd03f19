/*
 * Turns the difference between two snapshots into a list of speaker cues for the player's walker.
 * Some cues come from counters that have grown, such as walk clock, shots, damage and critical
 * levels, and others from events whose tick lies in the half-open interval from the earlier tick
 * up to, but not including, the later one. Because the intervals of successive calls meet without
 * overlapping, an event on a shared tick belongs to one call only. Hits are gathered first, so
 * that rising damage gets its own cue only when no hit explains it.
 */
#include "presentation/sound_cues.h"

#include <array>

#include "battle/fire_event.h"

namespace {

using qz::audio::SoundCue;
using qz::battle::BattleSnapshot;
using qz::battle::CombatantSnapshot;
using qz::battle::FireEvent;
using qz::battle::ImpactEffect;
using qz::battle::kDeliveryDirect;
using qz::battle::kDeliveryLaunched;
using qz::battle::kDeliveryProjectileHit;
using qz::battle::kOutcomeHit;
using qz::battle::kTargetCombatant;

// Caps the steps of one call, so that a long gap between snapshots does not queue a long run of
// footsteps.
constexpr std::uint64_t kMaxFootsteps = 8;

// The first number of a cue is its speaker program, the same kind of value that
// weaponFireCueProgram returns.
constexpr SoundCue kFootstep{11, 1};
constexpr SoundCue kJumpJets{14, 15};
constexpr SoundCue kIncoming{8, 15};
constexpr SoundCue kImpact{5, 5};
constexpr SoundCue kPlayerHit{7, 40};
constexpr SoundCue kCriticalWorse{10, 60};
constexpr SoundCue kCommanderKilled{5, 100};

// One step per 720 ms of the walk animation, the first at 540 ms.
std::uint64_t footstepCount(std::uint64_t animationMs) {
    // Integer division does the timing: 539 ms gives (2 + 1) / 4 = 0, 540 ms gives (3 + 1) / 4 = 1
    // and 1260 ms gives (7 + 1) / 4 = 2. The result is a running total since the clock started, so
    // callers subtract two of them.
    return (animationMs / 180 + 1) / 4;
}

// Adds up armour and internal damage alike; only a rise between two snapshots matters, not the
// amount.
std::int64_t damageTaken(const CombatantSnapshot& c) {
    std::int64_t sum = 0;
    for (const auto& section : c.damageState.armor)
        sum += section.damageTaken;
    for (const auto& section : c.damageState.internal)
        sum += section.damageTaken;
    return sum;
}

// The order is free, but both snapshots must use the same one, since deriveSoundCues compares the
// levels index by index.
std::array<std::uint8_t, 4> criticalLevels(const CombatantSnapshot& c) {
    const auto& e = c.criticalEffects;
    return {e.sensorsLevel, e.gyrosLevel, e.engineLevel, e.lifeSupportLevel};
}

bool commanderKilledEnding(const BattleSnapshot& s) {
    return s.pendingEnding.started && s.pendingEnding.commanderKilled;
}

// A hit on a combatant whose damage falls within the interval: dealt at once or by a projectile.
bool countsAsImpact(const FireEvent& e, std::uint64_t from, std::uint64_t to) {
    // The time that counts is the delivery tick, not the tick of firing. Between snapshots 10 and
    // 12 a delivery at 11 counts, while one at 12 waits for the next interval.
    return e.hit && e.outcome == kOutcomeHit && e.targetKind == kTargetCombatant && e.deliveryTick >= from &&
           e.deliveryTick < to && (e.delivery == kDeliveryDirect || e.delivery == kDeliveryProjectileHit);
}

}  // namespace

bool isWalking(const CombatantSnapshot& c) {
    const bool dead = c.dying || c.deathAnimation;
    return c.animationName == "walk" && !c.airborne && !dead && c.status == 0 &&
           c.posture.animation == qz::battle::kPostureAnimationIdle;
}

std::uint16_t weaponFireCueProgram(std::string_view weaponId) {
    if (weaponId == "qor")
        return 4;
    if (weaponId == "yw5")
        return 2;
    if (weaponId == "tav5" || weaponId == "qen2" || weaponId == "qen4" || weaponId == "qen6")
        return 3;
    return 1;
}

std::vector<SoundCue> deriveSoundCues(const BattleSnapshot& s0, const BattleSnapshot& s1) {
    std::vector<SoundCue> cues;
    const CombatantSnapshot* p0 = s0.findPlayerCombatant();
    const CombatantSnapshot* p1 = s1.findPlayerCombatant();
    // An ending already under way in the earlier snapshot silences everything, so the commander's
    // cue sounds once and nothing follows it. Different player ids would make the comparisons
    // below meaningless.
    if (s0.tick >= s1.tick || commanderKilledEnding(s0) || p0 == nullptr || p1 == nullptr || p0->id != p1->id)
        return cues;
    const std::uint64_t from = s0.tick;
    const std::uint64_t to = s1.tick;
    const auto player = static_cast<std::uint32_t>(p1->id);

    // A clock that ran backwards means a restarted animation, whose steps cannot be counted from
    // the old total.
    if (isWalking(*p1) && p1->animationClockMs >= p0->animationClockMs) {
        // If the player was not walking before, the old clock belongs to something else and
        // counting starts at 0. Clocks of 500 and 1300 ms in one walk give totals of 0 and 2,
        // hence two steps.
        const std::uint64_t first = isWalking(*p0) ? footstepCount(p0->animationClockMs) : 0;
        const std::uint64_t last = footstepCount(p1->animationClockMs);
        for (std::uint64_t step = first; step < last && step - first < kMaxFootsteps; ++step)
            cues.push_back(kFootstep);
    }

    for (const auto& weapon : p1->weapons) {
        for (const auto& before : p0->weapons) {
            if (before.slot != weapon.slot)
                continue;
            // Slots are matched by number and not by position. Several shots from one slot within
            // the interval still give one cue, and a slot absent from the earlier snapshot gives
            // none.
            if (weapon.shotsFired > before.shotsFired)
                cues.push_back({weaponFireCueProgram(weapon.weaponId), 10});
            break;
        }
    }

    // Tests the state in the later snapshot, not a change, so the cue is repeated on each call
    // while the thrust lasts.
    if (p1->thrusting && (p1->thrustHold || p1->forwardThrust))
        cues.push_back(kJumpJets);

    bool playerHit = false;
    for (const FireEvent& e : s1.fireEvents) {
        if (!e.valid)
            continue;
        // The warning is timed by the launch tick, unlike the impacts below, so it can come in an
        // earlier call than the hit itself.
        if (e.shooterId != player && e.targetId == player && e.targetKind == kTargetCombatant &&
            e.delivery == kDeliveryLaunched && e.tick >= from && e.tick < to)
            cues.push_back(kIncoming);
        if (countsAsImpact(e, from, to)) {
            // A direct hit by another shooter makes no impact cue; if it strikes the player, the
            // player-hit cue alone is heard.
            if (e.delivery == kDeliveryProjectileHit || e.shooterId == player)
                cues.push_back(kImpact);
            if (e.targetId == player) {
                cues.push_back(kPlayerHit);
                playerHit = true;
            }
        }
    }

    for (const ImpactEffect& effect : s1.impactEffects) {
        if (!effect.valid || effect.targetId != player || effect.targetKind != kTargetCombatant ||
            effect.tick < from || effect.tick >= to ||
            (effect.delivery != kDeliveryDirect && effect.delivery != kDeliveryProjectileHit))
            continue;
        // An effect may describe the same hit as a fire event. Event id, tick, target, shooter and
        // delivery must all agree before it is dropped as already sounded.
        bool counted = false;
        for (const FireEvent& e : s1.fireEvents) {
            if (e.valid && countsAsImpact(e, from, to) && e.eventId == effect.eventId &&
                e.deliveryTick == effect.tick && e.targetId == effect.targetId &&
                e.shooterId == effect.shooterId && e.delivery == effect.delivery) {
                counted = true;
                break;
            }
        }
        if (counted)
            continue;
        if (effect.delivery == kDeliveryProjectileHit)
            cues.push_back(kImpact);
        cues.push_back(kPlayerHit);
        playerHit = true;
    }

    // Covers damage that no event or effect accounted for; after a recognised hit it would sound
    // the same blow twice.
    if (!playerHit && damageTaken(*p1) > damageTaken(*p0))
        cues.push_back(kPlayerHit);

    if (p0->criticalEffects.valid && p1->criticalEffects.valid) {
        const auto before = criticalLevels(*p0);
        const auto after = criticalLevels(*p1);
        // Each system that got worse adds its own cue, however many levels it rose.
        for (std::size_t i = 0; i < after.size(); ++i)
            if (after[i] > before[i])
                cues.push_back(kCriticalWorse);
    }

    if (commanderKilledEnding(s1))
        cues.push_back(kCommanderKilled);
    return cues;
}
