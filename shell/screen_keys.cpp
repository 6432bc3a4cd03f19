/*
 * Gives a key press its meaning on the current screen. Navigation keys change a field of the
 * shared cursors, and Enter, on some screens Space too, passes that field to an App method, which
 * may switch screens. The result tells the caller whether the key was used. The entry counts given
 * here go together with the limits setScreen applies on entry: a menu of 3 entries here is held to
 * at most 2 there, so a new menu row needs both changed.
 */
#include "campaign/damaged_systems.h"
#include "screens/system_menu_rows.h"
#include "shell/app.h"
#include "shell/key_groups.h"

namespace key = platform::key;

namespace {

// Any value but 0 becomes 0, so even a cursor outside the two choices lands on a valid one.
std::uint32_t toggled(std::uint32_t cursor) {
    return cursor == 0 ? 1 : 0;
}

// Moves c over n entries for next / previous keys; false for any other key.
bool cycleOnNextOrPrevious(std::uint32_t& c, std::uint32_t n, std::uint32_t virtualKey) {
    if (isNextKey(virtualKey)) {
        c = cycledCursor(c, n, true);
        return true;
    }
    if (isPreviousKey(virtualKey)) {
        c = cycledCursor(c, n, false);
        return true;
    }
    return false;
}

}  // namespace

