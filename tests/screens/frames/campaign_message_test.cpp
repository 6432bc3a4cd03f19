// The opening sequence and the campaign message screen: the box geometry, how lines are joined and
// coloured, and where the screen goes after a page.
#include <gtest/gtest.h>

#include "screens/message_box.h"
#include "campaign/campaign_message.h"
#include "campaign/story_values_file.h"
#include "tests/screens/frames/loaded_app.h"

namespace {

TEST(MessageBox, GeometryByBackdropAndLineCount) {
    struct Case {
        std::int32_t kind;
        std::size_t lines;
        UiRect box;
        std::int32_t pitch;
    };
    const Case cases[] = {
        {0, 1, {22, 81, 276, 38}, 8},    // raised to 38
        {0, 0, {22, 81, 276, 38}, 8},    // an empty page is sized as one line
        {0, 20, {22, 10, 276, 180}, 8},  // 8 x 20 + 20
        {0, 21, {22, 16, 276, 167}, 7},  // pitch 7 from 21 lines
        {0, 27, {22, 4, 276, 192}, 7},   // lowered to 192
        {2, 25, {22, 12, 276, 184}, 7},  // the employer's box sits low, limit 184
        {2, 1, {22, 158, 276, 38}, 8},   // 196 - 38
        {2, 30, {22, 12, 276, 184}, 7}, {4, 5, {19, 72, 282, 56}, 7},  // 7 x (5 + 3), centred
        {4, 21, {19, 16, 282, 168}, 7}, {7, 1, {22, 81, 276, 38}, 8},  // another kind is the plain one
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << ", " << c.lines << " lines");
        EXPECT_EQ(messageBoxRect(c.kind, c.lines), c.box);
        EXPECT_EQ(messageLinePitch(c.kind, c.lines), c.pitch);
    }
}

TEST(MessageText, AppendWrappedWordJoinsWithOneBlankOnlyBetweenLettersOrDigits) {
    struct Case {
        std::vector<WideString> lines;
        WideStringView piece;
        std::vector<WideString> expected;
    };
    const std::vector<Case> cases = {
        {{}, u"ALONE", {u"ALONE"}},
        {{u"FIRST", u"YOUR PILOT"}, u"ORVEN", {u"FIRST", u"YOUR PILOT ORVEN"}},
        {{u"SECTOR 7"}, u"9B", {u"SECTOR 7 9B"}},
        {{u"REPORT TO:"}, u"ORVEN", {u"REPORT TO:ORVEN"}},
        {{u"REPORT TO "}, u"ORVEN", {u"REPORT TO ORVEN"}},
        {{u"THE END."}, u"NEXT", {u"THE END.NEXT"}},
        {{u"ORVEN"}, u".", {u"ORVEN."}},
        {{u""}, u"ORVEN", {u"ORVEN"}},
        {{u"ORVEN"}, u"", {u"ORVEN"}},
        {{WideString(60, u'A')}, u"B", {WideString(60, u'A') + u" B"}},  // no new line, whatever the length
    };
    for (const Case& c : cases) {
        std::vector<WideString> lines = c.lines;
        appendWrappedWord(lines, c.piece);
        EXPECT_EQ(lines, c.expected) << platform::utf16ToUtf8Lossy(c.piece);
    }
}

using OpeningScreens = LoadedApp;

TEST_F(OpeningScreens, TheTitleSequenceMovesThroughTheOpeningScreens) {
    struct Case {
        ScreenId from;
        bool pagePending;
        ScreenId to;
        bool changed;
    };
    const Case cases[] = {
        {ScreenId::PelmoraSplash, false, ScreenId::Title, true},  // the introduction is skipped
        {ScreenId::IntroText, false, ScreenId::Title, true},
        {ScreenId::Title, false, ScreenId::Authorization, true},
        {ScreenId::Authorization, false, ScreenId::CampaignMessage, true},
        {ScreenId::CampaignMessage, false, ScreenId::MainMenu, true},
        {ScreenId::CampaignMessage, true, ScreenId::CampaignMessage, false},
        {ScreenId::MainMenu, false, ScreenId::MainMenu, false},
        {ScreenId::ContractAcceptedMessage, false, ScreenId::ContractAcceptedMessage, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.from));
        app->clearCampaignMessage();
        if (c.pagePending)
            app->campaign.messagePages = {CampaignMessagePage{{u"A PAGE"}, {}}};
        app->screen = c.from;
        EXPECT_EQ(app->advanceTitleSequence(), c.changed);
        EXPECT_EQ(app->screen, c.to);
    }
}

using CampaignMessages = LoadedApp;

