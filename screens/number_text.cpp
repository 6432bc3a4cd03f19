#include "screens/number_text.h"

#include <algorithm>

WideString formatGroupedNumber(std::uint64_t number) {
    std::uint64_t n = std::min(number, kGroupedNumberCap);
    WideString reversed;
    std::size_t digits = 0;
    do {
        if (digits > 0 && digits % 3 == 0)
            reversed.push_back(u',');
        reversed.push_back(static_cast<char16_t>(u'0' + n % 10));
        n /= 10;
        ++digits;
    } while (n != 0);
    return WideString(reversed.rbegin(), reversed.rend());
}
