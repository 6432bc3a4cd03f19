/*
 * Builds walkers from the chassis table, works out their default ammunition and condition, and
 * converts their damage to and from ExactMechState. The state stores levels and counts as bytes,
 * so values are narrowed on the way out, and system and weapon levels are capped at 3 on the way
 * back. Both directions swap the two side torsos, so a change to one needs the same change in the
 * other. The detailed state travels along unchanged and, when present, decides how the condition
 * is computed.
 */
#include "campaign/mech_record.h"

#include <algorithm>
#include <stdexcept>

#include "mechs/chassis_combat_tables.h"

namespace {

// The position is the ammunition kind, so the order must match the kind order used by the
// ammunition arrays.
constexpr std::array<WideStringView, kMechAmmunitionKinds> kAmmunitionWeaponNames = {
    u"YW/5", u"TAV5", u"QEN2", u"QEN4", u"QEN6", u"MG"};

// Saturates, for counts and percentages: 300 becomes 255 and -1 becomes 0.
std::uint8_t clampedByte(std::int32_t value) {
    return static_cast<std::uint8_t>(std::clamp(value, 0, 255));
}
// Wraps instead of saturating: 256 becomes 0. Levels within 0..3 pass unchanged.
std::uint8_t lowByte(std::int32_t value) {
    return static_cast<std::uint8_t>(value & 0xFF);
}
// A level byte above 3 counts as nonfunctional, so the walker never takes a system or weapon level
// outside 0..3 from a state.
std::int32_t cappedLevel(std::uint8_t value) {
    return std::min<std::int32_t>(value, 3);
}

}  // namespace

MechRecord initMechRecord() {
    return MechRecord{};
}

MechRecord makeMechFromChassis(ChassisType type, std::int32_t pilotSlot) {
    // chassisTable is indexed directly below, so a type past the last row has to be stopped here.
    if (type >= kChassisTypeCount)
        throw std::out_of_range("chassis type");
    const ChassisRow& row = chassisTable()[type];
    MechRecord mech = initMechRecord();
    mech.chassisType = type;
    mech.chassisName = row.displayName;
    mech.iconPicture = row.icon.index;
    mech.largePicture = row.picture.index;
    mech.weightTons = row.weightTons;
    mech.speedKph = row.speedKph;
    mech.jumpCapacity = row.jumpCapacity;
    mech.pilotSlot = pilotSlot;
    // A new walker is undamaged, so current and maximum start equal here and for the jump jets.
    mech.heatSinks = mech.heatSinksMax = row.heatSinks;
    mech.jumpJets = mech.jumpJetsMax = row.jumpJets;
    // Slots are copied position by position, the nameless ones included, so slot i of the walker
    // remains slot i of its chassis row.
    for (std::size_t i = 0; i < mech.weapons.size(); ++i)
        mech.weapons[i] = MechWeapon{row.weapons[i].name, row.weapons[i].location, 0};
    // This has to follow the chassis type and the weapons, because defaultAmmunitionLoadout reads
    // the type and may fall back to the weapon names.
    mech.ammunition = defaultAmmunitionLoadout(mech);
    return mech;
}

std::array<bool, kMechAmmunitionKinds> presentAmmunitionKinds(const MechRecord& mech) {
    std::array<bool, kMechAmmunitionKinds> present{};
    for (const MechWeapon& weapon : mech.weapons) {
        if (weapon.name.empty())
            continue;
        // A kind once found stays set, and a weapon whose name matches no entry adds nothing.
        for (std::size_t kind = 0; kind < kMechAmmunitionKinds; ++kind)
            present[kind] = present[kind] || weapon.name == kAmmunitionWeaponNames[kind];
    }
    return present;
}

std::array<std::int32_t, kMechAmmunitionKinds> defaultAmmunitionLoadout(const MechRecord& mech) {
    std::array<std::int32_t, kMechAmmunitionKinds> counts{};
    // When the chassis has an id, its profile alone decides the counts and the weapons fitted are
    // not looked at.
    if (const std::optional<std::string> id = chassisIdFromIndex(mech.chassisType)) {
        const mech3d::MechAmmunitionProfile profile = mech3d::mechAmmunitionProfile(*id);
        for (std::size_t kind = 0; kind < kMechAmmunitionKinds; ++kind)
            counts[kind] = profile.rounds[kind];
        return counts;
    }
    const std::array<bool, kMechAmmunitionKinds> present = presentAmmunitionKinds(mech);
    // The fallback counts kinds, not weapons: two weapons named MG still give 25 rounds of kind 5.
    for (std::size_t kind = 0; kind < kMechAmmunitionKinds; ++kind)
        counts[kind] = present[kind] ? 25 : 0;
    return counts;
}

