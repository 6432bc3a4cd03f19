#pragma once
// The 2D map the GL view draws in the mission status (mode 0) and under the command map (mode 1):
// the terrain objects flat on the map grid, the units, the objective, the battle boundary with its
// running dashes and exit edges, and in the command-map mode the pending order's line. The drawing
// is BattleGlViewport::drawMap2d; these are its pieces that need no context.
#include <cstdint>
#include <vector>

#include "presentation/gl_drawing.h"
#include "presentation/render_scene.h"

// The map's pixel size in a mode (197 x 107 in both) and its centre, the middle of the boundary.
MinimapView mapViewOf(const BattleRenderScene& scene);

// Edges of the exit mask: bit 0 the top (minimum z), 1 the bottom, 2 the left (minimum x), 3 the
// right. The player's exits when its placement mode is 1, the opposing side's when theirs is, and
// none unless the boundary is active, its mask meaning proven and the placement record valid.
inline constexpr std::uint8_t kExitTop = 1;
inline constexpr std::uint8_t kExitBottom = 2;
inline constexpr std::uint8_t kExitLeft = 4;
inline constexpr std::uint8_t kExitRight = 8;
std::uint8_t exitHighlightMask(const BattleRenderScene& scene);

// One dash of the boundary, (x0, y0)-(x1, y1) in map pixels, ends exclusive.
struct BoundaryDash {
    std::int64_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    std::uint8_t edge = 0;  // kExitTop ...
    friend bool operator==(const BoundaryDash&, const BoundaryDash&) = default;
};

// The dashes of the rectangle left..right x top..bottom at a tick: 5 pixels every 8, running
// right along the top, left along the bottom, down the right edge and up the left one. Dashes that
// would lie wholly outside the map (width x height) are not listed, so that a far boundary costs
// no more than a near one.
std::vector<BoundaryDash> boundaryDashes(std::int64_t left, std::int64_t top, std::int64_t right,
                                         std::int64_t bottom, std::uint64_t tick, std::int32_t width,
                                         std::int32_t height);
