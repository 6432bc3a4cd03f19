/*
 * Decides which opposing walkers are left as salvage and works out a condition value for each. A
 * combatant must first pass the slot and status test and then show one kind of breakdown. Both the
 * count and the collection work by slot, so several walkers on one slot give one result. The
 * collection keeps one candidate per slot and then writes the candidates into the free entries of
 * the caller's list without touching the occupied ones.
 */
#include "launch/salvage_candidates.h"

#include <algorithm>
#include <array>
#include <stdexcept>

#include "battle/posture_state.h"
#include "mechs/chassis_combat_tables.h"

namespace {

using qz::battle::CombatantSnapshot;

constexpr std::uint8_t kFirstOpposingSlot = 4;
constexpr std::uint8_t kLastOpposingSlot = 7;
constexpr std::size_t kOpposingSlots = kLastOpposingSlot - kFirstOpposingSlot + 1;
constexpr std::size_t kInternalRightLeg = 2;
constexpr std::size_t kInternalLeftLeg = 3;
constexpr std::size_t kCriticalSensors = 2;
constexpr std::size_t kCriticalLeftLegActuators = 7;
constexpr std::size_t kCriticalRightLegActuators = 8;
constexpr std::uint32_t kMaxConditionPoints = 1638;
constexpr std::uint32_t kSalvageSetupNoCandidates = 1;

struct SalvageChassis {
    std::string_view id;
    std::uint16_t type;
};
constexpr std::array<SalvageChassis, 8> kSalvageChassis = {{{"kestrin", 0},
                                                            {"talvek", 2},
                                                            {"ostrevan", 3},
                                                            {"dravelin", 4},
                                                            {"tessarin", 6},
                                                            {"mordakel", 7},
                                                            {"skellion", 8},
                                                            {"castovane", 9}}};

// Step one of the test: an opposing slot's walker still on the field with a damage record.
bool mayBeSalvage(const CombatantSnapshot& combatant) {
    const qz::battle::RosterIdentity& identity = combatant.identity;
    return identity.team == qz::battle::kTeamOpposing && identity.originalSlotKnown &&
           identity.originalSlot >= kFirstOpposingSlot && identity.originalSlot <= kLastOpposingSlot &&
           combatant.status != 3 && combatant.damageState.valid;
}

// Any single condition is enough. It reads the damage record, so mayBeSalvage, which checks that
// the record is valid, has to come first.
bool brokenDown(const CombatantSnapshot& combatant) {
    const DetailedMechState& d = combatant.damageState;
    if (d.criticals[kCriticalEngine].level == kDamageNonfunctional ||
        d.criticals[kCriticalLifeSupport].level >= kDamageHeavy || d.cockpitHit)
        return true;
    return d.internal[kInternalRightLeg].current == 0 || d.internal[kInternalLeftLeg].current == 0 ||
           qz::battle::isDisabledByFall(combatant.posture, d.criticals[kCriticalLeftLegActuators].current,
                                        d.criticals[kCriticalRightLegActuators].current);
}

// Requires a slot of 4..7, which mayBeSalvage ensures: slot 4 gives 0 and slot 7 gives 3. Any
// other slot would index outside the per-slot arrays.
std::size_t slotIndex(const CombatantSnapshot& combatant) {
    return combatant.identity.originalSlot - kFirstOpposingSlot;
}

}  // namespace

std::optional<std::uint16_t> salvageChassisType(std::string_view chassisId) {
    for (const SalvageChassis& chassis : kSalvageChassis) {
        if (chassis.id == chassisId)
            return chassis.type;
    }
    return std::nullopt;
}

bool isSalvageableOpponent(const CombatantSnapshot& combatant) {
    return mayBeSalvage(combatant) && brokenDown(combatant);
}

std::uint8_t countSalvageableOpponents(const qz::battle::BattleSnapshot& snapshot) {
    // One flag per slot instead of a running count, so two walkers on slot 5 count once.
    std::array<bool, kOpposingSlots> held{};
    for (const CombatantSnapshot& combatant : snapshot.combatants) {
        if (isSalvageableOpponent(combatant))
            held[slotIndex(combatant)] = true;
    }
    return static_cast<std::uint8_t>(std::count(held.begin(), held.end(), true));
}

