#pragma once
// The per-object step of the old-rule terrain contact: one scene object of the catalog against a
// point of the old game's field.
#include <cstdint>
#include <optional>

#include "battle/steering_records.h"
#include "battle/terrain_collision_data.h"
#include "gamedata/terrain_collision_query.h"

namespace qz::battle {

// No contact for an object index or record id out of range, or a query without a hit; a parse
// error of the query clears the contact query's valid and catalog flags. `cachedSubrecord` holds
// the footprint index in its low byte and a set flag in its high byte.
std::optional<qz::legacy3d::TerrainCollisionQuery> querySceneObject(const TerrainSceneCatalog& catalog,
                                                                    std::int32_t x, std::int32_t z,
                                                                    TerrainQuery& query,
                                                                    std::uint64_t objectIndex,
                                                                    std::uint16_t cachedSubrecord);

}  // namespace qz::battle
