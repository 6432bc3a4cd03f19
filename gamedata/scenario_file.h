#pragma once
// The scenario list "SNARIO.DAT": 16-byte records, no header. Records 0..19 can be scenarios, each
// naming the four terrain tiles of its field; the battle placement reads other bytes of the same
// file by its own offsets.
#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "gamedata/legacy3d_reads.h"

namespace qz::legacy3d {

inline constexpr std::uint64_t kScenarioRecordBytes = 16;
inline constexpr std::uint64_t kLastScenarioIndex = 19;
inline constexpr std::uint8_t kLastTerrainTile = 15;
inline constexpr std::size_t kScenarioVariantByte = 8;
inline constexpr std::uint8_t kScenarioVariantB = 1;  // the "B" variant of all four tiles

struct ScenarioRecord {
    std::uint64_t index = 0;
    std::array<std::uint8_t, 4> tiles{};  // bytes 0..3, quarter order
    std::uint8_t variant = 0;             // byte 8
    std::array<std::uint8_t, 16> raw{};
};

// Reads the whole file anew, one record per 16 bytes. Throws ParseError "terrain scenario file
// size is not divisible by 16 bytes: <path>" besides the file errors of readWholeFile.
std::vector<ScenarioRecord> readTerrainScenarioFile(const std::filesystem::path& path);
std::vector<ScenarioRecord> parseTerrainScenarioFile(ByteSpan fileBytes, const std::filesystem::path& path);

// The record at `index`, or nothing when the index is not below the count. Never throws.
std::optional<ScenarioRecord> scenarioRecordAt(const std::vector<ScenarioRecord>& records,
                                               std::uint64_t index);

// Index at most 19 and all four tile numbers at most 15. Never throws.
bool isUsableScenarioRecord(const ScenarioRecord& record);

// The four tile file stems, "TILE" and the tile number, with "B" for variant 1. Throws
// "SNARIO terrain tile id out of range at record R slot S: T" for a tile number above 15.
std::array<std::string, 4> readScenarioTiles(const ScenarioRecord& record);

}  // namespace qz::legacy3d
