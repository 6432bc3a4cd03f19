/*
 * Checks the trade in walkers and ammunition, with the repair state and prices behind it. A sale
 * takes the walker off the roster and, if the market has a free slot, writes it there and adds an
 * offer that names the slot; a purchase goes the other way and empties the slot. Slots and offer
 * list therefore have to change together. Walker prices are worked out with the app's own rule
 * functions and loaded tables. Refusals show up as a change of screen.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

#include "campaign/app_rules.h"
#include "campaign/gam_mech_record.h"
#include "campaign/market_stock.h"
#include "tests/campaign/app_fixture.h"
#include "tests/support/main_image_builder.h"

namespace {

// Sets up loaded tables, an empty market and a single planet of tier 3, which answers for whatever
// index is stored. The service factor 40 enters the repair costs, so expected costs have to use it
// too.
class MarketAppTest : public CampaignAppTest {
  protected:
    MarketAppTest() {
        app->mainImage = testsupport::completeCampaignImage();
        app->loadCampaignTables();
        PlanetRecord planet;
        planet.tier = 3;
        app->planets = {planet};
        app->campaign.planetServiceFactor = 40;
        app->campaign.marketStock = MarketStock{};
    }

    // n offers in slots i mod 12, priced 1000 x (i + 1).
    void stockOffers(std::size_t n) {
        app->campaign.marketOffers.clear();
        for (std::size_t i = 0; i < n; ++i) {
            // Even offers are chassis 0 and odd ones chassis 6. With 13 offers the last has index
            // 12, costs 13,000 and shares slot 0 with the first.
            MarketOffer offer{makeMechFromChassis(i % 2 == 0 ? 0 : 6, -1),
                              static_cast<std::uint32_t>(1000 * (i + 1)), i % 12};
            app->campaign.marketStock->slots[i % 12].chassis =
                static_cast<std::uint16_t>(offer.mech.chassisType);
            app->campaign.marketOffers.push_back(offer);
        }
    }
};

TEST_F(MarketAppTest, LoadsTheThreeTablesFromTheImage) {
    EXPECT_EQ(app->marketTables.tierFactor, testsupport::defaultMarketTables().tierFactor);
    EXPECT_EQ(app->salvageTables.employerPercent, testsupport::defaultSalvageTables().employerPercent);
    EXPECT_EQ(app->repairPrices.armorPrices, testsupport::defaultRepairPrices().armorPrices);
    // Loading also checks what the tables contain: this one changed byte is enough to make it
    // throw.
    app->mainImage[kMarketClassSpanOffset + 1] = 9;
    EXPECT_THROW(app->loadCampaignTables(), std::runtime_error);
}

TEST_F(MarketAppTest, MarketPresenceAndAvailabilityReset) {
    EXPECT_NO_THROW(app->requireMarket());
    app->campaign.marketStock.reset();
    try {
        app->requireMarket();
        ADD_FAILURE();
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "market is not initialized");
    }
    app->campaign.repairAvailability[3][4] = 1;
    app->screenNotice = u"HAVE TO WAIT FOR PARTS";
    app->clearRepairAvailability();
    EXPECT_EQ(app->campaign.repairAvailability, RepairAvailability{});
    EXPECT_TRUE(app->screenNotice.empty());
}

TEST_F(MarketAppTest, CurrentPlanetTier) {
    // Stored tiers are held between 1 and 4 when read, so 0 becomes 1 and 9 becomes 4.
    for (const auto& [stored, tier] : {std::pair{0, 1}, std::pair{2, 2}, std::pair{4, 4}, std::pair{9, 4}}) {
        app->planets[0].tier = static_cast<std::uint8_t>(stored);
        EXPECT_EQ(app->currentPlanetTier(), tier);
    }
    app->planets.push_back(app->planets[0]);
    app->planets[1].tier = 2;
    app->campaign.currentPlanet = 200;  // read as the last planet
    EXPECT_EQ(app->currentPlanetTier(), 2);
    // Reads as the first planet, which still holds the 9 from the loop's last round and so answers
    // 4.
    app->campaign.currentPlanet = -3;
    EXPECT_EQ(app->currentPlanetTier(), 4);
    app->planets.clear();
    EXPECT_EQ(app->currentPlanetTier(), 1);
}

TEST_F(MarketAppTest, SellingAWalker) {
    MechRecord first = makeMechFromChassis(6, 1);
    first.armorLevels[3] = 2;
    first.ammunition[0] = 500;
    app->campaign.mechs = {makeMechFromChassis(2, 0), first, makeMechFromChassis(0, -1)};
    // The offers fill slots 0 to 2. Freeing slot 1 and erasing its offer leaves a gap between two
    // listed offers, and the sold walker has to land there to keep the list in slot order.
    stockOffers(3);
    app->campaign.marketStock->slots[1].chassis = kEmptyMarketSlot;  // slots 1 and 3.. are free
    app->campaign.marketOffers.erase(app->campaign.marketOffers.begin() + 1);
    app->campaign.marketStock->stampA = 9;
    app->campaign.marketStock->stampB = 1;
    app->cursors.mechCursor = 1;
    app->campaign.wealth = 5000;

    const std::int32_t repairCost = mechRepairTotalCost(app->repairPrices, 6, 40, gamMechRecordOf(first));
    // The last argument chooses between the price the market pays (false) and its resale price
    // (true); both start from the same repair cost.
    const std::int32_t paid = marketSalePriceRule(app->marketTables, 6, 3, repairCost, false);
    const std::int32_t resale = marketSalePriceRule(app->marketTables, 6, 3, repairCost, true);
    ASSERT_GT(paid, 0);
    EXPECT_EQ(app->marketSalePrice(first), paid);
    app->sellSelectedMech();

    EXPECT_EQ(app->screen, ScreenId::MechLabMenu);
    EXPECT_EQ(app->campaign.wealth, 5000u + static_cast<std::uint64_t>(paid));
    EXPECT_EQ(app->campaign.marketStock->stampB, 2);
    const MarketSlot& slot = app->campaign.marketStock->slots[1];
    EXPECT_EQ(slot.chassis, 6);
    EXPECT_EQ(slot.record, gamMechRecordOf(first));
    // The slot's count is the chassis maximum from the tables, not the 500 set on the sold walker.
    EXPECT_EQ(slot.ammoCounts[0], app->marketTables.ammoMaximum[6][0]);
    ASSERT_EQ(app->campaign.marketOffers.size(), 3u);
    EXPECT_EQ(app->campaign.marketOffers[0].slot, 0u);
    EXPECT_EQ(app->campaign.marketOffers[1].slot, 1u);
    // The larger of the two prices is listed, so the offer never costs less than the market paid.
    EXPECT_EQ(app->campaign.marketOffers[1].price, static_cast<std::uint32_t>(std::max(paid, resale)));
    EXPECT_EQ(app->campaign.marketOffers[1].mech.armorLevels[3], 2);
    EXPECT_EQ(app->campaign.marketOffers[2].slot, 2u);
    ASSERT_EQ(app->campaign.mechs.size(), 2u);
    // The walker behind the sold one has moved up to index 1, so the unchanged cursor now selects
    // it.
    EXPECT_EQ(app->campaign.mechs[1].chassisType, 0u);
    EXPECT_EQ(app->cursors.mechCursor, 1u);

    // The last walker sold: the selection moves up; wealth stays at its cap.
    app->campaign.wealth = 9999999999ull;
    app->sellSelectedMech();
    EXPECT_EQ(app->campaign.wealth, 10000000000ull);
    EXPECT_EQ(app->cursors.mechCursor, 0u);
    app->sellSelectedMech();
    EXPECT_TRUE(app->campaign.mechs.empty());
    EXPECT_EQ(app->cursors.mechCursor, 0u);
    // stampB goes up by one with each completed sale: 1 + 3 = 4.
    EXPECT_EQ(app->campaign.marketStock->stampB, 4);
}

TEST_F(MarketAppTest, SaleRefusedOrWithoutAWalker) {
    app->campaign.mechs = {makeMechFromChassis(2, 0)};
    // With both stamps at 2, tier 3 refuses the sale and the walker stays. The same stamps let a
    // sale through once the tier is lowered to 1 below.
    app->campaign.marketStock->stampA = 2;
    app->campaign.marketStock->stampB = 2;
    app->sellSelectedMech();
    EXPECT_EQ(app->screen, ScreenId::MechSellRefused);
    EXPECT_EQ(app->campaign.mechs.size(), 1u);
    app->cursors.mechCursor = 1;
    app->sellSelectedMech();
    EXPECT_EQ(app->screen, ScreenId::MechLabMenu);

    // A full market buys the walker without listing it.
    app->planets[0].tier = 1;
    app->cursors.mechCursor = 0;
    // Any chassis number other than kEmptyMarketSlot marks a slot as taken, so no slot is left for
    // the sale.
    for (MarketSlot& slot : app->campaign.marketStock->slots)
        slot.chassis = 3;
    app->sellSelectedMech();
    EXPECT_TRUE(app->campaign.mechs.empty());
    EXPECT_TRUE(app->campaign.marketOffers.empty());
}

TEST_F(MarketAppTest, BuyingChecksInOrder) {
    stockOffers(2);
    app->cursors.marketCursor = 2;  // the DONE row
    app->buySelectedMarketMech();
    EXPECT_EQ(app->screen, ScreenId::MechBuyList);

    app->cursors.marketCursor = 1;
    app->campaign.wealth = 0;
    // Twelve walkers are refused before the money is looked at; with eleven the roster check
    // passes and the empty purse decides.
    app->campaign.mechs.assign(12, makeMechFromChassis(0, -1));
    app->buySelectedMarketMech();
    EXPECT_EQ(app->screen, ScreenId::MechBuyTooMany);  // even with the money short
    app->campaign.mechs.resize(11);
    app->buySelectedMarketMech();
    EXPECT_EQ(app->screen, ScreenId::MechBuyCannotAfford);
    EXPECT_EQ(app->campaign.marketOffers.size(), 2u);

    // Slots run from 0 to 11, so 12 has to throw, and it must do so before money or roster change.
    app->campaign.marketOffers[1].slot = 12;
    app->campaign.wealth = 1000000;
    EXPECT_THROW(app->buySelectedMarketMech(), std::out_of_range);
    EXPECT_EQ(app->campaign.wealth, 1000000u);
    EXPECT_EQ(app->campaign.mechs.size(), 11u);
}

TEST_F(MarketAppTest, BuyingTheLastOfThirteen) {
    stockOffers(13);
    app->campaign.mechs.clear();
    app->campaign.wealth = 20000;
    app->cursors.marketCursor = 12;
    app->campaign.marketScroll = 1;
    app->cursors.marketMenuCursor = 2;
    // A pilot number left on the offer must not come along: the bought walker has to start with
    // -1, no pilot.
    app->campaign.marketOffers[12].mech.pilotSlot = 3;
    app->buySelectedMarketMech();

    EXPECT_EQ(app->screen, ScreenId::MechBuyList);
    EXPECT_EQ(app->campaign.wealth, 20000u - 13000u);
    ASSERT_EQ(app->campaign.mechs.size(), 1u);
    EXPECT_EQ(app->campaign.mechs[0].pilotSlot, -1);
    EXPECT_EQ(app->campaign.mechs[0].repairCost, mechRepairCost(*app, app->campaign.mechs[0]));
    EXPECT_EQ(app->campaign.marketStock->slots[0].chassis, kEmptyMarketSlot);
    EXPECT_EQ(app->campaign.marketOffers.size(), 12u);
    // Twelve offers end at index 11, so the cursor steps back to the last offer instead of landing
    // on the DONE row at 12.
    EXPECT_EQ(app->cursors.marketCursor, 11u);
    EXPECT_EQ(app->campaign.marketScroll, 1u);
    EXPECT_EQ(app->cursors.marketMenuCursor, 0u);
    EXPECT_EQ(app->marketListingCount(), 12u);

    // The only offer bought: the cursor returns to 0.
    stockOffers(1);
    app->cursors.marketCursor = 0;
    app->buySelectedMarketMech();
    EXPECT_TRUE(app->campaign.marketOffers.empty());
    EXPECT_EQ(app->cursors.marketCursor, 0u);
}

TEST_F(MarketAppTest, ListViewOnTheDoneRow) {
    stockOffers(20);
    app->cursors.marketCursor = 20;
    app->clampMarketListView();
    EXPECT_EQ(app->campaign.marketScroll, 8u);
    // The DONE row, index 20 after 20 offers, is a valid place for the cursor, so 25 is pulled
    // back to 20 and not to 19.
    app->cursors.marketCursor = 25;
    app->clampMarketListView();
    EXPECT_EQ(app->cursors.marketCursor, 20u);
}

TEST_F(MarketAppTest, ExtraAmmunition) {
    app->cursors.ammoCursor = 3;
    app->campaign.wealth = 2000;
    app->buyExtraAmmo();
    EXPECT_EQ(app->campaign.ammoInHold[3], 1);
    // 2,000 - 1,274 leaves 726, too little for a second purchase, so the next call adds nothing to
    // the hold.
    EXPECT_EQ(app->campaign.wealth, 2000u - 1274u);
    app->buyExtraAmmo();
    EXPECT_EQ(app->campaign.ammoInHold[3], 1);
    app->cursors.ammoCursor = 6;
    app->buyExtraAmmo();
    EXPECT_EQ(app->screen, ScreenId::MechLabMenu);
}

TEST_F(MarketAppTest, ConditionRefreshAndPreDamage) {
    MechRecord mech = makeMechFromChassis(4, 0);
    mech.systemLevels[7] = 3;
    mech.armorLevels[0] = 3;
    // Starts at 0 so that the refresh itself has to raise it to 3, the level given to both damaged
    // parts.
    mech.status = 0;
    app->refreshMechCondition(mech);
    EXPECT_EQ(mech.status, 3);
    EXPECT_EQ(mech.conditionPercent, 88);
    EXPECT_EQ(mech.repairCost, mechRepairTotalCost(app->repairPrices, 4, 40, gamMechRecordOf(mech)));
    EXPECT_GT(mech.repairCost, 0);
    EXPECT_EQ(app->reloadCost(mech), 0u);

    MechRecord fresh = makeMechFromChassis(3, -1);
    fresh.status = 3;
    host.now = 4242;
    applyRandomPreDamage(*app, fresh);
    MechRecord expected = makeMechFromChassis(3, -1);
    // host.now seeds the pre-damage, so a generator built from the same 4242 repeats its draws on
    // an equal walker. Status, condition and cost are checked separately, because they have to be
    // brought up to date after the damage is drawn.
    PreDamageGenerator generator(4242);
    drawPreDamage(expected, generator);
    EXPECT_EQ(fresh.armorLevels, expected.armorLevels);
    EXPECT_EQ(fresh.systemLevels, expected.systemLevels);
    EXPECT_EQ(fresh.status, 0);
    EXPECT_LT(fresh.conditionPercent, 100);
    EXPECT_EQ(fresh.repairCost, mechRepairCost(*app, fresh));
}

}  // namespace
