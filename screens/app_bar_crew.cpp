/*
 * Draws the bar and the crew roster into the frame and carries out the choices made on them. At
 * the bar, cursors.recruitDialog decides what lies over the backdrop: 0 gives the menu, other
 * values a recruit panel, and closeRecruitDialog sets it back to 0. The crew screen works in two
 * modes: with cursors.crewMode at 1 the slot under the cursor shows a walker on offer instead of
 * its present one, and assignCrewMech applies that choice and returns to mode 0. The link between
 * pilot and walker lies in the walker's pilotSlot, so finding a pilot's walker means searching
 * campaign.mechs.
 */
#include <array>
#include <string>

#include "campaign/skill_advance.h"
#include "gamedata/text_block_table.h"
#include "screens/chrome_panels.h"
#include "screens/frame_fills.h"
#include "screens/menu_item.h"
#include "screens/picture_drawing.h"
#include "screens/text_drawing.h"
#include "shell/app.h"

namespace {

// ORDER DRINK has to stay first: selectBarMenuItem catches row 0 before it looks at the action,
// and the OrderDrink action itself has no case there.
constexpr std::array<MenuItem, 3> kBarMenuRows = {{
    {u"ORDER DRINK", 11, MenuAction::OrderDrink},
    {u"RECRUIT CREW", 12, MenuAction::RecruitCrew},
    {u"LEAVE", 5, MenuAction::Done},
}};

// Values of cursors.recruitDialog next to 0, the plain menu; with a value outside this set
// drawBarScreen shows the backdrop alone.
constexpr std::uint32_t kRecruitOfferShown = 1;
constexpr std::uint32_t kRecruitNobodyAround = 2;
constexpr std::uint32_t kRecruitCrewFull = 3;
// Values 0 to 3 of cursors.crewSlotCursor are pilot slots, so DONE takes the next one.
constexpr std::uint32_t kCrewDoneRow = 4;
// Left edges of the four pilot columns, 69 pixels apart. The vertical lines of drawGridLines stand
// one pixel to the left of each (44 before 45), so the two lists must change together.
constexpr std::int32_t kCrewColumns[4] = {45, 114, 183, 252};

// The stranger's words around the candidate's own quote (the candidate's lines come from the data).
constexpr WideStringView kRecruitApproach[3] = {u"HEY, MERCENARY!", u"HEARD YOU NEED", u"A PILOT. LISTEN UP"};
constexpr WideStringView kRecruitQuestion = u"SIGN ME ON, OK?";

constexpr TextBlockRef kBarMessageText = mainTextBlock("qz_main.endgame.020aab");
constexpr TextBlockRef kLeavePromptText = mainTextBlock("qz_main.story.015bb3");
// Both flags index campaign.storyFlags: the first makes the prompt due, the second records that it
// was shown and holds it back from then on while it stays set.
constexpr std::size_t kLeavePromptFlag = 46;
constexpr std::size_t kLeavePromptShownFlag = 47;
constexpr StoryActionId kLeaveFirstAction = 22;
constexpr StoryActionId kLeaveForgetAction = 23;

// Widening character by character is enough here, since to_string gives only digits and perhaps a
// minus sign.
WideString decimal(std::int64_t value) {
    const std::string digits = std::to_string(value);
    return WideString(digits.begin(), digits.end());
}

void drawBarMenuPanel(App& app) {
    const FntFont& font = eightPixelFont(app.fontFox88, app.font8x8b);
    // The fill lies inside the frame drawn next, 6 pixels in at the sides and 4 at top and bottom:
    // 166 + 6 = 172 and 128 - 12 = 116. The other panels keep the same inset.
    fillRectColorIndex(app.frame, app.pics1Pictures, 172, 134, 116, 50, 8);
    drawFramePanel(app.frame, app.picsGPictures, 166, 130, 128, 58);
    // Gives the x that centres a text in the panel, 128 wide from 166. With glyphs 8 wide, BAR
    // takes 24 and starts at 166 + 104 / 2 = 218.
    const auto centred = [&](WideStringView text) {
        return 166 + (128 - font.glyphWidth * static_cast<std::int32_t>(text.size())) / 2;
    };
    drawFontText(app.frame, app.pics1Pictures, font, centred(u"BAR"), 135, u"BAR", 12);
    for (std::uint32_t row = 0; row < kBarMenuRows.size(); ++row) {
        const WideStringView text = kBarMenuRows[row].text;
        drawFontText(app.frame, app.pics1Pictures, font, centred(text),
                     150 + 10 * static_cast<std::int32_t>(row), text, row == app.cursors.barCursor ? 14 : 7);
    }
}

void drawRecruitDialog(App& app) {
    const std::int32_t candidate = app.cursors.recruitCandidate;
    // The candidate is -1 while nobody is on offer, as closeRecruitDialog leaves it; then, or with
    // an index past the list, the backdrop stays without a dialog.
    if (candidate < 0 || static_cast<std::size_t>(candidate) >= app.campaign.pilotCandidates.size())
        return;
    const PilotCandidate& pilot = app.campaign.pilotCandidates[static_cast<std::size_t>(candidate)];
    FrameBuffer& frame = app.frame;
    const PictureSet& ui = app.pics1Pictures;
    const FntFont& font = eightPixelFont(app.fontFox88, app.font8x8b);
    fillRectColorIndex(frame, ui, 16, 14, 180, 108, 8);
    drawFramePanel(frame, app.picsGPictures, 10, 10, 192, 116);
    fillRectColorIndex(frame, ui, 154, 140, 140, 42, 8);
    drawFramePanel(frame, app.picsGPictures, 148, 136, 152, 50);

    // The rectangle handed over is the frame of the speech panel, so it must follow if that panel
    // moves. A portrait number without a picture leaves the panels without a face.
    if (const PicsImage* portrait = findPicture(app.picsCPictures, pilot.portrait))
        drawPicture(frame, *portrait, app.picsCPictures, 210, 58, false, UiRect{10, 10, 192, 116});

    for (std::int32_t i = 0; i < 3; ++i)
        drawCompactText(frame, ui, font, 26, 20 + 8 * i, kRecruitApproach[i], 12, 160);
    // Six quote lines reach the question's row; the old layout sets no limit.
    std::int32_t y = 52;
    for (const WideString& line : pilot.quoteLines) {
        drawCompactText(frame, ui, font, 26, y, line, 12, 160);
        y += 8;
    }
    drawCompactText(frame, ui, font, 26, 92, kRecruitQuestion, 12, 160);
    // Answer 0 lights YES and 1 lights NO; with another value neither is lit.
    drawCompactText(frame, ui, font, 94, 102, u"YES", app.cursors.recruitAnswer == 0 ? 14 : 7, 50);
    drawCompactText(frame, ui, font, 100, 112, u"NO", app.cursors.recruitAnswer == 1 ? 14 : 7, 50);

    const WideStringView labels[4] = {u"NAME", u"GUNRY", u"PILOT", u"PAY"};
    // The skill words are worked out here from the candidate's numeric levels, while the crew
    // screen prints the words held in the pilot's record.
    const WideString values[4] = {pilot.name, WideString(skillWordOfLevel(pilot.gunnery)),
                                  WideString(skillWordOfLevel(pilot.piloting)), decimal(pilot.fee)};
    for (std::int32_t i = 0; i < 4; ++i) {
        drawCompactText(frame, ui, font, 160, 146 + 8 * i, labels[i], 7, 45);
        drawCompactText(frame, ui, font, 210, 146 + 8 * i, values[i], 7, 75);
    }
}

// The vertical lines part the label column from the four pilots and close the last one at the
// right edge. The horizontal ones leave the portraits above 68, the text between, and the walker
// icons from 132 down.
void drawGridLines(App& app, std::uint32_t color) {
    for (const std::int32_t x : {44, 113, 182, 251, 319})
        fillRectColorIndex(app.frame, app.pics1Pictures, x, 0, 1, FrameBuffer::height, color);
    for (const std::int32_t y : {68, 131})
        fillRectColorIndex(app.frame, app.pics1Pictures, 0, y, FrameBuffer::width, 1, color);
}

// The first owned walker that the slot's pilot drives, -1 none.
std::int32_t firstMechOfSlot(const App& app, std::int32_t slot) {
    for (std::size_t m = 0; m < app.campaign.mechs.size(); ++m) {
        if (app.campaign.mechs[m].pilotSlot == slot)
            return static_cast<std::int32_t>(m);
    }
    return -1;
}

// Words for the walker choice under the cursor. The list is built anew here and again in
// assignCrewMech, and crewMechChoice is only a position in it, so both calls must yield the same
// order for the player to get what was shown. An index past the list reads NONE.
WideString mechChoiceText(const App& app, std::int32_t slot) {
    const std::vector<LanceSlotChoice> choices = app.lanceSlotMechChoices(slot);
    if (app.cursors.crewMechChoice >= choices.size())
        return u"NONE";
    const LanceSlotChoice& choice = choices[app.cursors.crewMechChoice];
    if (choice.kind == 0)
        return u"DISMISS";
    if (choice.kind == 1 && choice.mechIndex < app.campaign.mechs.size())
        return WideString(app.campaign.mechs[choice.mechIndex].chassisName);
    return u"NONE";
}

// Goes through the whole list instead of stopping at the first match, so no second walker can keep
// the slot.
void unassignSlot(App& app, std::int32_t slot) {
    for (MechRecord& mech : app.campaign.mechs) {
        if (mech.pilotSlot == slot)
            mech.pilotSlot = -1;
    }
}

}  // namespace

