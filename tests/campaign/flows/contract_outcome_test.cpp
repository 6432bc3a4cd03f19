/*
 * Checks how a contract is accepted, how it ends and what it pays. Pure rule functions are tried
 * at their limits first, then whole outcomes run against an app with a started campaign. The
 * outcome tests note expected values such as the end date beforehand, trigger the outcome, and
 * read back campaign, battle, cursor and screen state. That order matters, since an outcome can
 * move the date and clear the contract. Balances are held in thousands, wealth in single units.
 */
#include <gtest/gtest.h>

#include "campaign/calendar.h"
#include "campaign/contract_outcome.h"
#include "campaign/salvage_tables.h"
#include "tests/campaign/flows/campaign_flow_fixture.h"

namespace {

using qz::audio::MusicTrack;

TEST(ContractOutcomeRulesTest, PaymentsAndReputationAtTheirLimits) {
    // Without a balance the whole pay of 450 is owed; with one, its second field, 360, replaces
    // the pay. A negative pay owes nothing instead of wrapping into a huge unsigned sum.
    EXPECT_EQ(wonContractPayment(owedThousands(std::nullopt, 450)), 450000u);
    EXPECT_EQ(wonContractPayment(owedThousands(ContractBalance{90000, 360}, 450)), 360000u);
    EXPECT_EQ(owedThousands(std::nullopt, -20), 0u);
    EXPECT_EQ(wonContractPayment(20000000), kContractWealthCap);
    // 333 x 50 / 100 is 166 in whole thousands, so the half thousand is dropped before the result
    // becomes 166,000.
    EXPECT_EQ(garrisonPayment(333, 50), 166000u);
    EXPECT_EQ(garrisonPayment(333, 100), 333000u);
    EXPECT_EQ(creditWealth(9999990000ull, 50000), kContractWealthCap);
    EXPECT_EQ(creditWealth(9999990000ull, 10000), kContractWealthCap);
    EXPECT_EQ(creditWealth(1000, 5000), 6000u);
    // A plain 64-bit addition would wrap round to 4 here, so the cap has to hold even when the sum
    // overflows.
    EXPECT_EQ(creditWealth(~std::uint64_t{0} - 5, 10), kContractWealthCap);

    // 19 + 3 + 4 + 5 is 31. The second sum, 65,542, stops at the 16-bit maximum. In the third the
    // counts add up to -8, which leaves the counter at 7 and takes nothing away.
    EXPECT_EQ(reputationAfterVictory(19, 3, 4, 5), 31);
    EXPECT_EQ(reputationAfterVictory(65530, 3, 4, 5), 65535);
    EXPECT_EQ(reputationAfterVictory(7, -10, 1, 1), 7);
    // The pairs sit on both sides of each step: up to 5 gives 0, up to 10 gives 1, up to 20 gives
    // 2, and anything above gives 3.
    const std::pair<std::uint16_t, std::uint8_t> ratings[] = {{0, 0},  {5, 0},  {6, 1},  {10, 1},
                                                              {11, 2}, {20, 2}, {21, 3}, {65535, 3}};
    for (const auto& [counter, rating] : ratings)
        EXPECT_EQ(reputationRatingOf(counter), rating) << counter;

    EXPECT_EQ(addStanding(-5, 2), 0);
    EXPECT_EQ(addStanding(2147483647, 2), 2147483647);
}

// Gives each test a new campaign with one accepted contract whose houses, unit counts and pay are
// set by hand, so those results do not depend on what the generator offered.
class ContractEndTest : public CampaignFlowTest {
  protected:
    void SetUp() override {
        loadData();
        app->seedCampaignRng(31337);
        app->startNewCampaign();
        ASSERT_FALSE(app->campaign.contractOffers.empty());
        accept(app->campaign.contractOffers[0]);
    }
    // Takes the offer by value, so the active contract itself can be passed in again for a second
    // round. Dropping the balance makes the whole pay owed unless a test sets one afterwards.
    // Progress and menu cursor get nonzero values so that a reset can be seen.
    void accept(ContractOffer offer) {
        offer.employerHouse = 1;
        offer.targetIsHouse = true;
        offer.targetHouse = 3;
        offer.heavyCount = 3;
        offer.mediumCount = 4;
        offer.lightCount = 5;
        offer.pay = 450;
        app->campaign.activeContract = offer;
        app->campaign.contractAccepted = true;
        app->campaign.contractBalance.reset();
        app->campaign.savedContract = SavedContractRecord{};
        app->campaign.contractProgress.pending = 1;
        app->campaign.contractProgress.outcome[0] = 1;
        // Both standings start at 1 for all five houses, so later values read as steps: 3 means
        // that 2 was added, 2 means that 1 was added.
        app->campaign.houseStanding.positive = {1, 1, 1, 1, 1};
        app->campaign.houseStanding.negative = {1, 1, 1, 1, 1};
        app->cursors.mainMenuCursor = 2;
    }
    // Must be called before the outcome, because it starts from the present date and the active
    // contract's duration. It advances a copy and leaves the campaign date alone.
    CampaignDate dateAfterContract() const {
        CampaignDate date = app->campaign.date;
        advanceDate(date, app->contractDurationOf(app->campaign.activeContract));
        return date;
    }
};

TEST_F(ContractEndTest, AWonContractPaysTheBalanceAndRaisesTheReputation) {
    app->campaign.contractBalance = ContractBalance{90000, 360};
    app->campaign.reputationCounter = 19;
    app->campaign.wealth = 1000;
    const CampaignDate after = dateAfterContract();

    app->applyContractOutcome(0);
    EXPECT_EQ(app->battle.debriefPayment, 360000u);
    EXPECT_EQ(app->campaign.wealth, 361000u);
    EXPECT_EQ(app->campaign.reputationCounter, 31);
    EXPECT_EQ(app->campaign.reputationRating, 3);
    EXPECT_EQ(app->campaign.houseStanding.positive[1], 3);
    EXPECT_EQ(app->campaign.houseStanding.negative[3], 3);
    EXPECT_EQ(app->campaign.houseStanding.negative[1], 1);
    EXPECT_EQ(app->campaign.date.year, after.year);
    EXPECT_EQ(app->campaign.date.month, after.month);
    EXPECT_EQ(app->campaign.date.halfDay, after.halfDay);
    EXPECT_EQ(app->battle.debriefKind, DebriefKind::Victory);
    EXPECT_FALSE(app->campaign.contractAccepted);
    EXPECT_FALSE(app->campaign.contractBalance);
    EXPECT_FALSE(app->campaign.savedContract);
    EXPECT_EQ(app->campaign.contractProgress.pending, 0);
    EXPECT_EQ(app->campaign.contractProgress.outcome[0], 0);
    EXPECT_EQ(app->cursors.mainMenuCursor, 0u);
    EXPECT_EQ(app->screen, ScreenId::MissionDebrief);
    EXPECT_EQ(app->music.requestedTrack(), MusicTrack::Launch);

    // Without a balance the whole pay is owed; the money stops at the cap.
    accept(app->campaign.activeContract);
    // The contract had to be accepted again because the first outcome ended it. Another 450,000
    // would pass the cap, yet debriefPayment still shows the full amount.
    app->campaign.wealth = 9999990000ull;
    app->applyContractOutcome(0);
    EXPECT_EQ(app->battle.debriefPayment, 450000u);
    EXPECT_EQ(app->campaign.wealth, kContractWealthCap);
}

TEST_F(ContractEndTest, ALostContractCountsAgainstBothHousesAndPaysNothing) {
    app->campaign.wealth = 5000;
    const CampaignDate after = dateAfterContract();
    app->applyContractOutcome(1);
    EXPECT_EQ(app->campaign.wealth, 5000u);
    EXPECT_EQ(app->battle.debriefPayment, 0u);
    // The target's negative count rises by 2, as in a victory, while the employer's rises by 1.
    EXPECT_EQ(app->campaign.houseStanding.negative[3], 3);
    EXPECT_EQ(app->campaign.houseStanding.negative[1], 2);
    EXPECT_EQ(app->campaign.houseStanding.positive[1], 1);
    EXPECT_EQ(app->campaign.reputationCounter, 0);
    EXPECT_EQ(app->campaign.date.halfDay, after.halfDay);
    EXPECT_EQ(app->battle.debriefKind, DebriefKind::DefeatOrWithdraw);
    EXPECT_FALSE(app->campaign.contractAccepted);
}

TEST_F(ContractEndTest, DeathWorksWithoutAContractAndTouchesNothingElse) {
    app->campaign.contractAccepted = false;
    const CampaignDate date = app->campaign.date;
    const CampaignRng rng = app->campaignRng;
    const auto offers = app->campaign.contractOffers;
    app->campaign.wealth = 7000;
    app->battle.lance.assign(3, LanceEntry{});
    // Entries 0 and 2 keep the default crewSlot and are marked destroyed; entry 1, moved to crew
    // slot 2, is left alone.
    app->battle.lance[1].crewSlot = 2;
    app->battle.pendingLaunch.emplace();
    app->applyContractOutcome(2);
    EXPECT_EQ(app->battle.debriefKind, DebriefKind::CommanderDied);
    EXPECT_TRUE(app->battle.lance[0].destroyed);
    EXPECT_FALSE(app->battle.lance[1].destroyed);
    EXPECT_TRUE(app->battle.lance[2].destroyed);
    EXPECT_FALSE(app->battle.pendingLaunch);
    EXPECT_EQ(app->campaign.date.halfDay, date.halfDay);
    EXPECT_EQ(app->campaign.date.month, date.month);
    EXPECT_EQ(app->campaignRng, rng);
    EXPECT_EQ(app->campaign.contractOffers, offers);
    EXPECT_EQ(app->campaign.houseStanding.negative[3], 1);
    EXPECT_EQ(app->campaign.wealth, 7000u);
    EXPECT_EQ(app->screen, ScreenId::MissionDebrief);

    // Won or lost without an accepted contract: nothing.
    app->setScreen(ScreenId::MainMenu, true);
    app->applyContractOutcome(0);
    app->applyContractOutcome(1);
    EXPECT_EQ(app->screen, ScreenId::MainMenu);
    EXPECT_EQ(app->campaign.wealth, 7000u);
}

TEST_F(ContractEndTest, AGarrisonTourPaysTheEmployersShareAtOnce) {
    app->campaign.contractBalance = ContractBalance{117000, 333};
    app->campaign.activeContract.offerIndex = 2;
    app->campaign.wealth = 1000;
    app->battle.lance.assign(1, LanceEntry{});
    app->battle.missionSequence.kind = kSequenceContract;
    // The copy repeats the draw the app will make without moving the app's own generator, so it
    // has to be taken before the contract is completed.
    CampaignRng rng = app->campaignRng;
    const std::uint16_t percent = rollEmployerPayment(app->salvageTables, 1, rng.next(100), false);
    const CampaignDate after = dateAfterContract();

    app->completeContractWithoutBattle();
    // The balance of 333 is what counts, and the division comes before the factor 1000: a
    // percentage of 40 would give 333 x 40 / 100 = 133, so 133,000.
    EXPECT_EQ(app->battle.debriefPayment, 333u * percent / 100 * 1000);
    EXPECT_EQ(app->campaign.wealth, 1000 + app->battle.debriefPayment);
    EXPECT_EQ(app->battle.debriefSalvage, 0u);
    EXPECT_EQ(app->debriefLines, (std::vector<WideString>{u"THE CONTRACT AMOUNTED TO AN",
                                                          u"UNEVENTFUL TOUR OF GARRISON DUTY."}));
    EXPECT_EQ(app->campaign.houseStanding.positive[1], 3);
    EXPECT_EQ(app->campaign.houseStanding.negative[3], 3);
    // A garrison tour improves the standings like a victory but earns no reputation.
    EXPECT_EQ(app->campaign.reputationCounter, 0);
    EXPECT_EQ(app->campaign.date.halfDay, after.halfDay);
    EXPECT_EQ(app->campaign.contractVisits.completed, (std::vector<std::uint64_t>{2}));
    EXPECT_EQ(app->campaign.contractVisits.visitKey, app->visitKey);
    EXPECT_EQ(app->campaign.contractProgress.lanceSlots[0], kNoLanceSlot);
    EXPECT_EQ(app->campaign.activeContract, ContractOffer{});
    EXPECT_TRUE(app->battle.lance.empty());
    EXPECT_EQ(app->battle.missionSequence.kind, kSequenceNone);
    EXPECT_FALSE(app->campaign.contractAccepted);
    EXPECT_FALSE(app->campaign.contractBalance);
    EXPECT_EQ(app->battle.debriefKind, DebriefKind::Victory);
    EXPECT_EQ(app->screen, ScreenId::MissionDebrief);
    // The tour's debrief never plays the victory music.
    EXPECT_EQ(app->music.requestedTrack(), MusicTrack::Silence);
}

TEST_F(ContractEndTest, SettlementTermsCarryTheBalanceAndTheDuration) {
    app->campaign.contractBalance = ContractBalance{0, 210};
    EXPECT_EQ(app->contractSettlementTerms().payoutPercent, 100);
    app->battle.missionSequence.payoutPercent = 60;
    const SettlementTerms terms = app->contractSettlementTerms();
    EXPECT_TRUE(terms.valid);
    EXPECT_EQ(terms.payoutPercent, 60);
    // Taken from the balance's second field, in thousands, and not from the contract's pay of 450.
    EXPECT_EQ(terms.balanceK, std::optional<std::uint16_t>(210));
    EXPECT_EQ(terms.salvagePayment, 0u);  // no walker salvaged yet
    EXPECT_EQ(terms.durationHalfDays, app->contractDurationOf(app->campaign.activeContract));
    // Defeated opponents are the finaliser's to count; salvage, duration and experience supplied.
    EXPECT_EQ(terms.defeatedOpponents, 0);
    EXPECT_EQ(terms.survivorExperience, 1);
    EXPECT_EQ(terms.salvageBetaCheck, 0);
    EXPECT_EQ(terms.salvageSupplied, 1);
    EXPECT_EQ(terms.durationSupplied, 1);
    EXPECT_EQ(terms.survivorExperienceSupplied, 1);
}

TEST_F(CampaignFlowTest, AcceptingPaysTheAdvanceAndKeepsTheRest) {
    loadData();
    ContractOffer offer;
    // 30 percent of 250 is 75, so 75,000 is paid at once and 175 thousand stay owed. Added to a
    // wealth just under the cap, the advance is cut off there.
    offer.pay = 250;
    offer.advance = 30;
    app->campaign.contractOffers = {ContractOffer{}, offer};
    app->cursors.selectedOffer = 1;
    app->campaign.wealth = 9999990000ull;
    app->acceptContract();
    EXPECT_TRUE(app->campaign.contractAccepted);
    EXPECT_EQ(app->campaign.activeContract, offer);
    EXPECT_EQ(app->campaign.contractBalance, (ContractBalance{75000, 175}));
    EXPECT_EQ(app->campaign.wealth, kContractWealthCap);
    EXPECT_EQ(app->campaign.contractProgress.pending, 1);
    EXPECT_EQ(app->cursors.selectedOffer, 0u);
    EXPECT_EQ(app->cursors.mainMenuCursor, 2u);
    EXPECT_EQ(app->screen, ScreenId::ContractAcceptedMessage);

    // A second acceptance while one runs changes nothing.
    app->cursors.selectedOffer = 0;
    app->acceptContract();
    EXPECT_EQ(app->campaign.activeContract, offer);
}

}  // namespace
