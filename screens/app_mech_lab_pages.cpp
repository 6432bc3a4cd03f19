/*
 * Runs the mech lab: its menu and animated backdrop, the list of owned mechs, the status page of
 * one mech, and the reload and sale prompts laid over that page. cursors.mechCursor selects the
 * mech for all of these, and a value at or past the end of campaign.mechs means no mech, so each
 * page that shows one tests it first. The select and answer methods act on a choice, set the
 * cursor the next screen starts with, then switch. Draw methods switch screens just when their
 * mech is gone, and then draw the replacement themselves.
 */
#include <algorithm>
#include <array>

#include "campaign/market_stock.h"
#include "campaign/mech_lab_rules.h"
#include "campaign/campaign_message.h"
#include "gamedata/text_block_table.h"
#include "screens/chrome_panels.h"
#include "screens/frame_fills.h"
#include "screens/mech_page_drawing.h"
#include "screens/mech_picture.h"
#include "screens/number_text.h"
#include "screens/picture_drawing.h"
#include "screens/repair_actions.h"
#include "screens/text_drawing.h"
#include "shell/app.h"

namespace {

// Runs parallel to kLabMenuActions: row 2, BUY MECHS, is carried out as action 16. A change to one
// table needs the same change in the other.
constexpr std::array<WideStringView, 4> kLabMenuTexts = {u"REVIEW MECHS", u"EXTRA AMMO", u"BUY MECHS",
                                                         u"DONE"};
constexpr std::array<std::uint32_t, 4> kLabMenuActions = {14, 15, 16, 11};
// The positions are the case numbers of selectMechStatusItem, and the prompts return to them by
// number: 2 after a cancelled reload, 3 after a rejected sale.
constexpr std::array<WideStringView, 5> kStatusMenuTexts = {u"REPAIR", u"REPAIR ALL", u"RELOAD", u"SELL",
                                                            u"DONE"};
// What the buyer says around the price; the old lines are not known, these keep their lengths.
constexpr std::array<WideStringView, 3> kSellOfferLines = {u"WE WILL GIVE YOU", u"FOR THIS MECH A SUM:",
                                                           u"DO YOU ACCEPT?"};

MechPageCanvas canvasOf(App& app) {
    return {app.frame, app.pics1Pictures, app.picsGPictures, app.font6x6};
}

// A line of the 8-pixel font centred in `width` from `left`.
void centredLine(App& app, const FntFont& font, std::int32_t left, std::int32_t width, std::int32_t y,
                 WideStringView text, std::uint32_t colorIndex) {
    drawFontText(app.frame, app.pics1Pictures, font, centredTextX(left, width, text.size(), font.glyphWidth),
                 y, text, colorIndex);
}

// A slot below 0 or past the pilot list, or one whose pilot is not engaged, reads as UNASSIGNED.
// The result is a view of the name in the campaign record, so use it before the pilots change.
WideStringView pilotNameOf(const App& app, const MechRecord& mech) {
    if (mech.pilotSlot >= 0 && static_cast<std::size_t>(mech.pilotSlot) < app.campaign.pilots.size()) {
        const PilotRecord& pilot = app.campaign.pilots[static_cast<std::size_t>(mech.pilotSlot)];
        if (pilot.engaged)
            return pilot.name;
    }
    return u"UNASSIGNED";
}

// False for the DONE row, where the cursor equals the number of mechs, and for a cursor left
// behind when the list became shorter.
bool hasReviewedMech(const App& app) {
    return app.cursors.mechCursor < app.campaign.mechs.size();
}

}  // namespace

