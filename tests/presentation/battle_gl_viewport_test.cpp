/*
 * Drives a BattleGlViewport through creation, placement, input, capture and teardown on a fake
 * host that records window and GL calls. The tests compare those records with exact lists, so the
 * order of steps is checked as well as the resulting members. Tests that need a window call
 * initialize first; others set members such as the scene's mode, the textures or the kept frame
 * directly, which avoids drawing a real scene. The fixture also watches for GL calls made while no
 * context is current, which would otherwise go unnoticed by the lists.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "presentation/battle_gl_viewport.h"
#include "presentation/viewport_capture.h"
#include "tests/support/fake_gl.h"
#include "tests/support/fake_host.h"

namespace {

using testsupport::FakeGlCall;
using testsupport::FakeHost;
using testsupport::FakeSurfaceFailure;

class GlViewport : public ::testing::Test {
  protected:
    // Declared before the viewport so that it is destroyed after it: an initialised viewport keeps
    // a pointer to its host.
    FakeHost host;
    std::unique_ptr<BattleGlViewport> viewport = makeBattleGlViewport();
    // Nothing is read from this integer; its address serves as a parent handle that is not null
    // and can be compared.
    int parentToken = 0;
    platform::WindowHandle parent() { return &parentToken; }

    // The list of stray calls is reached through a free function and outlives a test, so leftovers
    // of an earlier test would be blamed on this one if it were not emptied.
    void SetUp() override { testsupport::strayFakeGlCalls().clear(); }
    // This runs before the fixture's members are destroyed, so GL calls made by the viewport's own
    // destructor are not covered by the check.
    void TearDown() override {
        EXPECT_TRUE(testsupport::strayFakeGlCalls().empty()) << "GL called with no context";
    }

    // Window and context steps are recorded as text here, GL calls separately in glCalls. The
    // order between the two lists is therefore not visible to a test.
    const std::vector<std::string>& calls() const { return host.glSurfaceLog->calls; }
    const std::vector<FakeGlCall>& glCalls() const { return host.glSurfaceLog->gl.calls; }
    // Needs a surface, which exists once initialize has been called. The cast to a reference
    // throws if the surface is of another type, so a wrong host fails the test at once.
    testsupport::FakeGlViewportSurface& fakeSurface() {
        return dynamic_cast<testsupport::FakeGlViewportSurface&>(*viewport->surface);
    }
};

// No test step initialises the viewport here, so the values come from the members' own
// initialisers.
TEST_F(GlViewport, ANewViewportHasNoWindowAndTheDefaultsOfItsMembers) {
    EXPECT_FALSE(viewport->isReady());
    EXPECT_FALSE(isViewportShowingScene(*viewport));
    EXPECT_EQ(viewport->surface, nullptr);
    EXPECT_EQ(viewport->width, 1);
    EXPECT_EQ(viewport->height, 1);
    EXPECT_EQ(viewport->zoom, 1);
    EXPECT_FLOAT_EQ(viewport->hudColour[0], 1.0f / 3.0f);
    EXPECT_FLOAT_EQ(viewport->orbitPitch, 28.0f);
    EXPECT_FLOAT_EQ(viewport->orbitDistance, 3200.0f);
    EXPECT_FALSE(viewport->terrainPalette.ok);
    EXPECT_TRUE(viewport->statusText().empty());
    // Without a window, placing and showing only remember what they can.
    viewport->moveWindow({10, 10, 100, 100});
    // The flag is set although there is no surface, so shown by itself does not mean that a window
    // can be seen.
    viewport->show(true);
    EXPECT_TRUE(viewport->shown);
    EXPECT_FALSE(host.hasCall("createGlViewportSurface"));
}

TEST_F(GlViewport, CreationRunsTheStepsInOrderAndLeavesTheDepthStateWithNothingCurrent) {
    ASSERT_TRUE(viewport->initialize(host, parent())) << viewport->statusText();
    EXPECT_TRUE(viewport->isReady());
    EXPECT_EQ(viewport->instance, &host);
    EXPECT_EQ(viewport->parent, parent());
    EXPECT_EQ(fakeSurface().parent(), parent());
    EXPECT_EQ(fakeSurface().sink(), viewport.get());
    // Making the new context current adds no entry of its own; the GL state below is set between
    // createContext and releaseCurrent. The context is let go at the end so that none stays
    // current between uses.
    EXPECT_EQ(calls(), (std::vector<std::string>{"registerWindowClass", "createWindow", "setPixelFormat",
                                                 "createContext", "releaseCurrent"}));
    EXPECT_EQ(glCalls(), (std::vector<FakeGlCall>{{"glEnable", {double(platform::gl::kDepthTest)}},
                                                  {"glDepthFunc", {double(platform::gl::kLequal)}},
                                                  {"glDisable", {double(platform::gl::kCullFace)}}}));
    EXPECT_EQ(testsupport::currentFakeGl(), nullptr);
    EXPECT_TRUE(viewport->statusText().empty());
    // Creation leaves the window hidden; it takes a call to show to make it visible.
    EXPECT_FALSE(host.glSurfaceLog->visible);

    // A second initialisation finds the window and does nothing.
    ASSERT_TRUE(viewport->initialize(host, parent()));
    // Still the five calls of the first run, and one surface, so calling initialize again is
    // harmless and leaks no window.
    EXPECT_EQ(calls().size(), 5u);
    EXPECT_EQ(host.glSurfaceLog->surfacesMade, 1);
}

// Each row makes its own host and viewport, so a failure in one cannot colour the next. The
// failing call is itself recorded, which is why the count of steps includes it.
TEST_F(GlViewport, EachFailingStepLeavesItsTextAndNoReadyViewport) {
    struct Row {
        const char* name;
        FakeSurfaceFailure failure;
        const char* status;
        std::size_t steps;  // the calls made up to the failing one
    };
    const Row rows[] = {
        {"class", FakeSurfaceFailure::RegisterClass, "could not register campaign OpenGL viewport class", 1},
        {"window", FakeSurfaceFailure::CreateWindow, "could not create campaign OpenGL child viewport", 2},
        {"pixel format", FakeSurfaceFailure::PixelFormat, "could not set campaign OpenGL pixel format", 3},
        {"context", FakeSurfaceFailure::CreateContext, "could not create campaign WGL context", 4},
        {"activation", FakeSurfaceFailure::ActivateContext, "could not create campaign WGL context", 4},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        FakeHost failing;
        failing.glSurfaceFailure = row.failure;
        BattleGlViewport v;
        EXPECT_FALSE(v.initialize(failing, parent()));
        EXPECT_EQ(v.statusText(), row.status);
        EXPECT_FALSE(v.isReady());
        EXPECT_FALSE(isViewportShowingScene(v));
        const std::vector<std::string> steps{"registerWindowClass", "createWindow", "setPixelFormat",
                                             "createContext"};
        // The expected list is the first part of the full sequence: for the pixel format it is the
        // first three names, and createContext must not appear.
        std::vector<std::string> expected(steps.begin(),
                                          steps.begin() + static_cast<std::ptrdiff_t>(row.steps));
        // Both context failures are followed by the same clean-up, whether the context could not
        // be made or could not be made current, and they share one status text.
        if (row.steps == 4)
            expected.insert(expected.end(), {"releaseCurrent", "deleteContext"});
        EXPECT_EQ(failing.glSurfaceLog->calls, expected);
        // The depth and culling state must not be set without a working context, where the calls
        // would have nothing to act on.
        EXPECT_TRUE(failing.glSurfaceLog->gl.calls.empty());
        // The battle goes on: the view is simply not there, and a scene does not make it ready.
        v.show(true);
        // The scene is marked as not ready by its status text, so submitScene has to refuse it
        // without needing a window.
        BattleRenderScene unready;
        unready.status = "campaign_render_scene_not_ready";
        EXPECT_FALSE(v.submitScene(unready));
        EXPECT_FALSE(isViewportShowingScene(v));
        // destroy has to cope with a viewport that got part of the way, from a failed class
        // registration up to a window without a context.
        v.destroy();
        EXPECT_FALSE(v.isReady());
    }
}

// The window and its device context stay after the failure and are left for destroy; the rendering
// context alone is dropped at once. A surface that exists is therefore no proof of a ready
// viewport.
TEST_F(GlViewport, AFailedActivationDropsTheContextItMade) {
    host.glSurfaceFailure = FakeSurfaceFailure::ActivateContext;
    EXPECT_FALSE(viewport->initialize(host, parent()));
    ASSERT_NE(viewport->surface, nullptr);
    EXPECT_TRUE(viewport->surface->hasWindow());
    EXPECT_TRUE(viewport->surface->hasDeviceContext());
    EXPECT_FALSE(viewport->surface->hasContext());
    EXPECT_EQ(calls().back(), "deleteContext");
}

TEST_F(GlViewport, MovingResizesTheClientAtLeastOnePixelAndShowingFollowsTheFlag) {
    ASSERT_TRUE(viewport->initialize(host, parent()));
    // The argument holds the four edges, while the surface gets a position and a size: 848 - 60 =
    // 788 and 488 - 60 = 428.
    viewport->moveWindow({60, 60, 848, 488});
    EXPECT_EQ(calls().back(), "moveWindow 60 60 788 428");
    EXPECT_EQ(viewport->width, 788);
    EXPECT_EQ(viewport->height, 428);
    // A rectangle turned inside out is an empty window, whose client counts as one pixel.
    viewport->moveWindow({100, 100, 90, 80});
    EXPECT_EQ(calls().back(), "moveWindow 100 100 0 0");
    EXPECT_EQ(viewport->width, 1);
    EXPECT_EQ(viewport->height, 1);
    viewport->show(true);
    EXPECT_TRUE(host.glSurfaceLog->visible);
    EXPECT_TRUE(viewport->shown);
    viewport->show(false);
    EXPECT_FALSE(host.glSurfaceLog->visible);
    EXPECT_EQ(calls().back(), "hide");
}

// A value of 1 with useDefault false reports the background as erased, so the system does not
// paint over the frame between two draws.
TEST_F(GlViewport, ItsWindowDoesNotEraseAndLeavesOtherEventsToTheSystem) {
    ASSERT_TRUE(viewport->initialize(host, parent()));
    platform::WindowEvent erase;
    erase.type = platform::EventType::EraseBackground;
    EXPECT_EQ(viewport->windowProc(erase).value, 1);
    EXPECT_FALSE(viewport->windowProc(erase).useDefault);
    platform::WindowEvent click;
    click.type = platform::EventType::LeftButtonDown;
    EXPECT_TRUE(viewport->windowProc(click).useDefault);
}

TEST_F(GlViewport, TeardownDeletesTheTexturesInTheContextAndCanRunAgain) {
    ASSERT_TRUE(viewport->initialize(host, parent()));
    // The textures are made up by hand; the last number in each is the GL name, which comes back
    // below as the second argument of glDeleteTextures after a count of 1.
    viewport->strutsTextures = {{0, 8, 8, 11}};
    viewport->cockpitTextures = {{1, 8, 8, 12}, {2, 8, 8, 13}};
    viewport->hudNumberTextures = {{3, 4, 4, 14}};
    viewport->show(true);
    viewport->sceneReady = true;
    // Both records are emptied so that the exact comparisons below cover the teardown and not the
    // creation before it.
    host.glSurfaceLog->calls.clear();
    host.glSurfaceLog->gl.calls.clear();

    viewport->destroy();
    // The context is made current first because deleting textures needs one. It is then released
    // before it is deleted, and the device context goes before the window it belongs to.
    EXPECT_EQ(calls(), (std::vector<std::string>{"makeCurrent", "releaseCurrent", "deleteContext",
                                                 "releaseDeviceContext", "destroyWindow"}));
    EXPECT_EQ(glCalls(), (std::vector<FakeGlCall>{{"glDeleteTextures", {1, 11}},
                                                  {"glDeleteTextures", {1, 12}},
                                                  {"glDeleteTextures", {1, 13}},
                                                  {"glDeleteTextures", {1, 14}}}));
    EXPECT_TRUE(viewport->strutsTextures.empty());
    EXPECT_TRUE(viewport->cockpitTextures.empty());
    EXPECT_TRUE(viewport->hudNumberTextures.empty());
    EXPECT_FALSE(viewport->shown);
    EXPECT_FALSE(viewport->sceneReady);
    EXPECT_FALSE(viewport->isReady());
    EXPECT_EQ(viewport->parent, nullptr);
    EXPECT_EQ(testsupport::currentFakeGl(), nullptr);

    host.glSurfaceLog->calls.clear();
    // The surface object survives the first destroy, so the second still passes a destroyWindow on
    // to it, but there is no context or texture left to delete.
    viewport->destroy();
    EXPECT_EQ(calls(), (std::vector<std::string>{"destroyWindow"}));
    destroyBattleGlViewport(viewport);
    EXPECT_EQ(viewport, nullptr);
    // The pointer is already null here, which destroyBattleGlViewport has to accept.
    destroyBattleGlViewport(viewport);
}

// When the context cannot be made current, deleting the textures one by one would be GL without a
// context, which TearDown reports. The names are dropped instead, since they mean nothing once the
// context is gone, and the rest of the teardown goes on.
TEST_F(GlViewport, TeardownWithoutACurrentContextStillDeletesItAndDropsTheTextureNames) {
    ASSERT_TRUE(viewport->initialize(host, parent()));
    viewport->cockpitTextures = {{1, 8, 8, 12}};
    host.glSurfaceLog->failMakeCurrent = true;
    host.glSurfaceLog->gl.calls.clear();
    viewport->destroy();
    EXPECT_TRUE(glCalls().empty());
    EXPECT_TRUE(viewport->cockpitTextures.empty());
    EXPECT_FALSE(viewport->surface->hasContext());
    EXPECT_FALSE(viewport->surface->hasWindow());
}

// No window is created, so parameters can be set before initialize or after it failed.
TEST_F(GlViewport, ViewParametersAreCopiedWithTheZoomHeldInOneToThree) {
    BattleViewParameters p;
    p.retreatPromptOpen = true;
    p.hudColour = {1.0f, 0.5f, 0.0f};
    p.commandMapView.hasLine = 1;
    p.commandMapView.to = {1000.0, 0.0, 2000.0, 0.0};
    p.engagedOpponentIds = {5, 7};
    // Pairs of the zoom given and the zoom kept: 0 and -4 are raised to 1, 7 is lowered to 3, and
    // the values from 1 to 3 pass unchanged.
    for (const auto& [given, held] : {std::pair{0, 1}, {1, 1}, {2, 2}, {3, 3}, {7, 3}, {-4, 1}}) {
        SCOPED_TRACE(given);
        p.zoom = given;
        viewport->setViewParameters(p);
        EXPECT_EQ(viewport->zoom, held);
    }
    EXPECT_TRUE(viewport->retreatPromptOpen);
    EXPECT_EQ(viewport->hudColour, (std::array<float, 3>{1.0f, 0.5f, 0.0f}));
    EXPECT_EQ(viewport->commandMapView, p.commandMapView);
    EXPECT_EQ(viewport->engagedOpponentIds, (std::vector<std::int32_t>{5, 7}));
}

// The rectangles are x, y, width and height in the 320 by 200 frame, unlike the edges that
// moveWindow takes. Two rows give values outside the known ones: weight 9 falls back to the light
// cockpit and mode 200 to the tactical map's rectangle.
TEST_F(GlViewport, EachModeHasItsRectangleOfTheFrame) {
    struct Row {
        BattlePresentationMode mode;
        CockpitWeightClass weight;
        UiRect rect;
    };
    const Row rows[] = {
        {kPresentationMissionStatus, CockpitWeightClass::Heavy, {5, 15, 197, 107}},
        {kPresentationCommandMap, CockpitWeightClass::Light, {62, 7, 197, 107}},
        {kPresentationCockpit, CockpitWeightClass::Light, {11, 11, 297, 92}},
        {kPresentationCockpit, CockpitWeightClass::Medium, {9, 0, 301, 103}},
        {kPresentationCockpit, CockpitWeightClass::Heavy, {0, 0, 320, 103}},
        {kPresentationCockpit, static_cast<CockpitWeightClass>(9), {11, 11, 297, 92}},
        {kPresentationExternal, CockpitWeightClass::Medium, {0, 0, 320, 200}},
        {kPresentationTacticalMap, CockpitWeightClass::Light, {25, 43, 174, 130}},
        {200, CockpitWeightClass::Light, {25, 43, 174, 130}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(int(row.mode));
        EXPECT_EQ(viewportRectForMode(row.mode, row.weight), row.rect);
    }
}

// Makes an event at a point in the view's own client coordinates. Other members keep their
// defaults, so wheel tests set wheelDelta themselves.
platform::WindowEvent pointerEvent(platform::EventType type, std::int32_t x, std::int32_t y) {
    platform::WindowEvent event;
    event.type = type;
    event.x = x;
    event.y = y;
    return event;
}

TEST_F(GlViewport, TheOutsideViewTurnsItsOrbitByDragAndMovesItByTheWheel) {
    using platform::EventType;
    ASSERT_TRUE(viewport->initialize(host, parent()));
    // The mode is set on the scene directly, since the window's handling of the pointer depends on
    // it and no scene has been submitted.
    viewport->scene.mode = kPresentationExternal;
    EXPECT_FALSE(viewport->windowProc(pointerEvent(EventType::RightButtonDown, 50, 40)).useDefault);
    EXPECT_TRUE(viewport->orbitDragging);
    EXPECT_TRUE(host.glSurfaceLog->captured);
    // The pointer goes 100 pixels right and 100 down from the press at (50, 40), which lifts the
    // pitch from 28 by 18 to 46.
    viewport->windowProc(pointerEvent(EventType::MouseMove, 150, 140));
    EXPECT_FLOAT_EQ(viewport->orbitYaw, -28.0f);
    EXPECT_FLOAT_EQ(viewport->orbitPitch, 46.0f);
    EXPECT_EQ(calls().back(), "invalidate");
    // Another 100 pixels down would give 64 at the same rate, so the 62 seen is the upper limit.
    // The yaw stays because x did not change.
    viewport->windowProc(pointerEvent(EventType::MouseMove, 150, 240));
    EXPECT_FLOAT_EQ(viewport->orbitPitch, 62.0f);
    EXPECT_FLOAT_EQ(viewport->orbitYaw, -28.0f);

    // The release ends the drag; later moves leave the camera alone.
    EXPECT_FALSE(viewport->windowProc(pointerEvent(EventType::RightButtonUp, 150, 240)).useDefault);
    EXPECT_FALSE(viewport->orbitDragging);
    EXPECT_FALSE(host.glSurfaceLog->captured);
    // Without a drag the move is left to the system, so useDefault tells the two cases apart.
    EXPECT_TRUE(viewport->windowProc(pointerEvent(EventType::MouseMove, 0, 0)).useDefault);
    EXPECT_FLOAT_EQ(viewport->orbitPitch, 62.0f);

    platform::WindowEvent wheel = pointerEvent(EventType::MouseWheel, 10, 10);
    wheel.wheelDelta = 0;
    viewport->windowProc(wheel);
    EXPECT_FLOAT_EQ(viewport->orbitDistance, 3200.0f);
    wheel.wheelDelta = -120;  // toward the user
    // Twelve notches are enough to get from 3200 to the far limit of 8500, and the one after them
    // shows that the distance stays there.
    for (int step = 0; step < 12; ++step)
        viewport->windowProc(wheel);
    EXPECT_FLOAT_EQ(viewport->orbitDistance, 8500.0f);
    viewport->windowProc(wheel);
    EXPECT_FLOAT_EQ(viewport->orbitDistance, 8500.0f);
    // One notch in from 8500 gives 7650, a tenth less; the thirty that follow run into the near
    // limit of 900.
    wheel.wheelDelta = 120;
    viewport->windowProc(wheel);
    EXPECT_FLOAT_EQ(viewport->orbitDistance, 7650.0f);
    for (int step = 0; step < 30; ++step)
        viewport->windowProc(wheel);
    EXPECT_FLOAT_EQ(viewport->orbitDistance, 900.0f);

    // A lost capture ends a drag as well.
    viewport->windowProc(pointerEvent(EventType::RightButtonDown, 0, 0));
    platform::WindowEvent lost;
    lost.type = EventType::CaptureChanged;
    // The event is still passed on to the system, but the drag has to end, or later moves would go
    // on turning the camera with no button held.
    EXPECT_TRUE(viewport->windowProc(lost).useDefault);
    EXPECT_FALSE(viewport->orbitDragging);
}

TEST_F(GlViewport, OnlyTheCommandMapHandsThePointerToTheMainWindow) {
    using platform::EventType;
    ASSERT_TRUE(viewport->initialize(host, parent()));
    // The view's top left corner, (248, 35), is the offset the forwarded positions should gain.
    viewport->moveWindow({248, 35, 788, 535});
    std::vector<std::pair<EventType, std::pair<std::int32_t, std::int32_t>>> received;
    // The 7 is an arbitrary mark: seeing it come back shows that the parent's own result is
    // returned, not one made by the view.
    host.glSurfaceLog->parentHandler = [&](const platform::WindowEvent& event) {
        received.push_back({event.type, {event.x, event.y}});
        return platform::EventResult::handled(7);
    };
    viewport->scene.mode = kPresentationCommandMap;
    const platform::EventResult result =
        viewport->windowProc(pointerEvent(EventType::LeftButtonDown, 12, 30));
    EXPECT_EQ(result.value, 7);
    viewport->windowProc(pointerEvent(EventType::MouseMove, 1, 2));
    viewport->windowProc(pointerEvent(EventType::RightButtonDown, 3, 4));
    EXPECT_TRUE(viewport->windowProc(pointerEvent(EventType::RightButtonUp, 3, 4)).useDefault);
    // The press at (12, 30) in the view becomes (12 + 248, 30 + 35) = (260, 65) for the parent.
    // The release of the right button is absent, since it is not forwarded.
    const decltype(received) expected = {{EventType::LeftButtonDown, {260, 65}},
                                         {EventType::MouseMove, {249, 37}},
                                         {EventType::RightButtonDown, {251, 39}}};
    EXPECT_EQ(received, expected);
    platform::WindowEvent activate;
    activate.type = EventType::MouseActivate;
    EXPECT_EQ(viewport->windowProc(activate).value, platform::kMouseActivate);

    // Any other mode keeps the pointer, and a click does not activate the window.
    received.clear();
    for (BattlePresentationMode mode :
         {kPresentationMissionStatus, kPresentationCockpit, kPresentationExternal}) {
        viewport->scene.mode = mode;
        viewport->windowProc(pointerEvent(EventType::LeftButtonDown, 12, 30));
        EXPECT_EQ(viewport->windowProc(activate).value, platform::kMouseNoActivate);
    }
    EXPECT_TRUE(received.empty());
    // The focus always goes back to the main window.
    platform::WindowEvent focus;
    focus.type = EventType::SetFocus;
    EXPECT_FALSE(viewport->windowProc(focus).useDefault);
    EXPECT_EQ(calls().back(), "focusParent");
}

// Covers the two steps by which the view gets into a capture: argbFromGlRows turns GL's bytes into
// pixels with the top row first, and composeViewportPixels lays the kept frame over a copy of the
// client area.
TEST_F(GlViewport, ACaptureGetsTheKeptFrameOverTheWindowCopyWhereTheViewStands) {
    // GL's rows come bottom first.
    const std::vector<std::uint8_t> rgba = {1, 2, 3, 255, 4, 5, 6, 255, 7, 8, 9, 255, 10, 11, 12, 255};
    // The second row of bytes, starting 7, 8, 9, comes first in the result, and each group of four
    // is packed with alpha on top: 7, 8, 9, 255 becomes 0xFF070809.
    EXPECT_EQ(argbFromGlRows(rgba, 2, 2),
              (std::vector<std::uint32_t>{0xFF070809, 0xFF0A0B0C, 0xFF010203, 0xFF040506}));
    // A 3 by 2 picture needs 24 bytes and 16 are given, so the result is empty instead of being
    // read past the end.
    EXPECT_TRUE(argbFromGlRows(rgba, 3, 2).empty());

    ASSERT_TRUE(viewport->initialize(host, parent()));
    viewport->moveWindow({3, 1, 5, 3});  // hangs one column over the copy's right edge
    // The kept frame is filled in by hand, already with its top row first, and its size has to
    // agree with the window's 2 by 2 for it to be used.
    viewport->presentedPixels = {0xFF000001, 0xFF000002, 0xFF000003, 0xFF000004};
    viewport->presentedWidth = 2;
    viewport->presentedHeight = 2;
    std::vector<std::uint32_t> client(4 * 3, 0xFFFFFFFF);
    composeViewportPixels(*viewport, client, {4, 3});
    EXPECT_EQ(client, std::vector<std::uint32_t>(12, 0xFFFFFFFF));  // hidden
    viewport->show(true);
    composeViewportPixels(*viewport, client, {4, 3});
    // The view covers columns 3 and 4 and rows 1 and 2 of a copy 4 wide. Column 4 is cut off, so
    // pixels 1 and 3, the left column of the kept frame, land at indices 7 and 11, and 2 and 4
    // must not wrap into the next row.
    const std::vector<std::uint32_t> expected = {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF,
                                                 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFF000001,
                                                 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFF000003};
    EXPECT_EQ(client, expected);
    // A kept frame of another size than the window's is not used; nor where the host paints it.
    viewport->moveWindow({0, 0, 3, 3});
    std::vector<std::uint32_t> other(12, 0xFFFFFFFF);
    composeViewportPixels(*viewport, other, {4, 3});
    EXPECT_EQ(other, std::vector<std::uint32_t>(12, 0xFFFFFFFF));
    // The size matches the kept frame again, so the flag set next is the sole reason left for the
    // copy to stay untouched.
    viewport->moveWindow({0, 0, 2, 2});
    host.glSurfaceLog->paintsInHost = true;
    composeViewportPixels(*viewport, other, {4, 3});
    EXPECT_EQ(other, std::vector<std::uint32_t>(12, 0xFFFFFFFF));
}

}  // namespace
