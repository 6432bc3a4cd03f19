/*
 * Carries a contract from the offer board to its settlement. generateContractBoard fills the
 * offers, acceptContract copies the selected one into campaign.activeContract, pays the advance
 * and prepares the battle, and then either applyContractOutcome or completeContractWithoutBattle
 * pays out, moves the calendar, renews the boards and opens the debrief. The stages are tied
 * together by contractAccepted, contractBalance and activeContract in the campaign, so these must
 * stay in place until settlement has read them.
 */
#include <algorithm>
#include <iterator>
#include <optional>
#include <stdexcept>

#include "campaign/app_saves.h"
#include "campaign/contract_acceptance.h"
#include "campaign/contract_offers.h"
#include "campaign/contract_board.h"
#include "campaign/contract_outcome.h"
#include "campaign/contract_visits.h"
#include "campaign/gam_image.h"
#include "campaign/planets.h"
#include "campaign/salvage_tables.h"
#include "campaign/travel_rules.h"
#include "gamedata/byte_strings.h"
#include "shell/app.h"

void App::storeContractBoard(const ContractTables& tables, const ContractGeneration& generation) {
    ::storeContractBoard(campaign, gameData(), tables, generation);
    // The old selection could lie beyond the end of the new list.
    cursors.selectedOffer = 0;
}

void App::generateContractBoard() {
    if (planets.empty() || mainImage.empty())
        return;
    const ContractTables tables = readContractTables(mainImage);
    ContractBoardContext context;
    context.employerHouse = static_cast<std::uint8_t>(currentPlanetHouse());
    context.date = campaign.date;
    context.reputationCounter = campaign.reputationCounter;
    context.positiveStanding = campaign.houseStanding.positive[context.employerHouse];
    context.negativeStanding = campaign.houseStanding.negative[context.employerHouse];
    const ContractGeneration generation = generateContractOffers(
        tables, contractGenerationRequest(context, campaign.mechs, campaign.pilots), campaignRng);
    // Stored before the state is checked, so a rejected generation takes the same path and is only
    // logged afterwards.
    storeContractBoard(tables, generation);
    if (generation.state == kContractRejected)
        log(u"Contract generation rejected invalid tables or exhausted its bounded retry budget.");
}

std::int32_t App::contractDurationOf(const ContractOffer& offer) const {
    if (planets.empty())
        return contractDuration(1, 0, 0, offer.missionType);
    const PlanetRecord& here = planets[clampedPlanetIndex(planets.size(), campaign.currentPlanet)];
    // An index outside the list, such as -1 or 50 with 50 planets, makes the current planet the
    // target, so the journey is reckoned from here to here.
    const bool targetKnown =
        offer.targetPlanetIndex >= 0 && static_cast<std::size_t>(offer.targetPlanetIndex) < planets.size();
    const PlanetRecord& target =
        targetKnown ? planets[static_cast<std::size_t>(offer.targetPlanetIndex)] : here;
    return contractDuration(travelDays(mainImage, here, target), here.durationByte, target.durationByte,
                            offer.missionType);
}

std::int32_t App::rosterReadiness() const {
    return ::rosterReadiness(campaign.mechs, campaign.pilots);
}

SettlementTerms App::contractSettlementTerms() const {
    SettlementTerms terms;
    terms.payoutPercent = battle.missionSequence.payoutPercent.value_or(100);
    if (campaign.contractBalance)
        terms.balanceK = campaign.contractBalance->balanceK;
    // A negative salvage is raised to 0 before the cast, since -1 would turn into 4294967295 as an
    // unsigned value.
    terms.salvagePayment = salvagePayment(
        salvageTables, battle.missionSequence.salvageSlots, currentPlanetTier(),
        static_cast<std::uint32_t>(std::max(campaign.activeContract.salvage, 0)), terms.payoutPercent);
    terms.durationHalfDays = contractDurationOf(campaign.activeContract);
    terms.valid = true;
    return terms;
}

// Result 2 is the commander's death, 1 a defeat or withdrawal, and other values count as victory.
// Death is handled even with no accepted contract; the other results then return without changing
// anything.
void App::applyContractOutcome(std::int32_t result) {
    if (!campaign.contractAccepted && result != 2)
        return;
    // The death branch marks entries of the lance, so an empty one is built first.
    if (battle.lance.empty())
        battle.lance = buildLanceRoster();
    debriefLines.clear();
    campaign.contractProgress.outcome[0] = 0;
    campaign.contractProgress.pending = 0;
    battle.debriefSalvage = 0;
    // The flag is assigned on each entry, not just set, so after this only crew slot 0 counts as
    // destroyed, whatever was marked before.
    if (result == 2) {
        // The commander's death: no pay, statistics, skills or time.
        for (LanceEntry& entry : battle.lance)
            entry.destroyed = entry.crewSlot == 0;
        battle.debriefKind = DebriefKind::CommanderDied;
        battle.debriefPayment = 0;
    } else if (result == 1) {
        battle.debriefKind = DebriefKind::DefeatOrWithdraw;
        battle.debriefPayment = 0;
        recordEmployerStatistics(1);
        advancePilotSkills();
        advanceCalendar(contractDurationOf(campaign.activeContract));
    } else {
        battle.debriefKind = DebriefKind::Victory;
        battle.debriefPayment =
            wonContractPayment(owedThousands(campaign.contractBalance, campaign.activeContract.pay));
        // Credited before advanceCalendar, whose payCrew call may have to take wages out of this
        // wealth.
        campaign.wealth = creditWealth(campaign.wealth, battle.debriefPayment);
        recordEmployerStatistics(0);
        campaign.reputationCounter =
            reputationAfterVictory(campaign.reputationCounter, campaign.activeContract.heavyCount,
                                   campaign.activeContract.mediumCount, campaign.activeContract.lightCount);
        // The rating follows from the counter and must be renewed before the calendar moves,
        // because the recruit board uses the rating and the contract board the counter.
        campaign.reputationRating = reputationRatingOf(campaign.reputationCounter);
        advancePilotSkills();
        advanceCalendar(contractDurationOf(campaign.activeContract));
    }
    // activeContract itself stays filled here, while completeContractWithoutBattle empties it.
    campaign.contractAccepted = false;
    campaign.contractBalance.reset();
    campaign.savedContract.reset();
    battle.pending = false;
    battle.pendingLaunch.reset();
    // The boards are made anew even if the calendar step has just refreshed them; in that case
    // they draw from campaignRng a second time.
    if (result != 2) {
        generateRecruitBoard();
        refreshMarket();
        generateContractBoard();
    }
    cursors.mainMenuCursor = 0;
    setScreen(ScreenId::MissionDebrief, true);
}