void App::drawMechLabBackdrop() {
    drawCenteredPicture(frame, pics1Pictures, 2);
    // The still picture is complete by itself; the moving part is added while the ambient phase is
    // active.
    if (!mechLabAmbient.active)
        return;
    // Unsigned subtraction, so the elapsed time stays right when the 32-bit tick count wraps
    // between the two readings.
    const std::uint32_t elapsed = systemTickCount() - mechLabAmbient.phaseStart;
    // Steps through ids 31 to 34, one every 60 ticks, and holds 33 for the last 60 ticks of the
    // phase and after it. In a phase of 600, tick 200 gives 200 / 60 = 3 and so id 34, while tick
    // 545 gives 33. Adding 60 on the left avoids subtracting it from an unsigned length shorter
    // than that.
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
        // Half of an 8-pixel cell per character to the left of the screen's middle: ten characters
        // start at 120 and end at 200.
        const std::int32_t x = 160 - 4 * static_cast<std::int32_t>(text.size());
        drawCompactText(frame, pics1Pictures, font, x, y, text, 7, 216);
    };
    // An empty second text means a notice of one line, placed at 98, midway between the two rows
    // used otherwise.
    if (second.empty()) {
        lineAt(first, 98);
    } else {
        lineAt(first, 93);
        lineAt(second, 103);
    }
}

// Also serves as a background: the empty market notice is painted over it. The four rows run from
// y 147 to 177.
void App::drawMechLabMenu() {
    drawMechLabBackdrop();
    fillRectColorIndex(frame, pics1Pictures, 96, 128, 128, 56, 8);
    drawFramePanel(frame, picsGPictures, 90, 124, 140, 64);
    const FntFont& font = eightPixelFont(fontFox88, font8x8b);
    centredLine(*this, font, 90, 140, 133, u"MECH COMPLEX", 12);
    for (std::size_t i = 0; i < kLabMenuTexts.size(); ++i) {
        centredLine(*this, font, 90, 140, 147 + 10 * static_cast<std::int32_t>(i), kLabMenuTexts[i],
                    i == cursors.labCursor ? 14 : 7);
    }
}

// Rows past the table are ignored. The row is translated to an action number first, and the cases
// below are those numbers, not rows.
void App::selectMechLabItem(std::uint32_t row) {
    if (row >= kLabMenuActions.size())
        return;
    switch (kLabMenuActions[row]) {
        case 14:
            cursors.mechCursor = 0;
            setScreen(ScreenId::MechReviewList, true);
            break;
        case 15:
            cursors.ammoCursor = 0;
            setScreen(ScreenId::MechExtraAmmo, true);
            break;
        case 16:
            requireMarket();
            // Cursor and scroll are reset together, so the list opens with its first offer both
            // selected and visible.
            cursors.marketCursor = 0;
            campaign.marketScroll = 0;
            setScreen(ScreenId::MechBuyList, true);
            break;
        default: {
            auto& flags = campaign.storyFlags;
            // Leaving the lab can trigger a story message: flag 38 arms it and flag 39 records
            // that it was shown. Flag 39 is set before the message goes up, so the next DONE
            // leaves normally.
            if (flags[38] != 0 && flags[39] == 0) {
                flags[39] = 1;
                CampaignMessagePage page = messagePageOf(mainImage, mainTextBlock("qz_main.story.014f2c"),
                                                         {{u"FIGHT", 20}, {u"RUN", 21}});
                // The page is moved into the message and must not be used afterwards. The early
                // return keeps the player from being sent to the main menu while the choice
                // between FIGHT and RUN is open.
                showStoryMessage(StoryMessage{{std::move(page)}, 3, StoryScreen::MechLabMenu, 0});
                return;
            }
            returnToMainMenu(true);
            break;
        }
    }
}

