#pragma once
// The mission debrief's per-house result texts: two tables of five 16-bit data-segment pointers in
// the main image, one entry per employer house, each leading to a NUL-terminated text.
#include <cstdint>
#include <vector>

#include "gamedata/main_image.h"
#include "platform/wide_string.h"

inline constexpr std::uint64_t kHouseDefeatTextTable = 41361;
inline constexpr std::uint64_t kHouseVictoryTextTable = 41834;
inline constexpr std::size_t kHouseResultHouses = 5;

// The lines of house `house`'s text in the table at `tableOffset`, read with readTextBlock under
// the key kHouseResultTextKey, no line count checked. Throws "unexpected end of data while reading
// u16" when the pointer lies past the image, "house result text has no terminating NUL" when no NUL
// follows the text before the end of the image, and readTextBlock's errors.
std::vector<WideString> readHouseResultText(ByteSpan image, std::uint64_t tableOffset, std::size_t house);
