// The mech lab's, repair's and market's pages on the synthetic folder: what their keys and clicks
// do, the money and repairs they move, and their golden frames. The goldens were recorded from this
// code's own output (QZ_UPDATE_GOLDEN=1) after the pictures were checked by eye against the drawing
// rules; they guard against regressions.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "campaign/app_rules.h"
#include "campaign/calendar.h"
#include "campaign/damaged_systems.h"
#include "campaign/gam_mech_record.h"
#include "campaign/mech_lab_rules.h"
#include "campaign/repair_rules.h"
#include "platform/keys.h"
#include "screens/repair_actions.h"
#include "tests/screens/frames/loaded_app.h"
#include "tests/support/png_golden.h"

namespace {

namespace key = platform::key;

// Takes the bare name, without extension, so "lab_menu" becomes lab_menu.png in the golden folder
// under QZ_SOURCE_DIR.
std::filesystem::path golden(const std::string& name) {
    return std::filesystem::path(QZ_SOURCE_DIR) / "tests" / "screens" / "frames" / "golden" / (name + ".png");
}

// The base fixture has loaded the synthetic folder before this constructor fills the lance, so
// walkers can be made from chassis at once. The tests count on the order of the lance: index 0 is
// the damaged walker of chassis 2, index 1 an undamaged one of chassis 6. Input goes straight to
// the App's key and click handlers, and the results are read back from its screen, cursors and
// campaign.
class MechLabScreens : public LoadedApp {
  protected:
    MechLabScreens() {
        host.client = {320, 200};  // client points are frame points
        app->campaign.mechs = {damagedWalker(2), makeMechFromChassis(6, -1)};
        app->screen = ScreenId::MechLabMenu;
    }

    // A walker of the chassis with a light engine, two heat sinks lost, its first weapon heavily
    // damaged and two armour sections hit.
    MechRecord damagedWalker(ChassisType type) const {
        // The four kinds of damage set here come back from damagedSystemList as items 0 (engine),
        // 4 (heat sinks), 10 (armour) and 11 (first weapon). RepairOneUnit checks that list and
        // picks its cursor positions from it, so another kind of damage here would shift them.
        MechRecord mech = makeMechFromChassis(type, 0);
        mech.systemLevels[0] = 1;
        mech.heatSinks = mech.heatSinksMax - 2;
        mech.weapons[0].state = 2;
        mech.armorLevels[1] = 1;
        mech.armorLevels[5] = 3;
        // Has to follow the edits, since the condition is derived from the levels set above.
        app->refreshMechCondition(mech);
        return mech;
    }

    void press(std::uint32_t virtualKey) { app->handleKeyDown(virtualKey); }
    void click(std::int32_t x, std::int32_t y) { app->handleMouseClick(x, y, false); }
    // Selects the walker before the page opens, so the page is entered for the right one. Tests
    // set the page's own cursor after this call.
    void review(std::uint32_t walker, ScreenId screen) {
        app->cursors.mechCursor = walker;
        app->setScreen(screen, true);
    }
    // The price of one unit of repair, not of the whole item: two lost heat sinks cost twice what
    // this returns for item 4. The planet's service factor is part of the price, so a test has to
    // ask on the planet where it repairs.
    std::uint32_t itemCost(const MechRecord& mech, std::uint32_t item) const {
        return repairItemCost(app->repairPrices, normaliseChassisType(mech.chassisType),
                              app->campaign.planetServiceFactor, item, gamMechRecordOf(mech));
    }
    // Every part of every chassis marked missing on this planet.
    void markAllPartsMissing() {
        // A 1 settles that the part is missing, which takes chance out of a test. A cleared entry
        // leaves the matter to a draw, as RepairTimeByWalkerIndex needs.
        for (auto& chassis : app->campaign.repairAvailability)
            chassis.fill(1);
    }
};

TEST_F(MechLabScreens, LabMenuRows) {
    press(key::Return);  // REVIEW MECHS
    EXPECT_EQ(app->screen, ScreenId::MechReviewList);
    EXPECT_EQ(app->cursors.mechCursor, 0u);

    app->setScreen(ScreenId::MechLabMenu, true);
    // A stale value, here and in the cases below, so that the check for 0 proves a reset and not
    // just an untouched default.
    app->cursors.ammoCursor = 4;
    click(100, 158);  // EXTRA AMMO
    EXPECT_EQ(app->screen, ScreenId::MechExtraAmmo);
    EXPECT_EQ(app->cursors.ammoCursor, 0u);
    EXPECT_EQ(app->cursors.labCursor, 1u);

    app->setScreen(ScreenId::MechLabMenu, true);
    app->cursors.marketCursor = 1;
    // The scroll has to be reset together with the cursor, or the list would open at row 0 with
    // that row scrolled out of view.
    app->campaign.marketScroll = 3;
    click(100, 167);  // BUY MECHS
    EXPECT_EQ(app->screen, ScreenId::MechBuyList);
    EXPECT_EQ(app->cursors.marketCursor, 0u);
    EXPECT_EQ(app->campaign.marketScroll, 0u);

    app->setScreen(ScreenId::MechLabMenu, true);
    app->campaign.marketStock.reset();
    try {
        // Called directly so that the exception can be caught here. The screen check after the
        // block shows that the throw comes before any change of screen.
        app->selectMechLabItem(2);
        ADD_FAILURE() << "BUY MECHS without a market";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "market is not initialized");
    }
    EXPECT_EQ(app->screen, ScreenId::MechLabMenu);