// Settles a contract that needs no fight: the owed balance goes through a percentage rolled for
// the employer, and time, skills and boards move on as after a victory. The reputation counter
// isn't touched; the standings with the houses change instead.
void App::completeContractWithoutBattle() {
    campaign.contractProgress = ContractProgress{};
    battle.debriefKind = DebriefKind::Victory;
    battle.debriefSalvage = 0;
    const std::uint16_t roll = campaignRng.next(100);
    const std::uint16_t percent =
        rollEmployerPayment(salvageTables, campaign.activeContract.employerHouse, roll, false);
    battle.debriefPayment =
        garrisonPayment(owedThousands(campaign.contractBalance, campaign.activeContract.pay), percent);
    debriefLines.assign(std::begin(kGarrisonDebriefLines), std::end(kGarrisonDebriefLines));
    campaign.wealth = creditWealth(campaign.wealth, battle.debriefPayment);
    advancePilotSkills();
    advanceCalendar(contractDurationOf(campaign.activeContract));
    // An offerIndex with all bits set marks a contract that has no place on the board, so there is
    // no visit to record.
    if (campaign.activeContract.offerIndex != ~std::uint64_t{0})
        campaign.contractVisits.record(visitKey, campaign.activeContract.offerIndex);
    generateRecruitBoard();
    refreshMarket();
    generateContractBoard();
    // The new offers above were generated from the standings before these additions; moving this
    // block up would change them. House numbers over 4 share entry 4, so a 7 is counted there.
    if (campaign.activeContract.targetIsHouse) {
        std::int32_t& target =
            campaign.houseStanding.negative[std::min<std::uint8_t>(campaign.activeContract.targetHouse, 4)];
        target = addStanding(target, 2);
    }
    std::int32_t& employer =
        campaign.houseStanding.positive[std::min<std::uint8_t>(campaign.activeContract.employerHouse, 4)];
    employer = addStanding(employer, 2);

    campaign.contractAccepted = false;
    campaign.contractBalance.reset();
    campaign.savedContract.reset();
    // Emptied only now, because the duration, visit and standing steps above still read it.
    campaign.activeContract = ContractOffer{};
    battle.pending = false;
    battle.launchSettings = qz::battle::CampaignLaunchSettings{};
    battle.missionSequence.reset();
    battle.pendingLaunch.reset();
    battle.lance.clear();
    cursors.mainMenuCursor = 0;
    // The debrief of a tour without a battle never plays the victory music.
    setScreen(ScreenId::MissionDebrief, false);
}

void App::acceptContract() {
    // This also covers an empty board, where cursor 0 is not below size 0. The contractAccepted
    // test keeps a second call from paying the advance again.
    if (cursors.selectedOffer >= campaign.contractOffers.size() || campaign.contractAccepted)
        return;
    ContractOffer& contract = campaign.activeContract;
    // A copy, so the changed walker counts below don't reach the offer on the board.
    contract = campaign.contractOffers[cursors.selectedOffer];
    // Splits the pay into advancePaid, credited at once, and balanceK, which is kept for
    // settlement and goes into the saved record.
    const ContractBalance advance = contractAdvance(contract.pay, contract.advance);
    campaign.contractBalance = advance;
    campaign.wealth = creditWealth(campaign.wealth, advance.advancePaid);
    campaign.readinessRefusals = 0;
    // The roll is made on every acceptance, whatever the employer.
    const ForceCounts counts = withExtraOpposingWalker(contract, campaignRng.next(100));
    // Written back before the saved record and the launch settings are built, so both carry the
    // counts after the roll.
    contract.heavyCount = counts.heavy;
    contract.mediumCount = counts.medium;
    contract.lightCount = counts.light;
    campaign.savedContract =
        acceptedContractRecord(readGamContractRecord(gamBaseImage()), contract, advance.balanceK);
    campaign.contractProgress.pending = 1;
    battle.launchSettings = buildCampaignLaunchSettings(contract);
    battle.missionSequence.reset();
    // The mission start builds the launch record.
    battle.pendingLaunch.reset();
    resetBattleOutcomeArea();
    speaker.stopAll();
    campaign.contractAccepted = true;
    cursors.selectedOffer = 0;
    campaign.editedTerm = 0;
    cursors.mainMenuCursor = 2;
    setScreen(ScreenId::ContractAcceptedMessage, true);
}
