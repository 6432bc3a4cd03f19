// The mission debrief, the campaign ending and the battle stub's choice on an App that has loaded the
// synthetic folder. A text is checked where it must stand: the same text drawn alone on the
// screen's background colour must match the frame pixel for pixel.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "platform/keys.h"
#include "screens/frame_fills.h"
#include "screens/text_drawing.h"
#include "tests/screens/frames/loaded_app.h"

namespace {

namespace key = platform::key;

enum class Font { Large, Small };

// Sets up a debrief with known crew, walkers and money on a loaded App. A test adjusts the state,
// enters the screen with show and reads the frame from render. Changes belong before show, since
// the commander's name, for one, is read on entering.
class DebriefTest : public LoadedApp {
  protected:
    DebriefTest() {
        app->statusLine.clear();
        auto& pilots = app->campaign.pilots;
        pilots[1].engaged = true;
        pilots[1].name = u"ODA";
        pilots[2].engaged = true;
        pilots[2].name = u"BRENNIK";
        auto& mechs = app->campaign.mechs;
        mechs.resize(2, mechs.front());
        mechs[0].chassisType = 4;
        mechs[1].chassisType = 7;
        // An entry starts with the pilot's slot and the walker's index and ends with the
        // percentage and whether the pilot was killed. Index 9 lies beyond the two walkers above,
        // so only there is the stored walker name expected on the screen.
        app->battle.lance = {
            {0, 0, u"CMDR", u"STORED A", 0, 88, false},
            {1, 1, u"ODA", u"STORED B", 0, -12, true},
            {2, 9, u"BRENNIK", u"GONE WALKER", 0, 40, false},  // its walker was sold
        };
        app->battle.debriefSalvage = 12345;
        app->battle.debriefPayment = 250000;
        app->campaign.activeContract.employerHouse = 2;
        // The synthetic pictures lie under the texts; the golden frames show them.
        app->debriefPictures = PictureSet{};
        app->houseEmblems = PictureSet{};
    }

    void show(DebriefKind kind) {
        app->battle.debriefKind = kind;
        app->setScreen(ScreenId::MissionDebrief, true);
    }

