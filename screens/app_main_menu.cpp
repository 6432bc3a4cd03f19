/*
 * Draws and runs the main menu, the status menu with the commander panel, and the news reader.
 * Cursors and the campaign record are the shared state: the select methods change them and switch
 * screens, and the draw methods read them to place text and highlights. Which main menu buttons
 * exist depends on the active contract and the planet, and the drawing and the selection test that
 * separately, so they must be kept in step. Some choices advance the calendar, and do so before
 * the news list or a story check is consulted.
 */
#include <algorithm>
#include <array>
#include <string>

#include "campaign/news_net.h"
#include "gamedata/byte_strings.h"
#include "screens/chrome_panels.h"
#include "screens/commander_panel_text.h"
#include "screens/frame_fills.h"
#include "screens/main_menu_buttons.h"
#include "screens/menu_item.h"
#include "screens/number_text.h"
#include "screens/picture_drawing.h"
#include "screens/text_drawing.h"
#include "shell/app.h"

namespace {

// The order is that of the rows on screen, and both drawStatusMenu and selectStatusMenuItem index
// it with the same row number. The number in each entry equals the length of its text.
constexpr std::array<MenuItem, 3> kStatusMenu = {{
    {u"CREW", 4, MenuAction::Crew},
    {u"NEWS NET", 8, MenuAction::NewsNet},
    {u"DONE", 4, MenuAction::Done},
}};

// Each label is padded to eight characters so the colons line up. The order must match the indices
// of houseStanding.attitude, because the panel uses one index for both.
constexpr std::array<WideStringView, 5> kHouseLabels = {u"KARVESH:", u"BRANNIC:", u"VORMAK :", u"YEVRA  :",
                                                        u"CASTREL:"};
constexpr WideStringView kUnitName = u"KORVANDI";
constexpr WideStringView kNoOtherMessages = u"NO OTHER MESSAGES ON FILE!";

// NewsNet's page: the panel the chrome leaves open, and its three buttons.
constexpr std::int32_t kNewsLineX = 31;
// A line is drawn while its y plus 5 stays within kNewsLastLineBottom. The 21st line starts at 165
// and fits; the next would start at 172 and reach 177, past 176.
constexpr std::int32_t kNewsFirstLineY = 25;
constexpr std::int32_t kNewsLinePitch = 7;
constexpr std::int32_t kNewsLastLineBottom = 176;
// Rectangles, captions and cursors.newsCursor share one index, which is also the button number
// pageNewsNet receives.
constexpr std::array<UiRect, 3> kNewsCaptionRects = {
    {{39, 181, 78, 16}, {122, 181, 76, 16}, {205, 181, 76, 16}}};
constexpr std::array<WideStringView, 3> kNewsCaptions = {u"PREVIOUS", u"NEXT", u"DONE"};

void drawChromePicture(App& app, std::int32_t id, const MainMenuButtonOrigin& at) {
    if (const PicsImage* picture = findPicture(app.picsGPictures, id)) {
        drawPicture(app.frame, *picture, app.picsGPictures, at.x, at.y, true);
    }
}

// Holds for fonts with one fixed glyph width: the eight letters of kUnitName at 6 pixels take 48.
std::int32_t textWidth(const FntFont& font, WideStringView text) {
    return font.glyphWidth * static_cast<std::int32_t>(text.size());
}

// The blank is added whatever the sign, so 34 becomes a blank and 34, and -3 a blank and -3.
WideString decimalWithBlank(std::int32_t value) {
    return u" " + widenBytes(std::to_string(value));
}

// The panel brings the stored attitudes up to date as it draws them; the old screen did the same.
void drawCommanderPanel(App& app, std::int32_t x, std::int32_t y, std::int32_t width) {
    HouseStanding& standing = app.campaign.houseStanding;
    // Drawing therefore writes to the campaign: positive 5 and negative 2 store 3. Both source
    // lists are indexed by the size of attitude and must be at least as long. This has to run
    // before the attitude words are written below.
    for (std::size_t i = 0; i < standing.attitude.size(); ++i)
        standing.attitude[i] = standing.positive[i] - standing.negative[i];

    const FntFont& small = app.font6x6;
    auto text = [&](std::int32_t tx, std::int32_t ty, WideStringView line, std::uint32_t color) {
        drawFontText(app.frame, app.pics1Pictures, small, tx, ty, line, color);
    };
    // Centres the name between the panel's edges. A name 48 pixels wide in a panel of 186 starts
    // 69 pixels in.
    text(x + (width - textWidth(small, kUnitName)) / 2, y + 6, kUnitName, 12);
    text(x + 8, y + 16, u"COMMANDER:", 7);
    text(x + 72, y + 16, app.campaign.pilots[0].name, 12);
    text(x + 8, y + 24, u"AGE:", 7);
    text(x + 38, y + 24, decimalWithBlank(commanderAge(app.campaign.date)), 7);
    text(x + 8, y + 32, u"REPUTATION:", 7);
    text(x + 78, y + 32, reputationWord(app.campaign.reputationRating), 7);
    text(x + 8, y + 40, u"WEALTH:", 7);
    text(x + 56, y + 40, formatGroupedNumber(app.campaign.wealth), 7);
    text(x + 8, y + 48, u"FAMILY ATTITUDES:", 7);
    // The number of rows follows the label table, so attitude needs at least as many entries. The
    // rows are 8 pixels apart, the first at y + 57 and the fifth at y + 89.
    for (std::size_t i = 0; i < kHouseLabels.size(); ++i) {
        const std::int32_t row = y + 57 + 8 * static_cast<std::int32_t>(i);
        text(x + 16, row, kHouseLabels[i], 7);
        text(x + 64, row, attitudeWord(standing.attitude[i]), 7);
    }
}

// Reading an article sets its story flag (none for a flag of 0 or a number past the tables).
void markNewsArticleRead(App& app, std::uint64_t article) {
    // An article may have no flag at all, so the optional is tested before its value. Reading an
    // article again just stores the same 1.
    const std::optional<std::size_t> flag = newsFlagSetWhenRead(article);
    if (flag && *flag != 0 && *flag < app.campaign.storyFlags.size())
        app.campaign.storyFlags[*flag] = 1;
}

}  // namespace

