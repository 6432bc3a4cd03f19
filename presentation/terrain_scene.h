#pragma once
// The ground and terrain objects of the battle view, built from the render scene's terrain files:
// the four tiles joined into one lattice, the objects of the four world files placed on it in their
// theme's colours (a solid and a stippled layer), and the terrain palette's colour table.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "gamedata/terrain_grid_mesh.h"
#include "presentation/render_scene.h"
#include "presentation/scene_meshes.h"

inline constexpr const char* kTerrainNeedsFourGrids = "campaign OpenGL terrain requires four GRD tiles";
inline constexpr const char* kTerrainNeedsFourWorlds =
    "campaign OpenGL terrain requires one WLD file per GRD tile";
inline constexpr const char* kTerrainPaletteMismatch =
    "campaign terrain PAL bank 1 differs from prototype palette mapping";
inline constexpr const char* kTerrainObjectOutOfRange =
    "campaign OpenGL terrain object record is out of range";

struct TerrainScene {
    qz::legacy3d::TerrainGridMesh ground;
    GlMesh terrainObjects;
    GlMesh terrainObjectsStippled;
    std::uint64_t objectCount = 0;       // placements read from the world files
    std::uint64_t objectModelCount = 0;  // distinct model records among them
    std::string themeName;
    bool paletteMatchesTheme = false;
};

// "desert" for theme 0, "snow" for 2, "green" for any other or none.
const char* terrainThemeName(const std::optional<std::int32_t>& theme);

// Throws the texts above and the readers' errors.
TerrainScene buildTerrainScene(const BattleRenderScene& scene);

// The EGA colour indices of banks 0 and 1; throws the palette reader's status.
SceneColourTable paletteFromPal(const std::filesystem::path& palettePath);

// scenario ":" bounds ":" theme (-1 without) ":" layout flag ":" palette, then ":" and each grid,
// ":" the terrain model table and ":" each world file; paths in UTF-8.
std::string terrainCacheKey(const BattleRenderScene& scene);