void App::drawMechReviewList() {
    const std::size_t n = campaign.mechs.size();
    // Ten pixels for each mech plus 31 for the heading, the DONE row and the borders; three mechs
    // give 61.
    const std::int32_t h = static_cast<std::int32_t>(std::min<std::size_t>(n, 12)) * 10 + 31;
    drawCenteredPicture(frame, pics1Pictures, 2);
    fillRectColorIndex(frame, pics1Pictures, 54, 47, 212, h - 8, 8);
    drawFramePanel(frame, picsGPictures, 48, 43, 224, h);
    const FntFont& font = eightPixelFont(fontFox88, font8x8b);
    centredLine(*this, font, 48, 224, 48, u"MECHS OF THE KORVANDI", 12);
    for (std::size_t i = 0; i < n; ++i) {
        const MechRecord& mech = campaign.mechs[i];
        const std::int32_t y = 60 + 10 * static_cast<std::int32_t>(i);
        const std::uint32_t colour = cursors.mechCursor == i ? 14 : 7;
        // Two columns, each centred on its own: the chassis between x 60 and 164, the pilot
        // between 174 and 260. One colour for both makes the highlight cover the whole row.
        centredLine(*this, font, 60, 104, y, mech.chassisName, colour);
        centredLine(*this, font, 174, 86, y, pilotNameOf(*this, mech), colour);
    }
    // DONE comes after the last mech and is selected when the cursor equals the number of mechs.
    centredLine(*this, font, 48, 224, 60 + 10 * static_cast<std::int32_t>(n), u"DONE",
                cursors.mechCursor == n ? 14 : 7);
}

// The DONE row leads back to the lab menu, whose own cursor is left as it was. Opening a mech
// starts its menu at the first item, REPAIR.
void App::openReviewedMech() {
    const std::size_t n = campaign.mechs.size();
    if (n == 0 || cursors.mechCursor >= n) {
        setScreen(ScreenId::MechLabMenu, true);
        return;
    }
    cursors.statusCursor = 0;
    setScreen(ScreenId::MechStatus, true);
}

void App::drawMechStatusScreen() {
    // Tested before the mech is referenced, because the cursor may no longer match the list.
    if (!hasReviewedMech(*this)) {
        // The list draws without switching again, so this never loops.
        setScreen(ScreenId::MechReviewList, true);
        drawMechReviewList();
        return;
    }
    const MechRecord& mech = campaign.mechs[cursors.mechCursor];
    const MechPageCanvas canvas = canvasOf(*this);
    drawMechStatusBackground(canvas);
    drawMechSummary(canvas, mech);
    std::array<WideStringView, kStatusMenuTexts.size()> items = kStatusMenuTexts;
    drawMenuColumn(canvas, items, 58, 150, cursors.statusCursor);
    drawMechPicture(frame, pics1Pictures, picsGPictures, chassisPictures, mech);
}

// Cursors of the following screens are reset before the switch, so each opens on its first choice.
// REPAIR ALL acts at once and sets no screen here.
void App::selectMechStatusItem() {
    switch (cursors.statusCursor) {
        case 0:
            cursors.repairCursor = 0;
            setScreen(ScreenId::MechRepairStatus, true);
            break;
        case 1:
            repairAllSystems(*this);
            break;
        case 2:
            cursors.reloadCursor = 0;
            setScreen(ScreenId::MechReloadPrompt, true);
            break;
        case 3:
            // Must stay ahead of acceptsSale, which is handed the dereferenced marketStock.
            requireMarket();
            // Two steps are a full day, as one step is half a day elsewhere. The time is spent
            // before the buyer decides, so it is lost on a refusal too, and the decision uses the
            // stock as it stands afterwards.
            advanceCalendar(2);
            cursors.sellCursor = 0;
            setScreen(acceptsSale(*campaign.marketStock, currentPlanetTier()) ? ScreenId::MechSellOffer
                                                                              : ScreenId::MechSellRefused,
                      true);
            break;
        default:
            setScreen(ScreenId::MechReviewList, true);
            break;
    }
}

