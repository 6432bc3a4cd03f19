/*
 * Builds the ground mesh and the scenery of a battle from its grid, world, model and palette
 * files. The grids are joined into one field whose cell size also places the objects, which keeps
 * scenery and ground in register. Meshes are made once per model kind and then written out for
 * each placement into a solid and a stippled set. Problems found here are thrown as
 * std::runtime_error, so a caller gets a complete scene or none. The palette table and the cache
 * key are made separately from the same scene data.
 */
#include "presentation/terrain_scene.h"

#include <array>
#include <locale>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>

#include "gamedata/cockpit_palette.h"
#include "gamedata/legacy_model_table.h"
#include "gamedata/terrain_grid.h"
#include "gamedata/terrain_themes.h"
#include "gamedata/terrain_world.h"
#include "platform/wide_string.h"

namespace {

using qz::legacy3d::LegacyModelRecord;

constexpr std::size_t kTerrainTiles = 4;

// The two layers of one terrain model, built once per model however often it is placed.
struct SceneryModel {
    GlMesh solid;
    GlMesh stippled;
    // Measured on the solid layer alone but used to place both, so the two layers of an object
    // stay aligned.
    MeshExtents extents;
};

// Turns the reader's status into an exception, so callers can use the sixteen colours without
// testing for failure.
std::array<std::uint8_t, 16> paletteBank(const std::filesystem::path& path, std::uint32_t bank) {
    const CockpitPaletteBank read = readCockpitPaletteBank(path, bank);
    if (!read.ok)
        throw std::runtime_error(read.status);
    return read.colors;
}

}  // namespace

// A missing theme and any number other than 0 and 2 fall back to green. The results are string
// literals, so the pointer stays valid for good.
const char* terrainThemeName(const std::optional<std::int32_t>& theme) {
    if (theme && *theme == 0)
        return "desert";
    if (theme && *theme == 2)
        return "snow";
    return "green";
}

TerrainScene buildTerrainScene(const BattleRenderScene& scene) {
    // Both counts are checked before any file is read, and the loop below indexes grdPaths on the
    // strength of it.
    if (scene.grdPaths.size() != kTerrainTiles)
        throw std::runtime_error(kTerrainNeedsFourGrids);
    if (scene.wldPaths.size() != kTerrainTiles)
        throw std::runtime_error(kTerrainNeedsFourWorlds);
    std::array<qz::legacy3d::TerrainGrid, kTerrainTiles> tiles;
    for (std::size_t i = 0; i < kTerrainTiles; ++i)
        tiles[i] = qz::legacy3d::readTerrainGrid(scene.grdPaths[i]);
    const qz::legacy3d::TerrainGrid field =
        qz::legacy3d::composeTerrainGrids(tiles, qz::legacy3d::kSnapshotSceneGridName, false, true);
    // Cell size follows from the field and the terrain's extent in world units; the ground mesh
    // and the placements must share this one value.
    const float spacing = qz::legacy3d::terrainMeshCellSize(field, scene.terrainMaxX - scene.terrainMinX,
                                                            scene.terrainMaxZ - scene.terrainMinZ);

    TerrainScene out;
    out.ground = qz::legacy3d::buildTerrainGridMesh(field, spacing);
    const std::vector<LegacyModelRecord> models = qz::legacy3d::parseLegacyModelTable(scene.terrainModelPath);
    const std::array<std::uint8_t, 16> bank1 = paletteBank(scene.palettePath, 1);
    out.themeName = terrainThemeName(scene.terrainTheme);
    // The scenery is coloured by theme name, while the palette comes from a file. Bank 1 has to
    // equal the theme's remap exactly, or the two would disagree about the colours.
    if (bank1 != qz::legacy3d::terrainThemeRemap(out.themeName))
        throw std::runtime_error(kTerrainPaletteMismatch);
    out.paletteMatchesTheme = true;

    // Shared by all the world files, so a kind that occurs in several of them is still built only
    // once.
    std::map<std::uint16_t, SceneryModel> built;
    std::set<std::uint16_t> kinds;
    for (const std::filesystem::path& worldPath : scene.wldPaths) {
        const qz::legacy3d::TerrainWorldFile world = qz::legacy3d::readTerrainWorldFile(worldPath);
        const std::vector<qz::legacy3d::RawPlacementCell> placements = qz::legacy3d::buildRawPlacementCells(
            world, static_cast<float>(scene.terrainMinX), static_cast<float>(scene.terrainMinZ), spacing);
        // Counts every placement, including those skipped below for having nothing solid.
        out.objectCount += placements.size();
        for (const qz::legacy3d::RawPlacementCell& placement : placements) {
            // The kind comes from the world file and is used as an index into the model table, so
            // it is checked before the first access. With 40 models, kind 39 is the last one
            // accepted.
            if (placement.kind >= models.size())
                throw std::runtime_error(kTerrainObjectOutOfRange);
            kinds.insert(placement.kind);
            auto found = built.find(placement.kind);
            // Ten placements of one kind build its two meshes on the first pass and reuse them on
            // the other nine.
            if (found == built.end()) {
                const LegacyModelRecord& record = models[placement.kind];
                SceneryModel model;
                model.solid = terrainSceneryMesh(record, out.themeName, false, true);
                model.stippled = terrainSceneryMesh(record, out.themeName, true, false);
                model.extents = meshExtents(model.solid);
                found = built.emplace(placement.kind, std::move(model)).first;
            }
            // A reference avoids copying the meshes for each placement; entries of a std::map stay
            // where they are when others are added.
            const SceneryModel& model = found->second;
            // An object with nothing solid to show is left out with its stippled layer.
            if (!model.extents.valid)
                continue;
            buildTerrainObjectVertices(out.terrainObjects, model.solid, model.extents, placement);
            buildTerrainObjectVertices(out.terrainObjectsStippled, model.stippled, model.extents, placement);
        }
    }
    // The number of different kinds placed, which also includes kinds whose objects were left out.
    out.objectModelCount = kinds.size();
    return out;
}