// Planet climate picks the backdrop, with picture ids starting at 1 for climate 0. The planet name
// and the date are then drawn on top as two buttons of equal width.
void App::drawCampaignBackdrop() {
    drawCenteredPicture(frame, menuBackdrops, 1 + currentPlanetClimate());
    drawButton(frame, pics1Pictures, picsGPictures, font6x6, 10, 10, 145, currentPlanetName());
    drawButton(frame, pics1Pictures, picsGPictures, font6x6, 170, 10, 145, dateText());
}

// Places must agree with mainMenuButtonAvailable. Under a contract there are three buttons and
// picture 8 sits in place 2; without one, picture 8 moves to place 3 and place 2 belongs to the
// house, if the planet has its flag set.
void App::drawMainMenuPictures(std::int32_t) {
    drawChromePicture(*this, 5, kMainMenuButtons[0]);
    drawChromePicture(*this, 6, kMainMenuButtons[1]);
    if (hasActiveContract()) {
        drawChromePicture(*this, 8, kMainMenuButtons[2]);
        return;
    }
    if (currentPlanetFlag())
        drawChromePicture(*this, 26 + std::min(currentPlanetHouse(), 4), kMainMenuButtons[2]);
    drawChromePicture(*this, 8, kMainMenuButtons[3]);
    drawChromePicture(*this, 9, kMainMenuButtons[4]);
    drawChromePicture(*this, 10, kMainMenuButtons[5]);
}

// Answers for the same state the pictures are drawn from. Under a contract buttons 0 to 2 count;
// otherwise 0 to 5, with button 2 depending on the planet's flag.
bool App::mainMenuButtonAvailable(std::uint32_t button) const {
    if (hasActiveContract())
        return button < 3;
    if (button == 2)
        return currentPlanetFlag();
    return button < 6;
}

// Checks availability again itself, so a button number that is not on screen has no effect.
void App::selectMainMenuButton(std::uint32_t button) {
    if (!mainMenuButtonAvailable(button))
        return;
    switch (button) {
        case 0:
            cursors.statusMenuCursor = 0;
            setScreen(ScreenId::StatusMenu, true);
            break;
        case 1:
            cursors.labCursor = 0;
            // The story gets the first chance. When it returns true the lab menu is not opened,
            // and the same pattern guards the contract office and the bar below.
            if (!tryMechLabStory())
                setScreen(ScreenId::MechLabMenu, true);
            break;
        case 2:
            // Place 2 has two meanings. With a contract it starts the mission and leaves before
            // the calendar step and the story check of the contract office.
            if (hasActiveContract()) {
                startContractMission();
                break;
            }
            // A visit to the contract office costs half a day.
            cursors.contractMenuCursor = 0;
            // The time is charged before the arrival story is tried, so that check runs on the new
            // date, and it is charged even when the story replaces the menu.
            advanceCalendar(1);
            if (!tryArrivalStoryMessage())
                setScreen(ScreenId::ContractMenu, true);
            break;
        case 3:
            // The starmap's entry clamps its selection and resets its sub-mode and lists.
            setScreen(ScreenId::Starmap, true);
            break;
        case 4:
            if (!tryBarStory())
                setScreen(ScreenId::BarMenu, true);
            break;
        // Just button 5 arrives here, since the availability test has turned away larger numbers.
        default:
            cursors.systemMenuCursor = 0;
            setScreen(ScreenId::SystemMenu, true);
            break;
    }
}

