/*
 * Runs the recruit dialog and passes crew dismissal, pilot skills and employer statistics on to
 * the campaign rules. Opening the dialog stores the offered candidate and its board position in
 * the cursors, and answering reads both back, so an answer only counts after an opening that found
 * somebody. The dialog state decides which of the two paths an answer takes.
 */
#include <optional>

#include "campaign/crew_rules.h"
#include "campaign/recruit_dialog.h"
#include "launch/battle_participation.h"
#include "shell/app.h"

namespace {

constexpr std::uint32_t kRecruitOfferShown = 1;
constexpr std::uint32_t kRecruitNobodyAround = 2;
constexpr std::uint32_t kRecruitCrewFull = 3;
constexpr std::uint32_t kCrewDoneRow = 4;

}  // namespace

void App::openRecruitDialog() {
    cursors.barCursor = 1;
    const std::optional<std::int32_t> offer = nextRecruitOffer(
        campaign.recruitBoard, cursors.recruitBoardPosition, campaign.pilotCandidates, campaign.pilots);
    if (!offer) {
        cursors.recruitCandidate = -1;
        cursors.recruitDialog = kRecruitNobodyAround;
        log(u"Recruit dialog opened. No candidates on " + currentPlanetName() + u".");
        return;
    }
    // Keeps the board position of this offer, because the answer clears exactly that entry.
    cursors.recruitOfferPosition = cursors.recruitBoardPosition;
    cursors.recruitCandidate = *offer;
    // Only a found offer moves the calendar; the path without candidates has returned before this.
    advanceCalendar(1);
    cursors.recruitAnswer = 0;
    cursors.recruitDialog = kRecruitOfferShown;
    log(u"Recruit offer: " + campaign.pilotCandidates[static_cast<std::size_t>(*offer)].name + u" on " +
        currentPlanetName());
}

void App::answerRecruitOffer() {
    if (cursors.recruitDialog != kRecruitOfferShown || cursors.recruitCandidate < 0) {
        closeRecruitDialog();
        return;
    }
    // The board entry is used up whatever the answer.
    if (cursors.recruitOfferPosition < kRecruitBoardSize)
        campaign.recruitBoard[cursors.recruitOfferPosition] = 0;
    const std::int32_t candidate = cursors.recruitCandidate;
    // Answer 0, the preset one, hires; any other value declines.
    if (cursors.recruitAnswer == 0) {
        if (!hireRecruit(campaign.pilots, campaign.pilotCandidates, candidate)) {
            // The dialog stays open to show the full crew. It is no longer in the offer state, so
            // the next answer just closes it.
            cursors.recruitDialog = kRecruitCrewFull;
            cursors.recruitCandidate = -1;
            log(u"Recruit hire failed. Crew is full.");
            return;
        }
        log(u"Recruit hired: " + campaign.pilotCandidates[static_cast<std::size_t>(candidate)].name);
    } else if (static_cast<std::size_t>(candidate) < campaign.pilotCandidates.size()) {
        log(u"Recruit declined: " + campaign.pilotCandidates[static_cast<std::size_t>(candidate)].name);
    }
    closeRecruitDialog();
}

void App::dismissCrewMember(std::uint64_t slot, bool hiredFlag) {
    // Slot 0 cannot be dismissed through here, nor can an empty slot.
    if (slot < 1 || slot >= kCrewSlotCount || !campaign.pilots[slot].engaged)
        return;
    // Must run before the dismissal, so that the mirror still holds the pilot who is leaving.
    reloadCrewMirrorTemplate();
    ::dismissCrewMember(campaign, slot, hiredFlag);
    if (cursors.crewSlotCursor < kCrewSlotCount && !campaign.pilots[cursors.crewSlotCursor].engaged)
        cursors.crewSlotCursor = kCrewDoneRow;
}

void App::advancePilotSkills() {
    std::vector<CrewBattleEntry> lance;
    for (const LanceEntry& entry : battle.lance)
        lance.push_back({entry.crewSlot, entry.destroyed});
    ::advancePilotSkills(campaign.pilots, campaign.pilotCandidates,
                         crewParticipation(lance, returnedCasualties(battle), boundCrewSlots(battle)));
}

void App::recordEmployerStatistics(std::int32_t result) {
    ::recordEmployerStatistics(campaign.houseStanding, campaign.activeContract, result);
}