void App::drawBarScreen() {
    drawCenteredPicture(frame, barBackdrop, 2);
    // Climates 1 and 2 lay picture 5 or 6 over the backdrop; with other climates the backdrop
    // stays as it is.
    const std::int32_t climate = currentPlanetClimate();
    if (climate == 1 || climate == 2) {
        if (const PicsImage* scene = findPicture(barPictures, climate == 1 ? 5 : 6))
            drawPicture(frame, *scene, barPictures, 0, 0, false);
    }
    // drawMessageBackdrop also calls this method, so a panel still selected here shows behind a
    // message box too.
    switch (cursors.recruitDialog) {
        case 0:
            drawBarMenuPanel(*this);
            break;
        case kRecruitOfferShown:
            drawRecruitDialog(*this);
            break;
        case kRecruitNobodyAround: {
            fillRectColorIndex(frame, pics1Pictures, 26, 87, 268, 27, 8);
            drawFramePanel(frame, picsGPictures, 20, 83, 280, 35);
            drawCompactText(frame, pics1Pictures, eightPixelFont(fontFox88, font8x8b), 32, 98,
                            u"THERE'S NOBODY AROUND RIGHT NOW.", 7, 280);
            break;
        }
        case kRecruitCrewFull: {
            drawFilledFramePanel(frame, pics1Pictures, picsGPictures, 84, 78, 152, 45, 8);
            const FntFont& font = eightPixelFont(fontFox88, font8x8b);
            const WideStringView lines[4] = {u"SORRY!", u"YOU CAN'T HIRE", u"MORE THAN THREE",
                                             u"CREW MEMBERS"};
            for (std::int32_t i = 0; i < 4; ++i)
                drawCompactText(frame, pics1Pictures, font, 100, 87 + 8 * i, lines[i], 7, 120);
            break;
        }
        default:
            break;
    }
}

