// The scenario file reader and the scenario rules on any input.
#include <cstdint>
#include <vector>

#include "fuzz/terrain_seeds.h"
#include "gamedata/legacy3d_parse_error.h"
#include "gamedata/scenario_file.h"
#include "tests/support/snario_writer.h"
#include "tests/support/synthetic_terrain.h"

namespace {

using namespace qz::legacy3d;

// One recipe is changed step by step and the changes add up, so the order matters: the seeds from
// the second on have no placement tables, and the odd one also carries the altered tile and
// variant.
void writeSeeds(terrainfuzz::SeedFolder& seeds) {
    testsupport::SnarioSpec recipe = testsupport::syntheticScenarioSpec();
    seeds.add(testsupport::snarioBytes(recipe));
    recipe.placementTables = false;
    seeds.add(testsupport::snarioBytes(recipe));
    recipe.scenarios.resize(3);
    recipe.scenarios[1].tiles[2] = 16;
    recipe.scenarios[2].variant = 1;
    seeds.add(testsupport::snarioBytes(recipe));
    std::vector<std::uint8_t> odd = testsupport::snarioBytes(recipe);
    // One byte short, so the last part of the file is incomplete.
    odd.pop_back();
    seeds.add(odd);
    seeds.add({});
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    terrainfuzz::writeSeedsWhenAsked(writeSeeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        const std::vector<ScenarioRecord> records =
            parseTerrainScenarioFile(ByteSpan(data, size), "FUZZ.DAT");
        // The division rounds down, so the check holds whether the reader refuses a trailing piece
        // of a record or drops it, but not if it makes a record of it.
        if (records.size() != size / kScenarioRecordBytes)
            std::abort();
        for (const ScenarioRecord& record : records) {
            // Asked before the tiles are read, because the catch below needs the answer. The rule
            // runs one way: a usable record must not throw, while an unusable one may still give
            // its names.
            const bool usable = isUsableScenarioRecord(record);
            try {
                const std::array<std::string, 4> stems = readScenarioTiles(record);
                for (const std::string& stem : stems) {
                    if (stem.size() < 5 || stem.size() > 7)
                        std::abort();
                }
            } catch (const ParseError&) {
                if (usable)
                    std::abort();  // a usable record always names its tiles
            }
        }
        // The first byte gives an index from 0 to 255, which may lie past the last record. Empty
        // input gives 0, and with no records the lookup must then return nothing.
        const std::uint64_t index = size > 0 ? data[0] : 0;
        if (scenarioRecordAt(records, index).has_value() != (index < records.size()))
            std::abort();
    } catch (const ParseError&) {
    }
    return 0;
}
