#pragma once
// The old-rule terrain contact: the whole scene at a point of the old game's field, and its
// per-object step, one scene object of the catalog against the point.
#include <cstdint>
#include <optional>

#include "battle/steering_records.h"
#include "battle/terrain_collision_data.h"
#include "gamedata/terrain_collision_query.h"

namespace qz::battle {

// The scene record a walker stood on last, tried first.
struct SceneHint {
    std::uint64_t record = ~std::uint64_t{0};
    bool present = false;
};

// The ground under an old-game point with the high bytes of the walker's pitch, roll and heading;
// the check word's high byte must match the hint's flag.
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