    app->cursors.labCursor = 3;
    press(key::Return);  // DONE
    EXPECT_EQ(app->screen, ScreenId::MainMenu);
}

TEST_F(MechLabScreens, LabDonePromptIsOfferedOnce) {
    // Flag 38 makes the prompt due and flag 39 records that it was offered. Flag 38 stays set for
    // the second DONE, so flag 39 alone has to hold the prompt back.
    app->campaign.storyFlags[38] = 1;
    app->selectMechLabItem(3);
    EXPECT_EQ(app->screen, ScreenId::CampaignMessage);
    EXPECT_EQ(app->campaign.storyFlags[39], 1);
    ASSERT_FALSE(app->campaign.messagePages.empty());
    const std::vector<MessageChoice> expected = {{u"FIGHT", 20}, {u"RUN", 21}};
    // The choices hang on the last page, each pairing its caption with the number of the action it
    // stands for.
    EXPECT_EQ(app->campaign.messagePages.back().choices, expected);

    // The message is cleared by hand, without taking either choice, so the second DONE starts from
    // the lab as if the prompt had simply gone.
    app->clearCampaignMessage();
    app->setScreen(ScreenId::MechLabMenu, true);
    app->selectMechLabItem(3);
    EXPECT_EQ(app->screen, ScreenId::MainMenu);
}

TEST_F(MechLabScreens, ReviewListAndStatusMenu) {
    app->setScreen(ScreenId::MechReviewList, true);
    click(100, 71);  // the second walker's row opens it
    EXPECT_EQ(app->screen, ScreenId::MechStatus);
    EXPECT_EQ(app->cursors.mechCursor, 1u);
    EXPECT_EQ(app->cursors.statusCursor, 0u);
    press(key::Escape);
    // The cursor counts the walkers first and DONE after them, so with two walkers DONE is index
    // 2, the length of the list.
    app->cursors.mechCursor = 2;  // DONE
    press(key::Return);
    EXPECT_EQ(app->screen, ScreenId::MechLabMenu);

    // The clicks reach the first, third and fifth rows, 8 pixels apart. Repair all (cursor 1) and
    // selling (cursor 3) have tests of their own below.
    const struct {
        std::int32_t y;
        ScreenId after;
    } rows[] = {{150, ScreenId::MechRepairStatus},
                {166, ScreenId::MechReloadPrompt},
                {182, ScreenId::MechReviewList}};
    for (const auto& row : rows) {
        review(0, ScreenId::MechStatus);
        // Both cursors are made stale for every row, but each is checked only when its own page
        // opens.
        app->cursors.repairCursor = 3;
        app->cursors.reloadCursor = 1;
        click(60, row.y);
        EXPECT_EQ(app->screen, row.after) << row.y;
        if (row.after == ScreenId::MechRepairStatus) {
            EXPECT_EQ(app->cursors.repairCursor, 0u);
        }
        if (row.after == ScreenId::MechReloadPrompt) {
            EXPECT_EQ(app->cursors.reloadCursor, 0u);
        }
    }
}

