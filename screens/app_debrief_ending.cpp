/*
 * Paints the mission debrief and the campaign ending, and turns the choice on the mission stub
 * into an outcome code. Both drawing methods repaint the whole 320 by 200 frame from App's state
 * on each call, back to front, so the order of the calls decides what covers what. The debrief
 * joins battle results with campaign records through the crew slot, which also fixes the row a
 * pilot or mech is written on. When the commander has died, a box with the epitaph and the restart
 * choice is laid over the finished debrief.
 */
#include <algorithm>

#include "gamedata/text_block.h"
#include "screens/chrome_panels.h"
#include "screens/debrief_texts.h"
#include "screens/frame_fills.h"
#include "screens/number_text.h"
#include "screens/picture_drawing.h"
#include "screens/text_drawing.h"
#include "shell/app.h"

namespace {

constexpr TextBlockRef kEndingPrologue{"qz_main.ending.prologue", 0xA737, 387, 9};
// drawCampaignEnding clamps the page to this, so a page counter that runs past 44 keeps showing
// the layout of page 44.
constexpr std::uint32_t kLastEndingPage = 44;

// Used when the data's own death lines are missing.
constexpr WideStringView kEpitaph[2] = {u"THE COMMANDER HAS FALLEN IN THE FIELD",
                                        u"AND THE COMPANY'S COLOURS ARE FURLED."};

// Maps the outcome to an id in debriefPictures. A kind without its own case gets picture 2, so
// adding a DebriefKind changes nothing here until a case is written for it.
std::int32_t debriefPictureId(DebriefKind kind) {
    switch (kind) {
        case DebriefKind::Victory:
            return 1;
        case DebriefKind::CommanderDied:
            return 0;
        default:
            return 2;
    }
}

// A pilot is lost when the first lance entry of the slot was destroyed.
bool pilotKilled(const std::vector<LanceEntry>& lance, std::int32_t slot) {
    // The search stops at the first match, so a second entry with the same slot has no say. A slot
    // without an entry yields end(), which must be ruled out before the dereference and counts as
    // not killed.
    const auto entry =
        std::find_if(lance.begin(), lance.end(), [&](const LanceEntry& e) { return e.crewSlot == slot; });
    return entry != lance.end() && entry->destroyed;
}

// Expects the debrief to be in the frame already, since it paints just a box in the middle of it.
// The fill goes first and the frame panel, a few pixels larger on each side, closes around it.
void drawDeathPage(App& app) {
    fillRectColorIndex(app.frame, app.pics1Pictures, 25, 76, 270, 48, 8);
    drawFramePanel(app.frame, app.picsGPictures, 19, 72, 282, 56);
    // The two lines are replaced as a pair: a single stored line is ignored in favour of kEpitaph,
    // and lines after the second are not shown. This test is also what makes indexing the vector
    // with 0 and 1 valid.
    const bool ownLines = app.deathDebriefLines.size() >= 2;
    for (std::int32_t i = 0; i < 2; ++i) {
        const WideStringView line =
            ownLines ? WideStringView(app.deathDebriefLines[static_cast<std::size_t>(i)]) : kEpitaph[i];
        drawSmallTextClipped(app.frame, app.pics1Pictures, app.font6x6, 31, 82 + 7 * i, line, 7, 258);
    }
    // Colour 14 marks the selected choice and 7 the other, so exactly one of the two is
    // highlighted.
    const bool quit = app.cursors.debriefQuitSelected;
    drawSmallTextClipped(app.frame, app.pics1Pictures, app.font6x6, 43, 103, u"PLAY AGAIN", quit ? 7 : 14,
                         100);
    drawSmallTextClipped(app.frame, app.pics1Pictures, app.font6x6, 43, 110, u"QUIT", quit ? 14 : 7, 60);
}

}  // namespace

