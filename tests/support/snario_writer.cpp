/*
 * Turns a scenario recipe into the bytes of one file. The records are packed first, then the
 * coordinate blocks and transforms are poked into a zero-filled buffer at computed offsets. The
 * offset functions check their arguments, so an entry outside the tables throws before any of it
 * is written. With the placement tables off, the result ends after the records, and blocks or
 * transforms in the recipe are neither written nor checked.
 */
#include "tests/support/snario_writer.h"

#include <algorithm>
#include <stdexcept>

#include "tests/support/byte_poke.h"

namespace testsupport {
namespace {

void putCoordinate(std::vector<std::uint8_t>& bytes, std::size_t at, const SnarioCoordinate& c) {
    // The cast keeps the bit pattern, so -1 is stored as 0xFFFFFFFF.
    pokeU32(bytes, at, static_cast<std::uint32_t>(c.x));
    pokeU32(bytes, at + 4, static_cast<std::uint32_t>(c.y));
}

}  // namespace

std::array<std::uint8_t, 16> snarioRecordBytes(const SnarioScenarioSpec& scenario) {
    std::array<std::uint8_t, 16> raw{};
    std::copy(scenario.tiles.begin(), scenario.tiles.end(), raw.begin());
    std::copy(scenario.playerSelectors.begin(), scenario.playerSelectors.end(), raw.begin() + 4);
    raw[8] = scenario.variant;
    std::copy(scenario.opposingSelectors.begin(), scenario.opposingSelectors.end(), raw.begin() + 9);
    raw[14] = scenario.playerEdges;
    raw[15] = scenario.opposingEdges;
    return raw;
}

std::size_t snarioBlockOffset(int mode, int bank) {
    if (mode < 0 || mode > 4 || bank < 0 || bank > 15)
        throw std::length_error("placement block outside the table");
    // The 30 skips 960 bytes in units of 32, and mode varies fastest: mode 2 in bank 3 gives (2 +
    // 15 + 30) * 32 = 1504.
    return static_cast<std::size_t>(mode + 5 * bank + 30) * 32;
}

std::size_t snarioTransformOffset(int bank) {
    if (bank < 0 || bank > 15)
        throw std::length_error("objective transform outside the table");
    return kSnarioTransformTableStart + 8 * static_cast<std::size_t>(bank);
}

std::vector<std::uint8_t> snarioBytes(const SnarioSpec& recipe) {
    // 60 records end exactly at byte 960, where the block of mode 0 and bank 0 begins.
    if (recipe.placementTables && recipe.scenarios.size() > kSnarioRecordRoom) {
        throw std::length_error("scenario records would overlap the placement blocks");
    }
    std::vector<std::uint8_t> bytes(recipe.placementTables ? kSnarioFullBytes : 16 * recipe.scenarios.size(),
                                    0);
    for (std::size_t i = 0; i < recipe.scenarios.size(); ++i) {
        const std::array<std::uint8_t, 16> raw = snarioRecordBytes(recipe.scenarios[i]);
        std::copy(raw.begin(), raw.end(), bytes.begin() + static_cast<std::ptrdiff_t>(16 * i));
    }
    if (!recipe.placementTables)
        return bytes;
    for (const auto& [key, block] : recipe.blocks) {
        const std::size_t at = snarioBlockOffset(key.first, key.second);
        for (std::size_t k = 0; k < block.size(); ++k)
            putCoordinate(bytes, at + 8 * k, block[k]);
    }
    for (const auto& [bank, coordinate] : recipe.transforms)
        putCoordinate(bytes, snarioTransformOffset(bank), coordinate);
    return bytes;
}

}  // namespace testsupport