TEST_F(MechLabScreens, ReloadPrompt) {
    MechRecord& mech = app->campaign.mechs[0];
    // Emptied so that a reload costs something. With a cost of 0 the wealth checks below would
    // pass without any payment.
    mech.ammunition = {};
    const std::uint32_t cost = app->reloadCost(mech);
    ASSERT_GT(cost, 0u);
    // Exactly the cost, so the reload must be allowed at equality and must leave 0.
    app->campaign.wealth = cost;

    review(0, ScreenId::MechReloadPrompt);
    press(key::Down);
    press(key::Return);  // CANCEL
    EXPECT_EQ(app->screen, ScreenId::MechStatus);
    // CANCEL leaves the cursor on the reload row (2), while a completed reload below moves it to
    // the first row (0).
    EXPECT_EQ(app->cursors.statusCursor, 2u);
    EXPECT_EQ(app->campaign.wealth, cost);

    app->setScreen(ScreenId::MechReloadPrompt, true);
    click(80, 175);  // RELOAD
    EXPECT_EQ(app->screen, ScreenId::MechStatus);
    EXPECT_EQ(app->cursors.statusCursor, 0u);
    EXPECT_EQ(app->campaign.wealth, 0u);
    EXPECT_EQ(app->campaign.mechs[0].ammunition, defaultAmmunitionLoadout(app->campaign.mechs[0]));
}

TEST_F(MechLabScreens, SellingTakesTwoHalfDaysAndAnOffer) {
    // On this planet (tier 4) the market buys while its two stamps differ; no weekly boards come
    // within the half-days the sales take here.
    app->campaign.date.weekCounter = 0;
    // Equal stamps make the market refuse. Setting stampB to 5 further down makes them differ and
    // brings the offer.
    app->campaign.marketStock->stampA = 4;
    app->campaign.marketStock->stampB = 4;
    review(1, ScreenId::MechStatus);
    app->cursors.statusCursor = 3;
    // Copied before the key is pressed. The refused attempt must cost the same two half-days as
    // any other.
    CampaignDate expected = app->campaign.date;
    advanceDate(expected, 2);
    press(key::Return);
    EXPECT_EQ(app->campaign.date, expected);
    EXPECT_EQ(app->screen, ScreenId::MechSellRefused);
    press(key::Return);
    EXPECT_EQ(app->screen, ScreenId::MechStatus);

    app->campaign.marketStock->stampB = 5;
    const std::uint64_t wealth = app->campaign.wealth;
    // The refusal left the cursor on the sell row, so Return alone tries again.
    press(key::Return);
    ASSERT_EQ(app->screen, ScreenId::MechSellOffer);
    // Read while the walker is still in the lance, because accepting the offer removes it.
    const auto price = static_cast<std::uint64_t>(app->marketSalePrice(app->campaign.mechs[1]));
    press(key::Down);
    press(key::Return);  // REJECT
    EXPECT_EQ(app->screen, ScreenId::MechStatus);
    EXPECT_EQ(app->cursors.statusCursor, 3u);

    // Opens the offer page directly instead of selling again from the menu, so no further
    // half-days pass.
    app->setScreen(ScreenId::MechSellOffer, true);
    app->cursors.labCursor = 3;
    click(70, 168);  // ACCEPT
    EXPECT_EQ(app->screen, ScreenId::MechLabMenu);
    EXPECT_EQ(app->cursors.labCursor, 0u);
    EXPECT_EQ(app->campaign.mechs.size(), 1u);
    EXPECT_EQ(app->campaign.wealth, wealth + price);
}

