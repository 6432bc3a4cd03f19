/*
 * Defines numeric codes and two plain value records with no behaviour beyond default comparison.
 * BattleRuntime::recordImpactEffects walks its list of FireEvent records, checks that target kind,
 * outcome and delivery fit together, and copies a few fields into an ImpactEffect on the tick
 * named by deliveryTick. The effect is tied to its event by eventId and holds no pointer to it, so
 * it can be read after the event is gone.
 */
#pragma once
// The record of one discharge, hit or projectile impact, and the short-lived impact effect that a
// beam, machine-gun or terrain hit leaves.
#include <cstdint>
#include <string>

#include "battle/battle_geometry.h"
#include "battle/stationary_fire_record.h"

namespace qz::battle {

// Counted in battle ticks, so the time it covers depends on config.tickSeconds: with a tick of
// 0.05 s, 12 ticks last 0.6 s.
inline constexpr std::uint64_t kImpactEffectTicks = 12;

// FireEvent::targetKind
inline constexpr std::uint8_t kTargetNone = 0;
inline constexpr std::uint8_t kTargetCombatant = 1;
inline constexpr std::uint8_t kTargetObjective = 2;
inline constexpr std::uint8_t kTargetTerrain = 3;
inline constexpr std::uint8_t kTargetProjectile = 4;

// FireEvent::outcome
inline constexpr std::uint8_t kOutcomeHit = 1;
inline constexpr std::uint8_t kOutcomeMiss = 2;
inline constexpr std::uint8_t kOutcomeOutOfRange = 3;
inline constexpr std::uint8_t kOutcomeRayMissed = 4;
inline constexpr std::uint8_t kOutcomeTerrain = 5;
inline constexpr std::uint8_t kOutcomeProjectileDestroyed = 6;
inline constexpr std::uint8_t kOutcomeNoTarget = 7;
inline constexpr std::uint8_t kOutcomeUnresolved = 8;
inline constexpr std::uint8_t kOutcomePoolFull = 9;

// FireEvent::delivery and ImpactEffect::delivery
inline constexpr std::uint8_t kDeliveryDirect = 1;
inline constexpr std::uint8_t kDeliveryLaunched = 2;
inline constexpr std::uint8_t kDeliveryProjectileHit = 3;
inline constexpr std::uint8_t kDeliveryTerrain = 4;
inline constexpr std::uint8_t kDeliveryShotDown = 5;

struct FireEvent {
    bool valid = false;
    // recordImpactEffects skips an event whose id an effect in its list already carries, so two
    // events sharing an id would leave one mark between them.
    std::uint64_t eventId = 0;
    std::uint64_t tick = 0;
    std::uint32_t shooterId = 0;
    std::uint32_t weaponId = 0;
    std::uint8_t targetKind = 0;  // 0 none, 1 combatant, 2 objective, 3 terrain, 4 projectile
    std::uint32_t targetId = 0;
    std::uint32_t targetProjectileId = 0;
    // The default 0 is none of the kOutcome codes, so an event that was given no outcome leaves no
    // impact effect.
    std::uint8_t outcome = 0;  // 1 hit, 2 miss, 3 out of range, ...
    double distance = 0.0;
    double weaponRange = 0.0;
    bool inRange = false;
    bool solutionValid = false;
    bool solutionClearLine = false;
    bool solutionInArc = false;
    std::uint8_t gunnery = 0;
    std::int16_t toHitNumber = 0;
    std::uint8_t roll = 0;
    StationaryFireRecord stationaryFire;
    // Needed for a mark besides the outcome code: a terrain strike or a shot-down projectile must
    // have it set too.
    bool hit = false;
    std::uint8_t locationMethod = 0;
    bool locationResolved = false;
    std::uint8_t hitSection = 5;
    Point3 rayOrigin;
    Point3 rayDirection;
    Point3 impactPoint;
    std::int32_t hitComponentId = -1;
    std::uint64_t targetProfileFingerprint = 0;
    bool rayHit = false;
    std::uint8_t delivery = 0;  // 0 none, 1 direct, 2 launched, 3 hit, 4 terrain, 5 destroyed, 6 expired
    std::uint32_t projectileId = 0;
    // This field, not tick, decides when the mark appears, which lets a shot arrive later than it
    // was fired.
    std::uint64_t deliveryTick = 0;
    std::uint16_t damage = 0;
    std::uint8_t clusterRoll = 0;
    bool clusterRolled = false;
    bool deliveryFlag = false;
    std::uint16_t weaponDamage = 0;
    bool weaponHasDamage = false;
    std::uint8_t damageResult = 0;
    std::uint8_t hitRegion = 0;
    std::int32_t damageBefore = 0;
    std::int32_t damageApplied = 0;
    std::int32_t damageAfter = 0;
    std::int32_t armourBefore = 0;
    std::int32_t armourAbsorbed = 0;
    std::int32_t armourAfter = 0;
    std::int32_t internalBefore = 0;
    std::int32_t internalAbsorbed = 0;
    std::int32_t internalAfter = 0;
    bool criticalRolled = false;
    std::uint8_t criticalRoll = 0;
    std::uint8_t criticalsExpected = 0;
    std::uint8_t criticalsApplied = 0;
    std::uint8_t criticalTransfers = 0;
    std::uint8_t criticalKind = 0;
    std::uint8_t criticalIndex = 0;
    std::uint8_t criticalSection = 5;
    bool postHitFlagA = false;
    // Starts true, while hitSection, criticalSection and hitComponentId start at non-zero values,
    // so clear a record by assigning FireEvent{}, not by zeroing it.
    bool postHitFlagB = true;
    bool postHitFlagC = false;
    bool postHitFlagD = false;
    std::int32_t postHitValue = 0;
    std::string provenance;
    bool operator==(const FireEvent&) const = default;
};

struct ImpactEffect {
    bool valid = false;
    std::uint64_t eventId = 0;
    std::uint64_t tick = 0;  // the event's delivery tick
    std::uint32_t shooterId = 0;
    std::uint32_t weaponId = 0;
    std::uint8_t targetKind = 0;
    std::uint32_t targetId = 0;
    std::uint32_t projectileId = 0;
    std::uint8_t delivery = 0;
    std::uint8_t kind = 0;  // 2 terrain, 1 machine gun, 0 any other
    Point3 point;
    bool operator==(const ImpactEffect&) const = default;
};

}  // namespace qz::battle
