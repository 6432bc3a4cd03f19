/*
 * Covers the two steps from a world file to positions on the ground: reading 14-byte entries from
 * disk, then scaling their signed coordinates to cells. The reading tests write entries to a
 * temporary folder and compare the decoded fields, and for one entry the raw words too. The
 * placement test fills the structure by hand, so it does not depend on the reader. Bad file sizes
 * and bad cell sizes must fail with a parse error, whose text is compared in full.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "gamedata/terrain_world.h"
#include "tests/gamedata/legacy3d/parse_error_text.h"
#include "tests/support/temp_folder.h"
#include "tests/support/wld_writer.h"

namespace {

using namespace qz::legacy3d;
using legacy3dtest::parseErrorText;
using testsupport::WldEntrySpec;

// Built from iterators, so zero bytes in the entry data do not cut the string short.
std::string text(const std::vector<std::uint8_t>& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

TEST(TerrainWorld, EntriesKeepTheirWordsAndSignedValues) {
    testsupport::TempFolder folder;
    const std::vector<WldEntrySpec> written = {{7, -44160, 24000, 0}, {0xFFFF, 0x12345678, -1, -300}};
    testsupport::writeFile(folder / "TILE4.WLD", text(testsupport::wldBytes(written)));

    const TerrainWorldFile world = readTerrainWorldFile(folder / "TILE4.WLD");
    EXPECT_EQ(world.name, "TILE4");
    ASSERT_EQ(world.entries.size(), 2u);
    const TerrainWorldEntry& a = world.entries[0];
    EXPECT_EQ(a.kind, 7);
    EXPECT_EQ(a.x, -44160);
    EXPECT_EQ(a.z, 24000);
    EXPECT_EQ(a.extra, 0);
    const TerrainWorldEntry& b = world.entries[1];
    EXPECT_EQ(b.kind, 0xFFFF);
    EXPECT_EQ(b.x, 0x12345678);
    EXPECT_EQ(b.z, -1);
    EXPECT_EQ(b.extra, -300);
    // The 32-bit fields are stored low word first: 0x12345678 gives 0x5678, 0x1234, and -300 gives
    // 0xFED4, 0xFFFF.
    EXPECT_EQ(b.words,
              (std::array<std::uint16_t, 7>{0xFFFF, 0x5678, 0x1234, 0xFFFF, 0xFFFF, 0xFED4, 0xFFFF}));
}

TEST(TerrainWorld, SizeMustBeAMultipleOf14) {
    testsupport::TempFolder folder;
    testsupport::writeFile(folder / "EMPTY.WLD", "");
    EXPECT_TRUE(readTerrainWorldFile(folder / "EMPTY.WLD").entries.empty());
    // One byte past a whole entry and one short of the next: 15 and 27 bytes.
    for (const std::size_t extra : {std::size_t{1}, std::size_t{13}}) {
        std::vector<std::uint8_t> bytes = testsupport::wldBytes({{1, 2, 3, 4}});
        bytes.resize(bytes.size() + extra, 0);
        testsupport::writeFile(folder / "ODD.WLD", text(bytes));
        EXPECT_EQ(parseErrorText([&] { readTerrainWorldFile(folder / "ODD.WLD"); }),
                  "terrain world file size is not divisible by 14 bytes: " + (folder / "ODD.WLD").string());
    }
}

TEST(TerrainWorld, PlacementOnTheGroundPlane) {
    TerrainWorldFile world;
    for (const WldEntrySpec& e :
         std::vector<WldEntrySpec>{{3, -44160, 24000, 0}, {4, 44160, -24000, 9}, {5, 0, 0, 0}}) {
        // The raw words stay zero; the placement works from the decoded fields.
        world.entries.push_back(TerrainWorldEntry{{}, e.kind, e.x, e.z, e.extra});
    }
    // The field's corners land on the origin and 172.5 x 93.75 cells from it.
    const std::vector<RawPlacementCell> cells = buildRawPlacementCells(world, 10.0f, -20.0f, 500.0f);
    ASSERT_EQ(cells.size(), 3u);
    EXPECT_EQ(cells[0].x, 10.0f);
    EXPECT_EQ(cells[0].z, -20.0f);
    EXPECT_EQ(cells[1].x, 172.5f * 500.0f + 10.0f);
    EXPECT_EQ(cells[1].z, 93.75f * 500.0f - 20.0f);
    EXPECT_EQ(cells[1].entryIndex, 1u);
    EXPECT_EQ(cells[1].kind, 4);
    EXPECT_EQ(cells[1].rawX, 44160);
    EXPECT_EQ(cells[1].rawZ, -24000);
    EXPECT_EQ(cells[2].x, 86.25f * 500.0f + 10.0f);
    EXPECT_EQ(cells[2].z, 46.875f * 500.0f - 20.0f);
    // Values far outside the field do not overflow anything.
    world.entries[2].x = std::numeric_limits<std::int32_t>::max();
    EXPECT_TRUE(std::isfinite(buildRawPlacementCells(world, 0.0f, 0.0f, 1.0f)[2].x));

    // NaN compares false with everything, so a check written as size <= 0 would let it through.
    for (const float bad : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN()}) {
        EXPECT_EQ(parseErrorText([&] { buildRawPlacementCells(world, 0.0f, 0.0f, bad); }),
                  "terrain raw placement cell size must be positive");
    }
}

}  // namespace
