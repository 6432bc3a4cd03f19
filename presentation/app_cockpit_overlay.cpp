// The cockpit frame of the battle screen and its resources: the backdrop with the instruments over
// it, the tactical map panel, and the five cached resources the 2D battle pages draw from.
#include "gamedata/byte_strings.h"
#include "presentation/cockpit_instruments.h"
#include "presentation/cockpit_resource_cache.h"
#include "presentation/tactical_map_panel.h"
#include "screens/frame_fills.h"
#include "screens/text_drawing.h"
#include "shell/app.h"

namespace {

// The text and the flag are independent: a reason is logged whenever there is one, and the return
// value follows ok alone.
bool reportBlocked(App& app, const CockpitCacheResult& result) {
    if (!result.blocked.empty())
        app.log(widenBytes(result.blocked));
    return result.ok;
}

// The drawing functions take the class as a plain byte, so the enum is narrowed in this one place.
std::uint8_t weightClassOf(const BattleRenderScene& scene) {
    return static_cast<std::uint8_t>(scene.cockpit.weightClass);
}

}  // namespace

bool App::ensureCockpitBackdrop(const BattleRenderScene& scene) {
    return reportBlocked(*this, cacheCockpitBackdrop(battle.cockpit, scene));
}

bool App::ensureCockpitLayers(const BattleRenderScene& scene) {
    return reportBlocked(*this, cacheCockpitLayers(battle.cockpit, scene));
}

// Unlike the backdrop and the layers, a failure here is not logged. The callers do without the
// palette: the radar gets a null pointer and the damage diagram is left out.
bool App::ensureCockpitPalette(const BattleRenderScene& scene) {
    return cacheCockpitPalette(battle.cockpit, scene).ok;
}

bool App::ensureCockpitMinimap(const BattleRenderScene& scene) {
    return cacheCockpitMinimap(battle.cockpit, scene).ok;
}

bool App::ensureSpriteArchive(const BattleRenderScene& scene) {
    return cacheSpriteArchive(battle.cockpit, scene).ok;
}

// The backdrop and the layers are required, and without them only a blocked notice appears. The
// radar's minimap and palette and the diagram's sprites are optional and fetched by the helpers
// that need them.
void App::drawCockpitOverlay(const qz::battle::BattleSnapshot& snapshot, const BattleRenderScene& scene) {
    const CockpitCanvas canvas{frame, pics1Pictures, font6x6};
    const bool backdrop = ensureCockpitBackdrop(scene);
    const bool layers = ensureCockpitLayers(scene);
    const CockpitCaches& kept = battle.cockpit;
    // The size is compared because the assignment below replaces the frame's pixels as a whole.
    if (!backdrop || !layers || kept.backdrop.pixels.size() != frame.pixels.size()) {
        fillRectColorIndex(frame, pics1Pictures, 0, 0, FrameBuffer::width, FrameBuffer::height, 0);
        drawSmallTextClipped(frame, pics1Pictures, font6x6, 72, 94, u"COCKPIT BACKDROP BLOCKED", 12, 176);
        return;
    }
    // This must come before the instruments, as it overwrites every pixel of the frame.
    frame.pixels = kept.backdrop.pixels;
    if (snapshot.radar.enabled)
        drawRangeRadar(canvas, snapshot, kept.layers.font);
    else
        drawCockpitRadar(snapshot, scene);
    drawCockpitStatusPanel(canvas, snapshot, kept.layers);
    drawCockpitWeaponList(canvas, snapshot, weightClassOf(scene), kept.layers.font);
    drawCockpitBarGauges(canvas, snapshot, weightClassOf(scene));
    drawDamageDiagram(snapshot, scene);
    // Drawn last, so that the prompt lies over the instruments.
    if (battle.context.retreatPromptOpen)
        drawRetreatPrompt(canvas, kept.layers);
}

// Each resource is tried on its own and passed as null when it is not available, so a missing
// minimap does not cost the radar its palette.
void App::drawCockpitRadar(const qz::battle::BattleSnapshot& snapshot, const BattleRenderScene& scene) {
    const bool minimap = ensureCockpitMinimap(scene);
    const bool palette = ensureCockpitPalette(scene);
    drawTopDownRadar({frame, pics1Pictures, font6x6}, snapshot, minimap ? &battle.cockpit.minimap : nullptr,
                     palette ? &battle.cockpit.palette : nullptr, scene.terrainTheme);
}

// Draws through the free function of the same name. The leading :: is needed there, since inside
// the class the plain name finds this member.
void App::drawDamageDiagram(const qz::battle::BattleSnapshot& snapshot, const BattleRenderScene& scene) {
    // The scan mode is tested first, so with no scan on neither the sprite archive nor the palette
    // is asked for.
    if (snapshot.targetScan.mode == 0 || !ensureSpriteArchive(scene) || !ensureCockpitPalette(scene))
        return;
    ::drawDamageDiagram({frame, pics1Pictures, font6x6}, snapshot, weightClassOf(scene),
                        battle.cockpit.sprites, battle.cockpit.palette);
}

void App::drawTacticalMapPanel(const qz::battle::BattleSnapshot& snapshot, const UiRect& rect) {
    drawTacticalMap(frame, pics1Pictures, font6x6, snapshot, rect);
}
