// The battle screen's frame: the running battle's page, else the result of the last battle, else
// the stub page from which a result is chosen by hand.
#include "presentation/battle_pages.h"
#include "screens/frame_fills.h"
#include "screens/text_drawing.h"
#include "shell/app.h"

void App::drawBattleResult() {
    fillRectColorIndex(frame, pics1Pictures, 0, 0, FrameBuffer::width, FrameBuffer::height, 0);
    const BattleContext& context = battle.context;
    if (context.live && context.hasEngagedRuntime()) {
        drawBattleOverlay(context.active ? context.currentSnapshot : context.launchSnapshot);
        return;
    }
    const BattlePageCanvas canvas{frame, pics1Pictures, picsGPictures, font6x6,
                                  eightPixelFont(fontFox88, font8x8b)};
    if (battle.outcome.valid) {
        drawBattleResultSummary(canvas,
                                BattleResultPage{battle.outcome, battle.plan, battle.mechStateReturn.ready,
                                                 battle.stateGuard, battle.binding, cursors.stubCursor});
        return;
    }
    drawBattleStubPage(canvas, battle.finalPending, cursors.stubCursor);
}
