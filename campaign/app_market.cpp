/*
 * Sells the selected mech of the unit to the market and buys the selected market mech for the
 * unit. A trade has to keep the unit's mechs and wealth, the stock slots and the offer list in
 * step, since each offer refers to its stock slot by index. A refused trade changes only the
 * screen, and a completed one puts its cursor back inside the shortened list.
 */
#include <algorithm>
#include <stdexcept>

#include "campaign/app_rules.h"
#include "campaign/gam_mech_record.h"
#include "campaign/market_stock.h"
#include "campaign/mech_lab_rules.h"
#include "campaign/repair_rules.h"
#include "shell/app.h"

namespace {

constexpr std::uint64_t kWealthCap = 10000000000ull;

}  // namespace

void App::requireMarket() {
    if (!campaign.marketStock)
        throw std::runtime_error("market is not initialized");
}

std::size_t App::marketListingCount() const {
    return campaign.marketOffers.size();
}

// The clamp works on a 64-bit cursor, so the 32-bit one is copied out and written back.
void App::clampMarketListView() {
    std::uint64_t cursor = cursors.marketCursor;
    clampMarketView(cursor, campaign.marketScroll, campaign.marketOffers.size());
    cursors.marketCursor = static_cast<std::uint32_t>(cursor);
}

std::int32_t App::marketSalePrice(const MechRecord& mech) const {
    return marketSalePriceRule(marketTables, normaliseChassisType(mech.chassisType), currentPlanetTier(),
                               mechRepairCost(*this, mech), false);
}

MarketSlot App::marketSlotFromMech(const MechRecord& mech) const {
    return marketSlotOfMech(marketTables, mech);
}

void App::sellSelectedMech() {
    if (cursors.mechCursor >= campaign.mechs.size()) {
        setScreen(ScreenId::MechLabMenu, true);
        return;
    }
    requireMarket();
    const std::int32_t tier = currentPlanetTier();
    if (!acceptsSale(*campaign.marketStock, tier)) {
        setScreen(ScreenId::MechSellRefused, true);
        return;
    }
    const std::size_t sold = cursors.mechCursor;
    const MechRecord mech = campaign.mechs[sold];
    const ChassisType chassis = normaliseChassisType(mech.chassisType);
    const std::int32_t repairCost =
        mechRepairTotalCost(repairPrices, chassis, campaign.planetServiceFactor, gamMechRecordOf(mech));
    const std::int32_t paid = marketSalePriceRule(marketTables, chassis, tier, repairCost, false);
    // Differs from the price paid only in the last argument of the rule.
    const std::int32_t resale = marketSalePriceRule(marketTables, chassis, tier, repairCost, true);
    const MarketSlot slot = marketSlotFromMech(mech);

    // Income stops at the cap but does not lower wealth already above it: 9999999990 plus 50 gives
    // 10000000000, while 10000000500 stays unchanged. A negative price pays nothing.
    campaign.wealth = std::min(campaign.wealth + static_cast<std::uint64_t>(std::max(paid, 0)),
                               std::max(campaign.wealth, kWealthCap));
    campaign.marketStock->stampB = static_cast<std::uint16_t>(campaign.marketStock->stampB + 1);
    const auto empty = std::find_if(campaign.marketStock->slots.begin(), campaign.marketStock->slots.end(),
                                    [](const MarketSlot& s) { return s.chassis == kEmptyMarketSlot; });
    // Without an empty slot the mech is still sold and paid for, but it does not appear on the
    // market.
    if (empty != campaign.marketStock->slots.end()) {
        *empty = slot;
        const auto at = static_cast<std::uint64_t>(empty - campaign.marketStock->slots.begin());
        // Keeps the offers in slot order: with offers for slots 0, 2 and 5, a mech put in slot 3
        // goes before the one for slot 5.
        const auto place = std::find_if(campaign.marketOffers.begin(), campaign.marketOffers.end(),
                                        [&](const MarketOffer& offer) { return offer.slot > at; });
        // The market never asks less than it paid: 500 paid and a resale price of 450 list the
        // mech at 500.
        campaign.marketOffers.insert(
            place, MarketOffer{mech, static_cast<std::uint32_t>(std::max({paid, resale, 0})), at});
    }

    campaign.mechs.erase(campaign.mechs.begin() + static_cast<std::ptrdiff_t>(sold));
    // The cursor keeps its index and so moves on to the next mech; after selling the last of three
    // it steps from 2 back to 1.
    cursors.mechCursor =
        campaign.mechs.empty()
            ? 0
            : std::min(cursors.mechCursor, static_cast<std::uint32_t>(campaign.mechs.size() - 1));
    cursors.labCursor = 0;
    setScreen(ScreenId::MechLabMenu, true);
}

void App::buySelectedMarketMech() {
    if (cursors.marketCursor >= campaign.marketOffers.size()) {
        setScreen(ScreenId::MechBuyList, true);
        return;
    }
    if (campaign.mechs.size() >= kMaxOwnedMechs) {
        setScreen(ScreenId::MechBuyTooMany, true);
        return;
    }
    const std::size_t chosen = cursors.marketCursor;
    // A reference into the list, so price, slot and mech must be read before the erase below.
    const MarketOffer& offer = campaign.marketOffers[chosen];
    if (campaign.wealth < offer.price) {
        setScreen(ScreenId::MechBuyCannotAfford, true);
        return;
    }
    requireMarket();
    // Checked before any money moves, so the exception leaves the campaign unchanged.
    if (offer.slot >= campaign.marketStock->slots.size())
        throw std::out_of_range("market offer slot");

    MechRecord mech = offer.mech;
    mech.pilotSlot = -1;
    // Recomputed for the current planet instead of keeping the cost stored with the offer.
    mech.repairCost = mechRepairCost(*this, mech);
    campaign.wealth -= offer.price;
    campaign.marketStock->slots[offer.slot].chassis = kEmptyMarketSlot;
    campaign.mechs.push_back(std::move(mech));
    campaign.marketOffers.erase(campaign.marketOffers.begin() + static_cast<std::ptrdiff_t>(chosen));
    if (campaign.marketOffers.empty())
        cursors.marketCursor = 0;
    else if (cursors.marketCursor >= campaign.marketOffers.size())
        cursors.marketCursor = static_cast<std::uint32_t>(campaign.marketOffers.size() - 1);
    clampMarketListView();
    cursors.marketMenuCursor = 0;
    setScreen(ScreenId::MechBuyList, true);
}
