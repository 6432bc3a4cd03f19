/*
 * Turns campaign numbers into what the commander's panel shows, without any state; the words are
 * views of string literals and stay valid for the whole run.
 */
#include "screens/commander_panel_text.h"

#include <algorithm>

WideStringView reputationWord(std::uint32_t rating) {
    switch (rating) {
        case 0:
            return u"RISKY";
        case 1:
            return u"WORTH WATCHING";
        case 2:
            return u"VETERAN";
        default:
            return u"ELITE";
    }
}

WideStringView attitudeWord(std::int32_t attitude) {
    if (attitude < 0)
        return u"NEGATIVE";
    if (attitude == 0)
        return u"NEUTRAL";
    return attitude < 10 ? u"POSITIVE" : u"CONFIDENT";
}

std::int32_t commanderAge(const CampaignDate& date) {
    // On day 8 of month index 3 in 3025 the age is 19, a day earlier 18.
    const bool birthdayPassed = date.month > 3 || (date.month == 3 && date.dayOfMonth >= 8);
    const std::int64_t age = std::int64_t{date.year} - (birthdayPassed ? 3006 : 3007);
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(age, 0, INT32_MAX));
}
