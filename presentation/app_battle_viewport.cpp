// The battle's GL view every tick: hidden where the battle wants none, created on first need,
// handed the tick's parameters and scene, and placed over its part of the letterboxed frame.
#include "gamedata/byte_strings.h"
#include "presentation/battle_gl_viewport.h"
#include "presentation/viewport_placement.h"
#include "shell/app.h"

void App::placeBattleViewport() {
    if (!battle.viewport)
        return;
    BattleGlViewport& viewport = *battle.viewport;
    const BattleContext& context = battle.context;
    if (!battleViewportWanted(context)) {
        viewport.show(false);
        return;
    }
    // The scene comes first, so that a new view is made at the size it is shown at.
    const BattleRenderScene scene = battleViewportScene(context);
    const ViewportWindowRect placement =
        battleViewportWindowRect(currentFrameLayout(), context.presentationMode, scene.cockpit.weightClass);
    if (!battle.glViewportCreationAttempted) {
        battle.glViewportCreationAttempted = true;
        if (!viewport.initialize(host, window, placement))
            log(u"Phase 11 campaign WGL viewport initialization failed: " +
                widenBytes(viewport.statusText()));
    }
    if (!viewport.isReady())
        return;
    viewport.setViewParameters(battleViewParameters(context));
    if (scene.ready && viewport.submitScene(scene)) {
        battle.lastBlockedGlSceneText.clear();
        viewport.moveWindow(placement);
        viewport.show(true);
        viewport.renderNow();
        return;
    }
    viewport.show(false);
    if (viewport.statusText() != battle.lastBlockedGlSceneText) {
        battle.lastBlockedGlSceneText = viewport.statusText();
        log(u"Phase 11 campaign WGL scene blocked: " + widenBytes(battle.lastBlockedGlSceneText));
    }
}
