/*
 * Readies the player's walkers in a battle snapshot for another fight. The entry function finds up
 * to four player combatants by id, deals out the ammunition pool, then mends each one whose damage
 * record is valid. Mending works on the detailed state built from the combatant: critical systems,
 * weapons, armour and structure come first, then the visual damage lists, and the derived values
 * are recomputed last and written back. The slot pointers lead into the snapshot's own list, so
 * that list must not grow or shrink meanwhile.
 */
#include "launch/stage_repair.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "launch/mech_state_return.h"
#include "mechs/chassis_combat_tables.h"
#include "mechs/model_definition.h"

namespace {

using qz::battle::CombatantSnapshot;

constexpr std::size_t kStageSlots = 4;
// These index the criticals array, and the loop that uses them includes both ends, so four entries
// hold actuators.
constexpr std::size_t kFirstActuator = 5;
constexpr std::size_t kLastActuator = 8;
constexpr std::uint8_t kFullActuators = 4;
// The actuator level of 0..4 working actuators.
constexpr std::array<DamageLevel, 5> kActuatorLevel = {3, 2, 1, 1, 0};
// The internal sections 0..5 and the name their components carry.
constexpr std::array<std::string_view, 6> kSectionComponentNames = {"right_arm", "left_arm", "right_leg",
                                                                    "left_leg",  "cockpit",  "torso"};

using StageSlots = std::array<CombatantSnapshot*, kStageSlots>;

// A slot with no matching combatant stays null, so callers test each pointer. An id such as
// "player:4" matches no slot and is passed over.
StageSlots stageSlots(qz::battle::BattleSnapshot& snapshot) {
    StageSlots slots{};
    for (CombatantSnapshot& combatant : snapshot.combatants) {
        if (combatant.identity.team != qz::battle::kTeamPlayer)
            continue;
        for (std::size_t i = 0; i < kStageSlots; ++i) {
            if (combatant.identity.entityId != "player:" + std::to_string(i))
                continue;
            // Thrown before the pool or a combatant is touched, so a snapshot with two "player:1"
            // entries stays as it was.
            if (slots[i])
                throw std::runtime_error("duplicate stage player slot");
            slots[i] = &combatant;
        }
    }
    return slots;
}

// Dealing in single rounds shares a short supply evenly. With 5 rounds of a kind and two slots
// short of 2 and 4, the passes give 1 and 1, 1 and 1, then 0 and 1: the second slot ends one round
// short and the pool is empty.
void topUpAmmunition(const StageSlots& slots, StageAmmunitionPool& pool) {
    std::array<mech3d::MechAmmunitionProfile, kStageSlots> capacity{};
    for (std::size_t i = 0; i < kStageSlots; ++i) {
        if (slots[i] && slots[i]->ammunitionTracked)
            capacity[i] = mech3d::mechAmmunitionProfile(slots[i]->presetId);
    }
    for (std::size_t kind = 0; kind < pool.size(); ++kind) {
        // A pass that finds no slot with room ends the loop; without this flag, leftover rounds
        // would keep it running forever.
        bool gave = true;
        while (pool[kind] > 0 && gave) {
            gave = false;
            for (std::size_t i = 0; i < kStageSlots && pool[kind] > 0; ++i) {
                CombatantSnapshot* slot = slots[i];
                if (!slot || !slot->ammunitionTracked || slot->ammunition[kind] >= capacity[i].rounds[kind])
                    continue;
                ++slot->ammunition[kind];
                --pool[kind];
                gave = true;
            }
        }
    }
}

void mendCriticalSystems(DetailedMechState& d) {
    for (std::size_t j = kCriticalEngine; j <= kCriticalLifeSupport; ++j) {
        CriticalSystemState& system = d.criticals[j];
        // Truncated, so level 3 becomes 1, 2 becomes 1 and 1 becomes 0. The engine still works at
        // level 2, the other systems only below 2.
        system.level = static_cast<DamageLevel>(3 * system.level / 5);
        system.functional = system.level < (j == kCriticalEngine ? 3 : 2);
        system.current = system.functional ? system.maximum : 0;
        system.hits = std::min<std::int32_t>(system.level, system.hits);
    }
    d.cockpitHit = false;

    CriticalSystemState& sinks = d.criticals[kCriticalHeatSinks];
    const std::int32_t lost = std::max(sinks.maximum - sinks.current, 0);
    // Three tenths of the lost sinks, rounded down, stay lost: with 10 of 12 gone, 3 stay lost and
    // current becomes 9.
    const std::int32_t stillLost = 3 * lost / 10;
    sinks.current = static_cast<std::uint8_t>(sinks.maximum - stillLost);
    // A walker built without sinks counts as functional, unlike one that has lost all of them.
    sinks.functional = sinks.maximum == 0 || sinks.current != 0;
    sinks.hits = std::min(stillLost, sinks.hits);

    for (std::size_t j = kFirstActuator; j <= kLastActuator; ++j) {
        CriticalSystemState& actuators = d.criticals[j];
        // Integer division truncates toward zero: four minus three tenths of the missing ones, down.
        const std::int32_t working = kFullActuators + (3 * actuators.current - 3 * kFullActuators) / 10;
        // From 0 working actuators, 4 + (0 - 12) / 10 gives 3; from 1 to 4 the quotient is 0 and
        // all four work again.
        actuators.current = static_cast<std::uint8_t>(working);
        // A stored count of 8 would give 5 here, so the index is capped to stay within the
        // five-entry table.
        actuators.level = kActuatorLevel[std::min<std::size_t>(actuators.current, kFullActuators)];
        actuators.functional = actuators.current != 0;
        actuators.hits = std::min(kFullActuators - working, actuators.hits);
    }
}

// A roll is drawn only for a broken mount, in loadout order, so the number of draws depends on the
// damage. Drawing for intact mounts too would shift the later results of the same generator.
void mendWeapons(DetailedMechState& d, const std::string& chassisId, const StageRepairRoll& roll) {
    for (const mech3d::MechWeaponMount& mount : mech3d::mechWeaponLoadout(chassisId)) {
        WeaponDamageState& weapon = d.weapons.at(mount.slot);
        if (weapon.functional)
            continue;
        const std::uint32_t drawn = roll();
        if (drawn > 9)
            throw std::runtime_error("invalid DROSK weapon repair roll");
        if (drawn >= 6) {
            weapon.level = 0;
            weapon.functional = true;
            weapon.hits = 0;
        }
    }
}

template <typename Section>
void mendSection(Section& section) {
    // The gain is truncated: maximum 20 and current 5 give 45 / 10 = 4, so current becomes 9 and
    // damageTaken is held to at most 11. A section missing 3 points or fewer gains nothing.
    const std::int32_t missing = std::max(section.maximum - section.current, 0);
    section.current = static_cast<std::uint16_t>(section.current + 3 * missing / 10);
    section.damageTaken = std::min(std::max(section.maximum - section.current, 0), section.damageTaken);
}

void eraseComponent(std::vector<std::uint32_t>& list, std::uint32_t id) {
    list.erase(std::remove(list.begin(), list.end(), id), list.end());
}

// Must run after the sections are mended, since it goes by their new structure: one at 0 of 10 has
// just risen to 3 and loses its visual damage. The name test looks for a substring, so "torso"
// takes in each component whose name contains it.
void clearMendedVisualDamage(DetailedMechState& d, const std::string& chassisId) {
    for (const mech3d::ModelComponentDefinition& component :
         mech3d::mechModelDefinition(chassisId).components) {
        for (std::size_t i = 0; i < kSectionComponentNames.size(); ++i) {
            if (d.internal[i].current == 0 ||
                component.name.find(kSectionComponentNames[i]) == std::string::npos)
                continue;
            const auto id = static_cast<std::uint32_t>(component.componentId);
            eraseComponent(d.destroyedComponents, id);
            eraseComponent(d.hiddenComponents, id);
            eraseComponent(d.removedComponents, id);
        }
    }
}

std::vector<std::int32_t> signedIds(const std::vector<std::uint32_t>& ids) {
    return std::vector<std::int32_t>(ids.begin(), ids.end());
}

void mendSlot(CombatantSnapshot& combatant, const StageRepairRoll& roll) {
    ExactMechState e = exactStateFromCombatant(combatant);
    DetailedMechState& d = *e.detailed;
    mendCriticalSystems(d);
    mendWeapons(d, combatant.presetId, roll);
    for (ArmorSectionState& section : d.armor)
        mendSection(section);
    for (InternalSectionState& section : d.internal)
        mendSection(section);
    clearMendedVisualDamage(d, combatant.presetId);
    // The derived values depend on the repairs above, so this follows the last of them and comes
    // before the destroyed and disabled flags are read below.
    recomputeAfterRepair(e, combatant.presetId);
    summaryFromDetailedState(e, combatant.presetId, true);

    combatant.damageState = *e.detailed;
    combatant.destroyedComponentIds = signedIds(e.detailed->destroyedComponents);
    combatant.hiddenComponentIds = signedIds(e.detailed->hiddenComponents);
    combatant.removedComponentIds = signedIds(e.detailed->removedComponents);
    combatant.dying = e.detailed->destroyed;
    // Status 3 is kept; otherwise destroyed outranks disabled, giving 2, 1 or 0. The dying flag
    // above is written in either case.
    if (combatant.status != 3)
        combatant.status = e.detailed->destroyed ? 2 : e.detailed->disabled ? 1 : 0;
}

}  // namespace

void applyBattleResultToSlots(qz::battle::BattleSnapshot& snapshot, StageAmmunitionPool& pool,
                              const StageRepairRoll& roll) {
    const StageSlots slots = stageSlots(snapshot);
    // Tracked slots get rounds even without a valid damage record. Rounds already handed out are
    // not taken back if mending a slot throws.
    topUpAmmunition(slots, pool);
    for (CombatantSnapshot* slot : slots) {
        if (slot && slot->damageState.valid)
            mendSlot(*slot, roll);
    }
}
