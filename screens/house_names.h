#pragma once
// The five houses as the contract document and the starmap name them: the campaign's own names.
#include <cstdint>

#include "campaign/contract_acceptance.h"
#include "gamedata/byte_strings.h"
#include "platform/wide_string.h"

// The name of a house; a number above 4 reads as house 4, below 0 as house 0.
inline WideString houseName(std::int64_t house) {
    return widenBytes(houseNameOf(static_cast<std::uint8_t>(house < 0 ? 0 : (house > 4 ? 4 : house))));
}