void App::drawMissionDebrief() {
    const PictureSet& ui = pics1Pictures;
    const FntFont& font = eightPixelFont(fontFox88, font8x8b);
    const auto large = [&](std::int32_t x, std::int32_t y, WideStringView text) {
        drawLargeText(frame, ui, font, x, y, text, 0);
    };
    const DebriefKind kind = battle.debriefKind;
    fillRectColorIndex(frame, ui, 0, 0, 320, 200, 7);
    drawFilledFramePanelA(frame, ui, picsGPictures, 2, 2, 315, 136);
    fillRectColorIndex(frame, ui, 156, 7, 155, 1, 15);
    // An id missing from the set skips the drawing and leaves the panel fill visible.
    if (const PicsImage* picture = findPicture(debriefPictures, debriefPictureId(kind)))
        drawPicture(frame, *picture, debriefPictures, 8, 7, false);

    large(160, 10, u"CREW STATUS:");
    for (std::int32_t i = 0; i < 4; ++i) {
        const PilotRecord& pilot = campaign.pilots[static_cast<std::size_t>(i)];
        // The row comes from the slot, so an empty slot leaves a gap instead of moving later
        // pilots up: slot 2 is at y 36 whether or not slot 1 is engaged.
        if (!pilot.engaged)
            continue;
        const std::int32_t y = 20 + 8 * i;
        // Slot 0 is the commander, whose name stored with the battle takes precedence over the
        // campaign record when it is not empty.
        large(160, y,
              i == 0 && !battle.debriefCommanderName.empty() ? battle.debriefCommanderName : pilot.name);
        large(248, y, pilotKilled(battle.lance, i) ? u"KILLED" : u"OK");
    }

    large(160, 60, u"MECH STATUS:");
    for (const LanceEntry& entry : battle.lance) {
        // There are four rows, for slots 0 to 3, and an entry outside that range has no place on
        // the page. Rows follow the slot, not the order of the lance, so slot 3 is at y 94 here
        // and at y 44 under the crew heading.
        if (entry.crewSlot < 0 || entry.crewSlot > 3)
            continue;
        const std::int32_t y = 70 + 8 * entry.crewSlot;
        // The index is checked at both ends before it is used. An entry that points at no mech in
        // the campaign list shows the name it carries itself.
        const bool owned =
            entry.mechIndex >= 0 && static_cast<std::size_t>(entry.mechIndex) < campaign.mechs.size();
        const WideString name =
            owned ? chassisNameOfType(mainImage,
                                      campaign.mechs[static_cast<std::size_t>(entry.mechIndex)].chassisType)
                  : entry.mechName;
        large(160, y, name);
        // A number of four characters or more runs under the percent sign, as it always did.
        large(264, y, signedDecimal(entry.conditionPercent));
        // Three characters of 8 pixels fill 264 to 287, which puts the sign right after a value
        // such as 100.
        large(288, y, u"%");
    }

    large(160, 110, u"SALVAGE:");
    large(232, 110, formatGroupedNumber(battle.debriefSalvage));
    large(160, 120, u"PAYMENT:");
    large(232, 120, formatGroupedNumber(battle.debriefPayment));

    fillRectColorIndex(frame, ui, 8, 146, 302, 48, 7);
    drawFramePanelA(frame, ui, picsGPictures, 2, 141, 314, 57);
    const std::uint32_t house = campaign.activeContract.employerHouse;
    // Works on a copy, so the fallback lines never end up in debriefLines. A dead commander
    // without stored lines gets none, and the loop below then has nothing to draw.
    std::vector<WideString> lines = debriefLines;
    if (lines.empty() && kind != DebriefKind::CommanderDied) {
        lines = debriefResultLines(
            kind == DebriefKind::Victory, house,
            {victoryResultLines, defeatResultLines, victoryResultLinesByHouse, defeatResultLinesByHouse});
    }
    // The test is on debriefLines, not on the copy: stored text starts at 154, generated text one
    // row higher at 148.
    std::int32_t y = debriefLines.empty() ? 148 : 154;
    for (const WideString& line : lines) {
        if (!line.empty()) {
            // The last row that may be drawn starts at 184. From 154 in steps of 6 that leaves six
            // rows, from 148 seven. Empty lines draw nothing but still use up a row.
            if (y > 184)
                break;
            drawSmallTextClipped(frame, ui, font6x6, 10, y, line, 0, 244);
        }
        y += 6;
    }
    // The text is clipped to 244 pixels from x 10 and so ends at 254, just before the emblem at
    // 256. The extra rectangle is the lower panel's outline.
    if (const PicsImage* emblem = findPicture(houseEmblems, static_cast<std::int32_t>(house)))
        drawPicture(frame, *emblem, houseEmblems, 256, 142, false, UiRect{2, 141, 314, 57});

    if (kind == DebriefKind::CommanderDied)
        drawDeathPage(*this);
}

void App::drawCampaignEnding() {
    fillRectColorIndex(frame, pics1Pictures, 0, 0, 320, 200, 7);
    if (const PicsImage* background = findPicture(endingBackground, 77))
        drawPicture(frame, *background, endingBackground, 0, 0, false);
    const EndingPageLayout layout = endingPageParameters(std::min(endingPage, kLastEndingPage));
    // The count comes with the layout and is checked against the size of the placement list as
    // well, so a larger count cannot index past its end.
    for (std::uint32_t i = 0; i < layout.count && i < layout.placements.size(); ++i) {
        const EndingPlacement& placed = layout.placements[i];
        if (const PicsImage* picture = findPicture(picsFPictures, placed.picture))
            drawPicture(frame, *picture, picsFPictures, placed.x, placed.y, true);
    }
    // Read at every frame: a damaged block fails here, on the ending, where the player sees it.
    const std::vector<WideString> prologue = readTextBlock(mainImage, kEndingPrologue);
    for (std::size_t i = 0; i < prologue.size(); ++i)
        drawFontText(frame, pics1Pictures, font6x6, 14, 140 + 6 * static_cast<std::int32_t>(i), prologue[i],
                     0);
}

// Serves two situations: a pending final is cleared and leads to the main menu, anything else
// settles the contract. The flag is reset before the screen changes, so the next call is not taken
// for a pending final again.
void App::chooseMissionStubOutcome() {
    if (battle.finalPending) {
        battle.finalPending = false;
        cursors.mainMenuCursor = 0;
        setScreen(ScreenId::MainMenu, true);
        return;
    }
    const std::uint32_t option = cursors.stubCursor;
    // Options 0 and 1 pass through and every other cursor value becomes 2, so a cursor of 5 gives
    // outcome 2.
    applyContractOutcome(option == 0 ? 0 : option == 1 ? 1 : 2);
}
