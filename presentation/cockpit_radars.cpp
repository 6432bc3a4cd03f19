// The cockpit's two radars; the radar kind of the snapshot chooses which one the cockpit shows.
#include <string>

#include "battle/combatant.h"
#include "presentation/cockpit_instruments.h"
#include "presentation/cockpit_radar.h"
#include "presentation/hud_colors.h"
#include "presentation/map_pixels.h"
#include "screens/battle_overlay.h"
#include "screens/frame_fills.h"
#include "screens/text_drawing.h"

namespace {

using qz::battle::BattleSnapshot;
using qz::battle::CombatantSnapshot;

constexpr std::uint32_t kRadarGround = 0xFF009400;
constexpr std::uint32_t kOpponentActive = 0xFFDB0000;
constexpr std::uint32_t kOpponentOut = 0xFF6B0000;
constexpr std::uint32_t kObjectiveMark = 0xFF00DBDB;
// Must agree with labelRow in radarScopeLayout, which holds the same row.
constexpr std::int32_t kRangeLabelRow = 176;

bool hasEscaped(const CombatantSnapshot& c) {
    return c.status == static_cast<std::int32_t>(qz::battle::kStatusEscaped);
}

// A walker that is dying no longer counts as live, even while its status is still active.
bool isLive(const CombatantSnapshot& c) {
    return c.status == static_cast<std::int32_t>(qz::battle::kStatusActive) && !c.dying;
}

// The heading goes into the fourth component, where radarBlipPosition reads it as w.
qz::battle::Pose4 poseOf(const CombatantSnapshot& c) {
    return {c.position.x, c.position.y, c.position.z, c.heading};
}

// Maps world positions to radar pixels around the player: (cx, cy) is the pixel of the world point
// (px, pz). It holds a reference to the frame, so it must not outlive it.
struct Scope {
    FrameBuffer& frame;
    UiRect rect;
    std::int64_t cx = 0;
    std::int64_t cy = 0;
    double px = 0.0;
    double pz = 0.0;

    // The old radar's fixed orientation: x to the right and z downward, whatever the heading, so
    // that a contact north of the player shows below the centre.
    std::int64_t x(double worldX) const { return cx + mapPixelOffset(worldX - px); }
    std::int64_t y(double worldZ) const { return cy + mapPixelOffset(worldZ - pz); }

    // Drops a pixel outside the scope instead of moving it to the edge, so distant contacts
    // vanish. The right and bottom bounds are exclusive: with the scope at (120, 117) and 72x67 in
    // size, columns 120 to 191 and rows 117 to 183 are drawn. The sums are 64-bit to match the
    // coordinates.
    void mark(std::int64_t mx, std::int64_t my, std::uint32_t colour) const {
        if (mx >= rect.x && mx < std::int64_t{rect.x} + rect.width && my >= rect.y &&
            my < std::int64_t{rect.y} + rect.height)
            fillSpanRect(frame, mx, my, mx + 1, my + 1, colour);
    }
    void markWorld(double worldX, double worldZ, std::uint32_t colour) const {
        mark(x(worldX), y(worldZ), colour);
    }
};

std::uint32_t minimapColour(std::uint8_t band) {
    switch (band) {
        case 0:
            return kArgbBrightGreen;
        case 1:
            return kArgbYellow;
        case 2:
            return kArgbLightRed;
        default:
            return kArgbRed;
    }
}

// The battle area's dashed edges: the cockpit palette's colours by terrain, else white and yellow.
std::pair<std::uint32_t, std::uint32_t> edgeColours(const CockpitPaletteArgb* palette,
                                                    const std::optional<std::int32_t>& terrainTheme) {
    if (palette == nullptr)
        return {kArgbWhite, kArgbYellow};
    std::size_t normal = 15;
    std::size_t highlight = 11;
    // An empty theme equals neither number, so it keeps entries 15 and 11, as does any theme other
    // than 0 and 2.
    if (terrainTheme == 0) {
        highlight = 4;
    } else if (terrainTheme == 2) {
        normal = 8;
        highlight = 14;
    }
    return {palette->colors[normal], palette->colors[highlight]};
}

// Picks the exit mask handed to the dashed edges. It is 0 unless the boundary is active, its mask
// is proven and the placement is valid. When both sides have mode 1, the opposing mask replaces
// the player's; the two are not combined.
std::uint8_t edgeFlags(const BattleSnapshot& s) {
    const qz::battle::BattlefieldBoundary& b = s.boundary;
    if (b.active == 0 || b.maskSemanticsProven == 0 || s.placement.valid == 0)
        return 0;
    std::uint8_t flags = s.placement.playerMode == 1 ? b.playerExitMask : 0;
    if (s.placement.opposingMode == 1)
        flags = b.opposingExitMask;
    return flags;
}

}  // namespace

