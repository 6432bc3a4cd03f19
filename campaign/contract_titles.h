#pragma once
// The contract title table of the main image: one row per mission descriptor, in descriptor order,
// each a data-segment pointer to the mission's title (a NUL-terminated text) and a kind word kept as
// read. The campaign reads it once when the game data is loaded; the mission catalog and the offers
// take their titles from it.
#include <cstdint>
#include <string>
#include <vector>

#include "gamedata/main_image.h"

// Where the table lies is this project's own reading of the image (34 rows of 4 bytes).
inline constexpr std::uint64_t kContractTitleTableOffset = 71600;
inline constexpr std::uint64_t kContractTitleRowSize = 4;

struct ContractTitleRow {
    std::string title;
    std::uint16_t kindWord = 0;
};

// 34 rows, or none before the game data is loaded.
using ContractTitleTable = std::vector<ContractTitleRow>;

// Throws "unexpected end of data while reading u16" for a row beyond the image and the string
// errors of readAsciiString for a title that is out of range, unterminated or not printable ASCII;
// an empty title throws "contract title table holds an empty title".
ContractTitleTable readContractTitleTable(ByteSpan image);
