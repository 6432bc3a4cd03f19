#pragma once
// The smoke puffs drawn: each puff's spheres (blended between two smoke records of the effect
// table) as camera-facing discs whose density falls off towards the rim, dithered through an
// ordered 4 x 4 stipple instead of blended, farthest first. The stipple cell grows with the window
// so that the dither stays as coarse as the old game's pixels.
#include <array>
#include <cstdint>
#include <vector>

#include "gamedata/terrain_themes.h"
#include "platform/gl_functions.h"
#include "presentation/effect_meshes.h"
#include "presentation/presentation_mode.h"
#include "presentation/render_scene.h"
#include "presentation/smoke_puffs.h"

inline constexpr const char* kSmokeStippleCellInvalid =
    "smoke stipple pixel size must divide the 32-pixel tile";
inline constexpr std::int32_t kSmokeStippleLevels = 17;  // 0 (empty) .. 16 (full)

// Pixel (x, y) of the 32 x 32 mask is set when the Bayer matrix at ((y / cell) mod 4, (x / cell)
// mod 4) is below the level (clamped to 0..16). The cell must be 1, 2, 4 or 8, else
// std::invalid_argument kSmokeStippleCellInvalid.
qz::legacy3d::TerrainStipple smokeStipplePattern(std::int32_t level, std::int32_t cell);

// The stipple cell of a window of width x height in a mode: the scale over the mode's reference
// size (the whole frame outside, the map rectangles, the cockpit's 3D view, else 174 x 130), 1
// below 2, 2 below 4, 4 below 8, else 8.
std::int32_t smokeStippleCell(BattlePresentationMode mode, CockpitWeightClass weightClass, std::int32_t width,
                              std::int32_t height);

// One sphere of a puff, in eye space.
struct SmokeDrawRecord {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float radius = 0.0f;
    float density = 0.0f;
    float red = 0.0f;
    float green = 0.0f;
    float blue = 0.0f;
};

// The spheres of the drawn puffs under the modelview matrix (column after column): record
// modelRecord blended towards the next one when both have as many spheres, radius x 1.65, in the
// first record's EGA colours. Puffs without density or spheres give none; neither do spheres whose
// eye-space place is not finite.
std::vector<SmokeDrawRecord> smokeDrawRecords(const std::vector<SmokePuff>& puffs,
                                              const std::array<EffectMesh, kSmokeRecords>& smokeMeshes,
                                              const std::array<float, 16>& modelview);

// Ascending eye-space z, the farthest first; records at the same depth keep their order.
void stableSortDrawRecords(std::vector<SmokeDrawRecord>& records);

// The stipple level of ring i (0..7) of a disc of that density: lroundf((1 - o^2)^2 x density x
// 16) with o = (i + 0.5) / 8, held in 0..16.
std::int32_t smokeRingLevel(std::int32_t ring, float density);

// Draws all puffs with the current modelview matrix, the state saved and put back.
void drawSmokeEffects(const platform::GlFunctions& gl, const std::vector<SmokePuff>& puffs,
                      const std::array<EffectMesh, kSmokeRecords>& smokeMeshes, std::int32_t stippleCell);
