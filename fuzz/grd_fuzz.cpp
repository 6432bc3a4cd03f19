// The terrain grid reader, the composition and the grid mesh on any input; the first bytes also
// make a hand-made grid record of any dimensions, which the record-level operations must refuse
// or handle without reading outside its cells.
#include <cstdint>
#include <cstring>
#include <vector>

#include "fuzz/terrain_seeds.h"
#include "gamedata/legacy3d_parse_error.h"
#include "gamedata/terrain_grid.h"
#include "gamedata/terrain_grid_mesh.h"
#include "tests/support/grd_writer.h"
#include "tests/support/synthetic_terrain.h"

namespace {

using namespace qz::legacy3d;

void writeSeeds(terrainfuzz::SeedFolder& seeds) {
    for (const std::uint8_t tile : {0, 5, 11}) {
        seeds.add(testsupport::grdBytes(testsupport::syntheticTileGrid(tile, tile % 2 == 1)));
    }
    std::vector<std::uint8_t> grid = testsupport::grdBytes(testsupport::syntheticTileGrid(3, false));
    grid.pop_back();
    seeds.add(grid);
    grid.push_back(0x60);
    grid.push_back(0xFF);
    seeds.add(grid);
    // A hand-made record: width 2, height 2, four cells.
    seeds.add({2, 0, 0, 0, 2, 0, 0, 0, 0x5F, 0x60, 0x01, 0xFF});
    seeds.add({0, 0, 0, 0x80, 1, 0, 0, 0, 7});
}

void exerciseRecord(const TerrainGrid& grid, std::uint8_t flags) {
    if (grid.width > 0 && grid.height > 0) {
        try {
            (void)terrainGridSample(grid, grid.width - 1, grid.height - 1);
        } catch (const ParseError&) {
        }
    }
    try {
        const TerrainGridMesh mesh = buildTerrainGridMesh(grid, 1.0f + static_cast<float>(flags));
        if (mesh.vertices.size() != grid.cells.size())
            std::abort();
    } catch (const ParseError&) {
    }
    try {
        const TerrainGrid joined =
            composeTerrainGrids({grid, grid, grid, grid}, "joined", (flags & 1) != 0, (flags & 2) != 0);
        if (joined.cells.size() != 4 * grid.cells.size())
            std::abort();
        (void)terrainGridSample(joined, joined.width - 1, 0);  // composed grids are never empty
    } catch (const ParseError&) {
    }
    (void)terrainMeshCellSize(grid, 86500.0, 46500.0);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    terrainfuzz::writeSeedsWhenAsked(writeSeeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const ByteSpan input(data, size);
    const std::uint8_t flags = size > 0 ? data[0] : 0;
    try {
        const TerrainGrid grid = parseTerrainGrid(input, "FUZZ.GRD");
        exerciseRecord(grid, flags);
        for (std::int32_t x = 0; x < grid.width; x += 13) {
            const std::uint8_t b = terrainGridSample(grid, x, x % grid.height);
            if (terrainCellClass(b) > 3 || terrainCellValue(b) > 31)
                std::abort();
        }
    } catch (const ParseError&) {
    }
    // Only small records, so that one input cannot ask for gigabytes of lattice.
    if (size >= 8) {
        TerrainGrid record;
        std::memcpy(&record.width, data, 4);
        std::memcpy(&record.height, data + 4, 4);
        record.cells.assign(data + 8, data + size);
        if (record.cells.size() <= 65536)
            exerciseRecord(record, flags);
    }
    return 0;
}
