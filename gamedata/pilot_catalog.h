#pragma once
// The pilot catalog of the main image: the 42 pilots that can be hired, read through the built-in
// pilot descriptor table.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "gamedata/main_image.h"
#include "platform/wide_string.h"

struct PilotCandidate {
    std::string identifier;  // derived from the name in the file (pilotIdentifier)
    WideString name;         // trailing blanks removed
    std::vector<WideString> quoteLines;
    std::uint8_t portrait = 0;  // 1..21, picture index in the portrait set
    std::uint8_t gunnery = 0;   // skill class 0..3
    std::uint8_t piloting = 0;  // skill class 0..3
    std::int32_t fee = 0;       // by gunnery class
    std::uint16_t experience = 0;
    std::uint8_t hired = 0;
    bool operator==(const PilotCandidate&) const = default;
};

// Hiring fee of a gunnery class 0..3: 400, 600, 1000, 2000; 0 outside.
std::int32_t pilotFeeForGunnery(std::uint8_t gunnery);

// The identifier of a pilot, derived from the raw bytes of its name field: ASCII letters and digits
// lower-cased, every run of other bytes between them one underscore, nothing at either end; the
// field ends at a NUL, CR or LF. A name without letters or digits gives "pilot_" and the row as two
// digits.
std::string pilotIdentifier(std::string_view nameField, std::size_t row);

// The 42 candidates in table order, experience and hired 0. Throws
// "QZ_MAIN.EXE pilot metadata is out of range: " or "QZ_MAIN.EXE pilot metadata was not recognized: "
// followed by the pilot's identifier, or the errors of readTextBlock for its name and quote blocks.
// A pilot whose identifier an earlier pilot already has gets "_" and its row as two digits added.
std::vector<PilotCandidate> readPilotTable(ByteSpan image);
