#pragma once
// Campaign time in half-days: sixty to a month, twelve months to a year, and the weekly boards every
// fourteen half-days; the date text of the screens; and the monthly crew pay decision.
#include <array>
#include <cstdint>

#include "campaign/campaign_records.h"
#include "campaign/pilot_record.h"
#include "platform/wide_string.h"

inline constexpr std::int32_t kHalfDaysPerMonth = 60;
inline constexpr std::int32_t kMonthsPerYear = 12;
inline constexpr std::int32_t kBoardRefreshHalfDays = 14;

struct CalendarStep {
    std::uint32_t monthsEnded = 0;  // months the step completed, each paid
    bool boardsDue = false;         // the weekly counter passed 14: refresh the boards once
};

// Moves the date on by `halfDays` (std::invalid_argument "calendar step must not be negative"
// below 0) and recomputes the day of the month, 1..31.
CalendarStep advanceDate(CampaignDate& date, std::int32_t halfDays);

// "JANUARY".."DECEMBER"; a month outside 0..11 is held to the nearer end.
WideStringView monthName(std::int32_t month);
// "MARCH, 3024".
WideString dateText(const CampaignDate& date);

// The monthly wages of the engaged crew slots 1..3 (the commander is not paid), summed wide.
std::int64_t monthlyWages(const std::array<PilotRecord, kCrewSlotCount>& pilots);

enum class CrewPayResult : std::uint8_t {
    NothingDue,    // no month ended, or nobody to pay
    Paid,          // the wealth covered months x wages
    FirstWarning,  // one month short, the first time: the crew waits
    CrewLeaves,    // a second month short, or several months at once short
};
// The cost months x wages saturates at the largest 64-bit value.
CrewPayResult crewPayResult(std::uint32_t months, std::int64_t wages, std::uint64_t wealth,
                            std::uint16_t unpaidWages);
std::uint64_t crewPayCost(std::uint32_t months, std::int64_t wages);
