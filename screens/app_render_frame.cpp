/*
 * Paints one frame from the state of the app: the frame is cleared, the page for the current
 * screen id is drawn, then a repair notice, and last the failure line and the debug console. Later
 * drawing covers earlier drawing, so this order decides what the player sees on top. When the main
 * picture set is empty, a plain text page replaces all of it. Most pages are drawn by methods
 * named in the switch, and the message variants lay a notice box over a page drawn first.
 */
#include <algorithm>

#include "screens/chrome_panels.h"
#include "screens/frame_fills.h"
#include "screens/picture_drawing.h"
#include "screens/text_drawing.h"
#include "shell/app.h"

namespace {

// The two lines of the notice box for a repair result: the known results are split where they
// read well, any other text stands alone.
struct NoticeLines {
    WideStringView first;
    WideStringView second;
};

// Matches the exact texts that repairAllSystems puts in screenNotice, so a wording changed there
// must be changed here too. The money notice keeps its text as the first line and gains a second
// line that the notice itself does not hold. Any other text, such as "HAVE TO WAIT FOR PARTS",
// comes back with an empty second line.
NoticeLines repairNoticeLines(WideStringView notice) {
    if (notice == u"NOT ALL PARTS WERE AVAILABLE.")
        return {u"NOT ALL PARTS", u"WERE AVAILABLE."};
    if (notice == u"ALL SYSTEMS ARE NOW FUNCTIONAL.")
        return {u"ALL SYSTEMS ARE", u"NOW FUNCTIONAL."};
    if (notice == u"YOU DON'T HAVE ENOUGH MONEY")
        return {notice, u"TO REPAIR ALL THIS DAMAGE!"};
    return {notice, {}};
}

// Five lines, 8 pixels apart from y 16, put the last one at y 48, clear of the input line at y 61.
constexpr std::size_t kConsoleLogLines = 5;
// At 6 pixels a character, 50 characters from x 6 end at x 306, inside the 320 pixel box.
constexpr std::size_t kConsoleLogWidth = 50;

}  // namespace

void App::renderFrame() {
    frame.clear();
    // The early return also skips the failure line and the console; the missing data page prints
    // statusLine itself.
    if (pics1Pictures.pictures.empty()) {
        drawMissingDataPage();
        return;
    }
    drawScreen();
    // A notice set while another screen is shown stays undrawn. The box comes after drawScreen
    // because the page would otherwise cover it.
    if (!screenNotice.empty() && (screen == ScreenId::MechStatus || screen == ScreenId::MechRepairStatus)) {
        drawRepairNotice();
    }
    drawStatusAndConsole();
}

// Also drawn over a frame whose screen failed to draw, so that the failure is seen.
void App::drawStatusAndConsole() {
    // The search is for lower case "failed", so other status texts do not appear over a normal
    // page. The size test merely spares a search in a line shorter than that word.
    if (statusLine.size() >= 6 && statusLine.find(u"failed") != WideString::npos) {
        drawShadowText(frame, pics1Pictures, font8x8b, 4, 4, statusLine, 15, 0);
    }
    drawDebugConsole();
}

void App::drawMissingDataPage() {
    // Without the font the frame stays as renderFrame cleared it.
    if (!fontLoaded(font8x8b))
        return;
    auto line = [this](std::int32_t x, std::int32_t y, WideStringView text, std::uint32_t color) {
        drawFontText(frame, pics1Pictures, font8x8b, x + 1, y + 1, text, 0);
        drawFontText(frame, pics1Pictures, font8x8b, x, y, text, color);
    };
    line(4, 16, u"QZ_MAIN replacement engine", 15);
    line(4, 32, u"No QZ_1PICS.BIN image loaded.", 14);
    line(4, 4, statusLine, 15);
}

