#pragma once
// The bar's board of pilots for hire: up to eight recruits from the 42-entry pool, drawn with the
// campaign generator for the planet's economy tier and the unit's reputation, never two of one pair
// (indexes 2k and 2k + 1) and never the pair of a pilot already in the crew.
#include <array>
#include <cstdint>
#include <vector>

#include "campaign/campaign_records.h"
#include "campaign/campaign_rng.h"

using RecruitBoard = std::array<std::uint16_t, 8>;  // recruit ids 1..42 from the front, 0 empty

inline constexpr std::uint32_t kRecruitDrawBudget = 16384;
inline constexpr std::uint32_t kRecruitGuardLimit = 100;

// Wants next(9 - 2 x tier) + 1 recruits whose gunnery class is the rating or one below it. Stops
// when that many are placed, when the guard counter reaches 100 (raised by every draw, lowered only
// by a draw that passes the first tests), or after 16,384 draws, which sets `exhausted`. Throws
// std::runtime_error "invalid recruit skills", "invalid recruit board ID", "invalid recruitment
// generation context" or "invalid companion ID" before drawing.
RecruitBoard generateRecruitBoard(const RecruitPool& pool, std::int32_t tier, std::uint32_t rating,
                                  const std::vector<std::uint16_t>& crewIds, CampaignRng& rng,
                                  bool& exhausted);