    // Whether the frame holds the text at (x, y) as it would be drawn alone on the background.
    bool showsText(const FrameBuffer& frame, Font font, std::int32_t x, std::int32_t y, WideStringView text,
                   std::uint32_t colour, std::uint32_t background) const {
        FrameBuffer expected;
        // The background is part of the comparison, so a wrong fill or the remains of another text
        // within the glyph cells fail the match.
        fillRectColorIndex(expected, app->pics1Pictures, 0, 0, 320, 200, background);
        const std::int32_t advance = font == Font::Large ? 8 : 6;
        if (font == Font::Large) {
            drawLargeText(expected, app->pics1Pictures, eightPixelFont(app->fontFox88, app->font8x8b), x, y,
                          text, colour);
        } else {
            drawSmallText(expected, app->pics1Pictures, app->font6x6, x, y, text, colour);
        }
        // Only the text's own cells are compared, so its neighbours do not matter: 12 large
        // letters at x 160 cover columns 160 to 255. The cut at 320 keeps the loop inside the
        // frame. An empty text has no cells and matches any frame.
        const std::int32_t right =
            std::min<std::int32_t>(x + advance * static_cast<std::int32_t>(text.size()), 320);
        for (std::int32_t row = y; row < y + advance; ++row) {
            for (std::int32_t column = x; column < right; ++column) {
                if (frame.at(column, row) != expected.at(column, row))
                    return false;
            }
        }
        return true;
    }
    bool large(const FrameBuffer& frame, std::int32_t x, std::int32_t y, WideStringView text) const {
        return showsText(frame, Font::Large, x, y, text, 0, 7);
    }
};

TEST_F(DebriefTest, CrewLanceAndMoney) {
    show(DebriefKind::Victory);
    const FrameBuffer frame = render();
    EXPECT_TRUE(large(frame, 160, 10, u"CREW STATUS:"));
    EXPECT_TRUE(large(frame, 160, 20, app->campaign.pilots[0].name));  // no name in the base image
    EXPECT_TRUE(large(frame, 248, 20, u"OK"));
    EXPECT_TRUE(large(frame, 160, 28, u"ODA"));
    EXPECT_TRUE(large(frame, 248, 28, u"KILLED"));
    EXPECT_TRUE(large(frame, 248, 36, u"OK"));
    // Six blanks compare 48 columns of plain background, so a name drawn for this slot would be
    // noticed.
    EXPECT_TRUE(large(frame, 160, 44, u"      "));  // slot 3 is not engaged

    EXPECT_TRUE(large(frame, 160, 60, u"MECH STATUS:"));
    EXPECT_TRUE(large(frame, 160, 70, u"CHASSIS 4"));  // the image's name of the owned walker's type
    EXPECT_TRUE(large(frame, 264, 70, u"88"));
    EXPECT_TRUE(large(frame, 288, 70, u"%"));
    EXPECT_TRUE(large(frame, 160, 78, u"CHASSIS 7"));
    EXPECT_TRUE(large(frame, 264, 78, u"-12"));
    EXPECT_TRUE(large(frame, 160, 86, u"GONE WALKER"));  // the stored name
    EXPECT_TRUE(large(frame, 160, 110, u"SALVAGE:"));
    EXPECT_TRUE(large(frame, 232, 110, u"12,345"));
    EXPECT_TRUE(large(frame, 232, 120, u"250,000"));
}

TEST_F(DebriefTest, APilotWithoutALanceEntryIsOkAndTheCommanderNameComesFromTheBaseImage) {
    app->battle.lance.erase(app->battle.lance.begin() + 1);  // ODA's entry
    GamImage image(kGamImageSize, 0);
    const std::string name = "ZARA VOSS";
    std::copy(name.begin(), name.end(), image.begin() + 59);
    app->campaign.loadedSaveImage = image;
    show(DebriefKind::Victory);
    const FrameBuffer frame = render();
    EXPECT_TRUE(large(frame, 160, 20, u"ZARA VOSS"));
    EXPECT_TRUE(large(frame, 248, 28, u"OK"));

    // Read on entering, not at every frame.
    app->campaign.loadedSaveImage.reset();
    EXPECT_TRUE(large(render(), 160, 20, u"ZARA VOSS"));
}

// The contract's own lines take precedence and start at row 154. Without them a built-in text
// chosen by outcome and house starts at 148, and house 5, which has no entry, gets the general
// victory lines. The commander's death leaves the area plain.
TEST_F(DebriefTest, ResultTextByOutcome) {
    // The empty second line still takes its six rows, so the third is expected at 154 + 2 x 6 =
    // 166.
    const std::vector<WideString> ownLines = {u"THE CONTRACT'S OWN WORDS", u"", u"AFTER A GAP"};
    struct Case {
        const char* name;
        DebriefKind kind;
        std::uint8_t house;
        std::vector<WideString> debriefLines;
        std::int32_t firstY;
        std::vector<WideString> expected;  // empty: the text area stays plain
    };
    const Case cases[] = {
        {"victory", DebriefKind::Victory, 2, {}, 148, app->victoryResultLinesByHouse[2]},
        {"victory, no such house", DebriefKind::Victory, 5, {}, 148, app->victoryResultLines},
        {"defeat", DebriefKind::DefeatOrWithdraw, 3, {}, 148, app->defeatResultLinesByHouse[3]},
        {"retreat with its own lines", DebriefKind::DefeatOrWithdraw, 3, ownLines, 154, ownLines},
        {"death", DebriefKind::CommanderDied, 2, {}, 148, {}},
    };
    for (const Case& c : cases) {
        // An empty list taken from the App would let the loop below pass without checking a line,
        // so it ends the test here.
        ASSERT_FALSE(c.kind != DebriefKind::CommanderDied && c.expected.empty()) << c.name;
        app->campaign.activeContract.employerHouse = c.house;
        app->debriefLines = c.debriefLines;
        show(c.kind);
        const FrameBuffer frame = render();
        std::int32_t y = c.firstY;
        for (const WideString& line : c.expected) {
            if (y > 184)
                break;
            EXPECT_TRUE(showsText(frame, Font::Small, 10, y, line, 0, 7)) << c.name << " y " << y;
            y += 6;
        }
        if (c.expected.empty()) {
            // The whole area of 240 x 42 pixels must have the background colour, which makes
            // 10,080.
            EXPECT_EQ(countInRows(frame, 148, 190, color(7), 10, 250), std::size_t{40 * 42 * 6}) << c.name;
        }
    }
}

TEST_F(DebriefTest, ResultTextStopsBelowRow184) {
    // Ten lines would start at rows 154 to 208, but only the six from 154 to 184 are drawn. The
    // seventh would start at 190, so the rows from there must be plain.
    app->debriefLines.assign(10, u"LINE");
    show(DebriefKind::Victory);
    const FrameBuffer frame = render();
    EXPECT_TRUE(showsText(frame, Font::Small, 10, 184, u"LINE", 0, 7));  // 154 + 5 x 6
    EXPECT_EQ(countInRows(frame, 190, 194, color(7), 10, 40), std::size_t{30 * 4});
}

// The data's lines are used when there are at least two. With a single one, both built-in lines
// appear and the single one is dropped.
TEST_F(DebriefTest, DeathPageWithItsOwnOrTheBuiltInLines) {
    struct Case {
        const char* name;
        std::vector<WideString> deathLines;
        WideString first, second;
    };
    const Case cases[] = {
        {"the data's lines",
         {u"FIRST DEATH LINE", u"SECOND DEATH LINE", u"THIRD"},
         u"FIRST DEATH LINE",
         u"SECOND DEATH LINE"},
        {"one line only",
         {u"ONLY ONE"},
         u"THE COMMANDER HAS FALLEN IN THE FIELD",
         u"AND THE COMPANY'S COLOURS ARE FURLED."},
    };
    for (const Case& c : cases) {
        app->deathDebriefLines = c.deathLines;
        // The Tab of the case before left QUIT selected, so the choice is put back before the
        // screen is entered.
        app->cursors.debriefQuitSelected = false;
        show(DebriefKind::CommanderDied);
        FrameBuffer frame = render();
        EXPECT_TRUE(showsText(frame, Font::Small, 31, 82, c.first, 7, 8)) << c.name;
        EXPECT_TRUE(showsText(frame, Font::Small, 31, 89, c.second, 7, 8)) << c.name;
        EXPECT_TRUE(showsText(frame, Font::Small, 43, 103, u"PLAY AGAIN", 14, 8)) << c.name;
        EXPECT_TRUE(showsText(frame, Font::Small, 43, 110, u"QUIT", 7, 8)) << c.name;
        // Tab swaps the selection: the selected choice is drawn in colour 14, the other in 7.
        app->handleKeyMessage(key::Tab, false);
        frame = render();
        EXPECT_TRUE(showsText(frame, Font::Small, 43, 103, u"PLAY AGAIN", 7, 8)) << c.name;
        EXPECT_TRUE(showsText(frame, Font::Small, 43, 110, u"QUIT", 14, 8)) << c.name;
    }
}

TEST_F(DebriefTest, ReaderErrorsComeOutOfTheDrawing) {
    show(DebriefKind::Victory);
    // The image is cut short only after the screen has been entered, so the failing read happens
    // in the drawing. That is called directly to show that the exception passes out of it.
    app->mainImage.resize(47985);
    try {
        app->drawMissionDebrief();
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "unexpected end of data while reading u16");
    }
}

