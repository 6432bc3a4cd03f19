#include "presentation/battle_gl_viewport.h"

void BattleGlViewport::destroy() {
    hasWindow_ = false;
}

std::unique_ptr<BattleGlViewport> makeBattleGlViewport() {
    return std::make_unique<BattleGlViewport>();
}

void destroyBattleGlViewport(std::unique_ptr<BattleGlViewport>& viewport) {
    if (viewport)
        viewport->destroy();
    viewport.reset();
}