void mechConditionPercent(MechRecord& mech) {
    if (mech.detailedState) {
        std::uint64_t current = 0;
        std::uint64_t maximum = 0;
        for (const ArmorSectionState& section : mech.detailedState->armor) {
            current += section.current;
            maximum += section.maximum;
        }
        // Multiplying before dividing keeps the fraction in whole numbers: 150 points left of 200
        // give 75, where 150 / 200 alone would be 0.
        mech.conditionPercent = maximum == 0 ? 0 : static_cast<std::int32_t>(100 * current / maximum);
        return;
    }
    std::int32_t sum = 0;
    for (const ConditionLevel level : mech.armorLevels)
        sum += std::clamp(level, 0, 3);
    // Nine sections at up to 3 levels make 27. Levels summing to 7 leave 20 x 100 / 27 = 74,
    // rounded down.
    mech.conditionPercent = (27 - std::clamp(sum, 0, 27)) * 100 / 27;
}

ExactMechState exactStateFromMech(const MechRecord& mech, std::string_view sourceTag) {
    ExactMechState state;
    state.valid = true;
    state.sourceTag = std::string(sourceTag);
    state.engineLevel = lowByte(mech.systemLevels[0]);
    state.gyrosLevel = lowByte(mech.systemLevels[1]);
    state.sensorsLevel = lowByte(mech.systemLevels[2]);
    state.lifeSupportLevel = lowByte(mech.systemLevels[3]);
    state.heatSinksCurrent = clampedByte(mech.heatSinks);
    state.heatSinksMaximum = clampedByte(mech.heatSinksMax);
    state.leftArmActuatorsLevel = lowByte(mech.systemLevels[4]);
    state.rightArmActuatorsLevel = lowByte(mech.systemLevels[5]);
    state.leftLegActuatorsLevel = lowByte(mech.systemLevels[6]);
    state.rightLegActuatorsLevel = lowByte(mech.systemLevels[7]);
    state.jumpJetsCurrent = clampedByte(mech.jumpJets);
    state.jumpJetsMaximum = clampedByte(mech.jumpJetsMax);
    state.conditionPercent = clampedByte(mech.conditionPercent);
    // Weapon states go over by slot position, nameless slots included, which is how
    // applyExactMechState reads them back.
    for (std::size_t i = 0; i < state.weaponLevels.size(); ++i)
        state.weaponLevels[i] = lowByte(mech.weapons[i].state);
    // The walker keeps the save's order, where the left torso (section 8) comes before the right
    // torso (section 7).
    for (std::size_t i = 0; i < 7; ++i)
        state.armorLevels[i] = clampedByte(mech.armorLevels[i]);
    state.armorLevels[7] = clampedByte(mech.armorLevels[8]);
    state.armorLevels[8] = clampedByte(mech.armorLevels[7]);
    state.detailed = mech.detailedState;
    return state;
}

void applyExactMechState(MechRecord& mech, const ExactMechState& state) {
    mech.systemLevels = {cappedLevel(state.engineLevel),           cappedLevel(state.gyrosLevel),
                         cappedLevel(state.sensorsLevel),          cappedLevel(state.lifeSupportLevel),
                         cappedLevel(state.leftArmActuatorsLevel), cappedLevel(state.rightArmActuatorsLevel),
                         cappedLevel(state.leftLegActuatorsLevel), cappedLevel(state.rightLegActuatorsLevel)};
    mech.heatSinks = state.heatSinksCurrent;
    mech.heatSinksMax = state.heatSinksMaximum;
    mech.jumpJets = state.jumpJetsCurrent;
    mech.jumpJetsMax = state.jumpJetsMaximum;
    for (std::size_t i = 0; i < mech.weapons.size(); ++i)
        mech.weapons[i].state = cappedLevel(state.weaponLevels[i]);
    // Armour levels are taken as they stand, without the cap used for systems and weapons;
    // mechConditionPercent holds each to 0..3 when it sums them.
    for (std::size_t i = 0; i < 7; ++i)
        mech.armorLevels[i] = state.armorLevels[i];
    // The same swap as in exactStateFromMech, so a round trip puts each side torso back in its own
    // place.
    mech.armorLevels[7] = state.armorLevels[8];
    mech.armorLevels[8] = state.armorLevels[7];
    mech.detailedState = state.detailed;
    // This must come after the armour levels and the detailed state are set, since the presence of
    // the latter picks the formula.
    mechConditionPercent(mech);
}