// --- The battle stub's choice ----------------------------------------------------------------

TEST_F(DebriefTest, StubChoiceOpensTheDebriefOfItsResult) {
    struct Case {
        std::uint32_t option;
        DebriefKind kind;
    };
    // Option 7 is past the three choices and ends like option 2.
    for (const Case& c : {Case{0, DebriefKind::Victory}, Case{1, DebriefKind::DefeatOrWithdraw},
                          Case{2, DebriefKind::CommanderDied}, Case{7, DebriefKind::CommanderDied}}) {
        // The cases start from the same state. The kind is preset to Victory, so the other results
        // can only come from the choice.
        app->campaign.contractAccepted = true;
        app->battle.debriefKind = DebriefKind::Victory;
        app->debriefLines = {u"OLD"};
        app->cursors.stubCursor = c.option;
        app->chooseMissionStubOutcome();
        EXPECT_EQ(app->screen, ScreenId::MissionDebrief) << c.option;
        EXPECT_EQ(app->battle.debriefKind, c.kind) << c.option;
    }
}

// While the final battle is pending, the choice leads to the main menu instead of the debrief: the
// flag is cleared, the menu cursor goes from 3 to 0 and the wealth stays as it was.
TEST_F(DebriefTest, StubChoiceOfTheFinalBattleGoesToTheMainMenu) {
    app->battle.finalPending = true;
    app->cursors.mainMenuCursor = 3;
    app->cursors.stubCursor = 0;
    app->campaign.contractAccepted = true;
    const std::uint64_t wealth = app->campaign.wealth;
    app->chooseMissionStubOutcome();
    EXPECT_FALSE(app->battle.finalPending);
    EXPECT_EQ(app->cursors.mainMenuCursor, 0u);
    EXPECT_EQ(app->screen, ScreenId::MainMenu);
    EXPECT_EQ(app->campaign.wealth, wealth);  // no outcome applied
}