std::uint16_t salvageCondition(const CombatantSnapshot& combatant) {
    const DetailedMechState& d = combatant.damageState;
    // The caps bound what each system can take off: at most 30 for the engine and 10 for the
    // gyros.
    const std::int32_t engine = std::min<std::int32_t>(d.criticals[kCriticalEngine].level, 3);
    const std::int32_t gyros = std::min<std::int32_t>(d.criticals[kCriticalGyros].level, 2);
    const std::int32_t sensors = std::min<std::int32_t>(d.criticals[kCriticalSensors].level, 2);
    const std::int32_t cockpit = d.cockpitHit ? 1 : 0;

    const std::vector<mech3d::MechWeaponMount> mounts = mech3d::mechWeaponLoadout(combatant.presetId);
    const auto n = static_cast<std::int32_t>(mounts.size());
    std::int32_t working = 0;
    for (const mech3d::MechWeaponMount& mount : mounts) {
        // A mount whose slot lies beyond the weapon records counts as not working but stays in the
        // divisor n.
        if (mount.slot < d.weapons.size() && d.weapons[mount.slot].functional)
            ++working;
    }
    std::uint32_t maxSum = 0;
    std::uint32_t curSum = 0;
    for (const ArmorSectionState& section : d.armor) {
        maxSum += section.maximum;
        curSum += section.current;
    }
    for (const InternalSectionState& section : d.internal) {
        maxSum += section.maximum;
        curSum += section.current;
    }
    // Must come before the formula, which divides by n and by maxSum. Holding curSum within maxSum
    // keeps the last term at 20 or less.
    if (n < 1 || n > 10 || maxSum < 1 || maxSum > kMaxConditionPoints || curSum > maxSum)
        throw std::runtime_error("invalid original salvage condition domain");
    // Each division truncates on its own. With engine 1, gyros 1, sensors 1, no cockpit hit, 3 of
    // 4 mounts working and 300 of 400 points left: 70 - 10 - 0 - 5 + 15/4 + 5/2 + 6000/400 = 55 +
    // 3 + 2 + 15 = 75. With every level at its cap and the cockpit hit, the deductions come to
    // exactly 70, so the result does not go below 0 before the unsigned cast.
    const std::int32_t condition = 70 - 10 * engine - 30 * cockpit - 5 * gyros + 5 * working / n +
                                   5 * (2 - sensors) / 2 + static_cast<std::int32_t>(20 * curSum / maxSum);
    return static_cast<std::uint16_t>(condition);
}

void collectSalvageCandidates(SalvageList& entries, const qz::battle::BattleSnapshot& snapshot,
                              bool enabled) {
    if (!enabled || snapshot.placement.valid == 0)
        return;
    std::array<SalvageEntry, kOpposingSlots> candidates{};
    for (const CombatantSnapshot& combatant : snapshot.combatants) {
        if (!mayBeSalvage(combatant))
            continue;
        const std::optional<std::uint16_t> type = salvageChassisType(combatant.presetId);
        if (!type || !brokenDown(combatant))
            continue;
        // A later combatant on the same slot replaces the earlier one.
        candidates[slotIndex(combatant)] = SalvageEntry{*type, salvageCondition(combatant)};
    }
    // Tested only after the scan, so an invalid condition domain still throws when the setup value
    // suppresses the candidates.
    if (snapshot.placement.setupValue == kSalvageSetupNoCandidates)
        return;
    const auto firstEmpty = std::find_if(entries.begin(), entries.end(), [](const SalvageEntry& entry) {
        return entry.chassisType == kEmptySalvageEntry;
    });
    auto next = firstEmpty;
    for (const SalvageEntry& candidate : candidates) {
        if (candidate.chassisType == kEmptySalvageEntry)
            continue;
        // The position only moves forward and steps over occupied entries. With the second and
        // fourth of four entries empty and candidates from slots 4, 6 and 7, slot 4 takes the
        // second, slot 6 the fourth, and slot 7 is dropped.
        while (next != entries.end() && next->chassisType != kEmptySalvageEntry)
            ++next;
        if (next == entries.end())
            return;
        *next++ = candidate;
    }
}
