// The damage state a walker enters the battle with: its armour, structure, critical systems and
// weapon slots from the chassis tables and the campaign's damage levels, or its exact campaign
// damage; and its weapons built from the chassis's factory loadout.
#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "battle/battle_runtime.h"
#include "battle/damage_model.h"
#include "mechs/chassis_combat_tables.h"

namespace qz::battle {

namespace {

constexpr std::size_t kInternalRightLeg = 2;
constexpr std::size_t kInternalLeftLeg = 3;
constexpr std::size_t kInternalCentreTorso = 5;
constexpr std::size_t kArmourRightLeg = 2;
constexpr std::size_t kArmourLeftLeg = 3;
// Index into the profile arrays, not into the damage state. The two numberings swap the sides:
// code 2 is the left leg and lands in section 3, code 3 is the right leg and lands in section 2.
constexpr std::size_t kCodeLeftLeg = 2;
constexpr std::size_t kCodeRightLeg = 3;

// The cast keeps the 32 bits as they are, so an id above 2147483647 comes out negative instead of
// being rejected.
std::vector<std::int32_t> signedIds(const std::vector<std::uint32_t>& ids) {
    std::vector<std::int32_t> out;
    out.reserve(ids.size());
    for (const std::uint32_t id : ids)
        out.push_back(static_cast<std::int32_t>(id));
    return out;
}

// A leg of an exact state scaled to the maximum of the current profile.
template <typename Section>
void rescaleLeg(Section& section, std::uint16_t profileMaximum) {
    // With equal maxima the section is left untouched, including its damageTaken.
    if (section.maximum == profileMaximum)
        return;
    // A section without structure keeps none.
    const std::uint32_t scaled =
        section.maximum == 0 ? 0u
                             : static_cast<std::uint32_t>(section.current) * profileMaximum / section.maximum;
    // The share is kept and rounded down: 7 of 20 on a profile maximum of 30 gives 210 / 20 = 10,
    // with damageTaken 20. The cap keeps a stored current above its own maximum from exceeding the
    // new one.
    section.current = static_cast<std::uint16_t>(std::min<std::uint32_t>(scaled, profileMaximum));
    section.maximum = profileMaximum;
    section.damageTaken =
        static_cast<std::int32_t>(profileMaximum) - static_cast<std::int32_t>(section.current);
}

// Reads level and function from the damage state passed in, so that state must be final before the
// weapons are built. The status is left to refreshWeaponStatus, which needs the whole walker for
// it.
CombatantWeapon weaponOfMount(const mech3d::MechWeaponMount& mount, const BattleLaunchConfig& config,
                              bool individualPlayer, const DetailedMechState& damage) {
    CombatantWeapon weapon;
    // Ids start at 1 so that 0 can stand for no selected weapon.
    weapon.id = static_cast<std::int32_t>(mount.slot) + 1;
    weapon.slot = mount.slot;
    weapon.weaponId = mount.weaponId;
    weapon.label = mount.label;
    weapon.location = mount.location;
    weapon.rangeClass = mount.rangeClass;
    // A mount whose slot lies beyond the damage state keeps the default level and flag of a new
    // CombatantWeapon.
    if (mount.slot < damage.weapons.size()) {
        weapon.damageLevel = damage.weapons[mount.slot].level;
        weapon.functional = damage.weapons[mount.slot].functional;
    }
    weapon.usesAmmunition = mount.ammunitionKind >= 0;
    weapon.ammunitionKind = mount.ammunitionKind;
    weapon.cooldownTenths = mount.cooldownTenths;
    weapon.hasCooldown = mount.cooldownTenths != 0;
    // Tenths of a second become ticks, rounded to the nearest and at least 1: 50 tenths at 0.05
    // seconds a tick is 5.0 / 0.05 = 100 ticks.
    if (weapon.hasCooldown) {
        // A tick so short that the count leaves the 64-bit range recycles for the longest count.
        const double ticks = static_cast<double>(mount.cooldownTenths) * 0.1 / config.tickSeconds;
        // The range is tested before llround, whose result is unspecified for a value that does
        // not fit.
        weapon.cooldownTicks = ticks < 9.0e18
                                   ? static_cast<std::uint64_t>(std::max<long long>(1, std::llround(ticks)))
                                   : std::uint64_t{9000000000000000000ull};
    } else {
        weapon.cooldownTicks = config.fireCooldownTicks;
    }
    weapon.damage = mount.stats.damage;
    weapon.hasDamage = mount.stats.damage != 0;
    weapon.heat = mount.stats.heat;
    weapon.criticalSlots = mount.stats.criticalSlots;
    weapon.hasCriticalSlots = mount.stats.criticalSlots != 0;
    weapon.minimumRange = mount.stats.minimumRange;
    weapon.shortRange = mount.stats.shortRange;
    weapon.mediumRange = mount.stats.mediumRange;
    weapon.longRange = mount.stats.longRange;
    weapon.hasLongRange = mount.stats.longRange != 0;
    // A long range of 0 means the mount has no range of its own and takes the configured fire
    // range, which refreshWeaponStatus then renews on each call.
    weapon.maxRange =
        weapon.hasLongRange ? static_cast<double>(mount.stats.longRange) * kRangeStepUnits : config.fireRange;
    weapon.hasProjectile = mount.projectileKind >= 0;
    weapon.projectileKind = mount.projectileKind;
    weapon.projectileValues = mount.projectileValues;
    weapon.projectileEnabled = weapon.hasProjectile;
    // Membership is settled here and not by refreshWeaponStatus: a weapon that enters the battle
    // broken starts outside the group, while one lost later keeps its flag and is held back by its
    // status.
    weapon.groupMember = individualPlayer && weapon.functional;
    return weapon;
}

}  // namespace

// Needs presetId, isPlayer and entryState set beforehand. A state is first built from the coarse
// damage levels; an exact campaign state, when there is one, then takes its place, and the weapons
// are made last from whichever of the two stands.
void BattleRuntime::initDamageState(Combatant& c) {
    c.heat = HeatState{};
    c.heat.heatEnabled = config.originalHeat != 0;

    const ExactMechState& entry = c.entryState;
    DetailedMechState damage;
    damage.valid = true;
    damage.modelTag = kRuntimeDamageStateTag;
    for (std::size_t i = 0; i < damage.armor.size(); ++i) {
        damage.armor[i].id = static_cast<std::uint8_t>(i);
        // Without a valid entry the level is 0, which gives full armour and structure below.
        damage.armor[i].level = entry.valid ? entry.armorLevels[i] : 0;
    }
    for (std::size_t i = 0; i < damage.internal.size(); ++i)
        damage.internal[i].id = static_cast<std::uint8_t>(i);

    const mech3d::MechDamageProfile profile = mech3d::mechDamageProfile(c.presetId, config.playerGunnery > 1);
    for (std::size_t code = 0; code < kArmourOfLocationCode.size(); ++code)
        damage.armor[kArmourOfLocationCode[code]].maximum = profile.armour[code];
    for (std::size_t code = 0; code < kInternalOfLocationCode.size(); ++code)
        damage.internal[kInternalOfLocationCode[code]].maximum = profile.internal[code];

    // In the old location order; the rear centre torso comes after the front and sets the shared
    // centre-torso structure last, as the old rules do.
    for (const std::size_t a : kArmourOfLocationCode) {
        ArmorSectionState& armour = damage.armor[a];
        InternalSectionState& internal = damage.internal[kInternalOfArmorSection[a]];
        // The clamp also keeps 3 - level from wrapping around in unsigned arithmetic.
        const std::uint32_t level = std::min<std::uint32_t>(armour.level, 3);
        // Armour and structure form one pool that loses a third per level, armour first. With
        // armour 20 and structure 10, level 1 leaves 2 * 30 / 3 = 20, so structure 10 and armour
        // 10; level 2 leaves 10, so structure 10 and armour 0; level 3 leaves nothing.
        const std::uint32_t total =
            (3 - level) * (static_cast<std::uint32_t>(armour.maximum) + internal.maximum) / 3;
        internal.current = static_cast<std::uint16_t>(std::min<std::uint32_t>(internal.maximum, total));
        armour.current = static_cast<std::uint16_t>(total > internal.maximum ? total - internal.maximum : 0);
    }
    // A leg without structure makes Combatant::isImmobile true, so a leg at level 3 would pin the
    // walker from the start.
    for (const std::size_t leg : {kInternalLeftLeg, kInternalRightLeg})
        if (damage.internal[leg].current == 0)
            damage.internal[leg].current = 1;
    // A rear centre torso at level 3 would leave the structure at 0, and a walker the campaign calls
    // fit would be destroyed at its first tick; it keeps one point, as the legs do.
    InternalSectionState& centre = damage.internal[kInternalCentreTorso];
    if (centre.current == 0 && centre.maximum != 0)
        centre.current = 1;

    // The order must match the system indices tested in the loop below: engine 0, gyros 1, sensors
    // 2, life support 3, actuators 5 to 8. Positions 4 and 9 take no level from the entry.
    const std::array<std::uint8_t, kCriticalSystemCount> systemLevels =
        entry.valid ? std::array<std::uint8_t, kCriticalSystemCount>{entry.engineLevel,
                                                                     entry.gyrosLevel,
                                                                     entry.sensorsLevel,
                                                                     entry.lifeSupportLevel,
                                                                     0,
                                                                     entry.leftArmActuatorsLevel,
                                                                     entry.rightArmActuatorsLevel,
                                                                     entry.leftLegActuatorsLevel,
                                                                     entry.rightLegActuatorsLevel,
                                                                     0}
                    : std::array<std::uint8_t, kCriticalSystemCount>{};
    for (std::size_t j = 0; j < damage.criticals.size(); ++j) {
        CriticalSystemState& system = damage.criticals[j];
        system.id = static_cast<std::uint8_t>(j);
        system.level = adjustedDamageLevel(j, systemLevels[j]);
        // Gyros, sensors and life support fail at level 2, the others at 3: an engine at level 2
        // still runs, a gyro at level 2 does not.
        const std::uint8_t failLevel = (j >= 1 && j <= 3) ? 2 : 3;
        system.functional = system.level < failLevel;
        system.current = system.functional ? 1 : 0;
        system.maximum = 1;
        // Actuators replace the plain 0 or 1 with a weight out of 4 and work until that weight
        // reaches 0.
        if (j >= 5 && j <= 8) {
            system.maximum = 4;
            system.current = damageLevelWeight(system.level);
            system.functional = system.current != 0;
        }
    }
    // Heat sinks and jump jets are counted, not graded, so their numbers must be written after the
    // loop, which would overwrite them.
    CriticalSystemState& sinks = damage.criticals[kCriticalHeatSinks];
    sinks.current = entry.heatSinksCurrent;
    sinks.maximum = entry.heatSinksMaximum;
    CriticalSystemState& jets = damage.criticals[kCriticalJumpJets];
    jets.current = entry.jumpJetsCurrent;
    jets.maximum = entry.jumpJetsMaximum;
    // A walker with none installed counts as functional: 0 of 0 passes, 1 of 4 passes, 0 of 4
    // fails.
    for (CriticalSystemState* system : {&sinks, &jets})
        system->functional = !(system->maximum != 0 && system->current == 0);
    for (std::size_t j = 0; j < damage.weapons.size(); ++j) {
        damage.weapons[j].slot = static_cast<std::uint8_t>(j);
        damage.weapons[j].level = entry.valid ? entry.weaponLevels[j] : 0;
        damage.weapons[j].functional = damage.weapons[j].level < 2;
    }
    c.damageState = std::move(damage);

    if (entry.detailed) {
        // The check comes before anything is copied, so on a throw the walker still holds the
        // state built from levels, and its visual lists and weapons are not yet touched.
        if (!validateExactMechState(entry, c.presetId))
            throw std::runtime_error("invalid exact campaign mech damage: " + c.presetId);
        // This also drops the one-point minimums given above: a leg stored at 0 stays at 0.
        c.damageState = *entry.detailed;
        // Just the legs are fitted to the current profile; the other sections keep the maxima
        // stored with the exact state.
        rescaleLeg(c.damageState.armor[kArmourLeftLeg], profile.armour[kCodeLeftLeg]);
        rescaleLeg(c.damageState.internal[kInternalLeftLeg], profile.internal[kCodeLeftLeg]);
        rescaleLeg(c.damageState.armor[kArmourRightLeg], profile.armour[kCodeRightLeg]);
        rescaleLeg(c.damageState.internal[kInternalRightLeg], profile.internal[kCodeRightLeg]);
        c.visual.destroyedComponentIds = signedIds(entry.detailed->destroyedComponents);
        c.visual.hiddenComponentIds = signedIds(entry.detailed->hiddenComponents);
        c.visual.removedComponentIds = signedIds(entry.detailed->removedComponents);
    }

    c.weapons.clear();
    const bool individualPlayer = config.individualWeapons != 0 && c.isPlayer;
    // Must follow the exact state, or the weapons would carry the levels of the state it replaced.
    for (const mech3d::MechWeaponMount& mount : mech3d::mechWeaponLoadout(c.presetId))
        c.weapons.push_back(weaponOfMount(mount, config, individualPlayer, c.damageState));
    c.selectedWeaponId = c.weapons.empty() ? 0 : c.weapons.front().id;
    // Must follow the selection, since it marks the selected weapon by comparing ids.
    refreshWeaponStatus(c);
    c.groupFireMode = individualPlayer && !c.weapons.empty();
}

}  // namespace qz::battle
