/*
 * Cuts the scenario list into fixed-size records and turns a record's tile numbers into file
 * stems. Parsing checks the file size alone, so records with tile numbers above 15 still come out
 * of it: isUsableScenarioRecord tells them apart and readScenarioTiles throws on them. The path
 * reaches the parser for its error text only.
 */
#include "gamedata/scenario_file.h"

#include <algorithm>

#include "gamedata/legacy3d_files.h"
#include "gamedata/legacy3d_parse_error.h"

namespace qz::legacy3d {

std::vector<ScenarioRecord> readTerrainScenarioFile(const std::filesystem::path& path) {
    const std::vector<std::uint8_t> bytes = readWholeFile(path);
    return parseTerrainScenarioFile(bytes, path);
}

std::vector<ScenarioRecord> parseTerrainScenarioFile(ByteSpan fileBytes, const std::filesystem::path& path) {
    // An empty file passes, since 0 % 16 is 0, and gives an empty list.
    if (fileBytes.size() % kScenarioRecordBytes != 0) {
        throw ParseError("terrain scenario file size is not divisible by 16 bytes: " + narrowPathText(path));
    }
    const std::uint64_t count = fileBytes.size() / kScenarioRecordBytes;
    std::vector<ScenarioRecord> records;
    records.reserve(static_cast<std::size_t>(count));
    for (std::uint64_t i = 0; i < count; ++i) {
        ScenarioRecord record;
        record.index = i;
        const ByteSpan bytes = fileBytes.subspan(static_cast<std::size_t>(i * kScenarioRecordBytes),
                                                 static_cast<std::size_t>(kScenarioRecordBytes));
        // raw keeps all 16 bytes, while tiles and variant are copies of some of them, so a later
        // change to raw does not reach those two.
        std::copy(bytes.begin(), bytes.end(), record.raw.begin());
        std::copy(bytes.begin(), bytes.begin() + 4, record.tiles.begin());
        record.variant = record.raw[kScenarioVariantByte];
        records.push_back(record);
    }
    return records;
}

std::optional<ScenarioRecord> scenarioRecordAt(const std::vector<ScenarioRecord>& records,
                                               std::uint64_t index) {
    if (index >= records.size())
        return std::nullopt;
    return records[static_cast<std::size_t>(index)];
}

bool isUsableScenarioRecord(const ScenarioRecord& record) {
    return record.index <= kLastScenarioIndex &&
           std::all_of(record.tiles.begin(), record.tiles.end(),
                       [](std::uint8_t t) { return t <= kLastTerrainTile; });
}

std::array<std::string, 4> readScenarioTiles(const ScenarioRecord& record) {
    std::array<std::string, 4> stems;
    for (std::size_t slot = 0; slot < stems.size(); ++slot) {
        const std::uint8_t tile = record.tiles[slot];
        if (tile > kLastTerrainTile) {
            throw ParseError("SNARIO terrain tile id out of range at record " + std::to_string(record.index) +
                             " slot " + std::to_string(slot) + ": " + std::to_string(tile));
        }
        // Tile 7 gives "TILE7", or "TILE7B" for variant 1; other variant values give the plain
        // stem, and the number is not padded.
        stems[slot] = "TILE" + std::to_string(tile) + (record.variant == kScenarioVariantB ? "B" : "");
    }
    return stems;
}

}  // namespace qz::legacy3d
