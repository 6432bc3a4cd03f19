// The terrain world reader and the placement conversion on any input.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "fuzz/terrain_seeds.h"
#include "gamedata/legacy3d_parse_error.h"
#include "gamedata/terrain_world.h"
#include "tests/support/synthetic_terrain.h"
#include "tests/support/wld_writer.h"

namespace {

using namespace qz::legacy3d;

void writeSeeds(terrainfuzz::SeedFolder& seeds) {
    seeds.add(testsupport::wldBytes(testsupport::syntheticTileObjects(2, false)));
    seeds.add(testsupport::wldBytes(testsupport::syntheticTileObjects(9, true)));
    seeds.add({});
    // Entries at the limits of 32 bits. The lowest value is written as a subtraction because
    // 2147483648 does not fit an int, so its negative would have a wider type.
    seeds.add(testsupport::wldBytes({{0xFFFF, -2147483647 - 1, 2147483647, -1}, {3, -44160, 24000, 0}}));
    std::vector<std::uint8_t> odd = testsupport::wldBytes({{1, 2, 3, 4}});
    // A whole entry with one byte after it.
    odd.push_back(0);
    seeds.add(odd);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    terrainfuzz::writeSeedsWhenAsked(writeSeeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        const TerrainWorldFile world = parseTerrainWorldFile(ByteSpan(data, size), "FUZZ.WLD");
        if (world.entries.size() != size / kTerrainWorldEntryBytes)
            std::abort();
        // With four bytes or more the cell size is whatever float their bits make, including zero,
        // infinity or not a number. The same bytes also begin the first entry. They are copied
        // because data need not be aligned for a float.
        float cellSize = 500.0f;
        if (size >= 4)
            std::memcpy(&cellSize, data, 4);
        const std::vector<RawPlacementCell> cells = buildRawPlacementCells(world, 0.0f, 0.0f, cellSize);
        // One cell for each entry, whatever the cell size.
        if (cells.size() != world.entries.size())
            std::abort();
    } catch (const ParseError&) {
    }
    return 0;
}
