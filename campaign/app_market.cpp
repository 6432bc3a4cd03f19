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
    if (!marketStock)
        throw std::runtime_error("market is not initialized");
}

std::size_t App::marketListingCount() const {
    return marketOffers.size();
}

void App::clampMarketListView() {
    std::uint64_t cursor = cursors.marketCursor;
    clampMarketView(cursor, marketScroll, marketOffers.size());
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
    if (cursors.mechCursor >= mechs.size()) {
        setScreen(ScreenId::MechLabMenu, true);
        return;
    }
    requireMarket();
    const std::int32_t tier = currentPlanetTier();
    if (!acceptsSale(*marketStock, tier)) {
        setScreen(ScreenId::MechSellRefused, true);
        return;
    }
    const std::size_t sold = cursors.mechCursor;
    const MechRecord mech = mechs[sold];
    const ChassisType chassis = normaliseChassisType(mech.chassisType);
    const std::int32_t repairCost =
        mechRepairTotalCost(repairPrices, chassis, planetServiceFactor, gamMechRecordOf(mech));
    const std::int32_t paid = marketSalePriceRule(marketTables, chassis, tier, repairCost, false);
    const std::int32_t resale = marketSalePriceRule(marketTables, chassis, tier, repairCost, true);
    const MarketSlot slot = marketSlotFromMech(mech);

    wealth = std::min(wealth + static_cast<std::uint64_t>(std::max(paid, 0)), std::max(wealth, kWealthCap));
    marketStock->stampB = static_cast<std::uint16_t>(marketStock->stampB + 1);
    const auto empty = std::find_if(marketStock->slots.begin(), marketStock->slots.end(),
                                    [](const MarketSlot& s) { return s.chassis == kEmptyMarketSlot; });
    if (empty != marketStock->slots.end()) {
        *empty = slot;
        const auto at = static_cast<std::uint64_t>(empty - marketStock->slots.begin());
        const auto place = std::find_if(marketOffers.begin(), marketOffers.end(),
                                        [&](const MarketOffer& offer) { return offer.slot > at; });
        marketOffers.insert(place,
                            MarketOffer{mech, static_cast<std::uint32_t>(std::max({paid, resale, 0})), at});
    }

    mechs.erase(mechs.begin() + static_cast<std::ptrdiff_t>(sold));
    cursors.mechCursor =
        mechs.empty() ? 0 : std::min(cursors.mechCursor, static_cast<std::uint32_t>(mechs.size() - 1));
    setScreen(ScreenId::MechLabMenu, true);
}

void App::buySelectedMarketMech() {
    if (cursors.marketCursor >= marketOffers.size()) {
        setScreen(ScreenId::MechBuyList, true);
        return;
    }
    if (mechs.size() >= kMaxOwnedMechs) {
        setScreen(ScreenId::MechBuyTooMany, true);
        return;
    }
    const std::size_t chosen = cursors.marketCursor;
    const MarketOffer& offer = marketOffers[chosen];
    if (wealth < offer.price) {
        setScreen(ScreenId::MechBuyCannotAfford, true);
        return;
    }
    requireMarket();
    if (offer.slot >= marketStock->slots.size())
        throw std::out_of_range("market offer slot");

    MechRecord mech = offer.mech;
    mech.pilotSlot = -1;
    mech.repairCost = mechRepairCost(*this, mech);
    wealth -= offer.price;
    marketStock->slots[offer.slot].chassis = kEmptyMarketSlot;
    mechs.push_back(std::move(mech));
    marketOffers.erase(marketOffers.begin() + static_cast<std::ptrdiff_t>(chosen));
    if (marketOffers.empty())
        cursors.marketCursor = 0;
    else if (cursors.marketCursor >= marketOffers.size())
        cursors.marketCursor = static_cast<std::uint32_t>(marketOffers.size() - 1);
    clampMarketListView();
    cursors.marketMenuCursor = 0;
    setScreen(ScreenId::MechBuyList, true);
}
