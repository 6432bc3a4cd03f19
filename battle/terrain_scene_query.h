#pragma once
// The old-rule terrain contact: the whole scene at a point of the old game's field, and its
// per-object step, one scene object of the catalog against the point.
#include <cstdint>
#include <optional>

#include "battle/steering_records.h"
#include "battle/terrain_collision_data.h"
#include "gamedata/terrain_collision_query.h"

namespace qz::battle {

// What the terrain reader leaves undefined about a scene object: every object lies on the ground
// layer, takes part in the contact and has the plain surface, so that walkers follow its faces.
// The two record bytes the reader keeps for the battle are carried, not read.
inline constexpr std::uint8_t kSceneObjectLayer = 0;
inline constexpr bool kSceneObjectCollidable = true;
inline constexpr std::uint8_t kSceneSurfaceClass = 0;

// The scene record a walker stood on last, tried first.
struct SceneHint {
    std::uint64_t record = ~std::uint64_t{0};
    bool present = false;
};

// The ground under an old-game point with the high bytes of the walker's pitch, roll and heading;
// the check word's high byte must match the hint's flag and its low byte is the face the walker
// stood on. `recordIndex` is the scene object found, `objectIndex` its collision record and
// `faceIndex` the footprint; a ground-layer face gives its height, scaled to old units, and the
// slope seen along the heading.
TerrainQuery queryTerrainScene(const TerrainSceneCatalog& catalog, std::int32_t x, std::int32_t z,
                               std::uint8_t pitchByte, std::uint8_t rollByte, std::uint8_t headingByte,
                               const SceneHint& hint, std::uint16_t checkWord);

// No contact for an object index or record id out of range, or a query without a hit; a parse
// error of the query clears the contact query's valid and catalog flags. `cachedSubrecord` holds
// the footprint index in its low byte and a set flag in its high byte.
std::optional<qz::legacy3d::TerrainCollisionQuery> querySceneObject(const TerrainSceneCatalog& catalog,
                                                                    std::int32_t x, std::int32_t z,
                                                                    TerrainQuery& query,
                                                                    std::uint64_t objectIndex,
                                                                    std::uint16_t cachedSubrecord);

}  // namespace qz::battle
