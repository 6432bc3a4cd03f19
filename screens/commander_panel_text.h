#pragma once
// The words of the commander's panel on the status menu: the reputation rating, a house's attitude
// and the commander's age on the campaign date.
#include <cstdint>

#include "campaign/campaign_records.h"
#include "platform/wide_string.h"

// 0 "RISKY", 1 "WORTH WATCHING", 2 "VETERAN", any other rating "ELITE".
WideStringView reputationWord(std::uint32_t rating);
// Below 0 "NEGATIVE", 0 "NEUTRAL", 1..9 "POSITIVE", 10 or more "CONFIDENT".
WideStringView attitudeWord(std::int32_t attitude);
// Year - 3006 from the eighth of the fourth month (month index 3) on, year - 3007 before; never
// below 0.
std::int32_t commanderAge(const CampaignDate& date);
