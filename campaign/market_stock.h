#pragma once
// A planet's walker market: its stock drawn from the campaign generator in the old game's order,
// the used condition of a new campaign's first walker, whether the market buys a walker and what it
// pays for one.
#include <cstdint>

#include "campaign/campaign_records.h"
#include "campaign/campaign_rng.h"
#include "campaign/market_tables.h"

// A new stock over a copy of the current one: first stamp next(5 - tier) + 1, second 0; every slot
// emptied (its ammunition words kept), then next(12 / tier) walkers of random class and chassis
// with damage marks, ammunition and armour damage. Throws std::runtime_error "invalid market
// economy tier" before drawing.
MarketStock generateMarketStock(const MarketTables& tables, std::int32_t tier, CampaignRng& rng,
                                MarketStock stock);

// The starting walker of a new campaign: a talvek (chassis word 2) with four light damage marks,
// half its jump jets lost, random ammunition and armour damage, engine and gyros intact.
void usedMechCondition(MarketSlot& slot, const MarketTables& tables, CampaignRng& rng);

// Tiers 1 and 2 always buy; tiers 3 and 4 while the two stamps differ. Throws "invalid market
// economy tier".
bool acceptsSale(const MarketStock& stock, std::int32_t tier);

// (factor of the tier - 1, or the whole factor for a resale) x chassis value x 100, less the repair
// cost, rounded down to a multiple of 1000; 0 when the repair cost reaches it. Throws "invalid
// market economy tier", std::out_of_range for a chassis type above 9.
std::int32_t marketSalePriceRule(const MarketTables& tables, ChassisType chassisType, std::int32_t tier,
                                 std::int32_t repairCost, bool resale);

// std::runtime_error "invalid market chassis" for a chassis word other than 0..9 and 0xFFFF.
void validateMarketStock(const MarketStock& stock);
