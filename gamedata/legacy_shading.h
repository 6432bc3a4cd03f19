#pragma once
// Colours of legacy model faces: the 16 EGA colours, the shade levels stored in a primitive and a
// fixed directional light.
#include <array>
#include <cstdint>
#include <string_view>

#include "gamedata/legacy_model_records.h"

namespace qz::legacy3d {

using LegacyVec3 = std::array<float, 3>;
using LegacyRgb = std::array<float, 3>;

// EGA colour `index` modulo 16 as RGB in 0..1 (channel levels 0, 1/3, 2/3, 1).
LegacyRgb egaColor(int index);

// The unit vector of (x, y, z); (0, 0, 1) when its length is at most 1e-9.
LegacyVec3 safeNormalize(float x, float y, float z);

// Face colour by shade mode (case-sensitive): "ega" the EGA colour of the rounded mean of the four
// colour bytes; "stored" a grey from the mean as shade level; anything else a grey lit by a fixed
// light from the unit normal, brighter by part number modulo 4.
LegacyRgb primitiveShade(const LegacyPrimitive& primitive, const LegacyVec3& normal,
                         std::string_view shadeMode);

}  // namespace qz::legacy3d
