#pragma once
// Writer of the scenario file "SNARIO.DAT": 16-byte scenario records from byte 0, the coordinate
// blocks of the battle placement from byte 960 (one 32-byte block per placement mode 0..4 and
// bank 0..15) and the dedicated objective transforms from byte 3520 (8 bytes per bank). The
// inverse of parseTerrainScenarioFile and of the placement reader of battle launch.
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace testsupport {

inline constexpr std::size_t kSnarioBlockTableStart = 960;
inline constexpr std::size_t kSnarioTransformTableStart = 3520;
inline constexpr std::size_t kSnarioFullBytes = 3648;
inline constexpr std::size_t kSnarioRecordRoom =
    kSnarioBlockTableStart / 16;  // 60 records fit before the blocks

struct SnarioScenarioSpec {
    std::array<std::uint8_t, 4> tiles{};              // bytes 0..3
    std::array<std::uint8_t, 4> playerSelectors{};    // bytes 4..7: player modes 0..3 (mode 4 reads byte 8)
    std::uint8_t variant = 0;                         // byte 8: 1 selects the "B" tiles
    std::array<std::uint8_t, 5> opposingSelectors{};  // bytes 9..13, by the player's mode 0..4
    std::uint8_t playerEdges = 0;                     // byte 14
    std::uint8_t opposingEdges = 0;                   // byte 15
};

struct SnarioCoordinate {
    std::int32_t x = 0;  // old world units
    std::int32_t y = 0;  // the old game's second ground axis (the field's z)
};

using SnarioBlock = std::array<SnarioCoordinate, 4>;

struct SnarioSpec {
    std::vector<SnarioScenarioSpec> scenarios;
    std::map<std::pair<int, int>, SnarioBlock> blocks;  // (mode 0..4, bank 0..15)
    std::map<int, SnarioCoordinate> transforms;         // bank 0..15
    // The records alone when false; otherwise the file runs to the end of the transform table.
    bool placementTables = true;
};

std::array<std::uint8_t, 16> snarioRecordBytes(const SnarioScenarioSpec& scenario);

// Throws std::length_error for more than 60 records with the placement tables, or a block or
// transform outside the tables.
std::vector<std::uint8_t> snarioBytes(const SnarioSpec& recipe);

std::size_t snarioBlockOffset(int mode, int bank);
std::size_t snarioTransformOffset(int bank);

}  // namespace testsupport
