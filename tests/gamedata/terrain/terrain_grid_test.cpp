/*
 * Checks terrain grids from file to mesh: finding a file, reading its bytes, sampling and
 * classifying cells, joining four tiles into one field and building a flat lattice from a grid.
 * Cells are stored column after column, so (x, z) is at x x height + z, while mesh vertices run
 * row after row at z x width + x; several expectations exist to keep the two orders apart.
 * Failures are compared by message text, and the tests that need files use a temporary folder.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gamedata/legacy3d_parse_error.h"
#include "gamedata/terrain_files.h"
#include "gamedata/terrain_grid.h"
#include "gamedata/terrain_grid_mesh.h"
#include "tests/gamedata/legacy3d/parse_error_text.h"
#include "tests/support/grd_writer.h"
#include "tests/support/temp_folder.h"

namespace {

using namespace qz::legacy3d;
using legacy3dtest::parseErrorText;
using testsupport::blankTerrainGrid;
using testsupport::setGridCell;

// Uses the iterator range so that zero cells do not cut the file contents short.
std::string text(const std::vector<std::uint8_t>& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

// A grid whose every cell tells where it came from: quarter q, column x, row z.
TerrainGrid labelledGrid(std::uint8_t quarter) {
    TerrainGrid grid = blankTerrainGrid(0, "Q" + std::to_string(quarter));
    for (std::int32_t x = 0; x < grid.width; ++x) {
        for (std::int32_t z = 0; z < grid.height; ++z) {
            // For example, quarter 3 at (13, 3) holds 192 + 13 + 9 = 214. Larger sums wrap to a
            // byte: quarter 3 at (86, 0) gives 278 - 256 = 22.
            setGridCell(grid, x, z, static_cast<std::uint8_t>((quarter * 64 + x + z * 3) & 0xFF));
        }
    }
    return grid;
}

TEST(TerrainGrid, ReadsColumnAfterColumnAndNamesTheStem) {
    testsupport::TempFolder folder;
    TerrainGrid written = blankTerrainGrid();
    // The three cells are chosen so that swapping x and z, or reading row after row, puts the
    // values at other indices.
    setGridCell(written, 0, 46, 0x11);
    setGridCell(written, 86, 0, 0x22);
    setGridCell(written, 1, 0, 0x33);
    testsupport::writeFile(folder / "TILE7B.GRD", text(testsupport::grdBytes(written)));

    const TerrainGrid grid = readTerrainGrid(folder / "TILE7B.GRD");
    // The name is the file name without its extension.
    EXPECT_EQ(grid.name, "TILE7B");
    EXPECT_EQ(grid.width, 87);
    EXPECT_EQ(grid.height, 47);
    // 87 x 47 = 4089 cells of one byte each, with no header before them.
    ASSERT_EQ(grid.cells.size(), 4089u);
    EXPECT_EQ(grid.cells[46], 0x11);       // (0, 46) at 0 x 47 + 46
    EXPECT_EQ(grid.cells[86 * 47], 0x22);  // (86, 0)
    EXPECT_EQ(grid.cells[47], 0x33);       // (1, 0)
    EXPECT_EQ(terrainGridSample(grid, 86, 0), 0x22);
    EXPECT_EQ(terrainGridSample(grid, 0, 46), 0x11);
}

TEST(TerrainGrid, FilesOfAnyOtherSizeFailNamingTheSize) {
    testsupport::TempFolder folder;
    // Empty, one byte short and one byte long: the size must match exactly, so trailing bytes are
    // refused as well.
    for (const std::size_t size : {std::size_t{0}, std::size_t{4088}, std::size_t{4090}}) {
        const std::filesystem::path path = folder / "TILE3.GRD";
        testsupport::writeFile(path, std::string(size, '\0'));
        EXPECT_EQ(parseErrorText([&] { readTerrainGrid(path); }),
                  "unexpected terrain grid size for " + path.string() + ": got " + std::to_string(size) +
                      ", expected 4089");
    }
    // A missing file gives the open error, not a size error with 0 bytes.
    EXPECT_EQ(parseErrorText([&] { readTerrainGrid(folder / "ABSENT.GRD"); }),
              "could not open file: " + (folder / "ABSENT.GRD").string());
}

TEST(TerrainGrid, CellClassAndValue) {
    struct Case {
        std::uint8_t cell, cellClass, value;
    };
    // The value is the low five bits and the class comes from the bits above: 0x5F = 2 x 32 + 31
    // gives class 2, value 31. 0xFF has its top bit set as well and still gives class 3.
    for (const Case c : {Case{0x00, 0, 0}, Case{0x1F, 0, 31}, Case{0x20, 1, 0}, Case{0x5F, 2, 31},
                         Case{0x60, 3, 0}, Case{0x7F, 3, 31}, Case{0xFF, 3, 31}}) {
        EXPECT_EQ(terrainCellClass(c.cell), c.cellClass) << int(c.cell);
        EXPECT_EQ(terrainCellValue(c.cell), c.value) << int(c.cell);
    }
}

TEST(TerrainGrid, SamplesOutsideTheGridFail) {
    TerrainGrid grid = blankTerrainGrid();
    // One step past each side. (0, 47) matters most: its index 0 x 47 + 47 is inside the vector
    // and would silently return cell (1, 0).
    for (const auto& point : std::vector<std::pair<int, int>>{{-1, 0}, {0, -1}, {87, 0}, {0, 47}}) {
        EXPECT_EQ(parseErrorText([&] { terrainGridSample(grid, point.first, point.second); }),
                  "terrain grid sample out of range");
    }
    // A hand-made record that claims more cells than it holds is refused, not overrun.
    grid.cells.resize(100);
    // (86, 46) fits the claimed 87 x 47, but its index 86 x 47 + 46 = 4088 is past the 100 cells
    // held.
    EXPECT_EQ(parseErrorText([&] { terrainGridSample(grid, 86, 46); }), "terrain grid sample out of range");
}

TEST(TerrainGridComposition, QuartersKeepTheirPlacesAndMirrorInPlace) {
    const std::array<TerrainGrid, 4> quarters{labelledGrid(0), labelledGrid(1), labelledGrid(2),
                                              labelledGrid(3)};
    struct Case {
        bool mirrorX, mirrorZ;
        std::int32_t outX, outZ;
        std::uint8_t quarter;
        std::int32_t srcX, srcZ;
    };
    // The quarter follows from the output position alone: 1 is added for x >= 87 and 2 for z >=
    // 47. Mirroring then flips only the position inside that quarter. With both flags, (90, 93) is
    // local (3, 46) in quarter 3 and reads (86 - 3, 46 - 46) = (83, 0).
    const Case cases[] = {
        {false, true, 0, 0, 0, 0, 46},  // the described examples
        {false, true, 87, 47, 3, 0, 46},   {false, true, 173, 93, 3, 86, 0},
        {false, false, 87, 0, 1, 0, 0},  // quarter 1 beside quarter 0 along x
        {false, false, 0, 47, 2, 0, 0},  // quarter 2 beside it along z
        {false, false, 100, 50, 3, 13, 3}, {true, false, 0, 0, 0, 86, 0},
        {true, false, 87, 5, 1, 86, 5},    {true, true, 90, 93, 3, 83, 0},
    };
    for (const Case& c : cases) {
        const TerrainGrid joined =
            composeTerrainGrids(quarters, kBattleCollisionGridName, c.mirrorX, c.mirrorZ);
        EXPECT_EQ(terrainGridSample(joined, c.outX, c.outZ),
                  terrainGridSample(quarters[c.quarter], c.srcX, c.srcZ))
            << c.mirrorX << c.mirrorZ << " (" << c.outX << ", " << c.outZ << ")";
    }
    const TerrainGrid joined = composeTerrainGrids(quarters, "campaign_snapshot_scene", false, true);
    EXPECT_EQ(joined.name, "campaign_snapshot_scene");
    // Twice 87 by twice 47, with no shared or dropped edge cells: 174 x 94 = 16356.
    EXPECT_EQ(joined.width, 174);
    EXPECT_EQ(joined.height, 94);
    EXPECT_EQ(joined.cells.size(), 16356u);
}

TEST(TerrainGridComposition, MismatchedOrEmptyGridsFail) {
    std::array<TerrainGrid, 4> quarters{blankTerrainGrid(), blankTerrainGrid(), blankTerrainGrid(),
                                        blankTerrainGrid()};
    // This quarter is consistent in itself, with 86 x 47 cells, and fails only because its width
    // differs from the others.
    std::array<TerrainGrid, 4> narrow = quarters;
    narrow[2].width = 86;
    narrow[2].cells.resize(86 * 47);
    EXPECT_EQ(parseErrorText([&] { composeTerrainGrids(narrow, "x", false, true); }),
              "terrain grids in 2x2 composition have mismatched dimensions");
    // Here width and height agree and only the cell count is one short, so the count has to be
    // checked too.
    std::array<TerrainGrid, 4> shortCells = quarters;
    shortCells[3].cells.pop_back();
    EXPECT_EQ(parseErrorText([&] { composeTerrainGrids(shortCells, "x", false, true); }),
              "terrain grids in 2x2 composition have mismatched dimensions");
    std::array<TerrainGrid, 4> empty = quarters;
    // A zero width also differs from the other three grids, so this message shows that emptiness
    // is tested before the dimensions are compared.
    empty[0].width = 0;
    EXPECT_EQ(parseErrorText([&] { composeTerrainGrids(empty, "x", false, true); }),
              "cannot compose empty terrain grid");
}

TEST(TerrainGridMesh, TwoByTwoGridGivesFourVerticesAndTwoTriangles) {
    TerrainGrid grid{"small", 2, 2, {0x5F, 0x60, 0x01, 0xFF}};  // (0,0), (0,1), (1,0), (1,1)
    const TerrainGridMesh mesh = buildTerrainGridMesh(grid, 500.0f);
    ASSERT_EQ(mesh.vertices.size(), 4u);
    // Both triangles share the diagonal from vertex 1 to vertex 2 and wind the same way round.
    // Changing the index order of one would turn its face over.
    EXPECT_EQ(mesh.triangles, (std::vector<std::uint32_t>{0, 2, 1, 1, 2, 3}));
    // Vertex 1 is (x 1, z 0): cell byte 0x01; vertex 2 is (x 0, z 1): 0x60.
    EXPECT_EQ(mesh.vertices[1].cell, 0x01);
    EXPECT_EQ(mesh.vertices[1].x, 500.0f);
    EXPECT_EQ(mesh.vertices[1].z, 0.0f);
    EXPECT_EQ(mesh.vertices[2].cell, 0x60);
    EXPECT_EQ(mesh.vertices[2].cellClass, 3);
    EXPECT_EQ(mesh.vertices[2].cellValue, 0);
    EXPECT_EQ(mesh.vertices[0].cellClass, 2);
    EXPECT_EQ(mesh.vertices[0].cellValue, 31);
    // The lattice is flat: cell bytes are carried as class and value and do not raise a vertex.
    for (const TerrainGridVertex& v : mesh.vertices)
        EXPECT_EQ(v.y, 0.0f);
    EXPECT_EQ(mesh.bounds.maxX, 500.0f);
    EXPECT_EQ(mesh.bounds.maxZ, 500.0f);
    EXPECT_EQ(mesh.bounds.minX, 0.0f);
    EXPECT_EQ(mesh.bounds.maxY, 0.0f);
}

TEST(TerrainGridMesh, FullTileLatticeAndInvalidGrids) {
    TerrainGrid tile = blankTerrainGrid();
    setGridCell(tile, 5, 7, 0x42);
    const TerrainGridMesh mesh = buildTerrainGridMesh(tile, 2.0f);
    EXPECT_EQ(mesh.vertices.size(), 4089u);
    // Two triangles of three indices for each of the 86 x 46 squares between neighbouring
    // vertices.
    EXPECT_EQ(mesh.triangles.size(), 3u * 2 * 86 * 46);
    // The same cell is at 5 x 47 + 7 = 242 in the grid but at vertex 7 x 87 + 5 = 614.
    EXPECT_EQ(mesh.vertices[7 * 87 + 5].cell, 0x42);  // vertex (x, z) is z x width + x
    // 87 columns span 86 gaps, so the far edge is 86 x 2 = 172, and likewise 46 x 2 = 92 along z.
    EXPECT_EQ(mesh.bounds.maxX, 172.0f);
    EXPECT_EQ(mesh.bounds.maxZ, 92.0f);

    // A zero width, a negative height, and three cells where 2 x 2 needs four.
    for (TerrainGrid bad :
         {TerrainGrid{"", 0, 47, {}}, TerrainGrid{"", 2, -1, {}}, TerrainGrid{"", 2, 2, {1, 2, 3}}}) {
        EXPECT_EQ(parseErrorText([&] { buildTerrainGridMesh(bad, 1.0f); }),
                  "invalid terrain grid dimensions");
    }
    // A single row has vertices but no triangles.
    EXPECT_TRUE(buildTerrainGridMesh(TerrainGrid{"", 3, 1, {0, 0, 0}}, 1.0f).triangles.empty());
}

TEST(TerrainGridMesh, ViewportCellSize) {
    const TerrainGrid field{"f", 174, 94, std::vector<std::uint8_t>(174 * 94)};
    // (86500 / 173 + 46500 / 93) / 2 = 500.
    EXPECT_EQ(terrainMeshCellSize(field, 86500.0, 46500.0), 500.0f);
    // The average would be about 0.08; the result does not go below 1.
    EXPECT_EQ(terrainMeshCellSize(field, 10.0, 10.0), 1.0f);
    // Fewer than two columns: that term counts as 1.
    EXPECT_EQ(terrainMeshCellSize(TerrainGrid{"", 1, 3, {0, 0, 0}}, 1000.0, 20.0), 5.5f);
}

TEST(TerrainFiles, RootFirstThenTheSubFolderInAnyLetterCase) {
    testsupport::TempFolder root;
    std::filesystem::create_directories(root / "GRD");
    std::filesystem::create_directories(root / "WLD");
    testsupport::writeFile(root / "TILE1.GRD", "root");
    testsupport::writeFile(root / "GRD" / "TILE1.GRD", "folder");
    testsupport::writeFile(root / "GRD" / "TILE2.GRD", "folder only");
    testsupport::writeFile(root / "WLD" / "tile2b.wld", "lower case");

    // TILE1 exists in both places, and the copy in the root wins.
    EXPECT_EQ(findTerrainGridFile(root.path(), "TILE1"), root / "TILE1.GRD");
    EXPECT_EQ(findTerrainGridFile(root.path(), "TILE2"), root / "GRD" / "TILE2.GRD");
#ifndef _WIN32
    // The returned path keeps the spelling on disk. Where the file system ignores case, the file
    // can already be found under the requested spelling, and the paths would then compare as
    // different.
    EXPECT_EQ(findTerrainWorldFile(root.path(), "TILE2B"), root / "WLD" / "tile2b.wld");
#endif
    // Missing everywhere: the fallback path, so that the reader names it.
    EXPECT_EQ(findTerrainWorldFile(root.path(), "TILE9"), root / "WLD" / "TILE9.WLD");
    // A folder of the file's name in the root is not the file.
    std::filesystem::create_directories(root / "TILE5.GRD");
    // The sub-folder holds no TILE5 either, so the result is the fallback path and not the
    // directory.
    EXPECT_EQ(findTerrainGridFile(root.path(), "TILE5"), root / "GRD" / "TILE5.GRD");
    EXPECT_EQ(findTerrainFile(root.path(), "TERPCK.GI", kCollisionFolder), root / "GI" / "TERPCK.GI");
    // An empty root gives an empty path, not a fallback relative to the working directory.
    EXPECT_TRUE(findTerrainFile({}, "TERPCK.GI", kCollisionFolder).empty());
}

}  // namespace
