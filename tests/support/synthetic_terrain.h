#pragma once
// The invented terrain of the synthetic resource folder: the 64 tile files (grids and worlds of
// TILE0..TILE15 and their "B" variants), "SNARIO.DAT" with 20 scenarios and their placement
// tables, the collision set "TERPCK.GI" and its drawing models "TERPCK.TBL". All of it is made by
// integer rules from fixed numbers, so the bytes are the same on every build.
//
// Every tile keeps a clear, flat disc around its centre, so each quarter of a joined field has one;
// the placement blocks put both sides' groups and the objective inside those discs, and no hill or
// object comes near them. Every scenario's four tiles lie in four different quarters (tile number
// mod 4 = slot order shifted), so the two sides never start in the same disc.
#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "gamedata/terrain_grid.h"
#include "tests/support/model_table_writer.h"
#include "tests/support/snario_writer.h"
#include "tests/support/terpck_writer.h"
#include "tests/support/wld_writer.h"

namespace testsupport {

inline constexpr std::uint16_t kSyntheticTerrainKinds = 8;
inline constexpr std::int32_t kSyntheticClearRadiusCells = 15;

struct NamedBytes {
    std::string name;
    std::vector<std::uint8_t> bytes;
};

// The centres of the four quarters' clear discs in old world units (x, z), quarter order.
std::array<SnarioCoordinate, 4> syntheticQuarterCentres();

qz::legacy3d::TerrainGrid syntheticTileGrid(std::uint8_t tile, bool variantB);
std::vector<WldEntrySpec> syntheticTileObjects(std::uint8_t tile, bool variantB);
SnarioSpec syntheticScenarioSpec();
TerpckSpec syntheticCollisionSpec();
ModelTableSpec syntheticTerrainModelSpec();

// "TILE<n>[B].GRD" and ".WLD" for n = 0..15, then "SNARIO.DAT", "TERPCK.GI" (LZW container) and
// "TERPCK.TBL".
std::vector<NamedBytes> syntheticTerrainFiles();

// Writes syntheticTerrainFiles() into the folder's root (created when missing).
void writeSyntheticTerrain(const std::filesystem::path& folder);

}  // namespace testsupport
