/*
 * Converts a walker's condition to and from the 29-byte record of the save, going through
 * ExactMechState in both directions. The record holds heat sinks and jump jets as losses, so
 * reading needs a base state of the same walker to supply the maxima. Writing stores levels as
 * they are, while reading limits them, and the condition percentage is worked out from the armour
 * because the record does not hold it.
 */
#include "campaign/gam_mech_record.h"

#include <algorithm>
#include <stdexcept>

namespace {

// The offset is compared first because the unsigned subtraction would wrap if it lay past the end.
// This one check covers the unchecked pointer accesses of the reader and the writer.
void requireRoom(std::uint64_t size, std::uint64_t offset) {
    if (offset > size || size - offset < kGamMechRecordSize)
        throw std::runtime_error("GAM mech record out of range");
}

// Serves both directions, since taking the loss from the maximum gives the current number back: 7
// of 10 is stored as 3, and 3 lost of 10 reads as 7. The inner minimum stops a number above the
// maximum from wrapping below zero.
std::uint8_t lost(std::uint8_t current, std::uint8_t maximum) {
    return static_cast<std::uint8_t>(maximum - std::min(current, maximum));
}

DamageLevel level(std::uint8_t byte) {
    return std::min<std::uint8_t>(byte, kDamageNonfunctional);
}

// Armour section of each armour byte: the record lists the left torso before the right torso.
constexpr std::array<std::size_t, kGamArmorByteCount> kSectionOfArmorByte = {0, 1, 2, 3, 4, 5, 6, 8, 7};

}  // namespace

void writeGamMechRecord(std::span<std::uint8_t> image, std::uint64_t offset, const ExactMechState& state) {
    requireRoom(image.size(), offset);
    std::uint8_t* r = image.data() + offset;
    r[0] = state.engineLevel;
    r[1] = state.gyrosLevel;
    r[2] = state.sensorsLevel;
    r[3] = state.lifeSupportLevel;
    r[kGamHeatSinksLostByte] = lost(state.heatSinksCurrent, state.heatSinksMaximum);
    r[5] = state.leftArmActuatorsLevel;
    r[6] = state.rightArmActuatorsLevel;
    r[7] = state.leftLegActuatorsLevel;
    r[8] = state.rightLegActuatorsLevel;
    r[kGamJumpJetsLostByte] = lost(state.jumpJetsCurrent, state.jumpJetsMaximum);
    for (std::size_t w = 0; w < kWeaponSlotCount; ++w)
        r[kGamFirstWeaponByte + w] = state.weaponLevels[w];
    for (std::size_t a = 0; a < kGamArmorByteCount; ++a)
        r[kGamFirstArmorByte + a] = state.armorLevels[kSectionOfArmorByte[a]];
}

ExactMechState readGamMechRecord(ByteSpan image, std::uint64_t offset, ExactMechState base) {
    requireRoom(image.size(), offset);
    const std::uint8_t* r = image.data() + offset;
    ExactMechState state = std::move(base);
    state.valid = true;
    // The record carries only summary levels, so detail from the base state would no longer match
    // them.
    state.detailed.reset();
    state.engineLevel = level(r[0]);
    state.gyrosLevel = level(r[1]);
    state.sensorsLevel = level(r[2]);
    state.lifeSupportLevel = level(r[3]);
    state.heatSinksCurrent = lost(r[kGamHeatSinksLostByte], state.heatSinksMaximum);
    state.leftArmActuatorsLevel = level(r[5]);
    state.rightArmActuatorsLevel = level(r[6]);
    state.leftLegActuatorsLevel = level(r[7]);
    state.rightLegActuatorsLevel = level(r[8]);
    state.jumpJetsCurrent = lost(r[kGamJumpJetsLostByte], state.jumpJetsMaximum);
    for (std::size_t w = 0; w < kWeaponSlotCount; ++w)
        state.weaponLevels[w] = level(r[kGamFirstWeaponByte + w]);
    std::uint32_t sum = 0;
    for (std::size_t a = 0; a < kGamArmorByteCount; ++a) {
        const DamageLevel armor = level(r[kGamFirstArmorByte + a]);
        state.armorLevels[kSectionOfArmorByte[a]] = armor;
        sum += armor;
    }
    // Nine levels of at most 3 add up to 27 at most, which keeps the unsigned subtraction from
    // going below zero. A sum of 0 gives 100, 5 gives 2200 / 27 = 81 rounded down, and 27 gives 0.
    state.conditionPercent = static_cast<std::uint8_t>((2700u - 100u * sum) / 27u);
    return state;
}

void encodeGamMechRecord(std::span<std::uint8_t> image, std::uint64_t offset, const MechRecord& mech) {
    writeGamMechRecord(image, offset, exactStateFromMech(mech, "campaign_save"));
}

void applyGamMechRecord(ByteSpan image, std::uint64_t offset, MechRecord& mech) {
    // The walker's own state is the base, which supplies the maxima. A range error is thrown
    // before the new state is applied, so the walker then stays unchanged.
    applyExactMechState(mech, readGamMechRecord(image, offset, exactStateFromMech(mech, "campaign_save")));
}

GamMechRecord gamMechRecordOf(const MechRecord& mech) {
    GamMechRecord record{};
    encodeGamMechRecord(record, 0, mech);
    return record;
}
