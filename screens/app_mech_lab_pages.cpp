#include "screens/chrome_panels.h"
#include "screens/frame_fills.h"
#include "screens/picture_drawing.h"
#include "screens/text_drawing.h"
#include "shell/app.h"

void App::drawMechLabBackdrop() {
    drawCenteredPicture(frame, pics1Pictures, 2);
    if (!mechLabAmbient.active)
        return;
    const std::uint32_t elapsed = host.tickCount() - mechLabAmbient.phaseStart;
    const std::int32_t id =
        elapsed + 60 < mechLabAmbient.phaseLength ? 31 + static_cast<std::int32_t>((elapsed / 60) % 4) : 33;
    if (const PicsImage* picture = findPicture(picsGPictures, id)) {
        drawPicture(frame, *picture, picsGPictures, 96, 64, true);
    }
}

void App::drawNoticeBox(WideStringView first, WideStringView second) {
    fillRectColorIndex(frame, pics1Pictures, 58, 86, 204, 30, 8);
    drawFramePanel(frame, picsGPictures, 52, 82, 216, 38);
    const FntFont& font = eightPixelFont(fontFox88, font8x8b);
    auto lineAt = [&](WideStringView text, std::int32_t y) {
        const std::int32_t x = 160 - 4 * static_cast<std::int32_t>(text.size());
        drawCompactText(frame, pics1Pictures, font, x, y, text, 7, 216);
    };
    if (second.empty()) {
        lineAt(first, 98);
    } else {
        lineAt(first, 93);
        lineAt(second, 103);
    }
}

// The lab's pages act and draw once their screens exist.
void App::drawMechLabMenu() {}
void App::selectMechLabItem(std::uint32_t) {}
void App::drawMechReviewList() {}
void App::openReviewedMech() {}
void App::drawMechStatusScreen() {}
void App::selectMechStatusItem() {}
void App::drawReloadPrompt() {}
void App::answerReloadPrompt() {}
void App::drawSellOffer() {}
void App::answerSellOffer() {}