// --- The ending ------------------------------------------------------------------------------

class EndingTest : public LoadedApp {
  protected:
    EndingTest() {
        app->statusLine.clear();
        app->setScreen(ScreenId::CampaignEnding, true);
    }
    // Sets the clock relative to the moment the screen was entered, then draws. The times may go
    // back as well as forward from one call to the next.
    FrameBuffer at(std::uint32_t ms) {
        app->updateScreenTimers(app->screenEnteredAt + ms);
        return render();
    }
};

TEST_F(EndingTest, PagesFollowTheClockAndStopOnTheLastLayout) {
    // A page lasts 275 ms: 274 / 275 gives 0 and 275 / 275 gives 1. Page 45, reached at 12,375 ms,
    // is the last; without that limit 600,000 ms would give 2181.
    const std::pair<std::uint32_t, std::uint32_t> pages[] = {{0, 0},         {274, 0},       {275, 1},
                                                             {44 * 275, 44}, {45 * 275, 45}, {600000, 45}};
    for (const auto& [ms, page] : pages) {
        at(ms);
        EXPECT_EQ(app->endingPage, page) << ms;
    }
    // The clock goes back here from 600,000 ms, and the two frames differ only if the page follows
    // it.
    EXPECT_NE(at(0).pixels, at(275).pixels);
    EXPECT_EQ(at(44 * 275).pixels, at(45 * 275).pixels);  // page 45 draws page 44's layout
}

TEST_F(EndingTest, PrologueUnderTheBackground) {
    const FrameBuffer frame = at(0);
    FrameBuffer expected;
    fillRectColorIndex(expected, app->pics1Pictures, 0, 0, 320, 200, 7);
    for (int i = 0; i < 9; ++i) {
        const std::string line = "PROLOGUE LINE " + std::to_string(i + 1) + " OF THE LONG PEACE";
        drawFontText(expected, app->pics1Pictures, app->font6x6, 14, 140 + 6 * i,
                     WideString(line.begin(), line.end()), 0);
    }
    // The nine lines start at rows 140 to 188. The full width is compared from row 134 down, so
    // nothing else may be drawn there; what lies above is not checked.
    for (int y = 134; y < FrameBuffer::height; ++y) {
        for (int x = 0; x < FrameBuffer::width; ++x)
            ASSERT_EQ(frame.at(x, y), expected.at(x, y)) << x << ", " << y;
    }
}

TEST_F(EndingTest, ADamagedPrologueFailsTheDrawing) {
    // 0x80 is the first value beyond 7-bit ASCII. The byte is changed after the screen was entered
    // and the drawing still reports it, so the text is read from the image when drawn.
    app->mainImage[0xA737 + 3] = 0x80;
    try {
        app->drawCampaignEnding();
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& error) {
        EXPECT_EQ(std::string(error.what()),
                  "QZ_MAIN.EXE text block contains non-ASCII data: qz_main.ending.prologue");
    }
}

}  // namespace
