/*
 * Lays the crew's words into a save image in two passes: the rows of the mirror first, then the
 * values the campaign holds for each engaged pilot. Both passes write the same rows, so the order
 * decides which value stays. Words the second pass does not reach, such as the row at 186, keep
 * the mirror's value.
 */
#include "campaign/gam_crew_fields.h"

#include <algorithm>

#include "campaign/skill_advance.h"

namespace {

constexpr std::array<std::int32_t, 3> kWageClassFees = {400, 600, 1000};

// The result is an index into mechs, the same order in which the walker slots are saved. If two
// walkers name the same crew slot, the first one is taken.
std::uint16_t walkerSlotOf(const std::vector<MechRecord>& mechs, std::size_t crewSlot) {
    for (std::size_t i = 0; i < mechs.size(); ++i) {
        if (mechs[i].pilotSlot == static_cast<std::int32_t>(crewSlot))
            return static_cast<std::uint16_t>(i);
    }
    return kGamEmptyWalkerSlot;
}

}  // namespace

std::uint16_t wageClassOfWage(std::int32_t wage) {
    // The fees rise, so the first one that covers the wage gives the lowest class: 400 gives 0,
    // 401 gives 1, and 1001 passes them all.
    for (std::size_t c = 0; c < kWageClassFees.size(); ++c) {
        if (kWageClassFees[c] >= wage)
            return static_cast<std::uint16_t>(c);
    }
    return 3;
}

void writeGamCrewFields(GamImage& image, const CrewSaveMirror& mirror, std::uint8_t rating,
                        const std::array<PilotRecord, kCrewSlotCount>& pilots,
                        const std::vector<MechRecord>& mechs) {
    for (std::size_t row = 0; row < kGamCrewRowOffsets.size(); ++row) {
        for (std::size_t slot = 0; slot < kCrewSlotCount; ++slot) {
            const std::size_t p = kGamCrewRowOffsets[row] + 2 * slot;
            image.at(p) = static_cast<std::uint8_t>(mirror.rows[row][slot] & 0xFF);
            image.at(p + 1) = static_cast<std::uint8_t>(mirror.rows[row][slot] >> 8);
        }
    }
    writeGamU16(image, kGamUnpaidWordsOffset, mirror.word28);
    writeGamU16(image, kGamUnpaidWordsOffset + 2, mirror.unpaidWages);
    writeGamU16(image, kGamRatingOffset, rating);

    const auto engaged =
        std::count_if(pilots.begin(), pilots.end(), [](const PilotRecord& p) { return p.engaged; });
    const auto crewCount = static_cast<std::size_t>(std::clamp<std::ptrdiff_t>(engaged, 1, 4));
    writeGamU16(image, kGamCrewCountOffset, static_cast<std::uint16_t>(crewCount));
    writeGamU16(image, kGamCommanderExperienceOffset, pilots[0].experience);

    for (std::size_t l = 0; l < crewCount; ++l) {
        const PilotRecord& pilot = pilots[l];
        if (!pilot.engaged)
            continue;
        // k is this slot's word in the row at 162, and the other rows are reached from it: k - 51
        // lies in the row at 111, k + 8 in the one at 170. Slot 0 of the row at 162 holds the
        // rating, which is why the wage class is written for later slots only.
        const std::size_t k = kGamRatingOffset + 2 * l;
        if (l > 0)
            writeGamU16(image, k, wageClassOfWage(pilot.wage));
        // Stored one higher so that 0 can stand for no recruit: index 0 is saved as 1, a negative
        // index as 0.
        const std::uint16_t recruitId =
            pilot.recruitIndex >= 0 ? static_cast<std::uint16_t>((pilot.recruitIndex + 1) & 0xFFFF) : 0;
        writeGamU16(image, k - 51, recruitId);
        writeGamU16(image, k + 8, skillLevelOfWord(pilot.gunneryWord));
        writeGamU16(image, k + 16, skillLevelOfWord(pilot.pilotingWord));
        writeGamU16(image, k + 32, walkerSlotOf(mechs, l));
        if (l > 0)
            writeGamU16(image, k + 40, static_cast<std::uint16_t>(pilot.portrait & 0xFFFF));
    }
}
