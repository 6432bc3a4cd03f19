/*
 * Draws the system menu, the save name box and the list of saved games, and carries out the
 * choices made in the menu and the list. The pages share a backdrop picked by the climate of the
 * current planet. Menu rows are turned into actions by systemMenuAction, and their texts are made
 * from the live settings on each draw, so a switched setting shows in the next frame. The list
 * page depends on saveList, which selectSystemMenuItem fills before it opens that page.
 */
#include <string>

#include "campaign/app_saves.h"
#include "gamedata/byte_strings.h"
#include "screens/chrome_panels.h"
#include "screens/frame_fills.h"
#include "screens/picture_drawing.h"
#include "screens/system_menu_rows.h"
#include "screens/text_drawing.h"
#include "shell/app.h"

namespace {

// CANCEL is the row after the last save slot; drawing and selecting both compare the cursor with
// this value.
constexpr std::uint32_t kRestoreCancelRow = static_cast<std::uint32_t>(kSaveListSize);
constexpr std::uint32_t kCaretPeriodMs = 350;

void drawClimateBackdrop(App& app) {
    // Climate 0 uses picture 1, climate 2 picture 3.
    drawCenteredPicture(app.frame, app.menuBackdrops, 1 + app.currentPlanetClimate());
}

SystemMenuSettings liveSettings(const App& app) {
    return {app.campaign.soundEnabled, resolutionLabel(app.preferences.resolutionIndex),
            app.preferences.fullscreen, app.mouseLook.enabled};
}

// The nine rows centred in the width, 10 pixels apart, the cursor's row highlighted.
void drawSystemMenuRows(App& app, std::int32_t x, std::int32_t y, std::int32_t width) {
    const FntFont& font = eightPixelFont(app.fontFox88, app.font8x8b);
    const SystemMenuSettings settings = liveSettings(app);
    for (std::uint32_t row = 0; row < kSystemMenuRows.size(); ++row) {
        const WideString text = systemMenuRowText(kSystemMenuRows[row], settings);
        const auto length = static_cast<std::int32_t>(text.size());
        const std::uint32_t color = row == app.cursors.systemMenuCursor ? 14 : 7;
        // Centres by the glyph width of the font chosen above, so the rows stay centred with
        // either font.
        drawFontText(app.frame, app.pics1Pictures, font, x + (width - font.glyphWidth * length) / 2,
                     y + 10 * static_cast<std::int32_t>(row), text, color);
    }
}

// "<n>:" and, for a save that can be loaded, two blanks and its label.
WideString restoreRowText(std::size_t row, const SaveListEntry& entry) {
    // Row 0 reads "1:". The number holds plain digits and a colon, so copying it character by
    // character into the wide string is enough. A slot that cannot be loaded shows nothing after
    // the colon.
    const std::string number = std::to_string(row + 1) + ":";
    WideString text(number.begin(), number.end());
    if (entry.loadable)
        text += u"  " + entry.label;
    return text;
}

}  // namespace

void App::drawSystemMenu() {
    drawClimateBackdrop(*this);
    fillRectColorIndex(frame, pics1Pictures, 46, 72, 228, 100, 8);
    drawFramePanel(frame, picsGPictures, 40, 68, 240, 108);
    drawSystemMenuRows(*this, 40, 80, 240);
    // The notice lies below the panel, which ends at y 176, and stays for as long as the flag is
    // set.
    if (preferencesSaveFailed) {
        const WideStringView notice = u"SETTINGS COULD NOT BE SAVED";
        const auto length = static_cast<std::int32_t>(notice.size());
        drawFontText(frame, pics1Pictures, font6x6, (320 - font6x6.glyphWidth * length) / 2, 178, notice, 12);
    }
}

