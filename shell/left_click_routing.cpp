/*
 * Turns a left click at a frame point into an action on the current screen. routeLeftClick
 * switches on app.screen and either hands the point to a helper or deals with it in place,
 * comparing it with fixed rectangles and row heights. A hit usually stores the matching cursor in
 * app.cursors before an App method or setScreen is called, because several of those methods take
 * no argument and the choice travels through that shared state. On many screens a miss changes
 * nothing, but on some, such as the campaign message, a click anywhere counts.
 */
#include "shell/left_click_routing.h"

#include "shell/app.h"
#include "shell/click_hits.h"

namespace {

constexpr std::int32_t kCrewColumnStarts[4] = {45, 114, 183, 252};
constexpr std::int32_t kCrewColumnWidth = 68;

void clickCampaignMessage(App& app, std::int32_t y) {
    // Without a pending message, messagePageIndex must not be used to index messagePages below.
    if (!app.hasPendingCampaignMessage())
        return;
    const std::int32_t choice =
        messageChoiceAt(app.campaign.messagePages[app.campaign.messagePageIndex], app.backdropKind, y);
    // A click beside the choices keeps the choice made earlier, and the message advances either
    // way.
    if (choice >= 0)
        app.campaign.messageChoiceIndex = static_cast<std::uint32_t>(choice);
    app.advanceCampaignMessage();
}

void clickMainMenu(App& app, std::int32_t x, std::int32_t y) {
    const std::int32_t b = mainMenuButtonAt(x, y);
    if (b < 0)
        return;
    const auto button = static_cast<std::uint32_t>(b);
    // An unavailable button is ignored before the cursor moves, so the highlight stays where it
    // was.
    if (!app.mainMenuButtonAvailable(button))
        return;
    app.cursors.mainMenuCursor = button;
    app.selectMainMenuButton(button);
}

void clickNewsNet(App& app, std::int32_t x, std::int32_t y) {
    const std::int32_t b = bottomBarButtonAt(x, y);
    if (b < 0)
        return;
    app.cursors.newsCursor = static_cast<std::uint32_t>(b);
    // Buttons 0 and 1 turn pages and stay on this screen; a higher one leaves for the status menu.
    if (b < 2) {
        app.pageNewsNet(static_cast<std::uint32_t>(b));
        return;
    }
    app.listAvailableNews();
    app.setScreen(ScreenId::StatusMenu, true);
}

void clickContractMenu(App& app, std::int32_t x, std::int32_t y) {
    if (!within(x, 90, 229))
        return;
    if (within(y, 160, 169)) {
        app.cursors.contractMenuCursor = 0;
        app.selectContractMenuItem(0);
    } else if (within(y, 171, 180)) {
        // The pixel row at y 170 lies between the two items and selects neither.
        app.cursors.contractMenuCursor = 1;
        app.returnToMainMenu(true);
    }
}

void clickNegotiation(App& app, std::int32_t x, std::int32_t y) {
    // Once the talks are over no term can be changed, so a click anywhere leads back to the
    // contract menu.
    if (app.campaign.negotiationsTerminated || app.campaign.contractsRefused) {
        app.setScreen(ScreenId::ContractMenu, true);
        return;
    }
    // The boxes of the three terms touch at y 134 and 142, but neighbouring ones are apart in x,
    // so no point fits two of them and the order of the tests does not matter.
    if (within(x, 176, 218) && within(y, 126, 134)) {
        app.selectNegotiationTerm(1);
        return;
    }
    if (within(x, 84, 110) && within(y, 134, 142)) {
        app.selectNegotiationTerm(2);
        return;
    }
    if (within(x, 174, 200) && within(y, 142, 150)) {
        app.selectNegotiationTerm(3);
        return;
    }
    // A click beside the figures ends the edit of a term, on a button or not.
    app.campaign.editedTerm = 0;
    const std::int32_t b = bottomBarButtonAt(x, y);
    if (b < 0)
        return;
    app.cursors.negotiationButton = static_cast<std::uint32_t>(b);
    // Buttons 0 and 1 act on the negotiation; a higher one leaves it, with editedTerm already
    // cleared.
    if (b < 2) {
        app.selectNegotiationButton(static_cast<std::uint32_t>(b));
        return;
    }
    app.setScreen(ScreenId::ContractMenu, true);
}

void clickExtraAmmo(App& app, std::int32_t x, std::int32_t y) {
    if (!within(x, 50, 264))
        return;
    ScreenCursors& c = app.cursors;
    if (within(y, 134, 169)) {
        // Rows are 6 pixels high: y 150 gives (150 - 134) / 6 = 2, and the bottom edge, y 169,
        // gives 5.
        const auto row = static_cast<std::uint32_t>((y - 134) / 6);
        // Compared before the cursor is overwritten, otherwise each click would count as a second
        // one. The first click on a row only highlights it; a click on the highlighted row buys.
        const bool highlighted = c.ammoCursor == row;
        c.ammoCursor = row;
        if (highlighted)
            app.buyExtraAmmo();
    } else if (within(y, 174, 181)) {
        // 6 is one past the ammo rows 0..5, so while it stands no row counts as highlighted and
        // the next click on one cannot buy at once.
        c.ammoCursor = 6;
        c.labCursor = 1;
        app.setScreen(ScreenId::MechLabMenu, true);
    }
}

void clickReviewList(App& app, std::int32_t x, std::int32_t y) {
    if (!within(x, 48, 271))
        return;
    const auto walkers = static_cast<std::int32_t>(app.mechCount());
    // The list has one line more than there are mechs. With three mechs, rows 0 to 2 open a mech's
    // status and row 3 goes back to the lab menu.
    const std::int32_t row = listRowAt(y, 60, 10, walkers + 1);
    if (row < 0)
        return;
    ScreenCursors& c = app.cursors;
    // On the last line mechCursor becomes equal to the mech count, which is not the index of a
    // mech.
    c.mechCursor = static_cast<std::uint32_t>(row);
    if (row < walkers) {
        c.statusCursor = 0;
        app.setScreen(ScreenId::MechStatus, true);
    } else {
        app.setScreen(ScreenId::MechLabMenu, true);
    }
}

void clickMechStatus(App& app, std::int32_t x, std::int32_t y) {
    if (!within(x, 50, 139) || !within(y, 150, 189))
        return;
    // Five rows of 8 pixels: y 170 gives (170 - 150) / 8 = 2. The range check above keeps the
    // difference from going negative before the cast.
    app.cursors.statusCursor = static_cast<std::uint32_t>((y - 150) / 8);
    app.selectMechStatusItem();
}

void clickReloadPrompt(App& app, std::int32_t x, std::int32_t y) {
    if (!within(x, 70, 121))
        return;
    ScreenCursors& c = app.cursors;
    if (within(y, 173, 180)) {
        c.reloadCursor = 0;
        app.answerReloadPrompt();
    } else if (within(y, 181, 188)) {
        // The second line does not go through answerReloadPrompt; it returns directly to the
        // status page with statusCursor on item 2.
        c.reloadCursor = 1;
        c.statusCursor = 2;
        app.setScreen(ScreenId::MechStatus, true);
    }
}

void clickSellOffer(App& app, std::int32_t x, std::int32_t y) {
    if (!within(x, 67, 144))
        return;
    ScreenCursors& c = app.cursors;
    if (within(y, 165, 172)) {
        c.sellCursor = 0;
        app.sellSelectedMech();
    } else if (within(y, 175, 182)) {
        // Leaves without selling, with statusCursor on item 3 of the status page.
        c.sellCursor = 1;
        c.statusCursor = 3;
        app.setScreen(ScreenId::MechStatus, true);
    }
}

void clickBuyStatus(App& app, std::int32_t x, std::int32_t y) {
    if (!within(x, 50, 169) || !within(y, 170, 193))
        return;
    // Three rows of 8 pixels: y 186 gives (186 - 170) / 8 = 2.
    app.cursors.marketMenuCursor = static_cast<std::uint32_t>((y - 170) / 8);
    app.selectMarketMechItem();
}

void clickBar(App& app, std::int32_t x, std::int32_t y) {
    ScreenCursors& c = app.cursors;
    // recruitDialog decides what a click means: 0 is the plain bar menu, 1 waits for one of two
    // answers, and at other values a click anywhere closes the dialog.
    if (c.recruitDialog == 0) {
        if (!within(x, 166, 293))
            return;
        const std::int32_t row = listRowAt(y, 150, 10, 3);
        if (row < 0)
            return;
        c.barCursor = static_cast<std::uint32_t>(row);
        app.selectBarMenuItem(c.barCursor);
    } else if (c.recruitDialog == 1) {
        if (within(x, 93, 138) && within(y, 102, 111)) {
            // Both answers end in the same call without an argument, so recruitAnswer has to be
            // stored first.
            c.recruitAnswer = 0;
            app.answerRecruitOffer();
        } else if (within(x, 100, 135) && within(y, 112, 121)) {
            c.recruitAnswer = 1;
            app.answerRecruitOffer();
        }
    } else {
        app.closeRecruitDialog();
    }
}

void clickSystemMenu(App& app, std::int32_t x, std::int32_t y) {
    if (!within(x, 40, 279))
        return;
    const std::int32_t row = listRowAt(y, 80, 10, 9);
    if (row < 0)
        return;
    app.cursors.systemMenuCursor = static_cast<std::uint32_t>(row);
    app.selectSystemMenuItem(app.cursors.systemMenuCursor);
}

void clickRestoreList(App& app, std::int32_t x, std::int32_t y) {
    std::int32_t row = -1;
    // This band starts right below the twelve list rows, which fill y 47..166 (47 + 12 * 10 =
    // 167). It is also wider to the left than the rows, which begin at x 110.
    if (within(x, 52, 267) && within(y, 167, 176)) {
        row = 12;  // CANCEL
    } else if (x >= 110) {
        row = listRowAt(y, 47, 10, 12);
    }
    if (row < 0)
        return;
    ScreenCursors& c = app.cursors;
    // Two clicks are needed: the first moves the cursor to a row, and one on the row already under
    // the cursor acts. CANCEL, as row 12, follows the same rule.
    if (c.restoreCursor == static_cast<std::uint32_t>(row)) {
        app.restoreSelectedGame();
    } else {
        c.restoreCursor = static_cast<std::uint32_t>(row);
    }
}

void clickCrewMenu(App& app, std::int32_t x, std::int32_t y) {
    ScreenCursors& c = app.cursors;
    if (within(x, 0, 43) && within(y, 118, 129)) {
        // In mode 1 the corner first steps back to mode 0 on the same screen; only a further click
        // leaves for the status menu.
        if (c.crewMode == 1) {
            c.crewMode = 0;
            c.crewMechChoice = 0;
        } else {
            // 4 is one past the slots 0..3, so the cursor rests on no pilot.
            c.crewSlotCursor = 4;
            app.setScreen(ScreenId::StatusMenu, true);
        }
        return;
    }
    if (!within(y, 106, 120))
        return;
    for (std::uint32_t slot = 0; slot < 4; ++slot) {
        const std::int32_t start = kCrewColumnStarts[slot];
        if (x < start || x >= start + kCrewColumnWidth)
            continue;
        // A slot without an engaged pilot ignores the click in both modes, before a cursor
        // changes.
        if (!app.campaign.pilots[slot].engaged)
            return;
        // In mode 0 a click picks the slot. Otherwise a click on the slot under the cursor assigns
        // the mech, while one on another slot goes to selectCrewSlot, without crewSlotCursor being
        // set here.
        if (c.crewMode == 0) {
            c.crewSlotCursor = slot;
            app.selectCrewSlot(slot);
        } else if (c.crewSlotCursor == slot) {
            app.assignCrewMech();
        } else {
            app.selectCrewSlot(slot);
        }
        return;
    }
}

}  // namespace

