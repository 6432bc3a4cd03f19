/*
 * Picks the walkers that go into battle and describes each with its pilot, names and conditions.
 */
#include "launch/lance_roster.h"

#include <algorithm>

#include "campaign/chassis_table.h"
#include "campaign/gam_mech_record.h"
#include "campaign/mech_lab_rules.h"

std::array<std::uint8_t, 30> lanceChassisBytes(ByteSpan mainImage) {
    // The index kChassisOriginalBytesThird + 9 must itself lie inside the image, hence the strict
    // comparison.
    return mainImage.size() > kChassisOriginalBytesThird + 9 ? chassisOriginalBytes(mainImage)
                                                             : std::array<std::uint8_t, 30>{};
}

std::vector<LanceEntry> buildLanceRoster(const std::vector<MechRecord>& mechs,
                                         const std::array<PilotRecord, kCrewSlotCount>& pilots,
                                         const std::array<std::uint8_t, 30>& chassisBytes) {
    std::vector<LanceEntry> lance;
    lance.reserve(kLanceEntryLimit);
    // The limit applies in owned order, before the sort, so a walker beyond it stays out even if
    // its crew slot is lower. Skipped walkers use up no place.
    for (std::size_t i = 0; i < mechs.size() && lance.size() < kLanceEntryLimit; ++i) {
        const MechRecord& mech = mechs[i];
        const std::int32_t slot = mech.pilotSlot;
        // The range test must come first, because the slot is then used as an index into pilots.
        if (slot < 0 || slot >= static_cast<std::int32_t>(kCrewSlotCount) ||
            !pilots[static_cast<std::size_t>(slot)].engaged)
            continue;
        // A market-only walker cannot enter a battle.
        if (!chassisIdFromIndex(mech.chassisType))
            continue;
        LanceEntry entry;
        entry.crewSlot = slot;
        entry.mechIndex = static_cast<std::int32_t>(i);
        entry.pilotName = pilots[static_cast<std::size_t>(slot)].name;
        entry.mechName = WideString(mech.chassisName);
        entry.storedCondition = mech.conditionPercent;
        entry.conditionPercent = conditionPercentFromSums(
            chassisBytes, normaliseChassisType(mech.chassisType), gamMechRecordOf(mech));
        lance.push_back(std::move(entry));
    }
    // Owned walkers with slots 2, 0, 2 come out as slots 0, 2, 2 with mechIndex 1, 0, 2; mechIndex
    // still points into mechs.
    std::stable_sort(lance.begin(), lance.end(),
                     [](const LanceEntry& a, const LanceEntry& b) { return a.crewSlot < b.crewSlot; });
    return lance;
}
