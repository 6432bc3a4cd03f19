#pragma once
// World units to map pixels, for the radar, the command map and its order line: 500 world units a
// pixel, rounded to the nearest pixel.
#include <algorithm>
#include <cmath>
#include <cstdint>

inline constexpr double kMapUnitsPerPixel = 500.0;
// Far outside any map or raster, yet small enough that a line towards it ends in a few million steps.
inline constexpr std::int32_t kFarMapPixel = 1000000;

// lround(units / 500), held within +-kFarMapPixel; a value that is not finite gives kFarMapPixel,
// off every map, so that it never reaches the rounding.
inline std::int32_t mapPixelOffset(double units) {
    const double pixels = units / kMapUnitsPerPixel;
    if (!std::isfinite(pixels))
        return kFarMapPixel;
    return static_cast<std::int32_t>(std::lround(std::clamp<double>(pixels, -kFarMapPixel, kFarMapPixel)));
}