void App::selectBarMenuItem(std::uint32_t row) {
    // The drink is known by its row, not by its action.
    if (row == 0) {
        // The calendar moves before the story is tried, so a story that depends on the date sees
        // the new one. When tryPlanetStory returns true, the bar's own message is left out.
        advanceCalendar(1);
        if (tryPlanetStory())
            return;
        std::vector<CampaignMessagePage> pages;
        pages.push_back(buildCampaignMessage(kBarMessageText, {}));
        showCampaignMessage(std::move(pages), 1, ScreenId::BarMenu, 0);
        return;
    }
    // Keeps the index into kBarMenuRows in range; since row is unsigned, only values of 3 and more
    // need turning away.
    if (row >= kBarMenuRows.size())
        return;
    switch (kBarMenuRows[row].action) {
        case MenuAction::RecruitCrew:
            openRecruitDialog();
            return;
        case MenuAction::Done: {
            auto& flags = campaign.storyFlags;
            // Like the other story openings, the prompt waits while its first choice's words are
            // unknown.
            if (flags[kLeavePromptFlag] != 0 && flags[kLeavePromptShownFlag] == 0 &&
                !storyValues.leavePromptChoiceLabel.empty()) {
                // Set only when the prompt really opens: as long as its label is empty the flag
                // stays 0 and the prompt stays due for a later LEAVE.
                flags[kLeavePromptShownFlag] = 1;
                std::vector<CampaignMessagePage> pages;
                // On this path the player does not leave at once; advanceCampaignMessage later
                // runs the action tied to the chosen line, 22 for the first and 23 for FORGET IT.
                pages.push_back(buildCampaignMessage(kLeavePromptText,
                                                     {{storyValues.leavePromptChoiceLabel, kLeaveFirstAction},
                                                      {u"FORGET IT", kLeaveForgetAction}}));
                showCampaignMessage(std::move(pages), 0, ScreenId::MainMenu, 0);
                return;
            }
            returnToMainMenu(true);
            return;
        }
        default:
            return;
    }
}

