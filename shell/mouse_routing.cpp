/*
 * Decides who gets a mouse click. handleMouseClick offers it to the ending or notice check and
 * then to the command map; after that a right click goes to routeRightClick, which mostly steps
 * back one screen, and a left click advances the title sequence or reaches routeLeftClick in frame
 * coordinates.
 */
#include "shell/app.h"
#include "shell/left_click_routing.h"

namespace {

// Where the right button leads back to; screens not named here ignore it.
void routeRightClick(App& app) {
    ScreenCursors& c = app.cursors;
    switch (app.screen) {
        case ScreenId::StatusMenu:
        case ScreenId::ContractMenu:
        case ScreenId::MechLabMenu:
        case ScreenId::SystemMenu:
        case ScreenId::Starmap:
            app.returnToMainMenu(true);
            break;
        case ScreenId::NewsNet:
        case ScreenId::ContractNegotiation:
            // Straight to the menu: neither the unpaid-crew page nor a story prompt comes first.
            app.setScreen(ScreenId::MainMenu, true);
            break;
        case ScreenId::MechExtraAmmo:
        case ScreenId::MechReviewList:
        case ScreenId::MechStatus:
        case ScreenId::MechBuyList:
            app.setScreen(ScreenId::MechLabMenu, true);
            break;
        case ScreenId::MechRepairStatus:
        case ScreenId::MechReloadPrompt:
        case ScreenId::MechSellOffer:
        case ScreenId::MechSellRefused:
            app.setScreen(ScreenId::MechStatus, true);
            break;
        case ScreenId::MechBuyStatus:
            app.setScreen(ScreenId::MechBuyList, true);
            break;
        case ScreenId::MechBuyDamageStatus:
        case ScreenId::MechBuyCannotAfford:
        case ScreenId::MechBuyTooMany:
            app.setScreen(ScreenId::MechBuyStatus, true);
            break;
        case ScreenId::BarMenu:
            // An open recruit dialog is closed first; leaving the bar takes another click.
            if (c.recruitDialog != 0) {
                app.closeRecruitDialog();
            } else {
                app.returnToMainMenu(true);
            }
            break;
        case ScreenId::SaveGameNameInput:
            // The cursor is set to 0 here and to 1 when coming from the restore list, so each
            // screen returns to its own menu entry.
            app.cursors.systemMenuCursor = 0;
            app.setScreen(ScreenId::SystemMenu, true);
            break;
        case ScreenId::RestoreGameList:
            app.cursors.systemMenuCursor = 1;
            app.setScreen(ScreenId::SystemMenu, true);
            break;
        case ScreenId::CrewMenu:
            // Mode 1 is left first, without leaving the screen.
            if (c.crewMode == 1) {
                c.crewMode = 0;
                c.crewMechChoice = 0;
            } else {
                app.setScreen(ScreenId::StatusMenu, true);
            }
            break;
        case ScreenId::MissionDebrief:
            // After the commander's death the right button does nothing here.
            if (app.battle.debriefKind != DebriefKind::CommanderDied)
                app.leaveMissionDebrief();
            break;
        default:
            break;
    }
}

}  // namespace

void App::handleMouseClick(std::int32_t clientX, std::int32_t clientY, bool right) {
    // While captured, the buttons arrive as raw input and mean fire and salvo, so the same press
    // must not also act as a click.
    if (mouseLook.captured)
        return;
    if (inputTakenByEndingOrNotice())
        return;
    // Gets client coordinates, not frame ones; 1 stands for the left button and 2 for the right.
    if (handleCommandMapMouse(clientX, clientY, right ? 2 : 1))
        return;
    // Handled before the title sequence and the conversion, so a right click never advances the
    // titles and works on the black bars too.
    if (right) {
        routeRightClick(*this);
        return;
    }
    if (advanceTitleSequence())
        return;
    std::int32_t x = 0;
    std::int32_t y = 0;
    // Left clicks on the black bars end here.
    if (!clientToFramePoint(clientX, clientY, x, y))
        return;
    routeLeftClick(*this, x, y);
}
