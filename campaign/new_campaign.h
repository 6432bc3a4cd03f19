#pragma once
// What a new campaign takes from the main image: the old game's start block (a complete save block
// at a fixed offset, from which the date and the crew words come), the eight bytes that name the
// start planets, and the used condition of the first walker.
#include <cstdint>
#include <vector>

#include "campaign/campaign_records.h"
#include "campaign/gam_image.h"
#include "campaign/market_tables.h"
#include "campaign/mech_record.h"
#include "gamedata/main_image.h"

inline constexpr std::uint64_t kStartBlockOffset = 37192;  // kGamImageSize bytes
inline constexpr std::uint64_t kStartPlanetBytesOffset = 72922;
inline constexpr std::uint64_t kStartPlanetByteCount = 8;

// The start block; std::out_of_range "main image holds no start block" when the image ends first.
GamImage startBlockOf(ByteSpan image);

// The block's date: the year, month and half-day words taken whole, the weekly counter 0 and day 1.
CampaignDate startDateOf(ByteSpan block);

// The start-planet bytes (planet ids) that lie inside the image, in order.
std::vector<std::uint8_t> startPlanetBytes(ByteSpan image);

// (draw + 1000) x 1000 S-QUELT for a draw 0..255.
std::uint64_t startingWealth(std::uint16_t draw);

// The slot's 29-byte record replaces the walker's levels (no detailed state left); its ammunition
// becomes the slot's: all kinds 0, then for each ammunition entry the talvek row of the tables
// lists, the slot's count under the slot's kind. std::out_of_range for a kind above 5.
void applyUsedCondition(MechRecord& mech, const MarketSlot& slot, const MarketTables& tables);
