// Where the battle's GL view goes: the client rectangle of each mode for window sizes that
// letterbox the frame differently, and the App's per-tick placement on the fake host: when it is
// hidden, created once, shown over its rectangle, and what it logs.
#include <gtest/gtest.h>

#include "battle/runtime_abi.h"
#include "presentation/viewport_placement.h"
#include "shell/frame_layout.h"
#include "tests/presentation/battle_frame_scene.h"
#include "tests/support/app_fixture.h"

// Read in the messages of failed expectations.
void PrintTo(const ViewportWindowRect& r, std::ostream* out) {
    *out << "{" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << "}";
}

namespace {

TEST(ViewportPlacement, ALetterboxOffsetAddsToTheScaledRectangle) {
    // Scale 4 with the frame 40 pixels in from the left.
    EXPECT_EQ(battleViewportWindowRect(platform::PixelRect{40, 0, 1280, 800}, kPresentationMissionStatus,
                                       CockpitWeightClass::Light),
              (ViewportWindowRect{60, 60, 848, 488}));
}

TEST(ViewportPlacement, EachModeAtEachWindowSize) {
    struct Row {
        std::int32_t clientWidth;
        std::int32_t clientHeight;
        BattlePresentationMode mode;
        CockpitWeightClass weight;
        ViewportWindowRect rect;
    };
    using W = CockpitWeightClass;
    // The rectangles follow from the frame rectangles of the modes (mission status 5,15 197x107;
    // command map 62,7 197x107; cockpits light 11,11 297x92, medium 9,0 301x103, heavy 0,0 320x103;
    // outside the whole frame) and the letterbox of each client size.
    const Row rows[] = {
        {320, 200, kPresentationMissionStatus, W::Light, {5, 15, 202, 122}},
        {320, 200, kPresentationExternal, W::Light, {0, 0, 320, 200}},
        // One frame pixel per pixel, bars of 6 and 5 around it.
        {333, 211, kPresentationCommandMap, W::Light, {68, 12, 265, 119}},
        {333, 211, kPresentationCockpit, W::Heavy, {6, 5, 326, 108}},
        // Scale 2 across, 2 down: bars above and below.
        {640, 480, kPresentationMissionStatus, W::Light, {10, 70, 404, 284}},
        {640, 480, kPresentationCockpit, W::Light, {22, 62, 616, 246}},
        {640, 480, kPresentationExternal, W::Medium, {0, 40, 640, 440}},
        // Scale 4 across, 5 down: no bars.
        {1280, 1000, kPresentationCommandMap, W::Light, {248, 35, 1036, 570}},
        {1280, 1000, kPresentationCockpit, W::Medium, {36, 0, 1240, 515}},
        // Scale 4 across, 5 down, bars left and right and above and below.
        {1920, 1080, kPresentationMissionStatus, W::Light, {340, 115, 1128, 650}},
        {1920, 1080, kPresentationCommandMap, W::Heavy, {568, 75, 1356, 610}},
        {1920, 1080, kPresentationCockpit, W::Light, {364, 95, 1552, 555}},
        {1920, 1080, kPresentationCockpit, W::Medium, {356, 40, 1560, 555}},
        {1920, 1080, kPresentationCockpit, W::Heavy, {320, 40, 1600, 555}},
        {1920, 1080, kPresentationExternal, W::Heavy, {320, 40, 1600, 1040}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.clientWidth) + "x" + std::to_string(row.clientHeight) + " mode " +
                     std::to_string(row.mode));
        const platform::PixelRect layout = frameLayout(row.clientWidth, row.clientHeight, Preferences{});
        EXPECT_EQ(battleViewportWindowRect(layout, row.mode, row.weight), row.rect);
    }
}

TEST(ViewportPlacement, OnlyALiveBattleOutsideTheTacticalMapAndTheStatusPageWantsTheView) {
    BattleContext context;
    context.live = true;
    EXPECT_FALSE(battleViewportWanted(context));  // no runtime
    context.runtime.emplace(qz::battle::BattleLaunchConfig{}, qz::battle::battleRuntimeAbiTag());
    for (BattlePresentationMode mode : {0, 1, 3, 4}) {
        context.presentationMode = mode;
        EXPECT_TRUE(battleViewportWanted(context));
    }
    context.presentationMode = kPresentationTacticalMap;
    EXPECT_FALSE(battleViewportWanted(context));
    context.presentationMode = kPresentationCockpit;
    context.statusPageOpen = true;
    EXPECT_FALSE(battleViewportWanted(context));
    context.statusPageOpen = false;
    context.live = false;
    EXPECT_FALSE(battleViewportWanted(context));
}

