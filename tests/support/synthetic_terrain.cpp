/*
 * Builds the terrain files by integer arithmetic alone: a hash of tile number, variant and
 * counters chooses hills and objects, so equal arguments give equal bytes. Hills keep away from
 * the centre of their tile, objects from the four quarter centres, and the scenario blocks are
 * laid out around those same centres. The object kind number is the other shared key: it indexes
 * kShapes, the collision records and the model records alike. syntheticTerrainFiles() passes the
 * generators' results through the format writers, and writeSyntheticTerrain() puts them on disk.
 */
#include "tests/support/synthetic_terrain.h"

#include <algorithm>
#include <fstream>

#include "tests/support/container_writer.h"
#include "tests/support/grd_writer.h"

namespace testsupport {
namespace {

using qz::legacy3d::TerpckPlane;

// A fixed integer hash: the terrain's only source of variety.
std::uint32_t mix(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    // Unsigned arithmetic wraps by definition, so the result is the same on every platform. The
    // shifts below carry high bits down into the low ones, which matters because callers take
    // remainders by small numbers. Changing a constant changes the generated hills and objects,
    // and with them the expected sizes and digests.
    std::uint32_t h =
        (a * 0x9E3779B1u) ^ ((b + 0x7F4A7C15u) * 0x85EBCA77u) ^ ((c + 0x165667B1u) * 0xC2B2AE3Du);
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    return h;
}

// The clear disc's centre as a grid cell of a single tile; syntheticQuarterCentres() turns the
// same cell into world units, so hills and objects avoid the same spot.
constexpr std::int32_t kTileCentreColumn = 43;
constexpr std::int32_t kTileCentreRow = 23;
// The clear disc of 15 cells of 512 units has a radius of 7680. The 720 units added cover the
// farthest box corner of the kinds, about 707 for the mesa (500 by 500).
constexpr std::int64_t kObjectClearRadius = 8400;  // the disc in old units, with room for an object
// Positions are shifted by up to 200 either way, so neighbouring sites stay at least 1600 - 400 =
// 1200 apart along their axis. That is twice 600, the largest half extent in kShapes, so two boxes
// can touch but not overlap.
constexpr std::int32_t kSiteSpacing = 1600;
constexpr std::int32_t kSiteColumns = 54;
constexpr std::int32_t kSiteRows = 29;

// Needs 64 bits: an object at x = 42400 is 64288 from the centre at -21888, and that squared is
// above 4 thousand million, too much for a signed 32-bit value.
std::int64_t squared(std::int64_t v) {
    return v * v;
}

// Tests all four centres because objects are placed in coordinates of the whole field, not of one
// tile. The y of a centre holds world z.
bool nearAnyCentre(std::int32_t x, std::int32_t z) {
    for (const SnarioCoordinate& c : syntheticQuarterCentres()) {
        if (squared(x - c.x) + squared(z - c.y) < squared(kObjectClearRadius))
            return true;
    }
    return false;
}

// The height falls with the square of the distance: with r = 4 and peak = 32 the middle gets 32, a
// cell two steps away 32 * (16 - 4) / 16 = 24, and the rim 0. r must not be 0.
void paintHill(qz::legacy3d::TerrainGrid& grid, std::int32_t cx, std::int32_t cz, std::int32_t r,
               std::int32_t peak) {
    for (std::int32_t x = cx - r; x <= cx + r; ++x) {
        for (std::int32_t z = cz - r; z <= cz + r; ++z) {
            // A hill may hang over the grid's edge, since its centre can be 3 cells from the edge
            // and its radius up to 6.
            if (x < 0 || z < 0 || x >= grid.width || z >= grid.height)
                continue;
            const std::int32_t d2 = (x - cx) * (x - cx) + (z - cz) * (z - cz);
            if (d2 > r * r)
                continue;
            const std::int32_t value = peak * (r * r - d2) / (r * r);
            std::uint8_t& cell = grid.cells[static_cast<std::size_t>(x * grid.height + z)];
            // Overlapping hills keep the higher value instead of adding up, so painting order does
            // not matter and a cell never exceeds the highest peak, which fits a byte.
            cell = static_cast<std::uint8_t>(std::max<std::int32_t>(cell, value));
        }
    }
}

// Half extents and height of one kind, used for both its collision box and its drawing model. The
// footprints in syntheticCollisionSpec() repeat these numbers by hand, so a change here has to be
// made there too.
struct KindShape {
    std::int16_t halfX;
    std::int16_t halfZ;
    std::int16_t height;
};

// block, shed, ramp, rock, wall, pyramid, tower, mesa
constexpr KindShape kShapes[kSyntheticTerrainKinds] = {{300, 300, 500}, {250, 200, 260}, {400, 200, 200},
                                                       {260, 260, 380}, {600, 60, 320},  {360, 360, 420},
                                                       {120, 120, 900}, {500, 500, 280}};

TerpckRecordSpec boxRecord(std::uint16_t kind, std::uint8_t solid, std::uint8_t surface) {
    const KindShape& s = kShapes[kind];
    TerpckRecordSpec record;
    record.halfX = s.halfX;
    record.halfZ = s.halfZ;
    record.solidBox = solid;
    record.byte6 = surface;
    return record;
}

// One triangle from the centre to the outer edge a-b. The base height is 0, and the plane gives
// the slope. The corners must run in the same turning sense as in rectangleFootprint(), or the
// edge normals point inwards.
TerpckSubrecordSpec pyramidFace(std::array<std::int16_t, 2> a, std::array<std::int16_t, 2> b,
                                TerpckPlane plane, std::uint8_t direction) {
    TerpckSubrecordSpec face = convexFootprint({{0, 0}, a, b}, 0);
    face.plane = plane;
    face.heightScale = 127;
    face.slope = 75;
    face.slopeDirection = direction;
    return face;
}

}  // namespace

std::array<SnarioCoordinate, 4> syntheticQuarterCentres() {
    std::array<SnarioCoordinate, 4> centres;
    // Bit 0 of q moves one tile along the columns, bit 1 one tile along the rows. World z falls as
    // rows rise, hence the subtraction: quarter 0 lies at x = 43 * 512 + 256 - 44160 = -21888 and
    // z = 24000 - (23 * 512 + 256) = 11968.
    for (std::size_t q = 0; q < centres.size(); ++q) {
        const std::int32_t column =
            kTileCentreColumn + qz::legacy3d::kTerrainGridColumns * static_cast<std::int32_t>(q & 1);
        const std::int32_t row =
            kTileCentreRow + qz::legacy3d::kTerrainGridRows * static_cast<std::int32_t>(q >> 1);
        centres[q].x = column * 512 + 256 - 44160;
        centres[q].y = 24000 - (row * 512 + 256);
    }
    return centres;
}

qz::legacy3d::TerrainGrid syntheticTileGrid(std::uint8_t tile, bool variantB) {
    const std::string stem = "TILE" + std::to_string(tile) + (variantB ? "B" : "");
    qz::legacy3d::TerrainGrid grid = blankTerrainGrid(0, stem);
    const std::uint32_t variant = variantB ? 1 : 0;
    // Gives 3 to 5 hills: tile 4 gets 3 + 4 % 3 = 4, its B variant 3 + 6 % 3 = 3.
    const std::uint32_t hills = 3 + (tile + 2 * variant) % 3;
    for (std::uint32_t i = 0; i < hills; ++i) {
        // Each hill has its own 64 hash inputs, so no two hills of a tile share a draw. If all 64
        // places are too near the centre, the hill is left out.
        for (std::uint32_t attempt = 0; attempt < 64; ++attempt) {
            const std::uint32_t h = mix(tile, variant, i * 64 + attempt);
            const std::int32_t cx = 3 + static_cast<std::int32_t>(h % 81);
            const std::int32_t cz = 3 + static_cast<std::int32_t>((h >> 8) % 41);
            const std::int32_t r = 3 + static_cast<std::int32_t>((h >> 16) % 4);
            const std::int32_t peak = 0x20 + static_cast<std::int32_t>((h >> 20) % 0x60);
            // The hill's whole radius must stay outside the disc, with one cell to spare: for r =
            // 3 the centre must be at least 19 cells away. The peak drawn above is 32 to 127.
            const std::int32_t keep = kSyntheticClearRadiusCells + r + 1;
            const std::int32_t dx = cx - kTileCentreColumn;
            const std::int32_t dz = cz - kTileCentreRow;
            if (dx * dx + dz * dz < keep * keep)
                continue;
            paintHill(grid, cx, cz, r, peak);
            break;
        }
    }
    return grid;
}

std::vector<WldEntrySpec> syntheticTileObjects(std::uint8_t tile, bool variantB) {
    // Each site of one lattice over the field belongs to one tile number, so the four different
    // tiles of a scenario never put objects on one another.
    const std::uint32_t variant = variantB ? 1 : 0;
    std::vector<WldEntrySpec> objects;
    for (std::int32_t column = 0; column < kSiteColumns; ++column) {
        for (std::int32_t row = 0; row < kSiteRows; ++row) {
            const std::uint32_t site = static_cast<std::uint32_t>(column * kSiteRows + row);
            // The owner of a site depends on site and variant only, so each site goes to exactly
            // one of the tiles 0 to 15. The variant is part of the hash, so this holds among tiles
            // of the same variant, which is how a scenario uses them.
            if (mix(site, 11 + 66 * variant, 5) % 16 != tile)
                continue;
            // A second hash with other inputs, so position and kind do not follow from the owner.
            const std::uint32_t h = mix(site, variant, 9);
            const std::int32_t x = -42400 + column * kSiteSpacing + static_cast<std::int32_t>(h % 401) - 200;
            const std::int32_t z =
                -22400 + row * kSiteSpacing + static_cast<std::int32_t>((h >> 9) % 401) - 200;
            if (nearAnyCentre(x, z))
                continue;
            objects.push_back(
                WldEntrySpec{static_cast<std::uint16_t>((h >> 20) % kSyntheticTerrainKinds), x, z, 0});
        }
    }
    return objects;
}

SnarioSpec syntheticScenarioSpec() {
    SnarioSpec recipe;
    for (std::uint32_t i = 0; i < 20; ++i) {
        SnarioScenarioSpec s;
        // The remainder by 4 is (k + i) % 4, which differs in each slot, so the four tiles are
        // always different. Scenario 0 gets 0, 13, 10 and 7. These choices depend only on i % 4,
        // so the pattern repeats every four scenarios.
        for (std::uint32_t k = 0; k < 4; ++k)
            s.tiles[k] = static_cast<std::uint8_t>((k + i) % 4 + 4 * ((i + 3 * k) % 4));
        s.variant = i % 4 == 3 ? 1 : 0;
        // The opposing selector is always two slots from the player's, so the sides' banks lie in
        // different quarters.
        for (std::uint32_t m = 0; m < 4; ++m) {
            s.playerSelectors[m] = static_cast<std::uint8_t>((m + i) % 4);
            s.opposingSelectors[m] = static_cast<std::uint8_t>((m + i + 2) % 4);
        }
        s.opposingSelectors[4] = static_cast<std::uint8_t>((s.variant + 2) % 4);
        s.playerEdges = 0x04;
        s.opposingEdges = 0x08;
        recipe.scenarios.push_back(s);
    }
    const std::array<SnarioCoordinate, 4> centres = syntheticQuarterCentres();
    constexpr std::int32_t kModeOffset[5][2] = {{0, 0}, {-2560, 0}, {2560, 0}, {0, -2560}, {0, 2560}};
    constexpr std::int32_t kMember[4][2] = {{-512, -512}, {512, -512}, {-512, 512}, {512, 512}};
    // Bank b lies in quarter b % 4, so banks 0, 4, 8 and 12 share their coordinates. The farthest
    // member is 2560 + 512 = 3072 along one axis and 512 along the other, about 3114 from the
    // centre and well inside the clear radius of 7680.
    for (int bank = 0; bank < 16; ++bank) {
        const SnarioCoordinate& c = centres[static_cast<std::size_t>(bank % 4)];
        for (int mode = 0; mode < 5; ++mode) {
            SnarioBlock block;
            for (std::size_t k = 0; k < block.size(); ++k) {
                block[k] = {c.x + kModeOffset[mode][0] + kMember[k][0],
                            c.y + kModeOffset[mode][1] + kMember[k][1]};
            }
            recipe.blocks[{mode, bank}] = block;
        }
        recipe.transforms[bank] = {c.x + 2560, c.y + 2560};
    }
    return recipe;
}

// Records must be added in the order of kShapes, because objects name their kind by this index.
TerpckSpec syntheticCollisionSpec() {
    TerpckSpec recipe;
    // 0 block: solid box.
    TerpckRecordSpec block = boxRecord(0, 1, 2);
    block.subrecords.push_back(rectangleFootprint(-300, -300, 300, 300, 500));
    recipe.records.push_back(block);
    // 1 shed: a flat roof on a plain footprint.
    TerpckRecordSpec shed = boxRecord(1, 0, 1);
    shed.subrecords.push_back(rectangleFootprint(-250, -200, 250, 200, 260));
    recipe.records.push_back(shed);
    // 2 ramp: rises from 0 at x = -400 to 200 at x = 400.
    TerpckRecordSpec ramp = boxRecord(2, 0, 0);
    TerpckSubrecordSpec slope = rectangleFootprint(-400, -200, 400, 200, 0);
    // The plane's point (-400, 0) lies on the low edge, and the base height of 0 leaves the rise
    // to the plane.
    slope.plane = TerpckPlane{-128, 0, -400, 0};
    slope.heightScale = 128;
    slope.slope = 40;
    slope.slopeDirection = 64;
    ramp.subrecords.push_back(slope);
    recipe.records.push_back(ramp);
    // 3 rock: an octagon.
    TerpckRecordSpec rock = boxRecord(3, 0, 2);
    rock.subrecords.push_back(regularFootprint(8, 260, 380));
    recipe.records.push_back(rock);
    // 4 wall: long and thin.
    TerpckRecordSpec wall = boxRecord(4, 0, 2);
    wall.subrecords.push_back(rectangleFootprint(-600, -60, 600, 60, 320));
    recipe.records.push_back(wall);
    // 5 pyramid: four sloped faces meeting at 418 over the centre.
    TerpckRecordSpec pyramid = boxRecord(5, 0, 0);
    // Each plane's point is the middle of that face's outer edge, such as (0, 360) for the edge at
    // z = 360.
    pyramid.subrecords.push_back(pyramidFace({360, 360}, {-360, 360}, TerpckPlane{0, 600, 0, 360}, 0));
    pyramid.subrecords.push_back(pyramidFace({360, -360}, {360, 360}, TerpckPlane{600, 0, 360, 0}, 64));
    pyramid.subrecords.push_back(pyramidFace({-360, -360}, {360, -360}, TerpckPlane{0, -600, 0, -360}, 128));
    pyramid.subrecords.push_back(pyramidFace({-360, 360}, {-360, -360}, TerpckPlane{-600, 0, -360, 0}, 192));
    recipe.records.push_back(pyramid);
    // 6 tower: solid and tall.
    TerpckRecordSpec tower = boxRecord(6, 1, 2);
    tower.subrecords.push_back(rectangleFootprint(-120, -120, 120, 120, 900));
    recipe.records.push_back(tower);
    // 7 mesa: a 32-sided plateau, the most edges a footprint may have.
    TerpckRecordSpec mesa = boxRecord(7, 0, 0);
    mesa.subrecords.push_back(regularFootprint(32, 500, 280));
    recipe.records.push_back(mesa);
    return recipe;
}

ModelTableSpec syntheticTerrainModelSpec() {
    ModelTableSpec recipe;
    for (std::uint16_t kind = 0; kind < kSyntheticTerrainKinds; ++kind) {
        const KindShape& s = kShapes[kind];
        const std::uint8_t shade = static_cast<std::uint8_t>(4 + kind);
        ModelRecordSpec record =
            boxModelRecord(s.halfX, s.halfZ, static_cast<std::int16_t>(s.height / 2), shade);
        std::uint32_t face = 0;
        for (ModelPrimitiveSpec& primitive : record.parts.at(0).variants.at(0).commands.at(0).primitives) {
            // Byte 3 above 15 takes the theme's colours.
            primitive.colorBytes[2] = static_cast<std::uint8_t>(0x10 + (kind * 3 + face++) % 16);
        }
        recipe.records.push_back(record);
    }
    return recipe;
}

// The order is that of generation, with TILE2 ahead of TILE10, so it is not sorted by name. The
// stem must match the one syntheticTileGrid() gives its grid.
std::vector<NamedBytes> syntheticTerrainFiles() {
    std::vector<NamedBytes> files;
    for (std::uint8_t tile = 0; tile < 16; ++tile) {
        for (const bool variantB : {false, true}) {
            const std::string stem = "TILE" + std::to_string(tile) + (variantB ? "B" : "");
            files.push_back({stem + ".GRD", grdBytes(syntheticTileGrid(tile, variantB))});
            files.push_back({stem + ".WLD", wldBytes(syntheticTileObjects(tile, variantB))});
        }
    }
    files.push_back({"SNARIO.DAT", snarioBytes(syntheticScenarioSpec())});
    files.push_back({"TERPCK.GI", lzwContainer(writeTerpckPayload(syntheticCollisionSpec()).payload)});
    files.push_back({"TERPCK.TBL", writeModelTable(syntheticTerrainModelSpec()).bytes});
    return files;
}

void writeSyntheticTerrain(const std::filesystem::path& folder) {
    std::filesystem::create_directories(folder);
    for (const NamedBytes& file : syntheticTerrainFiles()) {
        // Binary mode keeps Windows from widening line feed bytes, which would change sizes and
        // digests.
        std::ofstream out(folder / file.name, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(file.bytes.data()),
                  static_cast<std::streamsize>(file.bytes.size()));
    }
}

}  // namespace testsupport
