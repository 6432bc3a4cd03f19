// The old-rule terrain scene query over the whole catalog.
#include "battle/terrain_scene_query.h"

namespace qz::battle {

// The search over the catalog's records arrives with the old-rule steering; until then every query
// finds nothing and is not valid, so the player's walker stays on height 0 and its pitch levels out.
TerrainQuery queryTerrainScene(const TerrainSceneCatalog&, std::int32_t, std::int32_t, std::uint8_t,
                               std::uint8_t, std::uint8_t, const SceneHint&, std::uint16_t) {
    return TerrainQuery{};
}

}  // namespace qz::battle
