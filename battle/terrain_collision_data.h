#pragma once
// The terrain collision data a launch prepares from the scenario's files and the battle reads: the
// 174 x 94 collision grid, the convex footprints of tall terrain objects and the typed surfaces of
// low ones, the old game's collision records with the objects placed on the field, and the hit
// triangles of the two projectile models.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "battle/battle_geometry.h"
#include "gamedata/terrain_collision_records.h"
#include "mechs/hit_profile_records.h"

namespace qz::battle {

inline constexpr std::int32_t kCollisionGridColumns = 174;
inline constexpr std::int32_t kCollisionGridRows = 94;
inline constexpr std::uint64_t kCollisionGridCells = 16356;  // 174 x 94
inline constexpr const char* kCollisionGridTag = "DROSK.EXE:FUN_1000_9700:nonzero_GRD_5x5_four_substep_probe";
inline constexpr const char* kObjectCollisionTag =
    "WLD_TERPCK_typed_surface_and_convex_footprint_collision_v2";
inline constexpr const char* kTypedSurfaceKind = "original_GI_height_and_player_pitch_nonblocking";
inline constexpr const char* kSceneCatalogTag = "DROSK.EXE:242c+afd5+b0af+1e78:D5CE_scene_catalog";
inline constexpr std::uint8_t kSceneObjectContactFlag = 0x10;
inline constexpr const char* kChassisRadiusTag = "catalog_bind_pose_horizontal_assembly_bounds";

// Cell (column x, row z) at x x 94 + z; row z covers world z from z x cellSize.
struct CollisionGrid {
    bool valid = false;
    std::string tag = kCollisionGridTag;
    std::int32_t width = kCollisionGridColumns;
    std::int32_t height = kCollisionGridRows;
    double cellSize = 0.0;
    std::vector<std::uint8_t> cells;
    bool operator==(const CollisionGrid&) const = default;
};

struct ConvexFootprint {
    std::int32_t ordinal = 0;  // 1-based over all placements of the four world files
    std::uint16_t recordId = 0;
    std::uint64_t worldSlot = 0;
    std::uint64_t worldRow = 0;
    double centerX = 0.0;
    double centerZ = 0.0;
    double halfExtentX = 0.0;
    double halfExtentZ = 0.0;
    double height = 0.0;
    std::vector<Point2> hull;  // convex, counter-clockwise in (x, z), at least 3 points
    bool operator==(const ConvexFootprint&) const = default;
};

// Never blocks movement; marks where the old game's terrain height and pitch apply.
struct TypedSurface {
    std::int32_t ordinal = 0;
    std::uint16_t recordId = 0;
    std::uint64_t worldSlot = 0;
    std::uint64_t worldRow = 0;
    double centerX = 0.0;
    double centerZ = 0.0;
    double halfExtentX = 0.0;
    double halfExtentZ = 0.0;
    double height = 0.0;
    std::string kind = kTypedSurfaceKind;
    bool operator==(const TypedSurface&) const = default;
};

struct TerrainObjectCollision {
    bool valid = false;
    std::string tag = kObjectCollisionTag;
    std::vector<ConvexFootprint> footprints;
    std::vector<TypedSurface> surfaces;

    std::uint64_t footprintDigest() const;
    std::uint64_t surfaceDigest() const;
    bool operator==(const TerrainObjectCollision&) const = default;
};

struct TerrainSceneObject {
    std::uint64_t worldSlot = 0;
    std::uint64_t worldRow = 0;
    std::uint16_t recordId = 0;  // the world entry's kind word
    std::uint8_t flags = kSceneObjectContactFlag;
    std::int32_t oldX = 0;  // old-game units
    std::int32_t oldZ = 0;
    std::int32_t oldThird = 0;
    bool operator==(const TerrainSceneObject&) const = default;
};

struct TerrainSceneCatalog {
    bool valid = false;
    std::string tag = kSceneCatalogTag;
    std::uint64_t worldFileCount = 0;
    std::vector<qz::legacy3d::TerpckCollisionRecord> records;
    std::vector<std::uint8_t> recordScaleShift;  // one per record
    std::vector<TerrainSceneObject> objects;
    std::vector<std::uint64_t> queryObjects;  // objects whose record id names a record

    std::uint64_t digest() const;
};

struct ProjectileCollisionProfile {
    bool valid = false;
    std::uint16_t recordId = 0;
    std::vector<VorraskHitTriangle> triangles;
    std::uint64_t digest = 0;
    std::uint8_t flagA = 1;
    std::uint8_t flagB = 0;
    std::string tag;
};

struct ChassisCollisionRadius {
    std::string presetId;
    double radius = 0.0;
    std::string tag = kChassisRadiusTag;  // how the radius was measured
    bool operator==(const ChassisCollisionRadius&) const = default;
};

// Exactly four GRD paths in tile-slot order; joined 2 x 2 with the rows of each tile mirrored.
CollisionGrid buildCollisionGrid(const std::vector<std::filesystem::path>& gridPaths, double cellSize);

// TERPCK.TBL, exactly four WLD paths in slot order, the layout bounds and the cell size.
TerrainObjectCollision buildTerrainObjectCollision(const std::filesystem::path& terrainModelTable,
                                                   const std::vector<std::filesystem::path>& worldPaths,
                                                   double minX, double maxX, double minZ, double maxZ,
                                                   double cellSize);

TerrainSceneCatalog buildTerrainSceneCatalog(const std::filesystem::path& collisionSet,
                                             const std::filesystem::path& terrainModelTable,
                                             const std::vector<std::filesystem::path>& worldPaths);

// Profiles of OTHPCK.TBL records 0 and 1, in that order.
std::vector<ProjectileCollisionProfile> buildProjectileCollisionProfiles(
    const std::filesystem::path& projectileModelTable);

// Sorted, near duplicates removed, Andrew's monotone chain with collinear points dropped.
std::vector<Point2> convexHull2d(std::vector<Point2> points);

}  // namespace qz::battle