// A live battle of the frame tests' snapshot in a 1920x1080 client.
class ViewportOnTheApp : public AppTest {
  protected:
    ViewportOnTheApp() {
        frametest::writeFrameFolder(folder / "Original");
        host.client = {1920, 1080};
        BattleContext& c = app->battle.context;
        c.runtime.emplace(qz::battle::BattleLaunchConfig{}, qz::battle::battleRuntimeAbiTag());
        c.currentSnapshot = frametest::frameSnapshot();
        c.previousSnapshot = c.currentSnapshot;
        c.renderAssetRoot = folder / "Original";
        c.live = true;
        c.active = true;
        c.presentationMode = kPresentationCockpit;
        openLog();
    }
    const std::vector<std::string>& calls() const { return host.glSurfaceLog->calls; }
    std::size_t count(const std::string& call) const {
        return std::count(calls().begin(), calls().end(), call);
    }
    std::size_t logCount(const WideString& text) const {
        std::size_t n = 0;
        for (const WideString& line : app->debugLog.recentLines())
            n += line.find(text) != WideString::npos ? 1 : 0;
        return n;
    }
};

TEST_F(ViewportOnTheApp, TheViewIsCreatedOnceAndShownOverItsRectangleUntilTheModeHidesIt) {
    app->battle.context.live = false;
    app->placeBattleViewport();
    EXPECT_EQ(host.glSurfaceLog->surfacesMade, 0);  // nothing made before a battle needs it

    app->battle.context.live = true;
    app->placeBattleViewport();
    ASSERT_TRUE(app->battle.viewport->isReady()) << app->battle.viewport->statusText();
    EXPECT_TRUE(isViewportShowingScene(*app->battle.viewport)) << app->battle.viewport->statusText();
    // The light cockpit's view; the window is placed there before its pixel format is set.
    const std::string placed = "moveWindow 364 95 1188 460";
    const auto first = std::find(calls().begin(), calls().end(), placed);
    EXPECT_LT(first - calls().begin(),
              std::find(calls().begin(), calls().end(), "setPixelFormat") - calls().begin());
    EXPECT_GT(first - std::find(calls().begin(), calls().end(), "createWindow"), 0);
    EXPECT_TRUE(host.glSurfaceLog->visible);
    EXPECT_EQ(app->battle.viewport->width, 1188);
    EXPECT_EQ(app->battle.viewport->height, 460);
    EXPECT_EQ(count("swapBuffers"), 1u);

    app->battle.context.presentationMode = kPresentationTacticalMap;
    app->placeBattleViewport();
    EXPECT_FALSE(host.glSurfaceLog->visible);
    app->battle.context.presentationMode = kPresentationCockpit;
    app->placeBattleViewport();
    EXPECT_TRUE(host.glSurfaceLog->visible);
    app->battle.context.statusPageOpen = true;
    app->placeBattleViewport();
    EXPECT_FALSE(host.glSurfaceLog->visible);
    EXPECT_EQ(host.glSurfaceLog->surfacesMade, 1);
    EXPECT_EQ(count("createWindow"), 1u);
}

TEST_F(ViewportOnTheApp, AFailedCreationIsLoggedOnceAndNeverRetried) {
    host.glSurfaceFailure = testsupport::FakeSurfaceFailure::PixelFormat;
    for (int tick = 0; tick < 3; ++tick)
        app->placeBattleViewport();
    EXPECT_EQ(logCount(u"Phase 11 campaign WGL viewport initialization failed: could not set campaign OpenGL "
                       u"pixel format"),
              1u);
    EXPECT_EQ(count("setPixelFormat"), 1u);
    EXPECT_FALSE(host.glSurfaceLog->visible);
    EXPECT_TRUE(app->battle.glViewportCreationAttempted);
}

TEST_F(ViewportOnTheApp, ABlockedSceneIsLoggedOnceUntilASceneIsShown) {
    BattleContext& c = app->battle.context;
    const std::filesystem::path good = c.renderAssetRoot;
    // A root without the battle's files: the scene names them, the cache cannot read them.
    const std::filesystem::path empty = folder / "Empty";
    std::filesystem::create_directories(empty);
    c.renderAssetRoot = empty;
    app->placeBattleViewport();
    app->placeBattleViewport();
    const WideString blocked = u"Phase 11 campaign WGL scene blocked: ";
    EXPECT_EQ(logCount(blocked), 1u);
    EXPECT_FALSE(app->battle.lastBlockedGlSceneText.empty());
    EXPECT_FALSE(host.glSurfaceLog->visible);

    // A scene that is not ready itself is not handed over: the text logged is the view's own, so
    // nothing new is logged.
    c.renderAssetRoot.clear();
    app->placeBattleViewport();
    EXPECT_EQ(logCount(blocked), 1u);

    c.renderAssetRoot = good;
    app->placeBattleViewport();
    EXPECT_TRUE(host.glSurfaceLog->visible);
    EXPECT_TRUE(app->battle.lastBlockedGlSceneText.empty());
    c.renderAssetRoot = empty;
    app->placeBattleViewport();
    EXPECT_EQ(logCount(blocked), 2u);
}

}  // namespace
