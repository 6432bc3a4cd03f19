/*
 * Paints the 2D map back to front with the depth test off, so the order of the steps decides what
 * covers what: floor, terrain meshes, units, objective, boundary dashes, then the order line.
 * World points go through one MinimapView built from the scene's boundary, which keeps all layers
 * aligned on the same pixel grid. The dash and exit-mask helpers compute plain values from their
 * arguments, and drawMap2d turns these into clipped rectangles. The projection then stretches the
 * map grid over the window.
 */
#include "presentation/map_drawing.h"

#include <algorithm>
#include <array>

#include "presentation/battle_gl_viewport.h"
#include "presentation/cockpit_layout.h"
#include "presentation/command_map_view.h"
#include "presentation/hud_colors.h"

namespace {

namespace gl = platform::gl;

constexpr std::int64_t kDashStep = 8;
constexpr GlColour kBlack{0.0f, 0.0f, 0.0f};
constexpr GlColour kOpposingMarker{0.86f, 0.0f, 0.0f};
constexpr GlColour kOtherMarker{0.86f, 0.86f, 0.0f};
constexpr GlColour kObjectiveMarker{0.0f, 0.86f, 0.86f};

// x = start, start + 8, ... while x <= last, from the first that can reach [low, high].
template <class Emit>
void forwardDashes(std::int64_t start, std::int64_t last, std::int64_t low, std::int64_t high, Emit emit) {
    std::int64_t x = start;
    // Skips in whole steps, rounded up, so the pattern keeps its phase and a far start costs no
    // loop turns. With start -100 and low -8, (92 + 7) / 8 = 12 steps move x to -4.
    if (x < low)
        x += (low - x + kDashStep - 1) / kDashStep * kDashStep;
    for (; x <= last && x <= high; x += kDashStep)
        emit(x);
}

// x = start, start - 8, ... while x >= last, from the first that can reach [low, high].
template <class Emit>
void backwardDashes(std::int64_t start, std::int64_t last, std::int64_t low, std::int64_t high, Emit emit) {
    std::int64_t x = start;
    // The mirror of forwardDashes: start 300 with high 205 goes back 12 steps to 204.
    if (x > high)
        x -= (x - high + kDashStep - 1) / kDashStep * kDashStep;
    for (; x >= last && x >= low; x -= kDashStep)
        emit(x);
}

bool engaged(const std::vector<std::int32_t>& ids, std::int32_t id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

}  // namespace

MinimapView mapViewOf(const BattleRenderScene& scene) {
    const UiRect rect =
        scene.mode == kPresentationMissionStatus ? missionStatusViewportRect() : commandMapViewportRect();
    const qz::battle::BattlefieldBoundary& b = scene.boundary;
    return {rect.width, rect.height, (b.minX + b.maxX) / 2.0, (b.minZ + b.maxZ) / 2.0};
}

std::uint8_t exitHighlightMask(const BattleRenderScene& scene) {
    const qz::battle::BattlefieldBoundary& b = scene.boundary;
    if (b.active == 0 || b.maskSemanticsProven == 0 || scene.placement.valid == 0)
        return 0;
    // The opposing mask replaces the player's instead of joining it, so when both modes are 1 only
    // the opposing exits are highlighted.
    std::uint8_t mask = scene.placement.playerMode == 1 ? b.playerExitMask : 0;
    if (scene.placement.opposingMode == 1)
        mask = b.opposingExitMask;
    return mask;
}

std::vector<BoundaryDash> boundaryDashes(std::int64_t left, std::int64_t top, std::int64_t right,
                                         std::int64_t bottom, std::uint64_t tick, std::int32_t width,
                                         std::int32_t height) {
    // The phase runs from -4 at tick 0 to 3 at tick 7, then wraps. Since the dashes repeat every 8
    // pixels, the wrap looks like one more step of one pixel: top dashes at left + 3, left + 11
    // are followed by left + 4, left + 12.
    const std::int64_t m = static_cast<std::int64_t>(tick % 8) - 4;
    // Dashes beyond these cannot touch the map.
    const std::int64_t lowX = -kDashStep, highX = width + kDashStep;
    const std::int64_t lowY = -kDashStep, highY = height + kDashStep;
    std::vector<BoundaryDash> dashes;
    const auto add = [&dashes](std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1,
                               std::uint8_t edge) {
        // Clipping to the rectangle can leave a dash empty, and it is dropped here. On the right
        // edge at tick 0 the first dash runs from top - 9 to top - 4, wholly above the corner.
        if (x0 < x1 && y0 < y1)
            dashes.push_back({x0, y0, x1, y1, edge});
    };
    forwardDashes(left + m, right, lowX, highX, [&](std::int64_t x) {
        add(std::max(x, left), top, std::min(x + 5, right + 1), top + 1, kExitTop);
    });
    // Here x is the dash's last pixel, not its first, so it covers x - 4 to x. The start falls as
    // the phase grows, which makes the dashes run left.
    backwardDashes(right - m, left, lowX, highX, [&](std::int64_t x) {
        add(std::max(x - 4, left), bottom, std::min(x, right) + 1, bottom + 1, kExitBottom);
    });
    forwardDashes(top + m - 5, bottom, lowY, highY, [&](std::int64_t y) {
        add(right, std::max(y, top), right + 1, std::min(y + 5, bottom + 1), kExitRight);
    });
    backwardDashes(bottom - m + 5, top, lowY, highY, [&](std::int64_t y) {
        add(left, std::max(y - 4, top), left + 1, std::min(y, bottom) + 1, kExitLeft);
    });
    return dashes;
}

void BattleGlViewport::drawMap2d() const {
    const platform::GlFunctions& g = gl();
    const MinimapView view = mapViewOf(scene);
    const std::int32_t w = view.width, h = view.height;
    // The viewport takes the window's size, while w and h below are map pixels; keep the two
    // apart.
    g.viewport(0, 0, width, height);
    for (const platform::GlEnum capability :
         {gl::kDepthTest, gl::kTexture2d, gl::kBlend, gl::kScissorTest, gl::kPolygonStipple})
        g.disable(capability);
    g.matrixMode(gl::kProjection);
    g.loadIdentity();
    g.ortho(0.0, w, h, 0.0, -1.0, 1.0);  // the map stretched over the whole window
    g.matrixMode(gl::kModelview);
    g.loadIdentity();
    const GlColour floor = themeColour(scene.terrainTheme);
    g.clearColor(floor.red, floor.green, floor.blue, 1.0f);
    g.clear(gl::kColorBufferBit);

    drawMinimapTriangles(g, view, cache.terrainObjects, false);
    drawMinimapTriangles(g, view, cache.terrainObjectsStippled, true);

    const auto square = [&g, w, h](std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1,
                                   const GlColour& colour) {
        drawFilledRect2d(g, w, h, x0, y0, x1 - x0, y1 - y0, colour);
    };
    for (const CombatantVisual& unit : scene.combatants) {
        // On the command map an opponent shows only once its id is in engagedOpponentIds; the
        // mission status shows them all.
        if (scene.mode == kPresentationCommandMap && unit.team == 1 && !engaged(engagedOpponentIds, unit.id))
            continue;
        const MapPixel p = mapPixel(view, unit.x, unit.z);
        if (unit.team != 0 && !unit.isPlayer) {
            square(p.x, p.y, p.x + 2, p.y + 2, unit.team == 1 ? kOpposingMarker : kOtherMarker);
            continue;
        }
        // The player falls back to slot 0 when the key names none; other team 0 units fall back to
        // -1, the single-dot marker.
        const std::int32_t slot = playerSlotIndex(unit.entityKey, unit.isPlayer ? 1 : 0);
        // The scene mode doubles as the viewer number, so the command map (1) gets the panel
        // colours and the mission status (0) can get the outline.
        const UnitMarkerStyle style =
            unitMarkerStyle(slot, static_cast<std::uint8_t>(scene.mode), scene.terrainTheme);
        // The glyph centred on the unit, first its dark outline when the style has one.
        if (style.outline != 0) {
            // Each set glyph cell becomes a 3 x 3 black block around itself. This needs its own
            // pass before the colour, or a cell's block would cover neighbours already painted.
            for (std::int64_t k = 0; k < 9; ++k)
                if (style.glyph[static_cast<std::size_t>(k)] != 0)
                    square(p.x + k % 3 - 2, p.y + k / 3 - 2, p.x + k % 3 + 1, p.y + k / 3 + 1, kBlack);
        }
        const GlColour colour = argbColour(style.color);
        for (std::int64_t k = 0; k < 9; ++k)
            if (style.glyph[static_cast<std::size_t>(k)] != 0)
                square(p.x + k % 3 - 1, p.y + k / 3 - 1, p.x + k % 3, p.y + k / 3, colour);
    }
    if (scene.objectiveActive) {
        const MapPixel p = mapPixel(view, scene.objectiveX, scene.objectiveZ);
        square(p.x, p.y, p.x + 2, p.y + 2, kObjectiveMarker);
    }

    const qz::battle::BattlefieldBoundary& b = scene.boundary;
    if (b.active != 0 && b.boundsProven != 0) {
        // Map y grows with world z, so the minimum corner is the top left one.
        const MapPixel topLeft = mapPixel(view, b.minX, b.minZ);
        const MapPixel bottomRight = mapPixel(view, b.maxX, b.maxZ);
        const std::array<std::uint32_t, 16>& palette = terrainPalette.colors;
        const std::optional<std::int32_t>& theme = scene.terrainTheme;
        const GlColour normal = argbColour(palette[theme == 2 ? 8 : 15]);
        // Without a theme both choices take their last branch, entries 15 and 11.
        const GlColour highlight = argbColour(palette[theme == 0 ? 4 : theme == 2 ? 14 : 11]);
        const std::uint8_t mask = exitHighlightMask(scene);
        for (const BoundaryDash& dash :
             boundaryDashes(topLeft.x, topLeft.y, bottomRight.x, bottomRight.y, scene.tick, w, h))
            square(dash.x0, dash.y0, dash.x1, dash.y1, (mask & dash.edge) != 0 ? highlight : normal);
    }

    if (scene.mode == kPresentationCommandMap) {
        // Over everything else.
        const std::vector<std::uint32_t> raster =
            rasterCommandMapOrderLine(commandMapView, view.originX, view.originZ, w, h);
        // The raster is row after row with 0 for no line; at w = 197, i = 200 is pixel (3, 1).
        for (std::size_t i = 0; i < raster.size(); ++i) {
            if (raster[i] == 0)
                continue;
            const auto x = static_cast<std::int64_t>(i % static_cast<std::size_t>(w));
            const auto y = static_cast<std::int64_t>(i / static_cast<std::size_t>(w));
            square(x, y, x + 1, y + 1, argbColour(raster[i]));
        }
    }
    // Only the depth test comes back on; texturing, blending, scissoring and the 2D matrices stay
    // as set above.
    g.enable(gl::kDepthTest);
}
