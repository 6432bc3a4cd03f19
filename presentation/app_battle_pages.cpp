// The pages of a running battle: the mech status page over everything, else the panel with the
// page of the presentation mode. The drawing is presentation/battle_pages.cpp's; this gathers what
// it reads from the App.
#include "presentation/battle_pages.h"
#include "presentation/snapshot_interpolation.h"
#include "screens/frame_fills.h"
#include "screens/text_drawing.h"
#include "shell/app.h"

namespace {

// Bundles the frame, the pictures and the fonts, so that the page functions can draw without being
// handed the App itself.
BattlePageCanvas pageCanvas(App& app) {
    return BattlePageCanvas{app.frame, app.pics1Pictures, app.picsGPictures, app.font6x6,
                            eightPixelFont(app.fontFox88, app.font8x8b)};
}

// The pointer is tested first, so a battle without a viewport object counts as not showing.
bool viewShowing(const App& app) {
    return app.battle.viewport && isViewportShowingScene(*app.battle.viewport);
}

}  // namespace

// An open status page is drawn alone and ends the call. Otherwise the background goes down first,
// a scene is built for the current mode, and the mode then picks the page that paints over it.
void App::drawBattleOverlay(const qz::battle::BattleSnapshot& snapshot) {
    const BattlePageCanvas canvas = pageCanvas(*this);
    const BattleContext& context = battle.context;
    if (context.statusPageOpen) {
        drawMechStatusPage(canvas, playerMechStatus(context, campaign.mechs), statusPictures,
                           statusRegistrations);
        return;
    }
    drawBattleOverlayBackground(canvas);
    const BattlePresentationMode mode = context.presentationMode;
    PresentationReadiness readiness;
    BattleRenderScene scene;
    // Only an active battle in the cockpit or the external view blends the previous and the
    // current snapshot by the interpolation factor. In the other cases the snapshot passed in is
    // used as it stands.
    if (context.active && (mode == kPresentationCockpit || mode == kPresentationExternal)) {
        readiness = presentationSummary(context.previousSnapshot, context.currentSnapshot,
                                        context.interpolationFactor, mode);
        scene = buildInterpolatedRenderScene(context.previousSnapshot, context.currentSnapshot,
                                             context.interpolationFactor, mode, context.renderAssetRoot);
    } else {
        readiness = presentationReadiness(snapshot, mode);
        scene = buildRenderScene(snapshot, mode, context.renderAssetRoot);
    }
    switch (mode) {
        case kPresentationMissionStatus:
        case kPresentationCommandMap:
            drawMissionStatusOrCommandMap(snapshot, scene);
            break;
        case kPresentationCockpit:
            drawCockpitOverlay(snapshot, scene);
            break;
        case kPresentationExternal:
            drawExternalViewOverlay(snapshot, readiness, scene);
            break;
        // The tactical map lands here, with whatever mode is not named above. A view already
        // showing a scene wins over a scene that is merely ready: without a viewport, a ready
        // scene gives SceneReady and an unready one Blocked.
        default: {
            const GlViewState glState = viewShowing(*this) ? GlViewState::Showing
                                        : scene.ready      ? GlViewState::SceneReady
                                                           : GlViewState::Blocked;
            drawTacticalMapPage(canvas, snapshot, context, glState);
            break;
        }
    }
}

void App::drawMissionStatusOrCommandMap(const qz::battle::BattleSnapshot& snapshot,
                                        const BattleRenderScene& scene) {
    // Both results are taken before either is tested, so a failed backdrop does not keep the
    // layers from being tried and their own reason from being logged.
    const bool backdrop = ensureCockpitBackdrop(scene);
    const bool layers = ensureCockpitLayers(scene);
    const CockpitCaches& kept = battle.cockpit;
    // The backdrop replaces the whole pixel array below. One of another size would change the
    // length of the frame, so it is refused like a missing one.
    if (!backdrop || !layers || kept.backdrop.pixels.size() != frame.pixels.size()) {
        fillRectColorIndex(frame, pics1Pictures, 0, 0, FrameBuffer::width, FrameBuffer::height, 0);
        drawSmallTextClipped(frame, pics1Pictures, font6x6, 72, 94, u"COMMAND MAP BLOCKED", 12, 176);
        return;
    }
    // A copy, since the cache must keep the backdrop for later frames. It also overwrites the
    // background drawn before this call.
    frame.pixels = kept.backdrop.pixels;
    const BattleContext& context = battle.context;
    if (scene.mode == kPresentationCommandMap) {
        drawUnitStatusPanel(frame, kept.layers.font, snapshot, context.commandMap,
                            commandMapCrewNames(context.missionParticipants, campaign.pilots));
        return;
    }
    if (scene.mode == kPresentationMissionStatus) {
        drawMissionStatusTexts(frame, kept.layers.font, snapshot, context.missionParticipants,
                               campaign.pilots, missionPilotNames(commanderName, campaign.pilotCandidates));
    }
}

// The canvas is built again here because only the snapshot, the readiness and the scene are passed
// on by drawBattleOverlay.
void App::drawExternalViewOverlay(const qz::battle::BattleSnapshot& snapshot,
                                  const PresentationReadiness& readiness, const BattleRenderScene& scene) {
    drawExternalViewPage(pageCanvas(*this), snapshot, battle.context, readiness, scene, viewShowing(*this));
}