bool App::handleScreenKey(std::uint32_t virtualKey) {
    const bool enter = virtualKey == key::Return;
    const bool enterOrSpace = isEnterOrSpace(virtualKey);
    switch (screen) {
        case ScreenId::CampaignMessage:
            // When the page index has reached the end of the pages there is nothing to choose or
            // advance, so the key is left unused.
            if (!hasPendingCampaignMessage())
                return false;
            if (isNextKey(virtualKey) || isPreviousKey(virtualKey)) {
                cycleMessageChoice(isNextKey(virtualKey) ? 1 : -1);
                return true;
            }
            if (enterOrSpace) {
                advanceCampaignMessage();
                return true;
            }
            return false;
        case ScreenId::MainMenu: {
            std::uint32_t& c = cursors.mainMenuCursor;
            if (virtualKey == key::Space) {
                selectMainMenuButton(c);
                return true;
            }
            // An unavailable button gives way to button 0, the same fallback setScreen uses when
            // the menu is entered.
            if (!mainMenuButtonAvailable(c))
                c = 0;
            if (isNextKey(virtualKey) || isPreviousKey(virtualKey)) {
                // Adding 5 modulo 6 steps back by one without taking an unsigned value below zero:
                // from button 0 it gives 5, from button 3 it gives 2.
                const std::uint32_t step = isNextKey(virtualKey) ? 1 : 5;
                std::uint32_t next = c;
                bool found = false;
                // Skips unavailable buttons. Going forward from 2 with 3 and 4 unavailable, next
                // runs 3, 4, 5 and stops at 5. The sixth try is the starting button itself, so a
                // lone available button keeps the cursor; if none is available the cursor goes to
                // 0.
                for (int tries = 0; tries < 6 && !found; ++tries) {
                    next = (next + step) % 6;
                    found = mainMenuButtonAvailable(next);
                }
                c = found ? next : 0;
            } else if (enter) {
                selectMainMenuButton(c);
            }
            return true;
        }
        case ScreenId::StatusMenu:
            if (enter) {
                selectStatusMenuItem(cursors.statusMenuCursor);
                return true;
            }
            return cycleOnNextOrPrevious(cursors.statusMenuCursor, 3, virtualKey);
        case ScreenId::NewsNet:
            if (enter) {
                pageNewsNet(cursors.newsCursor);
                return true;
            }
            return cycleOnNextOrPrevious(cursors.newsCursor, 3, virtualKey);
        case ScreenId::ContractMenu:
            if (enter) {
                selectContractMenuItem(cursors.contractMenuCursor);
                return true;
            }
            if (isNextKey(virtualKey) || isPreviousKey(virtualKey)) {
                cursors.contractMenuCursor = toggled(cursors.contractMenuCursor);
                return true;
            }
            return false;
        case ScreenId::ContractNegotiation:
            // Tested before the term editing below, so once the talks are over Enter leads back to
            // the contract menu whatever term or button was active.
            if (enter && (campaign.negotiationsTerminated || campaign.contractsRefused)) {
                setScreen(ScreenId::ContractMenu, true);
                return true;
            }
            // Zero means the keys move over the three buttons. Any other value is the term being
            // edited, and then the arrows change its amount instead of moving a cursor.
            if (campaign.editedTerm == 0) {
                if (enter) {
                    selectNegotiationButton(cursors.negotiationButton);
                    return true;
                }
                return cycleOnNextOrPrevious(cursors.negotiationButton, 3, virtualKey);
            }
            if (virtualKey == key::Tab) {
                // Goes round the terms 1, 2, 3 and back to 1, since 3 % 3 + 1 is 1. It cannot
                // produce 0, so Tab never leaves the editing; Enter does.
                campaign.editedTerm = campaign.editedTerm % 3 + 1;
            } else if (virtualKey == key::Up || virtualKey == key::Right) {
                adjustNegotiationTerm(1);
            } else if (virtualKey == key::Down || virtualKey == key::Left) {
                adjustNegotiationTerm(-1);
            } else if (enter) {
                campaign.editedTerm = 0;
            } else {
                return false;
            }
            return true;
        case ScreenId::MechLabMenu:
            if (enter) {
                selectMechLabItem(cursors.labCursor);
                return true;
            }
            return cycleOnNextOrPrevious(cursors.labCursor, 4, virtualKey);
        case ScreenId::MechExtraAmmo:
            if (enter) {
                buyExtraAmmo();
                return true;
            }
            return cycleOnNextOrPrevious(cursors.ammoCursor, 7, virtualKey);
        case ScreenId::MechReviewList:
            if (enter) {
                openReviewedMech();
                return true;
            }
            // There is one entry more than there are mechs: with 3 mechs the cursor runs over 0 to
            // 3, where 3 is no mech. Code that indexes campaign.mechs with this cursor must check
            // the range first.
            return cycleOnNextOrPrevious(cursors.mechCursor,
                                         static_cast<std::uint32_t>(campaign.mechs.size() + 1), virtualKey);
        case ScreenId::MechStatus:
            if (enter) {
                selectMechStatusItem();
                return true;
            }
            return cycleOnNextOrPrevious(cursors.statusCursor, 5, virtualKey);
        case ScreenId::MechRepairStatus: {
            if (enter) {
                repairSelectedSystem();
                return true;
            }
            // The length is worked out again at each key from the mech's present damage. A cursor
            // on the extra entry after the last mech counts as an empty list instead of reading
            // past the vector.
            const std::size_t n = cursors.mechCursor < campaign.mechs.size()
                                      ? damagedSystemList(campaign.mechs[cursors.mechCursor]).size()
                                      : 0;
            // With nothing damaged there is no entry to move to, so the key is reported as unused.
            if (n == 0)
                return false;
            return cycleOnNextOrPrevious(cursors.repairCursor, static_cast<std::uint32_t>(n), virtualKey);
        }
        case ScreenId::MechReloadPrompt:
            if (enter) {
                answerReloadPrompt();
            } else if (isTabOrArrowKey(virtualKey)) {
                cursors.reloadCursor = toggled(cursors.reloadCursor);
            } else {
                return false;
            }
            return true;
        case ScreenId::MechSellOffer:
            if (enter) {
                answerSellOffer();
            } else if (isTabOrArrowKey(virtualKey)) {
                cursors.sellCursor = toggled(cursors.sellCursor);
            } else {
                return false;
            }
            return true;
        case ScreenId::MechSellRefused:
            if (!enter)
                return false;
            setScreen(ScreenId::MechStatus, true);
            return true;
        case ScreenId::MechBuyList:
            if (enter) {
                openMarketMech();
                return true;
            }
            // The list also has one entry after the last listing. The view is adjusted only after
            // the cursor has really moved, so that it follows the new position.
            if (!cycleOnNextOrPrevious(cursors.marketCursor,
                                       static_cast<std::uint32_t>(marketListingCount() + 1), virtualKey))
                return false;
            clampMarketListView();
            return true;
        case ScreenId::MechBuyStatus:
            if (enter) {
                selectMarketMechItem();
                return true;
            }
            return cycleOnNextOrPrevious(cursors.marketMenuCursor, 3, virtualKey);
        // These three notices have no cursor; Enter closes them, and entering MechBuyStatus again
        // brings the market cursors back into range.
        case ScreenId::MechBuyDamageStatus:
        case ScreenId::MechBuyCannotAfford:
        case ScreenId::MechBuyTooMany:
            if (!enter)
                return false;
            setScreen(ScreenId::MechBuyStatus, true);
            return true;
        case ScreenId::BarMenu:
            // Without a dialog the keys belong to the bar menu. An open dialog takes them all, so
            // barCursor stays put until it is closed.
            if (cursors.recruitDialog == 0) {
                if (enter) {
                    selectBarMenuItem(cursors.barCursor);
                    return true;
                }
                return cycleOnNextOrPrevious(cursors.barCursor, 3, virtualKey);
            }
            // Only the offer has two answers to switch between. For other notices the arrows are
            // unused, and Enter or Space closes them.
            if (cursors.recruitDialog == 1 && isTabOrArrowKey(virtualKey)) {
                cursors.recruitAnswer = toggled(cursors.recruitAnswer);
                return true;
            }
            if (!enterOrSpace)
                return false;
            if (cursors.recruitDialog == 1) {
                answerRecruitOffer();
            } else {
                closeRecruitDialog();
            }
            return true;
        case ScreenId::SystemMenu: {
            if (enter) {
                selectSystemMenuItem(cursors.systemMenuCursor);
                return true;
            }
            const bool sideways = virtualKey == key::Left || virtualKey == key::Right;
            // Asks which action the row stands for instead of comparing row numbers, so reordering
            // the rows needs no change to the tests below. On a row without a sideways setting,
            // Left and Right go on to the ordinary cursor handling.
            const MenuAction action = systemMenuAction(cursors.systemMenuCursor);
            if (sideways && action == MenuAction::Resolution) {
                cycleResolution(virtualKey == key::Left ? -1 : 1);
                return true;
            }
            if (sideways && action == MenuAction::FullScreen) {
                toggleWindowMode();
                return true;
            }
            if (sideways && action == MenuAction::Mouselook) {
                toggleMouselook();
                return true;
            }
            return cycleOnNextOrPrevious(cursors.systemMenuCursor, 9, virtualKey);
        }
        case ScreenId::SaveGameNameInput:
            if (enter) {
                saveUnderCurrentName();
            } else if (virtualKey == key::Back) {
                // Removing the last character of an empty string is undefined, hence the test. The
                // key still counts as used when the name is empty.
                if (!saveNameInput.empty())
                    saveNameInput.pop_back();
            } else {
                return false;
            }
            return true;
        case ScreenId::RestoreGameList:
            if (enterOrSpace) {
                restoreSelectedGame();
                return true;
            }
            return cycleOnNextOrPrevious(cursors.restoreCursor, 13, virtualKey);
        case ScreenId::CrewMenu:
            // Mode 0 moves over the crew slots and mode 1 over the mechs offered to the chosen
            // slot. In any other mode the screen uses no keys.
            if (cursors.crewMode == 0) {
                if (isNextKey(virtualKey) || isPreviousKey(virtualKey)) {
                    cycleCrewSlot(isNextKey(virtualKey) ? 1 : -1);
                } else if (enterOrSpace) {
                    // Position 4 is the way out to the status menu, and also where setScreen puts
                    // the cursor on entry, so Enter straight after arriving leaves again.
                    if (cursors.crewSlotCursor == 4) {
                        setScreen(ScreenId::StatusMenu, true);
                    } else {
                        selectCrewSlot(cursors.crewSlotCursor);
                    }
                } else {
                    return false;
                }
                return true;
            }
            if (cursors.crewMode != 1)
                return false;
            if (isNextKey(virtualKey) || isPreviousKey(virtualKey)) {
                cycleCrewMechChoice(isNextKey(virtualKey) ? 1 : -1);
            } else if (enterOrSpace) {
                assignCrewMech();
            } else {
                return false;
            }
            return true;
        case ScreenId::Starmap:
            // The starmap reports every key as used, even one that changes nothing there.
            handleStarmapKey(virtualKey);
            return true;
        case ScreenId::MissionBattleStub:
            // The order matters: a live battle gets every key first, then a finished one waits for
            // Enter or Space to carry its outcome into the campaign. Only when neither applies do
            // the keys move over the three stub outcomes.
            if (battleIsLive()) {
                handleBattleKey(virtualKey);
                return true;
            }
            if (battle.outcome.valid) {
                if (!enterOrSpace)
                    return false;
                transferBattleStateToCampaign();
                return true;
            }
            if (enterOrSpace) {
                chooseMissionStubOutcome();
                return true;
            }
            return cycleOnNextOrPrevious(cursors.stubCursor, 3, virtualKey);
        case ScreenId::MissionDebrief:
            // After any other kind of debrief there is nothing to choose, so Enter alone leaves
            // it. A dead commander instead brings the choice between quitting and playing again.
            if (battle.debriefKind != DebriefKind::CommanderDied) {
                if (!enter)
                    return false;
                leaveMissionDebrief();
                return true;
            }
            if (isTabOrArrowKey(virtualKey)) {
                cursors.debriefQuitSelected = !cursors.debriefQuitSelected;
            } else if (enter) {
                if (cursors.debriefQuitSelected) {
                    closeProgram();
                } else {
                    // PLAY AGAIN: a fresh campaign, opened by its first message.
                    loadGameResources();
                    // Has to follow the reload, because setScreen looks at the pending message
                    // when it picks the music.
                    setScreen(ScreenId::CampaignMessage, true);
                }
            } else {
                return false;
            }
            return true;
        // Screens without a case of their own use no keys here.
        default:
            return false;
    }
}