SceneColourTable paletteFromPal(const std::filesystem::path& palettePath) {
    // Starts at zero, so an entry not covered by the two banks stays 0.
    SceneColourTable table{};
    for (std::uint32_t bank = 0; bank < 2; ++bank) {
        const std::array<std::uint8_t, 16> colors = paletteBank(palettePath, bank);
        // Bank 0 fills entries 0 to 15 and bank 1 fills 16 to 31, so colour 5 of bank 1 is found
        // at 16 + 5 = 21.
        for (std::size_t i = 0; i < colors.size(); ++i)
            table[16 * bank + i] = colors[i];
    }
    return table;
}

// Joins the inputs that the terrain is built from, along with the scenario index and layout flag,
// into one text. Files enter by path and not by content, so a file changed in place leaves the key
// as it was. An input newly used by buildTerrainScene must be added here too, or scenes that
// differ in it would share a key.
std::string terrainCacheKey(const BattleRenderScene& scene) {
    std::ostringstream key;
    // The classic locale keeps numbers free of digit grouping and decimal commas, so the key does
    // not depend on the program's global locale.
    key.imbue(std::locale::classic());
    key << scene.scenarioIndex << ':' << scene.terrainMinX << ':' << scene.terrainMaxX << ':'
        << scene.terrainMinZ << ':' << scene.terrainMaxZ << ':'
        << (scene.terrainTheme ? *scene.terrainTheme : -1) << ':' << static_cast<int>(scene.layoutFlag) << ':'
        << platform::pathUtf8(scene.palettePath);
    // Paths go in by list order, so the same grids arranged differently give a different key, as
    // they also give a different field.
    for (const std::filesystem::path& grid : scene.grdPaths)
        key << ':' << platform::pathUtf8(grid);
    key << ':' << platform::pathUtf8(scene.terrainModelPath);
    for (const std::filesystem::path& world : scene.wldPaths)
        key << ':' << platform::pathUtf8(world);
    return key.str();
}