void App::drawScreen() {
#ifdef QZ_TEST_HOOKS
    // The test hook runs before any page is drawn, so a fault raised here leaves the frame without
    // its page.
    if (drawingFault)
        drawingFault();
#endif
    switch (screen) {
        case ScreenId::PelmoraSplash:
            drawCenteredPicture(frame, picsAPictures, 1);
            break;
        case ScreenId::IntroText:
            drawIntroText();
            break;
        case ScreenId::Title:
            drawCenteredPicture(frame, picsTPictures, 1);
            break;
        case ScreenId::Authorization:
            drawWelcomeScreen();
            break;
        case ScreenId::CampaignMessage:
            // The message can be gone while this screen is still current, so the page has a
            // fallback instead of staying empty.
            if (hasPendingCampaignMessage()) {
                drawCampaignMessageBox();
            } else {
                drawCampaignMessageFallback();
            }
            break;
        case ScreenId::MainMenu:
            drawCampaignBackdrop();
            drawMainMenuPictures();
            break;
        case ScreenId::StatusMenu:
            drawStatusMenu();
            break;
        case ScreenId::NewsNet:
            drawNewsNet();
            break;
        case ScreenId::ContractMenu:
            drawContractMenu();
            break;
        case ScreenId::ContractNegotiation:
            drawContractNegotiation();
            break;
        case ScreenId::ContractAcceptedMessage:
            drawScreenChrome(frame, pics1Pictures, picsGPictures);
            drawCompactTextLine(frame, pics1Pictures, eightPixelFont(fontFox88, font8x8b), 56, 99,
                                u"YOUR CONTRACT IS ACCEPTED.", 2);
            break;
        case ScreenId::MechLabMenu:
            drawMechLabMenu();
            break;
        case ScreenId::MechExtraAmmo:
            drawExtraAmmoScreen();
            break;
        case ScreenId::MechReviewList:
            drawMechReviewList();
            break;
        case ScreenId::MechStatus:
            drawMechStatusScreen();
            break;
        case ScreenId::MechRepairStatus:
            drawRepairScreen();
            break;
        case ScreenId::MechReloadPrompt:
            drawReloadPrompt();
            break;
        case ScreenId::MechSellOffer:
            drawSellOffer();
            break;
        case ScreenId::MechSellRefused:
            // The status page is drawn afresh under the box, since the frame was cleared and holds
            // nothing from the screen before.
            drawMechStatusScreen();
            drawNoticeBox(u"WE DON'T NEED ANY MORE MECHS", u"AT THIS TIME, THANKS.");
            break;
        case ScreenId::MechBuyList:
            drawMarketList();
            break;
        case ScreenId::MechBuyStatus:
            drawMarketMechStatus();
            break;
        case ScreenId::MechBuyDamageStatus:
            drawMarketMechDamage();
            break;
        case ScreenId::MechBuyCannotAfford:
            drawMarketMechStatus();
            drawNoticeBox(u"YOU CAN'T AFFORD THIS!", u"");
            break;
        case ScreenId::MechBuyTooMany:
            drawMarketMechStatus();
            // "THEN" is the old text, kept as the player knows it.
            drawNoticeBox(u"THE LAW ALLOWS A CITIZEN TO", u"OWN NO MORE THEN 12 MECHS!");
            break;
        case ScreenId::BarMenu:
            drawBarScreen();
            break;
        case ScreenId::SystemMenu:
            drawSystemMenu();
            break;
        case ScreenId::SaveGameNameInput:
            drawSaveNameInput();
            break;
        case ScreenId::RestoreGameList:
            drawRestoreList();
            break;
        case ScreenId::CrewMenu:
            drawCrewScreen();
            break;
        // Both ids share one painter; drawStarmap looks at the screen id itself and adds the route
        // line for the preview.
        case ScreenId::Starmap:
        case ScreenId::TravelRoutePreview:
            drawStarmap();
            break;
        case ScreenId::TravelAnimation:
            drawTravelAnimation();
            break;
        case ScreenId::MissionBattleStub:
            drawBattleResult();
            break;
        case ScreenId::MissionDebrief:
            drawMissionDebrief();
            break;
        case ScreenId::CampaignEnding:
            drawCampaignEnding();
            break;
        default:
            break;  // an id outside the screens draws nothing
    }
}

void App::drawRepairNotice() {
    // The split is worked out on each draw, so screenNotice keeps the unbroken text.
    const NoticeLines lines = repairNoticeLines(screenNotice);
    drawNoticeBox(lines.first, lines.second);
}

void App::drawDebugConsole() {
    if (!consoleOpen)
        return;
    // The console takes the top 72 rows and is drawn after the failure line at y 4, which it
    // therefore covers while open.
    fillRectColorIndex(frame, pics1Pictures, 0, 0, 320, 72, 0);
    drawRectOutline(frame, pics1Pictures, 0, 0, 320, 72, 7);
    drawFontText(frame, pics1Pictures, font6x6, 6, 5, u"DEBUG CONSOLE", 15);
    const std::vector<WideString>& lines = debugLog.recentLines();
    const std::size_t shown = std::min(lines.size(), kConsoleLogLines);
    for (std::size_t i = 0; i < shown; ++i) {
        // Picks the newest lines, oldest of them on top: with 8 lines in the log and 5 shown, i
        // runs over the indices 3 to 7. With fewer than 5 lines the first index is 0.
        WideStringView line = lines[lines.size() - shown + i];
        // A long line keeps its end and loses its beginning: of 60 characters the first 10 are
        // dropped.
        if (line.size() > kConsoleLogWidth)
            line = line.substr(line.size() - kConsoleLogWidth);
        drawFontText(frame, pics1Pictures, font6x6, 6, 16 + 8 * static_cast<std::int32_t>(i), line, 7);
    }
    drawFontText(frame, pics1Pictures, font6x6, 6, 61, u"> " + consoleLine, 15);
}

void App::drawEmployerPortrait() {
    drawScreenChrome(frame, pics1Pictures, picsGPictures);
    const std::int32_t house = currentPlanetHouse();
    const UiRect toRightEdge{0, 0, FrameBuffer::width, FrameBuffer::height};
    auto draw = [&](const PictureSet& set, std::int32_t id, std::int32_t x, std::int32_t y) {
        // A picture missing from its set is skipped, and the other two are still drawn.
        if (const PicsImage* picture = findPicture(set, id))
            drawPicture(frame, *picture, set, x, y, false, toRightEdge);
    };
    draw(houseWidePictures, house, 44, 37);
    draw(houseSmallPictures, house, 79, 91);
    draw(housePlanetPictures, currentPlanetPictureIndex(), 190, 37);
}
