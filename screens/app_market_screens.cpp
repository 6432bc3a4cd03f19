/*
 * Draws the list of mechs for sale, the page of one offer and its damage page, and acts on what is
 * chosen there. cursors.marketCursor ties them together: it is an index into
 * campaign.marketOffers, and the value equal to the number of offers means the DONE row. The two
 * pages for a single offer check it before use, and fall back to drawing the list when it points
 * at no offer. The menu on the offer page has its own cursor, reset whenever an offer is opened.
 */
#include <algorithm>
#include <array>

#include "screens/chrome_panels.h"
#include "screens/frame_fills.h"
#include "screens/mech_page_drawing.h"
#include "screens/mech_picture.h"
#include "screens/number_text.h"
#include "screens/text_drawing.h"
#include "shell/app.h"

namespace {

// The positions are the case numbers in selectMarketMechItem, where the last one falls under
// default.
constexpr std::array<WideStringView, 3> kBuyMenuTexts = {u"BUY", u"DAMAGE LEVELS", u"DONE"};

MechPageCanvas canvasOf(App& app) {
    return {app.frame, app.pics1Pictures, app.picsGPictures, app.font6x6};
}

}  // namespace

void App::drawMarketList() {
    // Comes before the first read of the offers, so the count below is taken after this call has
    // done its work.
    requireMarket();
    const std::size_t n = campaign.marketOffers.size();
    const FntFont& font = eightPixelFont(fontFox88, font8x8b);
    // With nothing to sell, a two-line notice is laid over the lab menu and no list or DONE row is
    // drawn.
    if (n == 0) {
        drawMechLabMenu();
        fillRectColorIndex(frame, pics1Pictures, 58, 86, 204, 30, 8);
        drawFramePanel(frame, picsGPictures, 52, 82, 216, 38);
        drawCompactText(frame, pics1Pictures, font, 68, 94, u"SORRY, NO MECHS FOR SALE!", 7, 192);
        drawCompactText(frame, pics1Pictures, font, 68, 104, u"TRY BACK NEXT WEEK.", 7, 192);
        return;
    }
    const std::uint64_t scroll = campaign.marketScroll;
    // The comparison comes first because n - scroll is unsigned and would wrap for a scroll past
    // the end. Of 15 offers, scroll 0 shows 12 and scroll 5 shows the remaining 10.
    const std::size_t visible = scroll >= n ? 0 : std::min<std::size_t>(n - scroll, 12);
    // Ten pixels for each offer and 31 for the heading, the DONE row and the borders. Twelve
    // offers give 151, so the frame ends at 194 and stays inside the 200 rows of the screen.
    const std::int32_t h = 10 * static_cast<std::int32_t>(visible) + 31;
    drawMechLabBackdrop();
    fillRectColorIndex(frame, pics1Pictures, 98, 47, 124, h - 8, 8);
    drawFramePanel(frame, picsGPictures, 92, 43, 136, h);
    auto centred = [&](std::int32_t y, WideStringView text, std::uint32_t colour) {
        drawFontText(frame, pics1Pictures, font, centredTextX(92, 136, text.size(), font.glyphWidth), y, text,
                     colour);
    };
    centred(48, u"MECHS FOR SALE", 12);
    for (std::size_t i = 0; i < visible; ++i) {
        // The cursor counts over the whole list, not the visible part, so the comparison for the
        // highlight needs the scroll added.
        const std::size_t offer = scroll + i;
        centred(60 + 10 * static_cast<std::int32_t>(i), campaign.marketOffers[offer].mech.chassisName,
                cursors.marketCursor == offer ? 14 : 7);
    }
    // DONE follows directly after the visible rows wherever the list is scrolled, but its cursor
    // value is n and not the number of rows shown.
    centred(60 + 10 * static_cast<std::int32_t>(visible), u"DONE", cursors.marketCursor == n ? 14 : 7);
}