// Expects frame coordinates, already converted from client pixels. Screens without a case ignore
// the click.
void routeLeftClick(App& app, std::int32_t x, std::int32_t y) {
    ScreenCursors& c = app.cursors;
    switch (app.screen) {
        case ScreenId::CampaignMessage:
            clickCampaignMessage(app, y);
            break;
        case ScreenId::MainMenu:
            clickMainMenu(app, x, y);
            break;
        case ScreenId::StatusMenu:
            if (within(x, 158, 299)) {
                const std::int32_t row = listRowAt(y, 153, 10, 3);
                // This break leaves the whole switch, so a miss keeps the old cursor.
                if (row < 0)
                    break;
                c.statusMenuCursor = static_cast<std::uint32_t>(row);
                app.selectStatusMenuItem(c.statusMenuCursor);
            }
            break;
        case ScreenId::NewsNet:
            clickNewsNet(app, x, y);
            break;
        case ScreenId::ContractMenu:
            clickContractMenu(app, x, y);
            break;
        case ScreenId::ContractNegotiation:
            clickNegotiation(app, x, y);
            break;
        case ScreenId::MechLabMenu:
            if (within(x, 90, 229)) {
                const std::int32_t row = listRowAt(y, 147, 10, 4);
                if (row < 0)
                    break;
                c.labCursor = static_cast<std::uint32_t>(row);
                app.selectMechLabItem(c.labCursor);
            }
            break;
        case ScreenId::MechExtraAmmo:
            clickExtraAmmo(app, x, y);
            break;
        case ScreenId::MechReviewList:
            clickReviewList(app, x, y);
            break;
        case ScreenId::MechStatus:
            clickMechStatus(app, x, y);
            break;
        case ScreenId::MechRepairStatus:
            app.handleRepairStatusClick(x, y);
            break;
        case ScreenId::MechReloadPrompt:
            clickReloadPrompt(app, x, y);
            break;
        case ScreenId::MechSellOffer:
            clickSellOffer(app, x, y);
            break;
        case ScreenId::MechSellRefused:
            app.setScreen(ScreenId::MechStatus, true);
            break;
        case ScreenId::MechBuyList:
            app.handleBuyListClick(x, y);
            break;
        case ScreenId::MechBuyStatus:
            clickBuyStatus(app, x, y);
            break;
        case ScreenId::MechBuyDamageStatus:
            // Only the height counts here: the line reacts across the full width of the frame.
            if (within(y, 164, 171))
                app.setScreen(ScreenId::MechBuyStatus, true);
            break;
        case ScreenId::MechBuyCannotAfford:
        case ScreenId::MechBuyTooMany:
            app.setScreen(ScreenId::MechBuyStatus, true);
            break;
        case ScreenId::BarMenu:
            clickBar(app, x, y);
            break;
        case ScreenId::SystemMenu:
            clickSystemMenu(app, x, y);
            break;
        case ScreenId::RestoreGameList:
            clickRestoreList(app, x, y);
            break;
        case ScreenId::CrewMenu:
            clickCrewMenu(app, x, y);
            break;
        case ScreenId::Starmap:
            app.handleStarmapClick(x, y);
            break;
        case ScreenId::MissionBattleStub:
            app.handleBattleStubClick(x, y);
            break;
        case ScreenId::MissionDebrief:
            app.handleDebriefClick(x, y);
            break;
        default:
            break;
    }
}
