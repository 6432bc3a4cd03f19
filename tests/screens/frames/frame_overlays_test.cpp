// What the frame shows over every screen: the missing-data page, the failure line, the repair
// notice and the debug console.
#include <gtest/gtest.h>

#include "tests/screens/frames/loaded_app.h"

namespace {

using FrameOverlays = LoadedApp;

TEST_F(FrameOverlays, WithoutTheInterfacePicturesEveryScreenShowsOnlyTheMissingDataPage) {
    app->pics1Pictures.pictures.clear();
    app->statusLine = u"Resource load failed: something";
    app->screen = ScreenId::PelmoraSplash;
    const FrameBuffer splash = render();
    EXPECT_GT(countInRows(splash, 16, 24, color(15)), 0u);  // "QZ_MAIN replacement engine"
    EXPECT_GT(countInRows(splash, 32, 40, color(14)), 0u);  // "No QZ_1PICS.BIN image loaded."
    EXPECT_GT(countInRows(splash, 4, 12, color(15)), 0u);   // the status line

    // Neither the screen, its notice nor the open console change it.
    app->screen = ScreenId::MechStatus;
    app->screenNotice = u"ALL SYSTEMS ARE NOW FUNCTIONAL.";
    app->consoleOpen = true;
    EXPECT_EQ(render().pixels, splash.pixels);
}

TEST_F(FrameOverlays, AStatusLineIsDrawnOnlyWhenItReportsAFailure) {
    app->screen = ScreenId::Title;
    const FrameBuffer plain = render();
    app->statusLine = u"Loaded SLOT1.GAM";
    EXPECT_EQ(render().pixels, plain.pixels);
    app->statusLine = u"Save failed: disk full";
    const auto [first, last] = differingRows(render(), plain);
    EXPECT_EQ(first, 4);  // drawn at (4, 4) with its shadow one row lower
    EXPECT_LE(last, 12);
    app->statusLine = u"Save FAILED";  // the test is case-sensitive
    EXPECT_EQ(render().pixels, plain.pixels);
}

TEST_F(FrameOverlays, TheRepairNoticeShowsOnTheStatusAndRepairPagesOnlyInItsTwoLines) {
    struct Case {
        WideStringView notice;
        WideStringView first;
        WideStringView second;
    };
    const Case cases[] = {
        {u"NOT ALL PARTS WERE AVAILABLE.", u"NOT ALL PARTS", u"WERE AVAILABLE."},
        {u"ALL SYSTEMS ARE NOW FUNCTIONAL.", u"ALL SYSTEMS ARE", u"NOW FUNCTIONAL."},
        {u"YOU DON'T HAVE ENOUGH MONEY", u"YOU DON'T HAVE ENOUGH MONEY", u"TO REPAIR ALL THIS DAMAGE!"},
        {u"HAVE TO WAIT FOR PARTS", u"HAVE TO WAIT FOR PARTS", u""},
    };
    for (const ScreenId screen : {ScreenId::MechStatus, ScreenId::MechRepairStatus}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(platform::utf16ToUtf8Lossy(c.notice));
            app->screen = screen;
            app->screenNotice.clear();
            app->renderFrame();
            app->drawNoticeBox(c.first, c.second);
            const FrameBuffer expected = app->frame;
            app->screenNotice = WideString(c.notice);
            EXPECT_EQ(render().pixels, expected.pixels);
        }
    }
    app->screen = ScreenId::MechReviewList;
    app->screenNotice.clear();
    const FrameBuffer without = render();
    app->screenNotice = u"NOT ALL PARTS WERE AVAILABLE.";
    EXPECT_EQ(render().pixels, without.pixels);
}

TEST_F(FrameOverlays, TheConsoleShowsTheLastFiveLogLinesEachCutToItsLast50Characters) {
    app->debugLog.open(folder.path());
    app->screen = ScreenId::Title;
    app->consoleOpen = true;
    // Only the line's first characters are ink: cut to its last 50 it shows nothing.
    app->log(u"XXXXXXXXXXXXXXXXXXXX" + WideString(50, u' '));
    for (int i = 0; i < 4; ++i)
        app->log(u"X");
    FrameBuffer frame = render();
    // Inside the outline (columns 0 and 319).
    EXPECT_EQ(countInRows(frame, 16, 22, color(7), 1, 319), 0u) << "the long line was not cut";
    EXPECT_GT(countInRows(frame, 24, 30, color(7), 1, 319), 0u);
    EXPECT_GT(countInRows(frame, 5, 11, color(15)), 0u);  // "DEBUG CONSOLE"

    // A sixth line pushes the long one off the top.
    app->log(u"X");
    frame = render();
    EXPECT_GT(countInRows(frame, 16, 22, color(7), 1, 319), 0u);

    // Closed, it leaves the screen as it is.
    app->consoleOpen = false;
    const FrameBuffer closed = render();
    app->consoleOpen = true;
    app->consoleLine = u"WEALTH";
    const auto [first, last] = differingRows(render(), closed);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(last, 71);
}

TEST_F(FrameOverlays, EveryScreenRendersWhateverDataIsLoadedAndAnUnknownIdDrawsNothing) {
    auto renderAll = [&](App& subject) {
        for (int id = 0; id < kScreenCount; ++id) {
            subject.screen = static_cast<ScreenId>(id);
            subject.renderFrame();
        }
    };
    renderAll(*app);
    app->planets.clear();  // a hub without a planet catalog
    app->campaign.mechs.clear();
    renderAll(*app);

    App empty(host, folder / "Missing");
    renderAll(empty);
    EXPECT_EQ(empty.frame.pixels, FrameBuffer{}.pixels);  // no pictures and no font: a black page

    app->screen = static_cast<ScreenId>(kScreenCount);
    EXPECT_EQ(render().pixels, FrameBuffer{}.pixels);
}

}  // namespace
