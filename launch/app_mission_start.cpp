// The mission start of an accepted contract: the readiness check with its warnings and the third
// refusal's cancellation, the lance, the garrison tour or the battle's seeding and launch record.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "campaign/chassis_table.h"
#include "campaign/contract_outcome.h"
#include "launch/lance_roster.h"
#include "shell/app.h"

namespace {

inline constexpr std::uint8_t kRefusalsThatCancel = 3;
// Mission types above this, and type 9, always fight; the others may end as a garrison tour.
inline constexpr std::int8_t kLastRolledMissionType = 10;
// Lies below the last rolled type, so the range test alone would let it roll; it needs its own
// test.
inline constexpr std::int8_t kAlwaysFoughtMissionType = 9;
// The limit is inclusive: a roll of 15 ends as a garrison tour and a roll of 16 leads to battle.
inline constexpr std::uint16_t kLastGarrisonRoll = 15;

// Only the missing commander's mech has its own text. Every other code gets the page about a mech
// that does not work, so callers must not pass kRosterReady.
CampaignMessagePage readinessPage(std::int32_t code) {
    if (code == kRosterNoCommanderMech)
        return {{u"GOING INTO BATTLE WITHOUT A MECH", u"IS CERTAIN DEATH, COMMANDER."}, {}};
    return {{u"A MECH THAT DOES NOT WORK WILL", u"MAKE THIS BATTLE HARD TO WIN."}, {}};
}

CampaignMessagePage cancellationPage() {
    return {
        {u"YOUR EMPLOYER HAS CANCELLED THE CONTRACT.", u"COME BACK WHEN YOUR LANCE IS", u"READY TO FIGHT."},
        {}};
}

// A negative standing count wraps as the old 16-bit counter does, on purpose.
std::int32_t addWrappedStanding(std::int32_t count) {
    // A count of 4 becomes 5, while 32767 becomes 32768, which reads as -32768 in a signed 16-bit
    // value.
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(count + 1));
}

}  // namespace

std::vector<LanceEntry> App::buildLanceRoster() const {
    return ::buildLanceRoster(campaign.mechs, campaign.pilots, lanceChassisBytes(mainImage));
}

// Returns the index of the first mech with that pilot slot, or -1 when there is none, so callers
// have to test the result before using it as an index.
std::int32_t App::findMechOfCrewSlot(std::int32_t crewSlot) const {
    const auto found = std::find_if(campaign.mechs.begin(), campaign.mechs.end(),
                                    [&](const MechRecord& mech) { return mech.pilotSlot == crewSlot; });
    return found == campaign.mechs.end() ? -1 : static_cast<std::int32_t>(found - campaign.mechs.begin());
}

bool App::checkBattleReadiness(bool forced) {
    // A commander whose walker has no battle identifier has no walker in the lance.
    const std::vector<LanceEntry> lance = buildLanceRoster();
    const bool commanderInLance =
        std::any_of(lance.begin(), lance.end(), [](const LanceEntry& entry) { return entry.crewSlot == 0; });
    // A commander without an entry in the lance settles the code at once, and rosterReadiness is
    // not asked.
    const std::int32_t code = commanderInLance ? rosterReadiness() : kRosterNoCommanderMech;
    if (code == kRosterReady)
        return true;
    // The count goes up only when the check is not forced, because the left test is made first.
    // Two refusals just warn; the third brings the count to 3 and cancels the contract.
    if (!forced && ++campaign.readinessRefusals == kRefusalsThatCancel) {
        campaign.contractAccepted = false;
        campaign.contractProgress.pending = 0;
        generateContractBoard();
        if (campaign.contractBalance) {
            const std::uint64_t paid = campaign.contractBalance->advancePaid;
            // The advance is taken back, but wealth stops at zero: with 300 in hand and 500 paid,
            // the result is 0.
            campaign.wealth = campaign.wealth < paid ? 0 : campaign.wealth - paid;
        }
        // The house number is held within 0 to 4, so a planet whose house is -1 counts against
        // entry 0 and the index stays inside the table.
        std::int32_t& standing =
            campaign.houseStanding.negative[static_cast<std::size_t>(std::clamp(currentPlanetHouse(), 0, 4))];
        standing = addWrappedStanding(standing);
        campaign.contractBalance.reset();
        campaign.readinessRefusals = 0;
        campaign.activeContract = ContractOffer{};
        // The prepared launch goes together with the contract, so no pending battle or lance
        // outlives the cancellation.
        battle.launchSettings = qz::battle::CampaignLaunchSettings{};
        battle.missionSequence.reset();
        battle.pendingLaunch.reset();
        battle.pending = false;
        battle.lance.clear();
        showCampaignMessage({cancellationPage()}, 0, ScreenId::MainMenu, 0);
        return false;
    }
    showCampaignMessage({readinessPage(code)}, 0, ScreenId::MainMenu, 0);
    return false;
}

void App::startContractMission() {
    // The readiness check stands outside the undoable step, so a counted refusal or a cancellation
    // is not rolled back by a later failure.
    if (!campaign.contractAccepted || !checkBattleReadiness(false))
        return;
    // Tells a prepared battle from a step that ended well without one, as with an empty lance or a
    // garrison tour.
    bool battleAhead = false;
    const bool prepared = runLaunchRoadStep(
        [&] {
            campaign.contractProgress.clear();
            battle.lance = buildLanceRoster();
            if (battle.lance.empty())
                return;
            debriefLines.clear();
            battle.missionSequence.reset();
            const auto type = static_cast<std::int8_t>(campaign.activeContract.missionType);
            // The roll comes last in the condition, so types that always fight draw nothing from
            // campaignRng. Type 5 rolls, while types 9 and 11 go straight to battle.
            if (type <= kLastRolledMissionType && type != kAlwaysFoughtMissionType &&
                campaignRng.next(100) <= kLastGarrisonRoll) {
                completeContractWithoutBattle();
                return;
            }
            // Must come before buildContractLaunchConfig, which reads the sequence and goes on
            // drawing from the generator seeded here.
            seedContractMission();
            if (campaign.savedContract) {
                campaign.savedContract->gamBytes[0] = 3;
                campaign.savedContract->gamBytes[7] = static_cast<std::uint8_t>(campaign.gamByte1805);
            }
            battle.pendingLaunch = buildContractLaunchConfig();
            battleAhead = true;
        },
        u"Mission start failed: ", true, kBattleSourceContract);
    if (!prepared || !battleAhead)
        return;
    // From here on nothing is undone, so these changes wait until the launch record exists.
    // Resetting the outcome area leaves that record and the mission sequence alone.
    battle.finalPending = false;
    resetBattleOutcomeArea();
    speaker.stopAll();
    battle.pending = true;
    setScreen(ScreenId::TravelAnimation, true);
}
