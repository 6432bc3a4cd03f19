/*
 * Decides what Esc does from the current screen and, where a screen has inner modes, from the
 * cursor state. Each case either changes screen, undoes one inner mode while staying on the
 * screen, passes the key on, or deliberately does nothing. Cursors are set before setScreen, so
 * the screen entered finds them in place.
 */
#include "platform/keys.h"
#include "shell/app.h"

// Esc leads one step back from every screen; the opening screens have nowhere to go back to, so
// there it closes the program.
void App::handleEscapeKey() {
    switch (screen) {
        case ScreenId::CampaignMessage:
            // Queued messages are stepped through one per key press; the program closes only when
            // none is pending.
            if (hasPendingCampaignMessage()) {
                advanceCampaignMessage();
            } else {
                closeProgram();
            }
            return;
        case ScreenId::MainMenu:
            // With an active contract Esc is ignored here, so it does not open the system menu.
            if (hasActiveContract())
                return;
            cursors.systemMenuCursor = 0;
            setScreen(ScreenId::SystemMenu, true);
            return;
        case ScreenId::StatusMenu:
        case ScreenId::ContractMenu:
        case ScreenId::MechLabMenu:
        case ScreenId::SystemMenu:
            returnToMainMenu(true);
            return;
        case ScreenId::NewsNet:
            setScreen(ScreenId::StatusMenu, true);
            return;
        case ScreenId::ContractNegotiation:
            setScreen(ScreenId::ContractMenu, true);
            return;
        case ScreenId::MechExtraAmmo:
        case ScreenId::MechReviewList:
            setScreen(ScreenId::MechLabMenu, true);
            return;
        case ScreenId::MechStatus:
            setScreen(ScreenId::MechReviewList, true);
            return;
        case ScreenId::MechRepairStatus:
        case ScreenId::MechReloadPrompt:
            setScreen(ScreenId::MechStatus, true);
            return;
        case ScreenId::MechSellOffer:
        case ScreenId::MechSellRefused:
            // Both sale screens return to row 3 of the status menu, wherever the cursor stood
            // before.
            cursors.statusCursor = 3;
            setScreen(ScreenId::MechStatus, true);
            return;
        case ScreenId::MechBuyList:
            cursors.labCursor = 2;
            setScreen(ScreenId::MechLabMenu, true);
            return;
        case ScreenId::MechBuyStatus:
            setScreen(ScreenId::MechBuyList, true);
            return;
        case ScreenId::MechBuyDamageStatus:
        case ScreenId::MechBuyCannotAfford:
        case ScreenId::MechBuyTooMany:
            setScreen(ScreenId::MechBuyStatus, true);
            return;
        case ScreenId::BarMenu:
            // An open recruit dialog takes the key first, so leaving the bar from there needs a
            // second Esc.
            if (cursors.recruitDialog != 0) {
                closeRecruitDialog();
            } else {
                returnToMainMenu(true);
            }
            return;
        case ScreenId::SaveGameNameInput:
            cursors.systemMenuCursor = 0;
            setScreen(ScreenId::SystemMenu, true);
            return;
        case ScreenId::RestoreGameList:
            // Restoring returns to row 1 of the system menu, while saving returns to row 0.
            cursors.systemMenuCursor = 1;
            setScreen(ScreenId::SystemMenu, true);
            return;
        case ScreenId::CrewMenu:
            // Mode 1 falls back to mode 0 and forgets the walker choice; only the next Esc leaves
            // the screen.
            if (cursors.crewMode == 1) {
                cursors.crewMode = 0;
                cursors.crewMechChoice = 0;
            } else {
                setScreen(ScreenId::StatusMenu, true);
            }
            return;
        case ScreenId::Starmap:
            // The layers are peeled off one per press, the search first. A search opened in mode 2
            // therefore takes four presses to reach the main menu: end the search, mode 1, mode 0,
            // leave. Ending it also puts back the planet cursor saved for it.
            if (cursors.searchActive) {
                cursors.starmapPlanetCursor = cursors.searchSavedCursor;
                cursors.searchActive = false;
                cursors.searchText.clear();
            } else if (cursors.starmapMode == 2) {
                cursors.starmapMode = 1;
                cursors.travelOptionCursor = 0;
                cursors.destinationCursor = 0;
            } else if (cursors.starmapMode == 1) {
                cursors.starmapMode = 0;
                cursors.travelOptionCursor = 0;
                cursors.destinationCursor = 0;
            } else {
                returnToMainMenu(true);
            }
            return;
        // Esc is swallowed during travel, so neither screen can be left this way.
        case ScreenId::TravelRoutePreview:
        case ScreenId::TravelAnimation:
            return;
        case ScreenId::MissionBattleStub:
            handleBattleKey(platform::key::Escape);
            return;
        case ScreenId::MissionDebrief:
            // After the commander's death Esc does not leave the debrief.
            if (battle.debriefKind != DebriefKind::CommanderDied)
                leaveMissionDebrief();
            return;
        default:
            // A screen without a case of its own lands here, so a new ScreenId needs one unless
            // Esc should end the program.
            closeProgram();
            return;
    }
}
