/*
 * Both formatters peel decimal digits off the low end into a reversed string and return it read
 * backwards, so zero still yields one digit.
 */
#include "screens/number_text.h"

#include <algorithm>

WideString formatGroupedNumber(std::uint64_t number) {
    std::uint64_t n = std::min(number, kGroupedNumberCap);
    WideString reversed;
    std::size_t digits = 0;
    do {
        // The comma goes in before the fourth, seventh and later digits from the right: 1234567
        // collects as "765,432,1", with no comma at the front.
        if (digits > 0 && digits % 3 == 0)
            reversed.push_back(u',');
        reversed.push_back(static_cast<char16_t>(u'0' + n % 10));
        n /= 10;
        ++digits;
    } while (n != 0);
    return WideString(reversed.rbegin(), reversed.rend());
}

WideString formatDecimal(std::int64_t number) {
    // Widened before negating, so that the most negative value has its digits too.
    const bool negative = number < 0;
    std::uint64_t n = negative ? 0 - static_cast<std::uint64_t>(number) : static_cast<std::uint64_t>(number);
    WideString reversed;
    do {
        reversed.push_back(static_cast<char16_t>(u'0' + n % 10));
        n /= 10;
    } while (n != 0);
    if (negative)
        reversed.push_back(u'-');
    return WideString(reversed.rbegin(), reversed.rend());
}
