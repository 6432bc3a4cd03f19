/*
 * Builds the repair page's list from a walker's record and converts entries to flat item numbers
 * and back.
 */
#include "campaign/damaged_systems.h"

#include <algorithm>

std::vector<DamagedSystem> damagedSystemList(const MechRecord& mech) {
    std::vector<DamagedSystem> list;
    for (std::int32_t kind = 0; kind < 4; ++kind) {
        if (mech.systemLevels[static_cast<std::size_t>(kind)] != 0)
            list.push_back({kind, 0});
    }
    if (mech.heatSinks < mech.heatSinksMax)
        list.push_back({4, 0});
    for (std::int32_t kind = 5; kind < 9; ++kind) {
        // The level array has no entry for heat sinks, so kinds 5..8 read one index lower: kind 5
        // reads systemLevels[4].
        if (mech.systemLevels[static_cast<std::size_t>(kind - 1)] != 0)
            list.push_back({kind, 0});
    }
    if (mech.jumpJets < mech.jumpJetsMax)
        list.push_back({9, 0});
    if (std::any_of(mech.armorLevels.begin(), mech.armorLevels.end(),
                    [](ConditionLevel l) { return l > 0; })) {
        list.push_back({kDamagedArmorKind, 0});
    }
    for (std::uint64_t slot = 0; slot < mech.weapons.size(); ++slot) {
        const MechWeapon& weapon = mech.weapons[slot];
        // A slot without a weapon name is empty and is skipped whatever its state says.
        if (!weapon.name.empty() && weapon.state != 0)
            list.push_back({kDamagedWeaponKind, slot});
    }
    return list;
}

std::uint32_t repairItemOf(const DamagedSystem& entry) {
    // Weapons take the numbers after armour's 10: slot 3 becomes item 14, and damagedSystemOfItem
    // turns 14 back into slot 3.
    if (entry.kind == kDamagedWeaponKind)
        return 11 + static_cast<std::uint32_t>(entry.weaponSlot);
    return static_cast<std::uint32_t>(entry.kind);
}

DamagedSystem damagedSystemOfItem(std::uint32_t item) {
    if (item >= 11)
        return {kDamagedWeaponKind, item - 11};
    return {static_cast<std::int32_t>(item), 0};
}
