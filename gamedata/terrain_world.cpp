/*
 * Decodes a tile's object entries and lays them out on the ground plane. The reader loads the
 * bytes and passes them to the parser, which uses the path only for the world's name and the error
 * text. buildRawPlacementCells then turns each entry into one cell, in file order, with its grid
 * position scaled and shifted by the caller's values.
 */
#include "gamedata/terrain_world.h"

#include "gamedata/legacy3d_files.h"
#include "gamedata/legacy3d_parse_error.h"

namespace qz::legacy3d {
namespace {

std::int32_t wordsToInt32(std::uint16_t low, std::uint16_t high) {
    // Both halves are widened to unsigned before the shift, so a high word with its top bit set
    // cannot overflow a signed int. Words 0x5380 and 0xFFFF join to -44160.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(low) |
                                     (static_cast<std::uint32_t>(high) << 16));
}

}  // namespace

TerrainWorldFile readTerrainWorldFile(const std::filesystem::path& path) {
    const std::vector<std::uint8_t> bytes = readWholeFile(path);
    return parseTerrainWorldFile(bytes, path);
}

TerrainWorldFile parseTerrainWorldFile(ByteSpan fileBytes, const std::filesystem::path& path) {
    // The format has no header or count, so the size alone tells the number of entries, and a
    // remainder means a cut or foreign file.
    if (fileBytes.size() % kTerrainWorldEntryBytes != 0) {
        throw ParseError("terrain world file size is not divisible by 14 bytes: " + narrowPathText(path));
    }
    TerrainWorldFile world;
    world.name = pathStem(path);
    const std::uint64_t count = fileBytes.size() / kTerrainWorldEntryBytes;
    world.entries.reserve(static_cast<std::size_t>(count));
    for (std::uint64_t i = 0; i < count; ++i) {
        const std::uint64_t at = i * kTerrainWorldEntryBytes;
        TerrainWorldEntry entry;
        for (std::size_t w = 0; w < entry.words.size(); ++w)
            entry.words[w] = readU16At(fileBytes, at + 2 * w);
        entry.kind = entry.words[0];
        entry.x = wordsToInt32(entry.words[1], entry.words[2]);
        entry.z = wordsToInt32(entry.words[3], entry.words[4]);
        entry.extra = wordsToInt32(entry.words[5], entry.words[6]);
        world.entries.push_back(entry);
    }
    return world;
}

std::vector<RawPlacementCell> buildRawPlacementCells(const TerrainWorldFile& world, float originX,
                                                     float originZ, float cellSize) {
    // Written as a negated comparison so that NaN is refused along with zero and negative sizes.
    if (!(cellSize > 0.0f))
        throw ParseError("terrain raw placement cell size must be positive");
    constexpr float kCellsPerUnit = 1.0f / static_cast<float>(kOldUnitsPerCell);
    std::vector<RawPlacementCell> cells;
    cells.reserve(world.entries.size());
    for (std::size_t i = 0; i < world.entries.size(); ++i) {
        const TerrainWorldEntry& entry = world.entries[i];
        RawPlacementCell cell;
        // The index leads back to the full entry, whose extra value is not copied into the cell.
        cell.entryIndex = i;
        cell.kind = entry.kind;
        cell.rawX = entry.x;
        cell.rawZ = entry.z;
        // Single precision throughout, as every caller lays its objects out this way.
        cell.x =
            (static_cast<float>(entry.x) - static_cast<float>(kOldWorldMinX)) * kCellsPerUnit * cellSize +
            originX;
        // The subtraction is turned round against x to flip the axis: with cell size 1, z = 24000
        // lands on originZ and z = -24000 on originZ + 93.75. Nothing is clamped, so entries
        // beyond the field land outside it.
        cell.z =
            (static_cast<float>(kOldWorldMaxZ) - static_cast<float>(entry.z)) * kCellsPerUnit * cellSize +
            originZ;
        cells.push_back(cell);
    }
    return cells;
}

}  // namespace qz::legacy3d