TEST_F(MechLabScreens, ExtraAmmo) {
    app->setScreen(ScreenId::MechExtraAmmo, true);
    const auto& kinds = ammunitionKindTable();
    // Enough for one pack exactly, so the wealth tells whether a click bought: the first must
    // leave it alone and the second must bring it to 0.
    app->campaign.wealth = kinds[5].unitPrice;
    app->campaign.ammoInHold = {};
    click(60, 164);  // selects the machine-gun row
    EXPECT_EQ(app->cursors.ammoCursor, 5u);
    EXPECT_EQ(app->campaign.ammoInHold[5], 0);
    click(60, 164);  // buys a pack
    EXPECT_EQ(app->campaign.ammoInHold[5], 1);
    EXPECT_EQ(app->campaign.wealth, 0u);

    // Plenty of money, so that only the pack limit can stop the purchase.
    app->campaign.wealth = 1'000'000;
    app->campaign.ammoInHold[5] = kHoldPackLimit;
    press(key::Return);
    EXPECT_EQ(app->campaign.ammoInHold[5], kHoldPackLimit);

    // The machine-gun row, 5, is the last kind, so one step down reaches DONE.
    press(key::Down);  // DONE
    press(key::Return);
    EXPECT_EQ(app->screen, ScreenId::MechLabMenu);
    EXPECT_EQ(app->cursors.labCursor, 1u);
}

TEST_F(MechLabScreens, RepairAllRefusals) {
    review(1, ScreenId::MechStatus);  // undamaged
    const std::uint64_t wealth = app->campaign.wealth;
    app->cursors.statusCursor = 1;
    press(key::Return);
    EXPECT_EQ(app->screenNotice, u"THIS MECH IS NOT DAMAGED.");
    EXPECT_EQ(app->campaign.wealth, wealth);
    // While a notice is up, a key is used up by clearing it. The cursor stays on row 1 although
    // Down would otherwise move it.
    press(key::Down);  // only clears the notice
    EXPECT_TRUE(app->screenNotice.empty());
    EXPECT_EQ(app->cursors.statusCursor, 1u);

    review(0, ScreenId::MechStatus);
    // A copy, not a reference, so that it still holds the state before the attempt.
    const MechRecord before = app->campaign.mechs[0];
    // One short of the full price. The whole repair is refused, with no part of it done for the
    // money at hand.
    app->campaign.wealth = static_cast<std::uint64_t>(mechRepairCost(*app, before)) - 1;
    repairAllSystems(*app);
    EXPECT_EQ(app->screenNotice, u"YOU DON'T HAVE ENOUGH MONEY");
    EXPECT_EQ(app->campaign.mechs[0], before);
}

// Repair all takes the full price first and then pays back each unit that could not be repaired.
// With every part missing that is one engine level, two heat sinks and two weapon levels. The
// wealth starts at exactly the price, so what remains at the end is the refund and nothing else.
TEST_F(MechLabScreens, RepairAllRefundsWhatStaysDamaged) {
    review(0, ScreenId::MechStatus);
    const MechRecord& mech = app->campaign.mechs[0];
    const auto price = static_cast<std::uint64_t>(mechRepairCost(*app, mech));
    // Unit prices are taken before the repair, for the items as the damaged list numbers them: 0
    // engine, 4 heat sinks, 11 the first weapon.
    const std::uint32_t engine = itemCost(mech, 0);
    const std::uint32_t heatSinks = itemCost(mech, 4);
    const std::uint32_t weapon = itemCost(mech, 11);
    ASSERT_GT(engine, 0u);
    markAllPartsMissing();
    app->campaign.wealth = price;
    app->cursors.repairCursor = 2;
    repairAllSystems(*app);
    EXPECT_EQ(app->screenNotice, u"NOT ALL PARTS WERE AVAILABLE.");
    // Armour never waits for parts; everything else is paid back.
    EXPECT_EQ(app->campaign.wealth, std::uint64_t{engine} + 2 * heatSinks + 2 * weapon);
    EXPECT_EQ(mech.armorLevels, (std::array<ConditionLevel, 9>{}));
    EXPECT_EQ(mech.systemLevels[0], 1);
    EXPECT_EQ(mech.weapons[0].state, 2);
    EXPECT_EQ(app->cursors.repairCursor, 0u);
    // The cost stored in the walker must match a fresh calculation over the damage that is left.
    EXPECT_EQ(app->campaign.mechs[0].repairCost, mechRepairCost(*app, mech));

    app->renderFrame();
    EXPECT_TRUE(testsupport::matchesGoldenPng(app->frame, golden("lab_repair_all_notice")));
}

