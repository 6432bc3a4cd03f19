#include "mechs/mech_state_digest.h"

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
    for (const std::uint64_t hits : detailed.ammunitionCriticalHits)
        anyAmmunitionHit = anyAmmunitionHit || hits != 0;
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

std::uint64_t detailedMechStateDigest(const DetailedMechState& detailed) {
    qz::FnvDigest hasher(qz::kStandardDigestMixing);
    digestDetailedMechState(hasher, detailed);
    hasher.mixValue(detailed.destroyed);
    hasher.mixValue(detailed.disabled);
    for (const auto* list :
         {&detailed.destroyedComponents, &detailed.hiddenComponents, &detailed.removedComponents}) {
        hasher.mixValue(static_cast<std::uint64_t>(list->size()));
        for (const std::uint32_t id : *list)
            hasher.mixValue(static_cast<std::int32_t>(id));
    }
    return hasher.value();
}

std::uint64_t exactMechStateDigest(const ExactMechState& state) {
    if (!state.valid)
        return 0;
    qz::FnvDigest hasher(qz::kStandardDigestMixing);
    hasher.mixText(state.sourceTag);
    const std::uint8_t summary[] = {state.engineLevel,           state.gyrosLevel,
                                    state.sensorsLevel,          state.lifeSupportLevel,
                                    state.heatSinksCurrent,      state.heatSinksMaximum,
                                    state.leftArmActuatorsLevel, state.rightArmActuatorsLevel,
                                    state.leftLegActuatorsLevel, state.rightLegActuatorsLevel,
                                    state.jumpJetsCurrent,       state.jumpJetsMaximum,
                                    state.conditionPercent};
    for (const std::uint8_t value : summary)
        hasher.mixValue(value);
    for (const DamageLevel level : state.weaponLevels)
        hasher.mixValue(level);
    for (const DamageLevel level : state.armorLevels)
        hasher.mixValue(level);
    if (state.detailed) {
        hasher.mixTag(kExactDetailedTag);
        hasher.mixValue(detailedMechStateDigest(*state.detailed));
    }
    return hasher.value();
}