void drawTopDownRadar(const CockpitCanvas& canvas, const BattleSnapshot& snapshot,
                      const CockpitMinimap* minimap, const CockpitPaletteArgb* cockpitPalette,
                      const std::optional<std::int32_t>& terrainTheme) {
    const UiRect s = radarScopeRect();
    fillRectRgb(canvas.frame, s.x, s.y, s.width, s.height, kRadarGround);
    const CombatantSnapshot* player = snapshot.findPlayerCombatant();
    // Without a player there is no centre to draw around, and with sensor A out the scope stays
    // plain ground. Critical effects that are not valid count as working sensors.
    if (player == nullptr || (player->criticalEffects.valid && !player->criticalEffects.sensorsWorkingA))
        return;
    const Scope scope{canvas.frame,      s, s.x + s.width / 2, s.y + s.height / 2, player->position.x,
                      player->position.z};

    // Later marks overwrite earlier ones on the same pixel, so the order sets the priority:
    // terrain lowest, then opponents, lance mates, the objective and the player on top.
    if (minimap != nullptr)
        for (const MinimapCell& cell : minimap->cells)
            scope.markWorld(cell.x, cell.z, minimapColour(cell.band));
    // Opponents that are out of action but have not escaped stay on the radar in the darker red,
    // whereas lance mates below disappear as soon as they are not live.
    for (const CombatantSnapshot& c : snapshot.combatants)
        if (c.identity.team == qz::battle::kTeamOpposing && !hasEscaped(c))
            scope.markWorld(c.position.x, c.position.z, isLive(c) ? kOpponentActive : kOpponentOut);
    for (const CombatantSnapshot& c : snapshot.combatants)
        if (c.identity.team == qz::battle::kTeamPlayer && !c.isPlayer && isLive(c))
            scope.markWorld(c.position.x, c.position.z, monochromeColor(false));
    if (snapshot.objective.active)
        scope.markWorld(snapshot.objective.position.x, snapshot.objective.position.z, kObjectiveMark);
    scope.mark(scope.cx, scope.cy, monochromeColor(true));

    const qz::battle::BattlefieldBoundary& b = snapshot.boundary;
    // The edges need proven bounds only; an unproven mask merely makes edgeFlags return 0, and the
    // rectangle is still drawn.
    if (b.active != 0 && b.boundsProven != 0) {
        const auto [normal, highlight] = edgeColours(cockpitPalette, terrainTheme);
        drawDashedRect(canvas.frame, static_cast<std::int32_t>(scope.x(b.minX)),
                       static_cast<std::int32_t>(scope.x(b.maxX)), static_cast<std::int32_t>(scope.y(b.minZ)),
                       static_cast<std::int32_t>(scope.y(b.maxZ)), s, edgeFlags(snapshot),
                       static_cast<std::uint32_t>(snapshot.tick), normal, highlight);
    }
}

void drawRangeRadar(const CockpitCanvas& canvas, const BattleSnapshot& snapshot, const FntFont& cockpitFont) {
    const RadarScopeLayout layout = radarScopeLayout();
    const UiRect& s = layout.scope;
    fillRectRgb(canvas.frame, s.x, s.y, s.width, s.height, kArgbBrightGreen);
    // Draws the cone's two arms from the top corners down to the apex, one column inward per row.
    // At step 35, row 152, the left arm covers columns 155 and 156 and the right arm 156 and 157.
    for (std::int32_t y = layout.top; y < layout.apexRow; ++y) {
        const std::int32_t step = y - layout.top;
        fillRectRgb(canvas.frame, layout.left + step, y, 2, 1, kArgbGreen);
        // The right arm skips the top row because its two pixels would start at column 191 and
        // spill into 192, one past the scope.
        if (y > layout.top)
            fillRectRgb(canvas.frame, layout.right - step, y, 2, 1, kArgbGreen);
    }

    // Blind sensors blank the blips only; the scope, its cone and its label stay.
    const CombatantSnapshot* player = snapshot.findPlayerCombatant();
    // This radar depends on sensor B, the top-down one on sensor A, so one can go blind while the
    // other still works.
    const bool sees =
        player != nullptr && !(player->criticalEffects.valid && !player->criticalEffects.sensorsWorkingB);
    if (sees) {
        for (const CombatantSnapshot& c : snapshot.combatants) {
            // The player is recognised by address, which works as long as findPlayerCombatant
            // returns an element of this same list. Combatants of any third team are left out.
            if (&c == player || !isLive(c) ||
                (c.identity.team != qz::battle::kTeamPlayer && c.identity.team != qz::battle::kTeamOpposing))
                continue;
            // A range of 0 makes every blip invisible, so the loop then draws nothing.
            const RadarBlip blip = radarBlipPosition(poseOf(*player), poseOf(c), snapshot.radar.range);
            if (blip.visible)
                fillRectRgb(canvas.frame, blip.x, blip.y, 1, 1,
                            c.identity.team == qz::battle::kTeamOpposing ? kArgbLightRed : kArgbLightBlue);
        }
    }

    const std::string label = radarRangeLabel(snapshot.radar.range);
    const std::int64_t width = static_cast<std::int64_t>(label.size()) * cockpitFont.glyphWidth;
    // Centres the label in the scope: with glyphs 6 pixels wide, "500 M" takes 30, so x = (72 -
    // 30) / 2 + 120 = 141. A range without a label gives an empty text of width 0.
    const auto x = static_cast<std::int32_t>((s.width - width) / 2 + s.x);
    drawFontTextRgb(canvas.frame, cockpitFont, x, kRangeLabelRow, label, kArgbGreen);
}
