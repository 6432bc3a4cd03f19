#pragma once
// Turns one legacy model record into a flat mesh of coloured vertices with triangle and line index
// lists. Vertices are never shared: every primitive appends its own copies.
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "gamedata/legacy_model_records.h"
#include "gamedata/legacy_shading.h"

namespace qz::legacy3d {

using LegacyMatrix = std::array<float, 16>;

inline constexpr std::size_t kLegacyPaletteSlots = 32;

struct LegacyMeshOptions {
    std::string indexMode = "raw";     // "minus1": stored indices count from 1; anything else: from 0
    std::string shadeMode = "stored";  // "ega", "stored", anything else: the directional light
    std::string axisOrder = "xzy";     // output component k is the stored axis named by letter k
    float scale = 1.0f;
    bool includeLines = true;  // line primitives need this and includeEdges
    bool includeEdges = true;  // every polygon also gets its closed outline
    LegacyRgb edgeColor{0.02f, 0.02f, 0.02f};
    std::array<std::uint8_t, kLegacyPaletteSlots> slotColors{};  // palette slot to EGA colour byte
    bool egaHighNibble = false;  // polygon fill from the high (dither) nibble of its slot's byte
    bool useSlotColors = false;
};

struct LegacyMesh {
    std::vector<float> vertices;  // x, y, z, r, g, b per vertex
    std::vector<std::uint32_t> triangles;
    std::vector<std::uint32_t> lines;
    std::map<std::int32_t, LegacyMatrix> partTransforms;  // identity for every part of the record
};

// Throws ParseError "unsupported vertex swizzle: <text>" or
// "original EGA primitive color exceeds 32-color palette".
LegacyMesh buildLegacyMesh(const LegacyModelRecord& record, const LegacyMeshOptions& options);

// The primitive's vertex numbers under the index mode; numbers outside the vertex table are dropped.
std::vector<std::int32_t> legacyIndexList(const LegacyModelRecord& record, const LegacyPrimitive& primitive,
                                          const LegacyMeshOptions& options);

// The stored point times the scale, in the axis order ("xyz", "xzy", "yxz", "yzx", "zxy", "zyx").
LegacyVec3 swizzleVertex(const LegacyVertex& vertex, float scale, const std::string& axisOrder);

}  // namespace qz::legacy3d
