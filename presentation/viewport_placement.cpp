/*
 * Derives from the battle context what the GL view needs: whether it is wanted, its parameters,
 * its scene and its rectangle in the window. Nothing is kept here, and the functions leave the
 * context unchanged.
 */
#include "presentation/viewport_placement.h"

#include "presentation/command_map_view.h"
#include "presentation/hud_colors.h"
#include "presentation/snapshot_interpolation.h"

bool battleViewportWanted(const BattleContext& context) {
    return context.live && context.hasEngagedRuntime() && !context.statusPageOpen &&
           context.presentationMode != kPresentationTacticalMap;
}

BattleViewParameters battleViewParameters(const BattleContext& context) {
    const qz::battle::BattleSnapshot& snapshot = context.currentSnapshot;
    BattleViewParameters parameters;
    parameters.zoom = context.zoomLevel;
    parameters.retreatPromptOpen = context.retreatPromptOpen;
    const NamedColor& colour = hudColorEntry(context.hudColourIndex);
    parameters.hudColour = {colour.red, colour.green, colour.blue};
    parameters.commandMapView = commandMapView(snapshot, context.commandMap);
    for (const qz::battle::CombatantSnapshot& combatant : snapshot.combatants) {
        // Only opponents the player's side is engaged with are passed on, so the view gets no ids
        // of others through this list.
        if (snapshot.isEngagedByPlayerSide(combatant.id))
            parameters.engagedOpponentIds.push_back(combatant.id);
    }
    return parameters;
}

BattleRenderScene battleViewportScene(const BattleContext& context) {
    const BattlePresentationMode mode = context.presentationMode;
    // Only the two modes with a moving camera use the previous snapshot and the interpolation
    // factor.
    BattleRenderScene scene =
        mode == kPresentationCockpit || mode == kPresentationExternal
            ? buildInterpolatedRenderScene(context.previousSnapshot, context.currentSnapshot,
                                           context.interpolationFactor, mode, context.renderAssetRoot)
            : buildRenderScene(context.currentSnapshot, mode, context.renderAssetRoot);
    // Set after either builder has run, so both kinds of scene carry the context's fingerprints.
    scene.limbFingerprints = context.limbFingerprints;
    return scene;
}

// Right and bottom are scaled from the far edge, not from a rounded size, so neighbouring
// rectangles meet. In a layout 1000 wide, x 7 with width 1 spans 21 to 25; adding a scaled width
// of 3 would stop at 24.
ViewportWindowRect battleViewportWindowRect(const platform::PixelRect& l, const UiRect& v) {
    ViewportWindowRect rect;
    rect.left = l.x + l.width * v.x / 320;
    rect.top = l.y + v.y * l.height / 200;
    rect.right = l.x + l.width * (v.x + v.width) / 320;
    rect.bottom = l.y + l.height * (v.y + v.height) / 200;
    return rect;
}

ViewportWindowRect battleViewportWindowRect(const platform::PixelRect& frameLayout,
                                            BattlePresentationMode mode, CockpitWeightClass weightClass) {
    return battleViewportWindowRect(frameLayout, viewportRectForMode(mode, weightClass));
}
