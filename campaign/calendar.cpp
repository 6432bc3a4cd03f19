/*
 * Moves the campaign date on and decides what the end of a month means for the crew. advanceDate
 * changes the date in place and reports the months ended and whether the boards are due; it pays
 * nobody itself. The month count and the sum from monthlyWages are the input of crewPayResult,
 * which only returns a decision and leaves wealth and unpaid wages to its caller.
 */
#include "campaign/calendar.h"

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <string>

namespace {

constexpr WideStringView kMonthNames[kMonthsPerYear] = {u"JANUARY",   u"FEBRUARY", u"MARCH",    u"APRIL",
                                                        u"MAY",       u"JUNE",     u"JULY",     u"AUGUST",
                                                        u"SEPTEMBER", u"OCTOBER",  u"NOVEMBER", u"DECEMBER"};

// Holds a value beyond 32 bits at the nearer limit, where a plain cast would wrap a far date
// round.
std::int32_t narrowed(std::int64_t value) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

}  // namespace

CalendarStep advanceDate(CampaignDate& date, std::int32_t halfDays) {
    if (halfDays < 0)
        throw std::invalid_argument("calendar step must not be negative");
    CalendarStep step;
    // Wide sums: a loaded date may hold any byte and a step may be large.
    std::int64_t halfDay = std::int64_t{date.halfDay} + halfDays;
    std::int64_t month = date.month;
    std::int64_t year = date.year;
    // From year 3024, month 11, half-day 50, a step of 80 makes 130: two months end and 10
    // half-days remain. Month 13 then becomes month 1 of 3025, and the day of the month is 10 / 2
    // + 1 = 6.
    const std::int64_t months = halfDay / kHalfDaysPerMonth;
    if (months > 0) {
        month += months;
        halfDay -= std::int64_t{kHalfDaysPerMonth} * months;
        step.monthsEnded = static_cast<std::uint32_t>(std::min<std::int64_t>(months, 0xFFFFFFFF));
    }
    if (month >= kMonthsPerYear) {
        year += month / kMonthsPerYear;
        month %= kMonthsPerYear;
    }
    date.halfDay = narrowed(halfDay);
    date.month = narrowed(month);
    date.year = narrowed(year);
    // Half-days 0 to 59 give days 1 to 30; the lower bound matters for a loaded date with a
    // negative half-day.
    date.dayOfMonth = narrowed(std::clamp<std::int64_t>(halfDay / 2 + 1, 1, 31));

    std::int64_t week = std::int64_t{date.weekCounter} + halfDays;
    if (week >= kBoardRefreshHalfDays) {
        // The remainder keeps the weekly rhythm over long steps: 80 half-days from counter 0 leave
        // 10, and the boards are due once although five weeks passed.
        week %= kBoardRefreshHalfDays;
        step.boardsDue = true;
    }
    date.weekCounter = narrowed(week);
    return step;
}

WideStringView monthName(std::int32_t month) {
    return kMonthNames[std::clamp(month, 0, kMonthsPerYear - 1)];
}

WideString dateText(const CampaignDate& date) {
    WideString text(monthName(date.month));
    text += u", ";
    for (const char c : std::to_string(date.year))
        text.push_back(static_cast<char16_t>(c));
    return text;
}

std::int64_t monthlyWages(const std::array<PilotRecord, kCrewSlotCount>& pilots) {
    std::int64_t wages = 0;
    for (std::size_t slot = 1; slot < kCrewSlotCount; ++slot) {
        if (pilots[slot].engaged)
            wages += pilots[slot].wage;
    }
    return wages;
}

std::uint64_t crewPayCost(std::uint32_t months, std::int64_t wages) {
    if (months == 0 || wages <= 0)
        return 0;
    const auto perMonth = static_cast<std::uint64_t>(wages);
    // Dividing first detects the overflow before the product is formed; months cannot be 0 here
    // because of the return above.
    if (perMonth > std::numeric_limits<std::uint64_t>::max() / months)
        return std::numeric_limits<std::uint64_t>::max();
    return perMonth * months;
}

CrewPayResult crewPayResult(std::uint32_t months, std::int64_t wages, std::uint64_t wealth,
                            std::uint16_t unpaidWages) {
    if (months == 0 || wages <= 0)
        return CrewPayResult::NothingDue;
    if (wealth >= crewPayCost(months, wages))
        return CrewPayResult::Paid;
    // With wages of 3000 and a wealth of 2999, one month short gives the warning if nothing was
    // unpaid before. An earlier unpaid sum, or two months ended in one step, makes the crew leave
    // at once.
    if (months == 1 && unpaidWages == 0)
        return CrewPayResult::FirstWarning;
    return CrewPayResult::CrewLeaves;
}