TEST_F(CampaignMessages, PagesAdvanceAndTheLastOneLeadsToTheReturnScreen) {
    std::vector<CampaignMessagePage> pages(2);
    pages[0].lines = {u"FIRST PAGE"};
    pages[1].lines = {u"SECOND PAGE"};
    app->showCampaignMessage(pages, 0, ScreenId::BarMenu, 0);
    app->campaign.messageChoiceIndex = 3;
    app->advanceCampaignMessage();
    EXPECT_EQ(app->campaign.messagePageIndex, 1u);
    EXPECT_EQ(app->campaign.messageChoiceIndex, 0u);
    EXPECT_EQ(app->screen, ScreenId::CampaignMessage);
    app->advanceCampaignMessage();
    EXPECT_EQ(app->screen, ScreenId::BarMenu);
    EXPECT_TRUE(app->campaign.messagePages.empty());
    EXPECT_EQ(app->returnScreen, ScreenId::BarMenu);  // kept by the clearing

    // Without a page it does nothing.
    app->advanceCampaignMessage();
    EXPECT_EQ(app->screen, ScreenId::BarMenu);
}

TEST_F(CampaignMessages, AChoiceBeyondTheLastTakesTheLastAndClearsTheMessage) {
    CampaignMessagePage page;
    page.lines = {u"WHAT NOW?", u"  STAY", u"  LEAVE"};
    // Action 36 goes to the main menu, action 0 back to the stored return screen.
    page.choices = {{u"STAY", 36}, {u"LEAVE", 0}};
    app->showCampaignMessage({page}, 0, ScreenId::StatusMenu, 0);
    app->campaign.messageChoiceIndex = 9;
    app->advanceCampaignMessage();
    EXPECT_EQ(app->screen, ScreenId::StatusMenu);
    EXPECT_FALSE(app->hasPendingCampaignMessage());
    EXPECT_EQ(app->campaign.messageChoiceIndex, 0u);
    EXPECT_EQ(app->followUpAction, 0);
}

TEST_F(CampaignMessages, AChoiceLineIsHighlightedWithItsLeadingBlanksKeptOnScreen) {
    CampaignMessagePage page;
    page.lines = {u"CHOOSE:", u"   STAY", u"LEAVE", u"STAY AWHILE"};
    page.choices = {{u"STAY", 5}, {u"LEAVE", 6}};
    app->showCampaignMessage({page}, 0, ScreenId::MainMenu, 0);
    const UiRect box = messageBoxRect(0, 4);
    const int rowOf[] = {box.y + 10, box.y + 18, box.y + 26, box.y + 34};
    auto highlighted = [&](int line) {
        const FrameBuffer frame = render();
        return countInRows(frame, rowOf[line], rowOf[line] + 6, color(14)) > 0;
    };
    app->campaign.messageChoiceIndex = 0;
    EXPECT_FALSE(highlighted(0));
    EXPECT_TRUE(highlighted(1));
    EXPECT_FALSE(highlighted(2));
    EXPECT_FALSE(highlighted(3));  // not exactly a label
    app->campaign.messageChoiceIndex = 1;
    EXPECT_FALSE(highlighted(1));
    EXPECT_TRUE(highlighted(2));

    // The blanks stay on screen: the highlighted text starts three glyphs right of the line start.
    app->campaign.messageChoiceIndex = 0;
    const FrameBuffer frame = render();
    int firstInk = FrameBuffer::width;
    for (int y = rowOf[1]; y < rowOf[1] + 6; ++y) {
        for (int x = 0; x < FrameBuffer::width; ++x) {
            if (frame.at(x, y) == color(14))
                firstInk = std::min(firstInk, x);
        }
    }
    EXPECT_GE(firstInk, box.x + 9 + 18);
    EXPECT_LT(firstInk, box.x + 9 + 24);
}

// The longest text that qzvalues.ini accepts for a choice label is what a line of the box shows,
// under each backdrop that a story choice is shown on: one character more is not drawn.
TEST_F(CampaignMessages, ALineShowsTheLongestChoiceLabelAndNoMore) {
    for (const std::int32_t kind : {0, 1, kEmployerBackdrop}) {
        auto frameOf = [&](std::size_t length) {
            CampaignMessagePage page;
            page.lines = {WideString(length, u'X')};
            app->showCampaignMessage({page}, kind, ScreenId::MainMenu, 0);
            return render();
        };
        const FrameBuffer longest = frameOf(kStoryChoiceLabelMaxLength);
        EXPECT_NE(frameOf(kStoryChoiceLabelMaxLength - 1).pixels, longest.pixels) << kind;
        EXPECT_EQ(frameOf(kStoryChoiceLabelMaxLength + 1).pixels, longest.pixels) << kind;
    }
}

TEST_F(CampaignMessages, OnlyTheLinesThatFitAboveTheBoxBottomAreDrawn) {
    auto frameOf = [&](std::size_t blankLine) {
        CampaignMessagePage page;
        page.lines.assign(27, u"XXXX");
        if (blankLine < page.lines.size())
            page.lines[blankLine] = u"";
        app->showCampaignMessage({page}, 0, ScreenId::MainMenu, 0);
        return render();
    };
    const FrameBuffer all = frameOf(99);
    EXPECT_NE(frameOf(24).pixels, all.pixels);  // line 24 ends at 187, the limit is 188
    EXPECT_EQ(frameOf(25).pixels, all.pixels);
    EXPECT_EQ(frameOf(26).pixels, all.pixels);
}

}  // namespace
