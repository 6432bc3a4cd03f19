#pragma once
// The five houses as the contract document and the starmap name them.
#include <array>
#include <cstdint>

#include "platform/wide_string.h"

inline constexpr std::array<WideStringView, 5> kHouseNames = {u"KARVESH", u"BRANNIC", u"VORMAK", u"YEVRA",
                                                              u"CASTREL"};

// The name of a house; a number above 4 reads as house 4.
inline WideStringView houseName(std::int64_t house) {
    return kHouseNames[static_cast<std::size_t>(house < 0 ? 0 : (house > 4 ? 4 : house))];
}