TEST_F(MechLabScreens, RepairAllOfArmourAlone) {
    MechRecord& mech = app->campaign.mechs[1];
    // The first and the last of the nine sections, so a loop that misses either end is noticed.
    mech.armorLevels[0] = 2;
    mech.armorLevels[8] = 1;
    app->refreshMechCondition(mech);
    review(1, ScreenId::MechStatus);
    const auto price = static_cast<std::uint64_t>(mechRepairCost(*app, mech));
    // The 7 left over shows that exactly the price is taken, with nothing refunded and nothing
    // charged twice.
    app->campaign.wealth = price + 7;
    repairAllSystems(*app);
    EXPECT_EQ(app->screenNotice, u"ALL SYSTEMS ARE NOW FUNCTIONAL.");
    EXPECT_EQ(app->campaign.wealth, 7u);
    EXPECT_EQ(mech.armorLevels, (std::array<ConditionLevel, 9>{}));
    EXPECT_EQ(mech.conditionPercent, 100);
    EXPECT_EQ(mech.repairCost, 0);
}

TEST_F(MechLabScreens, RepairOneUnit) {
    review(0, ScreenId::MechRepairStatus);
    const std::vector<DamagedSystem> list = damagedSystemList(app->campaign.mechs[0]);
    // The order matters: the repair cursor is an index into this list, so 2 selects the armour and
    // 3 the first weapon.
    const std::vector<DamagedSystem> expected = {{0, 0}, {4, 0}, {10, 0}, {11, 0}};
    ASSERT_EQ(list, expected);

    // A weapon asks for the parts of item 10 + slot.
    app->campaign.repairAvailability[2][10] = 1;
    // Entry 3 is item 11, the weapon in slot 0. Its part is looked up at 10 + 0 = 10, one below
    // its number in the damaged list, which is why index 10 of chassis 2 was marked above.
    app->cursors.repairCursor = 3;
    const std::uint64_t wealth = app->campaign.wealth;
    press(key::Return);
    EXPECT_EQ(app->screenNotice, u"HAVE TO WAIT FOR PARTS");
    EXPECT_EQ(app->campaign.wealth, wealth);
    press(key::Return);  // clears the notice only
    EXPECT_TRUE(app->screenNotice.empty());

    // Armour never asks; one damaged section is cleared.
    markAllPartsMissing();
    app->cursors.repairCursor = 2;
    const std::uint32_t armour = itemCost(app->campaign.mechs[0], kRepairArmorItem);
    // Unlike repair all, a single repair that cannot be paid for gives no notice.
    app->campaign.wealth = armour - 1;
    press(key::Return);  // short by one: nothing at all
    EXPECT_TRUE(app->screenNotice.empty());
    EXPECT_EQ(app->campaign.mechs[0].armorLevels[1], 1);
    app->campaign.wealth = armour;
    press(key::Return);
    EXPECT_EQ(app->campaign.wealth, 0u);
    EXPECT_EQ(app->campaign.mechs[0].armorLevels[1], 0);
    // Only section 1, the first damaged one, is cleared. Section 5 keeps the armour entry in the
    // list, so the cursor can stay at 2.
    EXPECT_EQ(app->campaign.mechs[0].armorLevels[5], 3);
    EXPECT_EQ(app->cursors.repairCursor, 2u);
}

