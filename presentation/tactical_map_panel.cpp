/*
 * Fits the battlefield into a panel and draws the objective and the walkers on it. The bounds are
 * worked out first and fix the scale, and one mapping then converts every world position to a
 * pixel, with larger z nearer the top. Drawing order decides what stays visible: background,
 * frame, objective, then walkers in snapshot order, each over what came before. Walkers that have
 * escaped affect neither the bounds nor the picture.
 */
#include "presentation/tactical_map_panel.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "battle/combatant.h"
#include "presentation/hud_colors.h"
#include "screens/battle_overlay.h"
#include "screens/frame_fills.h"
#include "screens/text_drawing.h"

namespace {

using qz::battle::BattleSnapshot;
using qz::battle::CombatantSnapshot;

constexpr std::uint32_t kObjectiveColour = 11;
// Used for walkers that are dying or no longer active, whichever side they are on.
constexpr std::uint32_t kOutColour = 8;

bool hasEscaped(const CombatantSnapshot& c) {
    return c.status == static_cast<std::int32_t>(qz::battle::kStatusEscaped);
}

void extend(MapBounds& b, double x, double z) {
    // A point counts with both coordinates or not at all, so one bad value cannot move the other
    // axis.
    if (!std::isfinite(x) || !std::isfinite(z))
        return;
    // The first point makes a box of no size when neither boundary nor terrain supplied one;
    // battleSceneBounds widens it afterwards.
    if (!b.valid) {
        b = {true, x, x, z, z};
        return;
    }
    b.minX = std::min(b.minX, x);
    b.maxX = std::max(b.maxX, x);
    b.minZ = std::min(b.minZ, z);
    b.maxZ = std::max(b.maxZ, z);
}

// 0..1 across the span; a share that is not a number counts as 0.
double share(double value) {
    // The finite test precedes the clamp because NaN would pass through it and then be cast to an
    // integer. Infinity also becomes 0, not 1.
    return std::isfinite(value) ? std::clamp(value, 0.0, 1.0) : 0.0;
}

}  // namespace

MapBounds battleSceneBounds(const BattleSnapshot& snapshot) {
    MapBounds b;
    if (snapshot.boundary.active != 0)
        b = {true, snapshot.boundary.minX, snapshot.boundary.maxX, snapshot.boundary.minZ,
             snapshot.boundary.maxZ};
    else if (snapshot.terrain.active)
        b = {true, snapshot.terrain.minX, snapshot.terrain.maxX, snapshot.terrain.minZ,
             snapshot.terrain.maxZ};
    // Walkers may stand outside the battle area, so the bounds grow to take them in; the scale of
    // the map can therefore change as they move.
    for (const CombatantSnapshot& c : snapshot.combatants)
        if (!hasEscaped(c))
            extend(b, c.position.x, c.position.z);
    if (snapshot.objective.active)
        extend(b, snapshot.objective.position.x, snapshot.objective.position.z);
    if (!b.valid)
        return b;
    // Keeps the mapping in drawTacticalMap from dividing by zero. A lone walker at x = 50 gives
    // 49..51 and appears in the middle.
    if (b.maxX - b.minX < 1.0) {
        b.minX -= 1.0;
        b.maxX += 1.0;
    }
    if (b.maxZ - b.minZ < 1.0) {
        b.minZ -= 1.0;
        b.maxZ += 1.0;
    }
    return b;
}

void drawTacticalMap(FrameBuffer& frame, const PictureSet& interfacePictures, const FntFont& smallFont,
                     const BattleSnapshot& snapshot, const UiRect& rect) {
    // Clears the panel first, so nothing of an earlier frame shows through in either of the two
    // outcomes below.
    fillRectColorIndex(frame, interfacePictures, rect.x, rect.y, rect.width, rect.height, 0);
    const MapBounds b = battleSceneBounds(snapshot);
    if (!b.valid) {
        drawRectOutline(frame, interfacePictures, rect.x, rect.y, rect.width, rect.height, 7);
        drawSmallTextClipped(frame, interfacePictures, smallFont, rect.x + 8, rect.y + 58, u"NO MAP DATA", 7,
                             rect.width - 16);
        return;
    }
    // The mask goes on unchanged: an exit over the minimum-z edge (bit 0) lights the panel's top edge
    // although the map is drawn north-up.
    drawTickedFrame(frame, interfacePictures, rect,
                    snapshot.boundary.active != 0 ? snapshot.boundary.playerExitMask : 0);

    // Returns the top left pixel of a 3 by 3 marker, which is why 3 is taken off the panel's size.
    // In a panel 63 wide a share of 1 gives trunc(60.5) = 60, so the marker fills offsets 60 to 62
    // and ends on the last column. Adding 0.5 before truncating rounds to the nearest pixel.
    const auto screen = [&](double px, double pz) {
        const double u = share((px - b.minX) / (b.maxX - b.minX));
        // Measured down from the maximum z, which puts the largest z on the top row.
        const double v = share((b.maxZ - pz) / (b.maxZ - b.minZ));
        return std::array<std::int32_t, 2>{
            rect.x + static_cast<std::int32_t>(std::trunc((rect.width - 3) * u + 0.5)),
            rect.y + static_cast<std::int32_t>(std::trunc((rect.height - 3) * v + 0.5))};
    };

    if (snapshot.objective.active) {
        const auto [sx, sy] = screen(snapshot.objective.position.x, snapshot.objective.position.z);
        // Offsets from the marker's corner: a ring of eight pixels around a dot at (1, 1), the
        // middle of the 3 by 3 marker. It reaches one pixel beyond the marker on each side, so
        // part of it stays visible under a walker standing on the objective.
        constexpr std::array<std::array<std::int32_t, 2>, 9> kDiamond = {
            {{1, -1}, {0, 0}, {2, 0}, {-1, 1}, {1, 1}, {3, 1}, {0, 2}, {2, 2}, {1, 3}}};
        for (const auto& [dx, dy] : kDiamond)
            drawPixel(frame, interfacePictures, sx + dx, sy + dy, kObjectiveColour);
    }

    for (const CombatantSnapshot& c : snapshot.combatants) {
        if (hasEscaped(c))
            continue;
        const bool live = c.status == static_cast<std::int32_t>(qz::battle::kStatusActive) && !c.dying;
        std::uint32_t colour = kOutColour;
        if (live)
            colour =
                c.identity.team == qz::battle::kTeamPlayer || c.identity.team == qz::battle::kTeamOpposing
                    ? 12
                    : 7;
        const auto [sx, sy] = screen(c.position.x, c.position.z);
        // The player's side gets glyphs that tell its units apart, while the others are plain
        // squares. For a glyph the colour chosen above only tells whether the unit is out; a live
        // one takes its colour from the style.
        if (c.isPlayer || c.identity.team == qz::battle::kTeamPlayer) {
            const UnitMarkerStyle style = unitMarkerStyle(
                playerSlotIndex(c.identity.entityId, c.isPlayer ? 1 : 0), 2, snapshot.terrain.terrainTheme);
            // The glyph is placed at the middle pixel of the 3 by 3 area, so that it marks the
            // same spot as a square would. A unit that is out keeps its shape and loses only its
            // colour.
            drawMarkerGlyph(frame, interfacePictures, sx + 1, sy + 1, {style.glyph, style.outline != 0},
                            colour == kOutColour ? kOutColour : style.paletteIndex);
        } else {
            fillRectColorIndex(frame, interfacePictures, sx, sy, 3, 3, colour);
        }
    }
}