void App::drawCrewScreen() {
    fillRectColorIndex(frame, pics1Pictures, 0, 0, 320, 200, 8);
    // The same strip serves twice, behind the portraits and behind the walker icons, and so has to
    // be drawn before both.
    if (const PicsImage* strip = findPicture(picsCPictures, 26)) {
        drawPicture(frame, *strip, picsCPictures, 0, 0, false);
        drawPicture(frame, *strip, picsCPictures, 0, 132, false);
    }
    for (std::int32_t i = 0; i < 4; ++i) {
        // Needs at least four entries in campaign.pilots. An empty slot keeps its entry and is
        // told apart by engaged, so the columns never shift.
        const PilotRecord& pilot = campaign.pilots[static_cast<std::size_t>(i)];
        if (!pilot.engaged)
            continue;
        if (pilot.portrait >= 0) {
            if (const PicsImage* portrait = findPicture(picsCPictures, pilot.portrait))
                drawPicture(frame, *portrait, picsCPictures, kCrewColumns[i], 0, false);
        }
        const std::int32_t mech = firstMechOfSlot(*this, i);
        if (mech >= 0) {
            const MechRecord& record = campaign.mechs[static_cast<std::size_t>(mech)];
            if (const PicsImage* icon = findPicture(chassisIcons, record.iconPicture))
                drawPicture(frame, *icon, chassisIcons, kCrewColumns[i], 132, false);
        }
    }
    // Follows the pictures so that they cannot cover the lines.
    drawGridLines(*this, 7);

    const WideStringView labels[5] = {u"NAME", u"GUNRY", u"PILOT", u"WAGE", u"MECH"};
    const std::int32_t labelRows[5] = {71, 79, 87, 103, 111};
    for (std::int32_t i = 0; i < 5; ++i)
        drawSmallTextClipped(frame, pics1Pictures, font6x6, 4, labelRows[i], labels[i], 7, 40);
    // Lit only in mode 0, since in mode 1 the cursor is choosing a walker.
    drawSmallTextClipped(frame, pics1Pictures, font6x6, 4, 122, u"DONE",
                         cursors.crewMode == 0 && cursors.crewSlotCursor == kCrewDoneRow ? 14 : 7, 40);

    for (std::int32_t i = 0; i < 4; ++i) {
        const PilotRecord& pilot = campaign.pilots[static_cast<std::size_t>(i)];
        if (!pilot.engaged)
            continue;
        const std::int32_t x = kCrewColumns[i] + 4;
        drawSmallTextClipped(frame, pics1Pictures, font6x6, x, 71, pilot.name, 7, 62);
        drawSmallTextClipped(frame, pics1Pictures, font6x6, x, 79, pilot.gunneryWord, 7, 62);
        drawSmallTextClipped(frame, pics1Pictures, font6x6, x, 87, pilot.pilotingWord, 7, 62);
        // A wage of 0 leaves the row blank instead of printing a zero.
        if (pilot.wage != 0)
            drawSmallTextClipped(frame, pics1Pictures, font6x6, x, 103, decimal(pilot.wage), 7, 62);
        const bool atCursor = cursors.crewSlotCursor == static_cast<std::uint32_t>(i);
        // Shows the choice in colour 10 as a preview: the walker's pilotSlot does not change until
        // assignCrewMech runs.
        if (atCursor && cursors.crewMode == 1) {
            drawSmallTextClipped(frame, pics1Pictures, font6x6, x, 111, mechChoiceText(*this, i), 10, 62);
            continue;
        }
        const std::int32_t mech = firstMechOfSlot(*this, i);
        const WideString name =
            mech >= 0 ? WideString(campaign.mechs[static_cast<std::size_t>(mech)].chassisName) : u"NONE";
        drawSmallTextClipped(frame, pics1Pictures, font6x6, x, 111, name, atCursor ? 14 : 7, 62);
    }
}

// Applies the walker choice to the slot under the cursor. Whatever happens, even with an empty
// slot or a choice that has no effect, the screen ends in mode 0 with the choice back at the first
// entry.
void App::assignCrewMech() {
    const std::uint32_t slot = cursors.crewSlotCursor;
    if (slot < 4 && campaign.pilots[slot].engaged) {
        const auto s = static_cast<std::int32_t>(slot);
        const std::vector<LanceSlotChoice> choices = lanceSlotMechChoices(s);
        if (cursors.crewMechChoice < choices.size()) {
            const LanceSlotChoice choice = choices[cursors.crewMechChoice];
            if (choice.kind == 0) {
                dismissCrewMember(slot, false);
            } else if (choice.kind == 1) {
                if (choice.mechIndex < campaign.mechs.size()) {
                    MechRecord& mech = campaign.mechs[choice.mechIndex];
                    // A walker driven by another slot is not taken away: slot 2 may pick one whose
                    // pilotSlot is -1 or 2, but with 0 the choice changes nothing.
                    if (mech.pilotSlot == -1 || mech.pilotSlot == s) {
                        // The old walker must be released first; in the opposite order this call
                        // would clear the new assignment as well.
                        unassignSlot(*this, s);
                        mech.pilotSlot = s;
                    }
                }
            } else {
                // The remaining kinds, shown as NONE, leave the pilot engaged but without a
                // walker.
                unassignSlot(*this, s);
            }
        }
    }
    cursors.crewMode = 0;
    cursors.crewMechChoice = 0;
}

// Returns to the menu with the cursor on RECRUIT CREW, row 1, and the answer back on YES.
void App::closeRecruitDialog() {
    cursors.recruitDialog = 0;
    cursors.barCursor = 1;
    cursors.recruitCandidate = -1;
    cursors.recruitAnswer = 0;
}