// Paints backdrop, panels, then text. Each fill is inset by 6 pixels at the sides and 4 at top and
// bottom from the frame panel drawn after it.
void App::drawStatusMenu() {
    drawCenteredPicture(frame, menuBackdrops, 1 + currentPlanetClimate());
    fillRectColorIndex(frame, pics1Pictures, 31, 24, 174, 94, 8);
    drawFramePanel(frame, picsGPictures, 25, 20, 186, 102);
    fillRectColorIndex(frame, pics1Pictures, 164, 134, 130, 50, 8);
    drawFramePanel(frame, picsGPictures, 158, 130, 142, 58);
    drawCommanderPanel(*this, 25, 20, 186);

    const FntFont& font = eightPixelFont(fontFox88, font8x8b);
    auto centred = [&](WideStringView text, std::int32_t y, std::uint32_t color) {
        drawFontText(frame, pics1Pictures, font, 158 + (142 - textWidth(font, text)) / 2, y, text, color);
    };
    centred(kUnitName, 141, 12);
    for (std::size_t row = 0; row < kStatusMenu.size(); ++row) {
        const std::uint32_t color = row == cursors.statusMenuCursor ? 14 : 7;
        centred(kStatusMenu[row].text, 153 + 10 * static_cast<std::int32_t>(row), color);
    }
}

// The bounds test must precede the table access. Dispatch goes by the action stored in the row, so
// reordering kStatusMenu needs no change here.
void App::selectStatusMenuItem(std::uint32_t row) {
    if (row >= kStatusMenu.size())
        return;
    switch (kStatusMenu[row].action) {
        case MenuAction::Crew:
            setScreen(ScreenId::CrewMenu, true);
            break;
        case MenuAction::Done:
            returnToMainMenu(true);
            break;
        case MenuAction::NewsNet:
            // Reading the news costs half a day.
            advanceCalendar(1);
            // The list is rebuilt after the calendar moves, so it is made for the new date. The
            // position is then reset, because an old one belongs to the previous list.
            listAvailableNews();
            cursors.newsCursor = 0;
            cursors.news = NewsPosition{};
            // The opening article is marked here because pageNewsNet marks an article just after a
            // paging step. An empty list has no front element and marks nothing.
            if (!campaign.availableNews.empty())
                markNewsArticleRead(*this, campaign.availableNews.front());
            setScreen(ScreenId::NewsNet, true);
            break;
        default:
            break;
    }
}

// Buttons 0 and 1 page through the articles and any higher number returns to the status menu. The
// list is rebuilt first so that the step, the count and the lookup all use the same contents.
void App::pageNewsNet(std::uint32_t button) {
    listAvailableNews();
    if (button >= 2) {
        setScreen(ScreenId::StatusMenu, true);
        return;
    }
    const std::size_t count = campaign.availableNews.size();
    stepNewsPosition(cursors.news, button, count);
    // The result is an index into availableNews, whose element is the article number. No value
    // means this step has read nothing, and no flag is touched.
    if (const std::optional<std::size_t> read = newsArticleRead(cursors.news, count))
        markNewsArticleRead(*this, campaign.availableNews[*read]);
}

void App::drawNewsNet() {
    drawScreenChrome(frame, pics1Pictures, picsGPictures);
    const std::vector<std::uint64_t>& available = campaign.availableNews;
    // Past the edge of the list, or with no news, the page holds one message: the first company
    // line if there is one, else the built-in text.
    if (cursors.news.atEdge || available.empty()) {
        const WideStringView line =
            companyLines.empty() ? kNoOtherMessages : WideStringView(companyLines.front());
        // Centres the line in 262 pixels from x 29, at 6 pixels a character. The 26 characters of
        // the built-in text take 156, which leaves 53 on each side and puts x at 82.
        const std::int32_t x = 29 + (262 - 6 * static_cast<std::int32_t>(line.size())) / 2;
        drawSmallTextClipped(frame, pics1Pictures, font6x6, x, 99, line, 2, 262);
    } else {
        // The list is not empty in this branch, so size minus one cannot wrap. The clamp then
        // keeps a stale index usable: with four articles, 9 becomes 3 and -1 becomes 0.
        const auto last = static_cast<std::int64_t>(available.size() - 1);
        const std::uint64_t article =
            available[static_cast<std::size_t>(std::clamp<std::int64_t>(cursors.news.index, 0, last))];
        // A number past the article table leaves the page blank, with the buttons still drawn.
        if (article < campaign.newsArticles.size()) {
            std::int32_t y = kNewsFirstLineY;
            for (const WideString& line : campaign.newsArticles[article]) {
                if (y + 5 > kNewsLastLineBottom)
                    break;
                drawSmallTextClipped(frame, pics1Pictures, font6x6, kNewsLineX, y, line, 2, 258);
                y += kNewsLinePitch;
            }
        }
    }
    const FntFont& font = eightPixelFont(fontFox88, font8x8b);
    for (std::size_t i = 0; i < kNewsCaptions.size(); ++i) {
        drawCaption(frame, pics1Pictures, font, kNewsCaptionRects[i], kNewsCaptions[i],
                    i == cursors.newsCursor, i == 2 ? -3 : 0);
    }
}
