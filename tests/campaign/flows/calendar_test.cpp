/*
 * Checks how campaign time passes, from the bare date up to the App. advanceDate turns a step of
 * half-days into a new date, a count of months ended and a flag that the boards are due; the App
 * tests then check what follows from these, the crew's pay and the refresh of the boards. The
 * refreshes draw from one shared generator, so expected results come from a twin App or a copied
 * generator that makes the same draws in the same order.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "campaign/calendar.h"
#include "campaign/repair_rules.h"
#include "tests/campaign/flows/campaign_flow_fixture.h"

namespace {

// One calendar step with the date and result it must give. The braces of before run year, month,
// halfDay, weekCounter, dayOfMonth. Months count from 0 and hold 60 half-days, the weekly counter
// wraps at 14, and the day is halfDay / 2 + 1.
struct StepCase {
    CampaignDate before;
    std::int32_t step;
    std::int32_t year, month, halfDay, day, week;
    std::uint32_t months;
    bool boards;
};

TEST(CalendarTest, StepsRollMonthsYearsAndTheWeeklyCounter) {
    // In the second case 59 + 61 = 120 half-days are exactly two months, so month 11 becomes month
    // 1 of the next year, and 61 % 14 leaves 5 on the counter. In the last one the largest step
    // leaves 7 half-days, so day 4; its sum with 255 does not fit 32 bits, hence the 255LL.
    const StepCase cases[] = {
        // A month ends: half-day 58 + 5.
        {{3024, 3, 58, 0, 30}, 5, 3024, 4, 3, 2, 5, 1, false},
        // Two months at once across the year's end.
        {{3024, 11, 59, 0, 30}, 61, 3025, 1, 0, 1, 5, 2, true},
        // A step of 0 only recomputes the day of the month.
        {{3024, 3, 21, 4, 1}, 0, 3024, 3, 21, 11, 4, 0, false},
        // The boards are due once, however many weeks pass; the remainder stays.
        {{3024, 3, 1, 13, 1}, 1, 3024, 3, 2, 2, 0, 0, true},
        {{3024, 3, 1, 0, 1}, 30, 3024, 3, 31, 16, 2, 0, true},
        // A loaded weekly byte of 255 and a large step do not overflow.
        {{3024, 0, 0, 255, 1},
         0x7FFFFFFF,
         3024 + 0x7FFFFFFF / 720,
         0x7FFFFFFF / 60 % 12,
         0x7FFFFFFF % 60,
         0x7FFFFFFF % 60 / 2 + 1,
         static_cast<std::int32_t>((255LL + 0x7FFFFFFF) % 14),
         0x7FFFFFFF / 60,
         true},
    };
    for (const StepCase& c : cases) {
        CampaignDate date = c.before;
        const CalendarStep step = advanceDate(date, c.step);
        EXPECT_EQ(date.year, c.year) << c.step;
        EXPECT_EQ(date.month, c.month) << c.step;
        EXPECT_EQ(date.halfDay, c.halfDay) << c.step;
        EXPECT_EQ(date.dayOfMonth, c.day) << c.step;
        EXPECT_EQ(date.weekCounter, c.week) << c.step;
        EXPECT_EQ(step.monthsEnded, c.months) << c.step;
        EXPECT_EQ(step.boardsDue, c.boards) << c.step;
    }
    CampaignDate date;
    // Time does not run backwards: a negative step throws.
    EXPECT_THROW(advanceDate(date, -1), std::invalid_argument);
}

TEST(CalendarTest, DateTextHoldsTheMonthInRange) {
    EXPECT_EQ(dateText(CampaignDate{3024, 2, 0, 0, 1}), u"MARCH, 3024");
    // The month is clamped, not carried: 12 stays December of 3031 and does not become January of
    // 3032.
    EXPECT_EQ(dateText(CampaignDate{3031, 12, 0, 0, 1}), u"DECEMBER, 3031");
    EXPECT_EQ(dateText(CampaignDate{3024, -1, 0, 0, 1}), u"JANUARY, 3024");
}

class CrewPayTest : public CampaignFlowTest {
  protected:
    // Fills a crew slot and adds a walker assigned to it at the end of the list. Call it after
    // loadData, since it marks a candidate in the loaded table.
    void hire(std::size_t slot, std::int32_t wage, std::int32_t candidate) {
        PilotRecord& pilot = app->campaign.pilots[slot];
        pilot.engaged = true;
        pilot.name = u"HIRED";
        pilot.wage = wage;
        pilot.portrait = 3;
        pilot.recruitIndex = candidate;
        app->campaign.pilotCandidates[static_cast<std::size_t>(candidate)].hired = 1;
        app->campaign.mechs.push_back(makeMechFromChassis(3, static_cast<std::int32_t>(slot)));
    }
};

TEST_F(CrewPayTest, AMissedMonthWarnsThenTheCrewLeaves) {
    loadData();
    hire(1, 600, 4);
    hire(2, 1000, 9);
    // The wages are 600 + 1000 = 1600 a month, 100 more than there is.
    app->campaign.wealth = 1500;

    app->payCrew(1);
    EXPECT_EQ(app->unpaidCrewNotice, 1);
    // Nothing is taken in part: the whole 1600 is noted as owed and the wealth stays as it was.
    EXPECT_EQ(app->campaign.crewSaveMirror.unpaidWages, 1600);
    EXPECT_EQ(app->campaign.wealth, 1500u);
    EXPECT_TRUE(app->campaign.pilots[2].engaged);

    // A second missed month sends the crew away and clears the debt without taking any money.
    app->payCrew(1);
    EXPECT_EQ(app->unpaidCrewNotice, 2);
    EXPECT_EQ(app->campaign.crewSaveMirror.unpaidWages, 0);
    EXPECT_EQ(app->campaign.wealth, 1500u);
    for (std::size_t slot = 1; slot < 4; ++slot) {
        EXPECT_FALSE(app->campaign.pilots[slot].engaged) << slot;
        EXPECT_EQ(app->campaign.pilots[slot].portrait, -1) << slot;
        EXPECT_EQ(app->campaign.crewSaveMirror.rows[5][slot], 0xFFFF) << slot;
    }
    EXPECT_EQ(app->campaign.pilotCandidates[4].hired, 0);
    EXPECT_EQ(app->campaign.pilotCandidates[9].hired, 0);
    // The commander's walker was in the list before the two hires, so theirs are at 1 and 2. The
    // walkers stay with the unit and only lose their pilots.
    EXPECT_EQ(app->campaign.mechs[0].pilotSlot, 0);
    EXPECT_EQ(app->campaign.mechs[1].pilotSlot, -1);
    EXPECT_EQ(app->campaign.mechs[2].pilotSlot, -1);
    EXPECT_EQ(app->cursors.crewSlotCursor, 4u);
}

TEST_F(CrewPayTest, PayIsTakenForEveryMonthOrNotAtAll) {
    loadData();
    hire(1, 600, 4);
    app->campaign.wealth = 2000;
    app->payCrew(3);
    // Three months cost 3 x 600 = 1800 of the 2000.
    EXPECT_EQ(app->campaign.wealth, 200u);
    EXPECT_EQ(app->unpaidCrewNotice, 0);

    // Two months at once that cannot be paid: the crew leaves without a warning.
    app->campaign.wealth = 1100;
    app->payCrew(2);
    EXPECT_EQ(app->unpaidCrewNotice, 2);
    EXPECT_FALSE(app->campaign.pilots[1].engaged);
    EXPECT_EQ(app->campaign.wealth, 1100u);

    // The commander alone is never paid and never warned.
    app->unpaidCrewNotice = 0;
    app->campaign.wealth = 0;
    app->payCrew(5);
    EXPECT_EQ(app->unpaidCrewNotice, 0);
    EXPECT_EQ(app->campaign.wealth, 0u);
}

TEST_F(CampaignFlowTest, TheWeeklyRefreshRunsOnceAndMonthsArePaid) {
    // The twin refreshes the three boards once by hand; the App lets 30 half-days pass.
    App twin(host, folder / "Original");
    // The same image, seed and date give both Apps the same generator state to start from.
    for (App* each : {app.get(), &twin}) {
        testsupport::loadCampaignData(*each, testsupport::newCampaignImage());
        each->seedCampaignRng(4242);
        each->startNewCampaign();
        each->campaign.date = CampaignDate{3026, 4, 10, 0, 6};
    }
    // The order matters: each call draws from where the one before it stopped, so another order
    // would give other boards.
    twin.generateRecruitBoard();
    twin.refreshMarket();
    twin.generateContractBoard();

    app->campaign.wealth = 10000;
    // Half-day 10 + 30 = 40 ends no month, so no wages are due. The weekly counter passes 14 twice
    // and keeps 30 - 28 = 2.
    app->advanceCalendar(30);
    EXPECT_EQ(app->campaignRng, twin.campaignRng);
    EXPECT_EQ(app->campaign.contractOffers, twin.campaign.contractOffers);
    EXPECT_EQ(app->campaign.recruitBoard, twin.campaign.recruitBoard);
    EXPECT_EQ(app->campaign.date.weekCounter, 2);
    EXPECT_EQ(app->campaign.wealth, 10000u);

    // 20 more half-days end the month: the boards refresh again and the month is paid.
    app->campaign.pilots[1].engaged = true;
    app->campaign.pilots[1].wage = 700;
    // Half-day 40 + 20 = 60 ends the month, and the weekly counter goes from 2 to 22, past 14
    // again. The wage of 700 leaves 9300.
    app->advanceCalendar(20);
    EXPECT_NE(app->campaignRng, twin.campaignRng);
    EXPECT_EQ(app->campaign.date.month, 5);
    EXPECT_EQ(app->campaign.date.halfDay, 0);
    EXPECT_EQ(app->campaign.wealth, 9300u);
}

TEST_F(CampaignFlowTest, PlanetEconomyDrawsTheFactorsAndRestatesEveryWalker) {
    loadData();
    app->campaign.currentPlanet = 200;  // read as the last planet
    // A reference into the vector, valid only until planets is cleared below.
    const PlanetRecord& planet = app->planets.back();
    // Slot -1 means no pilot; such a walker is restated too.
    MechRecord broken = makeMechFromChassis(4, -1);
    broken.systemLevels[7] = 3;  // the right leg actuator
    broken.armorLevels[0] = 3;
    app->campaign.mechs.push_back(broken);
    // Copied before the refresh, so that the expected factors below replay its draws: the service
    // factor first, then the house price.
    CampaignRng rng = app->campaignRng;

    app->refreshPlanetEconomy();
    EXPECT_EQ(app->campaign.planetServiceFactor, serviceFactor(app->currentPlanetTier(), rng));
    EXPECT_EQ(app->campaign.housePriceFactor,
              testsupport::defaultNewCampaign().housePriceBytes[planet.house] + rng.next(2));
    EXPECT_EQ(app->campaign.mechs[1].status, 3);
    EXPECT_LT(app->campaign.mechs[1].conditionPercent, 100);
    EXPECT_GT(app->campaign.mechs[1].repairCost, 0);

    // No planets: nothing is drawn.
    app->planets.clear();
    // Equal generators afterwards show that all three calls return before their first draw.
    const CampaignRng before = app->campaignRng;
    app->refreshPlanetEconomy();
    app->refreshMarket();
    app->generateRecruitBoard();
    EXPECT_EQ(app->campaignRng, before);
}

}  // namespace
