/*
 * Keeps the crew consistent when a member leaves and after a battle. Dismissal closes the gap in
 * the slots, so the pilots, the walkers' slot numbers and the save mirror must move together.
 * After a battle, crewParticipation decides who fought and who was lost, and advancePilotSkills
 * uses that result to train the survivors and update their candidate entries. Employer and target
 * standings are updated separately from the contract's result.
 */
#include "campaign/crew_rules.h"

#include <algorithm>
#include <limits>

#include "campaign/skill_advance.h"

namespace {

bool isCrewSlot(std::int64_t slot) {
    return slot >= 0 && slot < static_cast<std::int64_t>(kCrewSlotCount);
}

bool isCandidate(const std::vector<PilotCandidate>& candidates, std::int32_t index) {
    return index >= 0 && static_cast<std::size_t>(index) < candidates.size();
}

// count + delta, or 0 when that is not positive (an overflow wraps below 0 and so gives 0 too).
std::int32_t addedStanding(std::int32_t count, std::int32_t delta) {
    // Unlike addStanding, which stops at the largest value, this falls to 0 when the sum is too
    // large.
    const std::int64_t sum = std::int64_t{count} + delta;
    return sum > 0 && sum <= std::numeric_limits<std::int32_t>::max() ? static_cast<std::int32_t>(sum) : 0;
}

}  // namespace

bool dismissCrewMember(Campaign& campaign, std::uint64_t slot, bool hiredFlag) {
    // Slot 0, the commander's, cannot be dismissed, and neither can an empty slot; nothing has
    // changed when false is returned.
    if (slot < 1 || slot >= kCrewSlotCount || !campaign.pilots[slot].engaged)
        return false;
    for (auto& row : campaign.crewSaveMirror.rows) {
        // Later columns move one place left. The last column keeps its old value in each row
        // except row 5, which gets 0xFFFF below.
        for (std::size_t s = slot; s + 1 < kCrewSlotCount; ++s)
            row[s] = row[s + 1];
    }
    campaign.crewSaveMirror.rows[5][kCrewSlotCount - 1] = 0xFFFF;

    // The candidate index must be read before the pilots shift, because afterwards this slot holds
    // the next pilot.
    const std::int32_t candidate = campaign.pilots[slot].recruitIndex;
    if (isCandidate(campaign.pilotCandidates, candidate))
        campaign.pilotCandidates[static_cast<std::size_t>(candidate)].hired = hiredFlag ? 1 : 0;

    const auto dismissed = static_cast<std::int32_t>(slot);
    // Dismissing slot 2 frees its walker (-1) and turns slot 3 into 2, while slot 1 and unassigned
    // walkers stay. Without this, walkers would point at the wrong pilots.
    for (MechRecord& mech : campaign.mechs) {
        if (mech.pilotSlot == dismissed)
            mech.pilotSlot = -1;
        else if (mech.pilotSlot > dismissed)
            --mech.pilotSlot;
    }
    for (std::size_t s = slot; s + 1 < kCrewSlotCount; ++s)
        campaign.pilots[s] = campaign.pilots[s + 1];
    campaign.pilots[kCrewSlotCount - 1] = PilotRecord{};
    return true;
}

CrewParticipation crewParticipation(const std::vector<CrewBattleEntry>& lance,
                                    const std::optional<std::array<std::uint8_t, kCrewSlotCount>>& casualties,
                                    const std::optional<std::vector<std::int32_t>>& boundCrewSlots) {
    CrewParticipation result;
    if (casualties) {
        for (std::size_t s = 0; s < kCrewSlotCount; ++s)
            result.casualty[s] = (*casualties)[s] != 0;
    }
    for (const CrewBattleEntry& entry : lance) {
        // Lance entries with a slot outside the crew are skipped, which also protects the array
        // access.
        if (!isCrewSlot(entry.crewSlot))
            continue;
        const auto s = static_cast<std::size_t>(entry.crewSlot);
        // A loss from either source counts: a flag in the casualty list or a destroyed walker.
        result.casualty[s] = result.casualty[s] || entry.destroyed;
        // With a list of bound slots, only that list decides who took part; without one, being in
        // the lance is enough.
        if (!boundCrewSlots)
            result.participated[s] = true;
    }
    if (boundCrewSlots) {
        for (const std::int32_t slot : *boundCrewSlots) {
            if (isCrewSlot(slot))
                result.participated[static_cast<std::size_t>(slot)] = true;
        }
    }
    return result;
}

void advancePilotSkills(std::array<PilotRecord, kCrewSlotCount>& pilots,
                        std::vector<PilotCandidate>& candidates, const CrewParticipation& participation) {
    for (std::size_t s = 0; s < kCrewSlotCount; ++s) {
        PilotRecord& pilot = pilots[s];
        // Pilots who sat out or became casualties keep their skill and experience unchanged.
        if (!pilot.engaged || !participation.participated[s] || participation.casualty[s])
            continue;
        const SkillAdvance step = advanceSkill(skillLevelOfWord(pilot.gunneryWord), pilot.experience, s == 0);
        // The counter is stored even when no level was gained, so progress carries over to the
        // next battle.
        pilot.experience = step.counter;
        const bool hasCandidate = isCandidate(candidates, pilot.recruitIndex);
        // Null when the pilot has no valid candidate entry; the pilot still advances, and only the
        // matching candidate update is left out.
        PilotCandidate* candidate =
            hasCandidate ? &candidates[static_cast<std::size_t>(pilot.recruitIndex)] : nullptr;
        if (step.advanced) {
            // The two skills advance together.
            pilot.gunneryWord = WideString(skillWordOfLevel(step.level));
            pilot.pilotingWord = pilot.gunneryWord;
            if (candidate) {
                candidate->gunnery = step.level;
                candidate->piloting = step.level;
                // The fee follows the new level, so the candidate entry agrees with the pilot's
                // skill.
                candidate->fee = pilotFeeForGunnery(step.level);
            }
        }
        if (candidate)
            candidate->experience = pilot.experience;
    }
}

void recordEmployerStatistics(HouseStanding& standing, const ContractOffer& contract, std::int32_t result) {
    const std::size_t employer = std::min<std::uint8_t>(contract.employerHouse, 4);
    if (contract.targetIsHouse) {
        std::int32_t& target = standing.negative[std::min<std::uint8_t>(contract.targetHouse, 4)];
        // The target house's negative count rises by 2 whatever the result; a target that is not a
        // house slot leaves it alone.
        target = addedStanding(target, 2);
    }
    // Result 0 adds 2 to the employer's positive count, result 1 adds 1 to the negative one, and
    // other results leave the employer's counts unchanged.
    if (result == 0)
        standing.positive[employer] = addedStanding(standing.positive[employer], 2);
    else if (result == 1)
        standing.negative[employer] = addedStanding(standing.negative[employer], 1);
}
