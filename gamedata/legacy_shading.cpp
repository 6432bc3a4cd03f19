/*
 * Picks a face's colour from its stored bytes or from its normal. primitiveShade chooses among an
 * EGA palette lookup, a grey from the stored level and a grey from a fixed light; the two greys
 * share one conversion from 0..255 to 0..1.
 */
#include "gamedata/legacy_shading.h"

#include <algorithm>
#include <cmath>

namespace qz::legacy3d {
namespace {

constexpr float kThird = static_cast<float>(1.0 / 3.0);
constexpr float kTwoThirds = static_cast<float>(2.0 / 3.0);

// Bit 0 of the index adds blue, bit 1 green and bit 2 red at two thirds, and bit 3 adds a third to
// all channels. Entry 6 departs from this: its green is halved to give brown.
constexpr std::array<LegacyRgb, 16> kEgaColors{{
    {0, 0, 0},
    {0, 0, kTwoThirds},
    {0, kTwoThirds, 0},
    {0, kTwoThirds, kTwoThirds},
    {kTwoThirds, 0, 0},
    {kTwoThirds, 0, kTwoThirds},
    {kTwoThirds, kThird, 0},
    {kTwoThirds, kTwoThirds, kTwoThirds},
    {kThird, kThird, kThird},
    {kThird, kThird, 1},
    {kThird, 1, kThird},
    {kThird, 1, 1},
    {1, kThird, kThird},
    {1, kThird, 1},
    {1, 1, kThird},
    {1, 1, 1},
}};

LegacyRgb grey(std::int32_t level) {
    const std::int32_t clamped = std::clamp(level, 0, 255);
    const float value = static_cast<float>(static_cast<double>(clamped) / 255.0);
    return {value, value, value};
}

}  // namespace

LegacyRgb egaColor(int index) {
    // The remainder keeps the sign in C++, so 16 is added first: -1 becomes 15.
    const int wrapped = ((index % 16) + 16) % 16;
    return kEgaColors[static_cast<std::size_t>(wrapped)];
}

LegacyVec3 safeNormalize(float x, float y, float z) {
    const float length = std::sqrt(x * x + y * y + z * z);
    // Written as a negation so that a NaN length also takes the fallback.
    if (!(length > 1e-9f))
        return {0.0f, 0.0f, 1.0f};
    return {x / length, y / length, z / length};
}

LegacyRgb primitiveShade(const LegacyPrimitive& primitive, const LegacyVec3& normal,
                         std::string_view shadeMode) {
    const auto& b = primitive.colorBytes;
    const std::uint32_t sum = std::uint32_t{b[0]} + b[1] + b[2] + b[3];
    // Adding 2 before the shift rounds halves up: a sum of 6, mean 1.5, gives colour 2.
    if (shadeMode == "ega")
        return egaColor(static_cast<int>(((sum + 2u) >> 2) % 16u));
    if (shadeMode == "stored") {
        const double mean = std::clamp(static_cast<double>(sum) * 0.25, 0.0, 15.0);
        // Levels run from 58 to 230, or 240 when bit 7 of the flags is set.
        std::int32_t level = 58 + static_cast<std::int32_t>(std::trunc(11.5 * mean));
        if (static_cast<std::int8_t>(primitive.flags) < 0)
            level += 10;
        return grey(level);
    }
    const LegacyVec3 light = safeNormalize(0.35f, 0.65f, -0.95f);
    const float dot = normal[0] * light[0] + normal[1] * light[1] + normal[2] * light[2];
    // The absolute value lights both sides of a face alike, so winding does not matter. For a unit
    // normal, levels run from 101 to 246.
    const float exposure = std::max(0.18f, std::fabs(dot));
    const std::int32_t level = 78 + 12 * static_cast<std::int32_t>(primitive.partIndex % 4u) +
                               static_cast<std::int32_t>(std::trunc(132.0f * exposure));
    return grey(level);
}

}  // namespace qz::legacy3d
