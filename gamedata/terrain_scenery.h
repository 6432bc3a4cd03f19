#pragma once
// The mesh of a terrain object in its theme's colours: the same vertices, fans and outlines as the
// legacy mesh builder, with each polygon filled by the theme colour of its descriptor byte 3 in
// the base or the dither layer.
#include <cstdint>
#include <string_view>
#include <vector>

#include "gamedata/legacy_mesh.h"

namespace qz::legacy3d {

// Uses indexMode, axisOrder ("xyz", "xzy" or "zyx" only), scale, includeLines, includeEdges and
// edgeColor of the options; partTransforms stays empty. Throws std::runtime_error
// "unsupported terrain vertex swizzle: <text>" for any other axis order (only when the record has
// a vertex).
LegacyMesh buildTerrainSceneryMesh(const LegacyModelRecord& record, const LegacyMeshOptions& options,
                                   std::string_view theme, bool ditherLayer);

// The primitive's vertex numbers under the index mode; numbers outside the vertex table are dropped.
std::vector<std::int32_t> terrainIndexList(const LegacyModelRecord& record, const LegacyPrimitive& primitive,
                                           const LegacyMeshOptions& options);

}  // namespace qz::legacy3d