// The time a repair takes depends on the walker's place in the lance: 2 half-days at index 3, but
// 258 at index 10. The lance is filled with twelve walkers so that both places exist, and the
// expected date is worked out by advanceDate from the same starting date.
TEST_F(MechLabScreens, RepairTimeByWalkerIndex) {
    for (const auto& [index, halfDays] : {std::pair{3u, 2}, std::pair{10u, 258}}) {
        MechRecord walker = makeMechFromChassis(2, -1);
        // Level 2, so that one repaired unit shows as a drop to 1 and a second one would be
        // noticed.
        walker.systemLevels[0] = 2;
        app->refreshMechCondition(walker);
        app->campaign.mechs.assign(12, makeMechFromChassis(6, -1));
        app->campaign.mechs[index] = walker;
        app->campaign.repairAvailability = {};
        app->campaign.wealth = 10'000'000;
        CampaignDate expected = app->campaign.date;
        advanceDate(expected, halfDays);
        review(index, ScreenId::MechRepairStatus);
        app->cursors.repairCursor = 0;
        // Parts are found by a draw; the first draw that finds the engine repairs it.
        for (int attempt = 0; attempt < 50 && app->campaign.mechs[index].systemLevels[0] == 2; ++attempt) {
            // Cleared before each attempt so that the part is drawn for afresh, whatever the last
            // attempt left in the table.
            app->campaign.repairAvailability = {};
            app->repairSelectedSystem();
        }
        ASSERT_EQ(app->campaign.mechs[index].systemLevels[0], 1) << index;
        // The date may have moved by one repair only, so attempts that found no part must not have
        // taken any time.
        EXPECT_EQ(app->campaign.date, expected) << index;
    }
}

TEST_F(MechLabScreens, RepairingTheLastEntryLeavesAFunctionalWalker) {
    MechRecord& mech = app->campaign.mechs[1];
    // The only damage, so the list has one entry. The cursor is then set to 5, past its end, and
    // the repair must still reach that entry.
    mech.armorLevels[4] = 1;
    mech.status = 3;
    review(1, ScreenId::MechRepairStatus);
    app->cursors.repairCursor = 5;
    app->campaign.wealth = 1'000'000;
    app->repairSelectedSystem();
    EXPECT_EQ(app->cursors.repairCursor, 0u);
    EXPECT_EQ(app->campaign.mechs[1].status, 0);
    EXPECT_TRUE(damagedSystemList(app->campaign.mechs[1]).empty());
}

TEST_F(MechLabScreens, DrawingWithoutAWalkerShowsTheListOnce) {
    // Drawing itself changes the screen here. A walker page with nothing to show switches to the
    // review list and draws it in the same frame, so a second render must give the same picture.
    // The sell offer goes to the lab menu instead.
    app->campaign.mechs.clear();
    for (ScreenId screen : {ScreenId::MechStatus, ScreenId::MechRepairStatus, ScreenId::MechReloadPrompt}) {
        app->screen = screen;
        const FrameBuffer first = render();
        EXPECT_EQ(app->screen, ScreenId::MechReviewList);
        EXPECT_EQ(differingRows(render(), first), std::make_pair(-1, -1));
        EXPECT_EQ(app->screen, ScreenId::MechReviewList);
    }
    app->screen = ScreenId::MechSellOffer;
    render();
    EXPECT_EQ(app->screen, ScreenId::MechLabMenu);
    press(key::Return);  // an empty list goes back to the lab
    app->setScreen(ScreenId::MechReviewList, true);
    // With no walkers DONE is the first row, so Return leaves the list.
    press(key::Return);
    EXPECT_EQ(app->screen, ScreenId::MechLabMenu);
}