// A cursor past the offers is the DONE row. It goes back to the lab menu with row 2, BUY MECHS,
// selected, where the player came from.
void App::openMarketMech() {
    if (cursors.marketCursor < campaign.marketOffers.size()) {
        cursors.marketMenuCursor = 0;
        setScreen(ScreenId::MechBuyStatus, true);
        return;
    }
    cursors.labCursor = 2;
    setScreen(ScreenId::MechLabMenu, true);
}

void App::drawMarketMechStatus() {
    // The guard must precede the reference to the offer below, since the cursor may hold the DONE
    // value or be left over from a longer list.
    if (cursors.marketCursor >= campaign.marketOffers.size()) {
        // The list draws without switching again, so this never loops.
        setScreen(ScreenId::MechBuyList, true);
        drawMarketList();
        return;
    }
    const MarketOffer& offer = campaign.marketOffers[cursors.marketCursor];
    const MechPageCanvas canvas = canvasOf(*this);
    drawMechStatusBackground(canvas);
    drawMechSummary(canvas, offer.mech);
    auto text = [&](std::int32_t x, std::int32_t y, WideStringView line, std::uint32_t colour) {
        drawSmallText(frame, pics1Pictures, font6x6, x, y, line, colour);
    };
    text(14, 134, u"PRICE:", 7);
    text(50, 134, formatGroupedNumber(offer.price), 12);
    text(14, 146, u"WEALTH:", 7);
    text(56, 146, formatGroupedNumber(campaign.wealth), 12);
    drawMenuColumn(canvas, kBuyMenuTexts, 58, 170, cursors.marketMenuCursor);
    drawMechPicture(frame, pics1Pictures, picsGPictures, chassisPictures, offer.mech);
}

// Buying sets no screen here; that path is left to buySelectedMarketMech. Any cursor other than 0
// or 1 counts as DONE and returns to the list.
void App::selectMarketMechItem() {
    switch (cursors.marketMenuCursor) {
        case 0:
            buySelectedMarketMech();
            break;
        case 1:
            setScreen(ScreenId::MechBuyDamageStatus, true);
            break;
        default:
            setScreen(ScreenId::MechBuyList, true);
            break;
    }
}

void App::drawMarketMechDamage() {
    // The screen is switched and the list drawn in the same call, so this frame shows the list
    // too.
    if (cursors.marketCursor >= campaign.marketOffers.size()) {
        setScreen(ScreenId::MechBuyList, true);
        drawMarketList();
        return;
    }
    const MechRecord& mech = campaign.marketOffers[cursors.marketCursor].mech;
    const MechPageCanvas canvas = canvasOf(*this);
    drawMechStatusBackground(canvas);
    drawMechNameHeading(canvas, mech);
    for (const DamageLine& line : kDamageLines) {
        // A damage line reports either a pair of numbers or a level, and the item alone decides
        // which. The helper for the values and the one that draws them must be chosen together.
        if (isCountLine(line.item)) {
            const std::array<std::int32_t, 2> count = damageLineCount(mech, line.item);
            drawCountConditionLine(canvas, line.y, line.label, count[0], count[1]);
        } else {
            drawSystemConditionLine(canvas, line.y, line.label, damageLineLevel(mech, line.item));
        }
    }
    drawArmorLine(canvas, mech, kDamageArmorLineY);
    std::array<std::uint32_t, 10> slotColors{};
    // Colour 12 marks a weapon slot whose state is not 0, colour 7 the rest. All ten slots are
    // read, so the mech record must hold at least that many.
    for (std::size_t slot = 0; slot < slotColors.size(); ++slot)
        slotColors[slot] = mech.weapons[slot].state != 0 ? 12 : 7;
    drawWeaponConditionTable(canvas, mech, slotColors);
    // Always in the highlight colour, because it is the one choice on this page.
    drawSmallText(frame, pics1Pictures, font6x6, 73, 164, u"DONE", 14);
    drawMechPicture(frame, pics1Pictures, picsGPictures, chassisPictures, mech);
}
