/*
 * Draws the intro text and the welcome screen and steps through the opening screens. The splash
 * and the intro text both lead to the title, then come the authorization screen, the campaign
 * message and the main menu. advanceTitleSequence returns true when it has switched the screen,
 * and false when there was no step to take.
 */
#include "screens/chrome_panels.h"
#include "screens/frame_fills.h"
#include "screens/opening_texts.h"
#include "screens/picture_drawing.h"
#include "screens/text_drawing.h"
#include "shell/app.h"

void App::drawIntroText() {
    if (!fontLoaded(font6x6))
        return;
    auto line = [this](std::int32_t x, std::int32_t y, WideStringView text) {
        // The copy in colour 0, one pixel right and down, goes first so that the text in colour 15
        // lies over its own shadow.
        drawFontText(frame, pics1Pictures, font6x6, x + 1, y + 1, text, 0);
        drawFontText(frame, pics1Pictures, font6x6, x, y, text, 15);
    };
    for (std::size_t i = 0; i < kIntroLines.size(); ++i)
        line(43, 43 + 13 * static_cast<std::int32_t>(i), kIntroLines[i]);
    line(43, 162, kIntroClosingLine);
}

void App::drawWelcomeScreen() {
    drawCenteredPicture(frame, picsTPictures, 2);
    fillRectColorIndex(frame, pics1Pictures, 6, 94, 308, 102, 8);
    drawFramePanel(frame, picsGPictures, 0, 90, 320, 110);
    for (const WelcomeLine& line : kWelcomeLines) {
        const FntFont& font = line.font == WelcomeFont::Bold ? font8x8b : font6x6;
        // Centres the line in the 300 pixels from x 10: 20 characters of a 6 pixel font start at
        // 10 + (300 - 120) / 2 = 100.
        const std::int32_t x = 10 + (300 - font.glyphWidth * static_cast<std::int32_t>(line.text.size())) / 2;
        drawFontText(frame, pics1Pictures, font, x, line.y, line.text, line.color);
    }
}

bool App::advanceTitleSequence() {
    switch (screen) {
        case ScreenId::PelmoraSplash:
        case ScreenId::IntroText:
            setScreen(ScreenId::Title, true);
            return true;
        case ScreenId::Title:
            setScreen(ScreenId::Authorization, true);
            return true;
        case ScreenId::Authorization:
            setScreen(ScreenId::CampaignMessage, true);
            return true;
        case ScreenId::CampaignMessage:
            // A pending message holds the sequence on this screen.
            if (hasPendingCampaignMessage())
                return false;
            setScreen(ScreenId::MainMenu, true);
            return true;
        default:
            return false;
    }
}