TEST_F(MechLabScreens, MarketPurchases) {
    ASSERT_FALSE(app->campaign.marketOffers.empty());
    const std::size_t offers = app->campaign.marketOffers.size();
    app->setScreen(ScreenId::MechBuyList, true);
    press(key::Return);
    ASSERT_EQ(app->screen, ScreenId::MechBuyStatus);
    const std::uint32_t price = 50'000;
    // A fixed price in place of the generated one, so that the wealth can be set one below it and
    // then equal to it.
    app->campaign.marketOffers[0].price = price;

    app->campaign.wealth = price - 1;
    press(key::Return);
    EXPECT_EQ(app->screen, ScreenId::MechBuyCannotAfford);
    click(5, 5);
    EXPECT_EQ(app->screen, ScreenId::MechBuyStatus);

    click(60, 180);  // DAMAGE LEVELS
    EXPECT_EQ(app->screen, ScreenId::MechBuyDamageStatus);
    click(60, 166);
    EXPECT_EQ(app->screen, ScreenId::MechBuyStatus);

    const std::vector<MechRecord> owned = app->campaign.mechs;
    // Twelve walkers make a full lance. The wealth is still one short at this point, so reaching
    // the page for too many walkers shows that the room in the lance is checked before the money.
    app->campaign.mechs.assign(12, makeMechFromChassis(6, -1));
    // The click on DAMAGE LEVELS left the cursor on that row, one below BUY.
    press(key::Up);  // BUY
    press(key::Return);
    EXPECT_EQ(app->screen, ScreenId::MechBuyTooMany);
    press(key::Return);
    app->campaign.mechs = owned;

    app->campaign.wealth = price;
    // BUY is still selected after the refusal. The purchase takes the exact price, adds the walker
    // and removes its offer from the board.
    press(key::Return);
    EXPECT_EQ(app->screen, ScreenId::MechBuyList);
    EXPECT_EQ(app->campaign.wealth, 0u);
    EXPECT_EQ(app->campaign.mechs.size(), owned.size() + 1);
    EXPECT_EQ(app->campaign.marketOffers.size(), offers - 1);
    if (app->campaign.marketOffers.empty()) {
        EXPECT_TRUE(testsupport::matchesGoldenPng(render(), golden("lab_market_empty")));
    }
}

TEST_F(MechLabScreens, EmptyMarketAndItsDoneRow) {
    app->campaign.marketOffers.clear();
    app->setScreen(ScreenId::MechBuyList, true);
    EXPECT_TRUE(testsupport::matchesGoldenPng(render(), golden("lab_market_empty")));
    click(100, 100);
    EXPECT_EQ(app->screen, ScreenId::MechLabMenu);
    // Leaving the market puts the lab cursor back on BUY MECHS, row 2.
    EXPECT_EQ(app->cursors.labCursor, 2u);

    app->screen = ScreenId::MechBuyStatus;  // the offer went while the page was shown
    render();
    EXPECT_EQ(app->screen, ScreenId::MechBuyList);

    app->campaign.marketStock.reset();
    // Missing stock is an error even for drawing, unlike an empty list of offers, which has a page
    // of its own.
    try {
        render();
        ADD_FAILURE() << "the market list drew without a market";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "market is not initialized");
    }
}

TEST_F(MechLabScreens, ReviewListRowsAndPilots) {
    // The highlighted row (colour 14) is where the Part puts DONE: y 60 with no walkers, y 180 with
    // twelve; nothing above it in the list is highlighted.
    const std::uint32_t highlight = color(14);
    for (const std::size_t walkers : {std::size_t{0}, std::size_t{12}}) {
        app->campaign.mechs.assign(walkers, makeMechFromChassis(6, -1));
        // One past the last walker, which is the DONE row.
        app->cursors.mechCursor = static_cast<std::uint32_t>(walkers);
        app->screen = ScreenId::MechReviewList;
        const FrameBuffer frame = render();
        // Rows are 10 pixels apart from y 60, so twelve walkers give 60 + 10 * 12 = 180.
        const int doneY = 60 + 10 * static_cast<int>(walkers);
        EXPECT_GT(countInRows(frame, doneY, doneY + 8, highlight, 54, 266), 0u) << walkers;
        EXPECT_EQ(countInRows(frame, 47, doneY, highlight, 54, 266), 0u) << walkers;
    }

    // A pilot slot whose crew slot is empty reads like no pilot at all.
    app->campaign.mechs = {makeMechFromChassis(2, -1)};
    app->campaign.pilots[2].engaged = false;
    const FrameBuffer unassigned = render();
    app->campaign.mechs[0].pilotSlot = 2;
    EXPECT_EQ(differingRows(render(), unassigned), std::make_pair(-1, -1));
    // The counterpart to the check above: an assigned pilot does change the picture, so the
    // equality there is not just a column that is never drawn.
    app->campaign.mechs[0].pilotSlot = 0;
    EXPECT_NE(differingRows(render(), unassigned), std::make_pair(-1, -1));
}