// Actions that open another screen set the cursors first, so the new page starts at a known row
// and the menu remembers where to come back to. Settings are switched in place and leave the
// screen as it is.
void App::selectSystemMenuItem(std::uint32_t row) {
    switch (systemMenuAction(row)) {
        case MenuAction::SaveGame:
            // Clearing the name keeps the text of an earlier save out of the box.
            saveNameInput.clear();
            cursors.systemMenuCursor = 0;
            setScreen(ScreenId::SaveGameNameInput, true);
            return;
        case MenuAction::RestoreGame:
            // The slots are read again on each visit, so games saved since the last one are
            // listed.
            listSavedGames(*this);
            cursors.systemMenuCursor = 1;
            cursors.restoreCursor = 0;
            setScreen(ScreenId::RestoreGameList, true);
            return;
        case MenuAction::SoundToggle:
            // Turning the sound on waits for the next screen change to pick its track.
            campaign.soundEnabled = !campaign.soundEnabled;
            // Switching the sound off takes effect at once: the music changes to silence and
            // running speaker sounds are cut.
            if (!campaign.soundEnabled) {
                music.play(qz::audio::MusicTrack::Silence);
                speaker.stopAll();
            }
            return;
        case MenuAction::Resolution:
            cycleResolution(1);
            return;
        case MenuAction::FullScreen:
            toggleWindowMode();
            return;
        case MenuAction::Mouselook:
            toggleMouselook();
            return;
        case MenuAction::RestartGame:
            // Only the opening screens are replayed; the campaign is not touched.
            cursors.mainMenuCursor = 4;
            cursors.barCursor = 0;
            cursors.systemMenuCursor = 0;
            setScreen(ScreenId::PelmoraSplash, true);
            return;
        case MenuAction::Done:
            returnToMainMenu(true);
            return;
        case MenuAction::Exit:
            closeProgram();
            return;
        default:
            return;
    }
}

void App::drawSaveNameInput() {
    drawClimateBackdrop(*this);
    fillRectColorIndex(frame, pics1Pictures, 46, 106, 228, 47, 8);
    drawFramePanel(frame, picsGPictures, 40, 102, 240, 55);
    const FntFont& font = eightPixelFont(fontFox88, font8x8b);
    drawCompactText(frame, pics1Pictures, font, 56, 119, u"ENTER A NAME FOR THIS GAME", 7, 240);

    const auto n = static_cast<std::int32_t>(saveNameInput.size());
    // Centres the name at 8 pixels a character: 5 characters start at 40 + (240 - 40) / 2 = 140,
    // and the caret follows at 140 + 40 + 4 = 184. An empty name has its caret at 157 instead.
    const std::int32_t x0 = 40 + (240 - 8 * n) / 2;
    if (n > 0)
        drawCompactText(frame, pics1Pictures, font, x0, 139, widenBytes(saveNameInput), 4, 220);
    // The caret shows for the first 350 ms on the screen, then blinks.
    if (((systemTickCount() - screenEnteredAt) / kCaretPeriodMs) % 2 == 0)
        drawCompactText(frame, pics1Pictures, font, n > 0 ? x0 + 8 * n + 4 : 157, 139, u"*", 4, 10);
}

void App::drawRestoreList() {
    drawClimateBackdrop(*this);
    fillRectColorIndex(frame, pics1Pictures, 58, 26, 204, 152, 8);
    drawFramePanel(frame, picsGPictures, 52, 22, 216, 160);
    const FntFont& font = eightPixelFont(fontFox88, font8x8b);
    drawCompactText(frame, pics1Pictures, font, 76, 34, u"SELECT A GAME TO LOAD", 12, 216);
    // Rows are 10 pixels apart from y 47, which puts the third slot at y 67. Slots that cannot be
    // loaded keep their row, so the row number is also the index into saveList.
    for (std::size_t row = 0; row < saveList.size(); ++row) {
        const std::uint32_t color = row == cursors.restoreCursor ? 14 : 7;
        drawCompactText(frame, pics1Pictures, font, 120, 47 + 10 * static_cast<std::int32_t>(row),
                        restoreRowText(row, saveList[row]), color, 136);
    }
    drawCompactText(frame, pics1Pictures, font, 136, 167, u"CANCEL",
                    cursors.restoreCursor == kRestoreCancelRow ? 14 : 7, 216);
}

void App::restoreSelectedGame() {
    // CANCEL is tested before the range check, which would otherwise ignore it as a row past the
    // end of the list. The menu comes back with its cursor on row 1, the row set when the list was
    // opened.
    if (cursors.restoreCursor == kRestoreCancelRow) {
        cursors.systemMenuCursor = 1;
        setScreen(ScreenId::SystemMenu, true);
        return;
    }
    // Choosing a slot that cannot be loaded does nothing, and the list stays open.
    if (cursors.restoreCursor >= saveList.size() || !saveList[cursors.restoreCursor].loadable)
        return;
    // The load reports its own result, and leaves for the main menu when it succeeds.
    loadGame(saveList[cursors.restoreCursor].path);
}
