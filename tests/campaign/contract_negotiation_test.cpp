/*
 * Checks how a contract offer is bargained over, first on a bare offer and then through the
 * campaign app. The player's side changes pay, salvage or advance in the offer; negotiateOffer
 * counts a round, weighs the request against the base terms and either writes counter terms into
 * the same offer or walks away. The app tests then check what negotiationRound does to the board,
 * the cursors and the edited term after each answer.
 */
#include <gtest/gtest.h>

#include "campaign/contract_negotiation.h"
#include "tests/campaign/app_fixture.h"

namespace {

// The current terms start equal to their bases, so a fresh offer asks for nothing extra and a test
// makes a request by changing the current term alone.
ContractOffer offerOf(std::uint8_t house, std::int32_t payBase, std::int32_t salvageBase = 5,
                      std::int32_t advanceBase = 5) {
    ContractOffer offer;
    offer.employerHouse = house;
    offer.pay = offer.payBase = payBase;
    offer.payCap = 5000;
    offer.salvage = offer.salvageBase = salvageBase;
    offer.advance = offer.advanceBase = advanceBase;
    offer.salvageCap = 40;
    offer.advanceCap = 40;
    return offer;
}

TEST(ContractNegotiation, RoundLimitsByHouse) {
    const std::int32_t limits[] = {3, 4, 3, 3, 4, 4, 4};
    for (std::uint8_t house = 0; house < 7; ++house) {
        EXPECT_EQ(negotiationRoundLimit(house), limits[house]);
        ContractOffer offer = offerOf(house, 500);
        // Each pass asks for 600 again because the counter offer overwrites pay. The call after
        // the last allowed round is refused whatever the terms, yet it is counted, so house 0 ends
        // at round 4.
        for (std::int32_t round = 1; round <= limits[house]; ++round) {
            offer.pay = 600;
            offer.termsChanged = true;
            ASSERT_EQ(negotiateOffer(offer), NegotiationAnswer::CounterOffer)
                << int{house} << " round " << round;
            EXPECT_FALSE(offer.termsChanged);
        }
        EXPECT_EQ(negotiateOffer(offer), NegotiationAnswer::WalkAway) << int{house};
        EXPECT_EQ(offer.round, limits[house] + 1);
    }
}

TEST(ContractNegotiation, PlayerStepsHoldEachTermWithinItsCap) {
    struct Case {
        const char* name;
        std::int32_t term, start, cap, step, expected;
    };
    const Case cases[] = {
        {"pay up to the cap", 1, 995, 1000, 1, 1000},
        {"pay held at the cap", 1, 1000, 1000, 1, 1000},
        {"pay down to nothing", 1, 5, 1000, -1, 0},
        {"pay in tens", 1, 500, 1000, -1, 490},
        {"salvage", 2, 39, 40, 1, 40},
        {"salvage held at the cap", 2, 40, 40, 1, 40},
        {"salvage from nothing down", 2, 0, 40, -1, 0},
        {"advance", 3, 7, 40, -1, 6},
        {"advance above a lowered cap", 3, 50, 40, -1, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ContractOffer offer = offerOf(0, 500);
        offer.payCap = c.cap;
        offer.salvageCap = c.cap;
        offer.advanceCap = c.cap;
        // A reference into the offer, so the check below reads the stepped field itself. One step
        // is 10 for pay and 1 for the others, and the range is applied afterwards: 995 + 10 = 1005
        // is cut to 1000, and 50 - 1 = 49 to a cap of 40.
        std::int32_t& term = c.term == 1 ? offer.pay : (c.term == 2 ? offer.salvage : offer.advance);
        term = c.start;
        stepNegotiationTerm(offer, c.term, c.step);
        EXPECT_EQ(term, c.expected);
        EXPECT_TRUE(offer.termsChanged);
    }
    // With no term under edit nothing moves, yet the offer turns into one to submit.
    ContractOffer offer = offerOf(0, 500);
    const ContractOffer before = offer;
    stepNegotiationTerm(offer, 0, 1);
    EXPECT_EQ(offer.pay, before.pay);
    EXPECT_EQ(offer.salvage, before.salvage);
    EXPECT_EQ(offer.advance, before.advance);
    EXPECT_TRUE(offer.termsChanged);
}

TEST(ContractNegotiation, ToleranceOfTheRequest) {
    struct Case {
        std::int32_t overPay, overSalvage, overAdvance;
        NegotiationAnswer answer;
    };
    // House 0: limit 3, tolerance 20 x 3 + 150 = 210.
    const Case cases[] = {
        {2100, 0, 0, NegotiationAnswer::CounterOffer},      {2110, 0, 0, NegotiationAnswer::WalkAway},
        {0, 42, 0, NegotiationAnswer::CounterOffer},        {0, 43, 0, NegotiationAnswer::WalkAway},
        {0, 0, 70, NegotiationAnswer::CounterOffer},        {0, 0, 71, NegotiationAnswer::WalkAway},
        {1019, 20, 3, NegotiationAnswer::CounterOffer},     {1020, 20, 3, NegotiationAnswer::WalkAway},
        {-5000, -40, -40, NegotiationAnswer::CounterOffer},
    };
    // The excess over each base is weighted: a tenth of the pay in whole numbers, 5 per point of
    // salvage and 3 per point of advance. So 1019, 20 and 3 give 101 + 100 + 9 = 210, still
    // accepted, while 1020 gives 211.
    for (const Case& c : cases) {
        ContractOffer offer = offerOf(0, 650, 50, 50);
        offer.pay += c.overPay;
        offer.salvage += c.overSalvage;
        offer.advance += c.overAdvance;
        offer.salvageCap = offer.advanceCap = 200;
        EXPECT_EQ(negotiateOffer(offer), c.answer)
            << c.overPay << " " << c.overSalvage << " " << c.overAdvance;
    }
}

TEST(ContractNegotiation, CounterTermsStepTowardsTheRequest) {
    ContractOffer offer = offerOf(1, 650);
    offer.pay = 1000;
    ASSERT_EQ(negotiateOffer(offer), NegotiationAnswer::CounterOffer);
    EXPECT_EQ(offer.pay, 670);  // ((650 + 20 + 5) / 10) x 10
    offer.pay = 1000;
    ASSERT_EQ(negotiateOffer(offer), NegotiationAnswer::CounterOffer);
    EXPECT_EQ(offer.pay, 690);

    // Salvage and advance move by at most the round number, never past the cap.
    ContractOffer terms = offerOf(1, 650, 10, 10);
    terms.salvageCap = 11;
    terms.salvage = 30;
    terms.advance = 11;
    // The call counts the round first, so it runs as round 3 and the step limit is 3.
    terms.round = 2;
    ASSERT_EQ(negotiateOffer(terms), NegotiationAnswer::CounterOffer);
    EXPECT_EQ(terms.salvage, 11);  // min(10 + 3, 11)
    EXPECT_EQ(terms.advance, 11);  // 10 + min(1, 3)
    EXPECT_EQ(terms.pay, 650);

    // A pay step rounds to tens and the cap holds it.
    ContractOffer capped = offerOf(4, 643);
    // A rise of 20 gives ((643 + 20 + 5) / 10) x 10 = 660. The cap comes after the rounding, so
    // the result need not be a multiple of ten.
    capped.payCap = 655;
    capped.pay = 900;
    ASSERT_EQ(negotiateOffer(capped), NegotiationAnswer::CounterOffer);
    EXPECT_EQ(capped.pay, 655);
}

TEST(ContractNegotiation, RequestsBelowTheBaseAreOnlyHeldToTheirRange) {
    ContractOffer offer = offerOf(0, 650, 10, 10);
    // A term below its base is not pulled up to it. Only the range from 0 to the cap applies,
    // which turns -4 into 0 and 7 into 5.
    offer.pay = 300;
    offer.salvage = -4;
    offer.advance = 7;
    offer.advanceCap = 5;
    ASSERT_EQ(negotiateOffer(offer), NegotiationAnswer::CounterOffer);
    EXPECT_EQ(offer.pay, 300);
    EXPECT_EQ(offer.salvage, 0);
    EXPECT_EQ(offer.advance, 5);
}

class NegotiationAppTest : public CampaignAppTest {
  protected:
    // The button and the edited term start at values that neither answer leaves behind, so a reset
    // shows. With a single offer the selection points past the board.
    void board(std::size_t offers) {
        app->campaign.contractOffers.assign(offers, offerOf(0, 650));
        app->cursors.selectedOffer = 1;
        app->cursors.negotiationButton = 1;
        app->campaign.editedTerm = 2;
    }
};

TEST_F(NegotiationAppTest, CounterOfferResetsTheScreenState) {
    board(3);
    app->campaign.contractOffers[1].pay = 1000;
    app->campaign.contractOffers[1].termsChanged = true;
    app->negotiationRound();
    EXPECT_EQ(app->campaign.contractOffers[1].pay, 670);
    EXPECT_EQ(app->campaign.contractOffers[1].round, 1);
    EXPECT_FALSE(app->campaign.contractOffers[1].termsChanged);
    EXPECT_EQ(app->campaign.contractOffers[0].round, 0);
    EXPECT_EQ(app->campaign.editedTerm, 0);
    EXPECT_EQ(app->cursors.negotiationButton, 0u);
    EXPECT_EQ(app->cursors.selectedOffer, 1u);
    EXPECT_FALSE(app->campaign.negotiationsTerminated);
    EXPECT_EQ(app->contractOfferCount(), 3u);
}

TEST_F(NegotiationAppTest, WalkingAwayEmptiesTheBoard) {
    board(3);
    // An excess of 2110 weighs 211 against house 0's tolerance of 210, so the employer leaves in
    // the first round. That costs the player every offer, not just the selected one.
    app->campaign.contractOffers[1].pay = 650 + 2110;
    app->negotiationRound();
    EXPECT_TRUE(app->campaign.contractOffers.empty());
    EXPECT_EQ(app->contractOfferCount(), 0u);
    EXPECT_TRUE(app->campaign.negotiationsTerminated);
    EXPECT_EQ(app->cursors.negotiationButton, 2u);
    EXPECT_EQ(app->cursors.selectedOffer, 0u);
    EXPECT_EQ(app->campaign.editedTerm, 0);
}

TEST_F(NegotiationAppTest, NoSelectedOfferDoesNothing) {
    // Index 1 is outside a board of one, so the round has to end before it changes anything.
    board(1);
    app->negotiationRound();
    EXPECT_EQ(app->campaign.contractOffers[0].round, 0);
    EXPECT_EQ(app->campaign.editedTerm, 2);
    EXPECT_EQ(app->cursors.negotiationButton, 1u);
}

}  // namespace