TEST_F(MechLabScreens, MarketListScrollsTwelveRows) {
    const MarketOffer offer = app->campaign.marketOffers[0];
    app->campaign.marketOffers.assign(15, offer);
    app->campaign.marketScroll = 3;
    app->screen = ScreenId::MechBuyList;
    const std::uint32_t highlight = color(14);
    // With 15 offers scrolled by 3, offers 3 to 14 fill the twelve rows. Cursor 14 is then row 11,
    // at 60 + 10 * 11 = 170, and cursor 15 is DONE, below the twelfth row at 180.
    for (const auto& [cursor, y] : {std::pair{14u, 170}, std::pair{15u, 180}}) {
        app->cursors.marketCursor = cursor;
        const FrameBuffer frame = render();
        EXPECT_GT(countInRows(frame, y, y + 8, highlight, 98, 222), 0u) << cursor;
        EXPECT_EQ(countInRows(frame, 47, y, highlight, 98, 222), 0u) << cursor;
    }
}

TEST_F(MechLabScreens, DamageLevelsOfAnUndamagedOffer) {
    app->campaign.marketOffers[0].mech = makeMechFromChassis(6, -1);
    app->cursors.marketCursor = 0;
    app->screen = ScreenId::MechBuyDamageStatus;
    const FrameBuffer frame = render();
    EXPECT_EQ(countInRows(frame, 16, 160, color(12), 10, 166), 0u);
    // Shows that the box does hold text, without which the missing colour 12 would prove nothing.
    EXPECT_GT(countInRows(frame, 16, 160, color(7), 10, 166), 0u);
}

TEST_F(MechLabScreens, GoldenFrames) {
    app->campaign.wealth = 1'234'567;
    app->campaign.ammoInHold = {12, 0, 340, 0, 0, 9999};
    MechRecord& mech = app->campaign.mechs[0];
    // Each level from 0 to 3 appears twice, with a 5 in the last section. Together with the
    // negative ammunition below, this pins how unusual values are drawn.
    mech.armorLevels = {0, 1, 2, 3, 0, 1, 2, 3, 5};
    mech.ammunition[0] = -4;
    app->refreshMechCondition(mech);
    // Copied after the refresh, so the market pages show the same walker with its derived values
    // up to date.
    app->campaign.marketOffers[0].mech = app->campaign.mechs[0];
    // Switched off so that its state has no part in the pictures compared.
    app->mechLabAmbient.active = false;

    const struct {
        ScreenId screen;
        const char* name;
    } pages[] = {
        {ScreenId::MechLabMenu, "lab_menu"},
        {ScreenId::MechReviewList, "lab_review_list"},
        {ScreenId::MechStatus, "lab_status"},
        {ScreenId::MechReloadPrompt, "lab_reload"},
        {ScreenId::MechSellOffer, "lab_sell_offer"},
        {ScreenId::MechSellRefused, "lab_sell_refused"},
        {ScreenId::MechExtraAmmo, "lab_extra_ammo"},
        {ScreenId::MechRepairStatus, "lab_repair"},
        {ScreenId::MechBuyList, "lab_market_list"},
        {ScreenId::MechBuyStatus, "lab_market_status"},
        {ScreenId::MechBuyDamageStatus, "lab_market_damage"},
        {ScreenId::MechBuyCannotAfford, "lab_market_cannot_afford"},
        {ScreenId::MechBuyTooMany, "lab_market_too_many"},
    };
    // Most cursors are moved off the first row, so the goldens also fix where the highlight falls.
    // The walker cursor stays at 0, the damaged one.
    app->cursors.labCursor = 2;
    app->cursors.mechCursor = 0;
    app->cursors.statusCursor = 1;
    app->cursors.reloadCursor = 1;
    app->cursors.sellCursor = 1;
    app->cursors.ammoCursor = 2;
    app->cursors.repairCursor = 1;
    app->cursors.marketMenuCursor = 1;
    for (const auto& page : pages) {
        // Set directly, not through setScreen, so the cursors prepared above are what the page is
        // drawn with.
        app->screen = page.screen;
        EXPECT_TRUE(testsupport::matchesGoldenPng(render(), golden(page.name))) << page.name;
        // A page that lacks its data moves to another screen while it is drawn, so this makes sure
        // the picture is of the page named.
        EXPECT_EQ(app->screen, page.screen) << page.name;
    }
}

}  // namespace
