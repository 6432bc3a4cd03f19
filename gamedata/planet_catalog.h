#pragma once
// The planet catalog of the main image: 145 planets reached through a table of 146 data-segment
// pointers, with a second table that gives the order of the planet list.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "gamedata/main_image.h"

struct PlanetRecord {
    std::uint16_t id = 0;            // 1-based position of its pointer in the planet pointer table
    std::uint16_t listPosition = 0;  // 1-based position in the list-order table; 0 = not listed
    std::uint8_t code = 0;           // never 0 once read
    std::uint8_t house = 0;          // owning house 0..4
    std::uint8_t planetClass = 0;    // 1..12
    std::uint8_t byte3 = 0;          // kept as read
    std::uint8_t serviceFlag = 0;
    std::uint8_t mapX = 0;
    std::uint8_t mapY = 0;
    std::uint8_t durationByte = 0;
    std::uint8_t tier = 1;  // economy tier (planetClass - 1) / 3 + 1
    std::int64_t population = 0;
    std::string name;         // printable ASCII, not empty
    std::string description;  // printable ASCII, not empty
};

inline constexpr std::uint64_t kPlanetPointerTableOffset = 62064;
inline constexpr std::size_t kPlanetPointerCount = 146;
inline constexpr std::uint64_t kPlanetListOrderOffset = 62356;
inline constexpr std::size_t kPlanetListOrderCount = 145;
inline constexpr std::size_t kPlanetCount = 145;
// Header bytes 0..7, the population word, then the name and description strings.
inline constexpr std::uint64_t kPlanetRecordHeaderSize = 10;

// One record at the data-segment pointer. Throws "planet record is out of range",
// "planet record header was not recognized", the string errors of readAsciiString, or
// "planet record has an empty name or description".
PlanetRecord readPlanetRecord(ByteSpan image, std::uint16_t pointer, std::uint16_t id);

// The 145 planets in the order of first appearance in the pointer table; a later record with the
// name of an earlier one is dropped with its id. Throws the record errors,
// "unexpected end of data while reading u16" or "expected 145 unique planets in QZ_MAIN.EXE".
std::vector<PlanetRecord> readPlanetTableFromImage(ByteSpan image);
// The same, reading the file anew (loadFileBytes).
std::vector<PlanetRecord> readPlanetTable(const std::filesystem::path& mainImageFile);
