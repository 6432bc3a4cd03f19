/*
 * Condenses a walker's damage state into one 64-bit number by feeding its fields to an FNV hasher
 * in a fixed order. The detailed part has its own digest, which the exact digest takes in as a
 * single value after a tag. The order of the mixing calls is part of the result, so moving, adding
 * or dropping one changes the digests.
 */
#include "mechs/mech_state_digest.h"

std::uint64_t detailedMechStateDigest(const DetailedMechState& detailed) {
    qz::FnvDigest hasher(qz::kStandardDigestMixing);
    digestDetailedMechState(hasher, detailed);
    hasher.mixValue(detailed.destroyed);
    hasher.mixValue(detailed.disabled);
    for (const auto* list :
         {&detailed.destroyedComponents, &detailed.hiddenComponents, &detailed.removedComponents}) {
        // The length goes in first to mark where each list ends. Otherwise lists {1, 2} and {}
        // would feed the same ids as {1} and {2}.
        hasher.mixValue(static_cast<std::uint64_t>(list->size()));
        for (const std::uint32_t id : *list)
            hasher.mixValue(static_cast<std::int32_t>(id));
    }
    return hasher.value();
}

std::uint64_t exactMechStateDigest(const ExactMechState& state) {
    // All invalid states share the digest 0, whatever their other fields hold.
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
    // A state without details adds nothing here, not even the tag.
    if (state.detailed) {
        hasher.mixTag(kExactDetailedTag);
        hasher.mixValue(detailedMechStateDigest(*state.detailed));
    }
    return hasher.value();
}