void App::drawReloadPrompt() {
    // Needed here although drawMechStatusScreen has the same guard: that one returns after drawing
    // the list, and the code below would go on to index a mech that does not exist.
    if (!hasReviewedMech(*this)) {
        setScreen(ScreenId::MechReviewList, true);
        drawMechReviewList();
        return;
    }
    // The status page is the background, and the prompt covers the lower left part with its menu.
    drawMechStatusScreen();
    const MechRecord& mech = campaign.mechs[cursors.mechCursor];
    fillRectColorIndex(frame, pics1Pictures, 21, 148, 138, 42, 8);
    drawFramePanel(frame, picsGPictures, 15, 144, 150, 50);
    auto text = [&](std::int32_t x, std::int32_t y, WideStringView line, std::uint32_t colour) {
        drawSmallText(frame, pics1Pictures, font6x6, x, y, line, colour);
    };
    text(26, 153, u"RELOAD COST:", 7);
    text(98, 153, formatGroupedNumber(reloadCost(mech)), 7);
    text(26, 165, u"WEALTH:", 7);
    text(78, 165, formatGroupedNumber(campaign.wealth), 7);
    text(78, 173, u"RELOAD", cursors.reloadCursor == 0 ? 14 : 7);
    text(78, 181, u"CANCEL", cursors.reloadCursor == 1 ? 14 : 7);
}

void App::answerReloadPrompt() {
    // Value 1 alone cancels, and the cursor goes back to RELOAD on the status page. No mech is
    // needed for this path, so it comes before the check.
    if (cursors.reloadCursor == 1) {
        cursors.statusCursor = 2;
        setScreen(ScreenId::MechStatus, true);
        return;
    }
    if (!hasReviewedMech(*this)) {
        setScreen(ScreenId::MechReviewList, true);
        return;
    }
    // The wealth and the mech are both passed in after the check, since the index is used
    // directly. The status menu then restarts at REPAIR and not at RELOAD.
    reloadMech(campaign.wealth, campaign.mechs[cursors.mechCursor]);
    cursors.statusCursor = 0;
    cursors.reloadCursor = 0;
    setScreen(ScreenId::MechStatus, true);
}

void App::drawSellOffer() {
    // Without a mech this one falls back to the lab menu, unlike the status and reload pages,
    // which fall back to the mech list.
    if (!hasReviewedMech(*this)) {
        setScreen(ScreenId::MechLabMenu, true);
        drawMechLabMenu();
        return;
    }
    drawMechStatusScreen();
    const MechRecord& mech = campaign.mechs[cursors.mechCursor];
    fillRectColorIndex(frame, pics1Pictures, 16, 118, 181, 68, 8);
    drawFramePanel(frame, picsGPictures, 10, 114, 193, 76);
    const FntFont& font = eightPixelFont(fontFox88, font8x8b);
    drawCompactText(frame, pics1Pictures, font, 26, 126, kSellOfferLines[0], 7, 160);
    drawCompactText(frame, pics1Pictures, font, 26, 134, kSellOfferLines[1], 7, 160);
    drawCompactText(frame, pics1Pictures, font, 26, 150, kSellOfferLines[2], 7, 160);
    // The price is signed and the formatter takes an unsigned number, so a negative price has to
    // become 0 first; cast directly, -5 would turn into a huge sum.
    const WideString price =
        formatGroupedNumber(static_cast<std::uint64_t>(std::max(marketSalePrice(mech), 0))) + u" S-QUELT";
    // Centred after the currency has been appended, so the whole text is balanced in the panel and
    // not just the digits. It fills the gap left between the second and third offer lines.
    drawCompactText(frame, pics1Pictures, font, centredTextX(10, 193, price.size(), 8), 142, price, 7, 193);
    drawCompactText(frame, pics1Pictures, font, 82, 165, u"ACCEPT", cursors.sellCursor == 0 ? 14 : 7, 78);
    drawCompactText(frame, pics1Pictures, font, 82, 175, u"REJECT", cursors.sellCursor == 1 ? 14 : 7, 78);
}

// Value 0 alone accepts, and sellSelectedMech then takes over, including what is shown next.
// Anything else rejects and returns to the status page with SELL still selected.
void App::answerSellOffer() {
    if (cursors.sellCursor == 0) {
        sellSelectedMech();
        return;
    }
    cursors.statusCursor = 3;
    setScreen(ScreenId::MechStatus, true);
}
