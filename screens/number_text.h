#pragma once
// Money and counts as the screens show them.
#include <cstdint>

#include "platform/wide_string.h"

inline constexpr std::uint64_t kGroupedNumberCap = 10'000'000'000ull;

// Decimal digits with a comma before every group of three ("1,234,567"), the value capped at
// ten thousand million.
WideString formatGroupedNumber(std::uint64_t number);

// Plain decimal digits, "-" before a negative value.
WideString formatDecimal(std::int64_t number);
