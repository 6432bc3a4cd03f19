#pragma once
// The names and the result text that the mission debrief shows, read from the images the program
// holds: the commander's name from the base save image and the chassis names from the main image.
#include <array>
#include <cstdint>
#include <vector>

#include "campaign/chassis_table.h"
#include "gamedata/main_image.h"
#include "platform/wide_string.h"

// Bytes 59 to 70 of the save image up to the first NUL, one byte to one character; empty when the
// image is shorter.
WideString commanderNameOfSave(ByteSpan saveImage);

// The chassis name behind the main image's pointer table at 47984 (types 0..9, any other type reads
// the pointer of type 2). Throws the reader's errors: "unexpected end of data while reading u16"
// and those of readAsciiString.
WideString chassisNameOfType(ByteSpan mainImage, ChassisType type);

// The result lines of a victory or a defeat that the debrief shows when the contract left none of
// its own: the employer's own list for houses 0..4 when it has lines, else the common one.
struct ResultTexts {
    const std::vector<WideString>& victory;
    const std::vector<WideString>& defeat;
    const std::array<std::vector<WideString>, 5>& victoryByHouse;
    const std::array<std::vector<WideString>, 5>& defeatByHouse;
};
const std::vector<WideString>& debriefResultLines(bool victory, std::uint32_t employerHouse,
                                                  const ResultTexts& texts);

// A signed decimal, with a leading minus sign when negative.
WideString signedDecimal(std::int64_t value);
