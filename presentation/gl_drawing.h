#pragma once
// The small drawing steps of the battle's GL frame, in OpenGL 1.1 immediate mode through the
// platform's function table: cached meshes with their own colours, the look-at camera, a beam as a
// thin pyramid, the EGA and theme colours, and the two 2D steps of the GL map (a mesh flattened to
// the map grid, a clipped rectangle). Each restores the state it changes.
#include <array>
#include <cstdint>
#include <optional>

#include "gamedata/terrain_themes.h"
#include "platform/gl_functions.h"
#include "presentation/render_scene.h"
#include "presentation/scene_meshes.h"

struct GlColour {
    float red = 0.0f;
    float green = 0.0f;
    float blue = 0.0f;
    friend bool operator==(const GlColour&, const GlColour&) = default;
};

struct GlVec3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};

// A 4x4 matrix as GL takes it, column after column.
using GlMatrix = std::array<float, 16>;

GlMatrix identityGlMatrix();

// The 16-colour EGA palette (levels 0, 1/3, 2/3, 1); only the low 4 bits of the byte count.
GlColour egaColour(std::uint8_t index);

// The ground and the map's floor: brown for the desert (0), white for the arctic (2), green for any
// other theme and without one.
GlColour themeColour(const std::optional<std::int32_t>& theme);

// An ARGB word's red, green and blue, each over 255.
GlColour argbColour(std::uint32_t argb);

// Triangles over the mesh's triangle list in the vertices' own colours; an index whose vertex lies
// beyond the vertex list is left out.
void drawTriangles(const platform::GlFunctions& gl, const GlMesh& mesh);
// The triangles, then the line list at width 1, per-vertex colours.
void drawWithLines(const platform::GlFunctions& gl, const GlMesh& mesh);

// The view matrix looking from the eye at the target with +y up (rows s, u, -f), before the
// translation by -eye; a direction of length at most 1e-5 falls back to +z. In floats.
GlMatrix lookAtMatrix(const GlVec3& eye, const GlVec3& target);
// Multiplies the current matrix by it, then translates by -eye.
void lookAt(const platform::GlFunctions& gl, const GlVec3& eye, const GlVec3& target);

// The four side faces of a pyramid from the muzzle (its base, half-width max(1, width)) to the end
// point: cyan for the "qor" weapon, pale yellow for every other beam.
struct BeamPyramid {
    GlVec3 apex;                 // the end point
    std::array<GlVec3, 4> base;  // S + H p1, S + H p2, S - H p1, S - H p2
    GlColour colour;
};
BeamPyramid beamPyramid(const BeamVisual& beam);
void drawBeamShot(const platform::GlFunctions& gl, const BeamVisual& beam);

// The 4 x 4 checker stipple of the terrain's dither layer and the damage overlay, made once.
const qz::legacy3d::TerrainStipple& checkerStipple();

// The 2D map: a window of `width` x `height` map pixels whose centre shows the world point
// (originX, originZ), one pixel per 500 world units.
struct MinimapView {
    std::int32_t width = 0;
    std::int32_t height = 0;
    double originX = 0.0;
    double originZ = 0.0;
};

struct MapPixel {
    std::int32_t x = 0;
    std::int32_t y = 0;
    friend bool operator==(const MapPixel&, const MapPixel&) = default;
};

// (width / 2 + lround((x - originX) / 500), height / 2 + lround((z - originZ) / 500)), halves
// away from zero; a point that is not finite lands far off the map.
MapPixel mapPixel(const MinimapView& view, double x, double z);

// The mesh flattened onto the map grid in its vertex colours, under the checker stipple when asked.
void drawMinimapTriangles(const platform::GlFunctions& gl, const MinimapView& view, const GlMesh& mesh,
                          bool stippled);

// One quad clipped to 0..frameWidth x 0..frameHeight; nothing when the clip leaves nothing.
void drawFilledRect2d(const platform::GlFunctions& gl, std::int32_t frameWidth, std::int32_t frameHeight,
                      std::int64_t x, std::int64_t y, std::int64_t width, std::int64_t height,
                      const GlColour& colour);
