/*
 * Feeds a valid detailed damage record into a running digest, starting with a tag and then the
 * fields in a fixed order. The digest depends on that order and on each value's type, so
 * reordering, adding or retyping a mix changes the result for an unchanged record. A record that
 * is not valid leaves the hasher as it was.
 */
#include "mechs/detailed_state_mixing.h"

void digestDetailedMechState(qz::FnvDigest& hasher, const DetailedMechState& detailed) {
    if (!detailed.valid)
        return;
    hasher.mixTag(kDetailedMechStateTag);
    hasher.mixText(detailed.modelTag);
    for (const ArmorSectionState& armor : detailed.armor) {
        hasher.mixValue(armor.id);
        hasher.mixValue(armor.level);
        hasher.mixValue(armor.maximum);
        hasher.mixValue(armor.current);
        hasher.mixValue(armor.damageTaken);
    }
    for (const InternalSectionState& internal : detailed.internal) {
        hasher.mixValue(internal.id);
        hasher.mixValue(internal.maximum);
        hasher.mixValue(internal.current);
        hasher.mixValue(internal.damageTaken);
    }
    for (const CriticalSystemState& critical : detailed.criticals) {
        hasher.mixValue(critical.id);
        hasher.mixValue(critical.level);
        hasher.mixValue(critical.functional);
        hasher.mixValue(critical.current);
        hasher.mixValue(critical.maximum);
        hasher.mixValue(critical.hits);
    }
    for (const WeaponDamageState& weapon : detailed.weapons) {
        hasher.mixValue(weapon.slot);
        hasher.mixValue(weapon.level);
        hasher.mixValue(weapon.functional);
        hasher.mixValue(weapon.hits);
    }
    hasher.mixValue(detailed.cockpitHit);
    bool anyAmmunitionHit = false;
    // A single nonzero counter among the six is enough to bring in the optional section below.
    for (const std::uint64_t hits : detailed.ammunitionCriticalHits)
        anyAmmunitionHit = anyAmmunitionHit || hits != 0;
    // Without jump jet or ammunition damage neither the tag nor these values are mixed. Once the
    // section is present, all six counters go in, zeros included, so its length stays fixed.
    if (detailed.jumpJetDamageMask != 0 || anyAmmunitionHit) {
        hasher.mixTag(kCriticalSufficesTag);
        hasher.mixValue(detailed.jumpJetDamageMask);
        for (const std::uint64_t hits : detailed.ammunitionCriticalHits)
            hasher.mixValue(hits);
    }
    hasher.mixValue(detailed.criticalChecks);
    hasher.mixValue(detailed.criticalsApplied);
    hasher.mixValue(detailed.spareCounter);
    hasher.mixValue(detailed.postHitFlag);
    // Mixed as a signed 32-bit value, as the snapshot digest lists it.
    hasher.mixValue(static_cast<std::int32_t>(detailed.postHitValue));
}
