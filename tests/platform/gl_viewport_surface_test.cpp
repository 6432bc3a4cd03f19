// The battle's GL view on the real backend with a real context: SDL's off-screen driver (EGL and
// Mesa's software renderer) on Linux, a child window with its own WGL context under wine with a
// virtual display on Windows. Each test creates the view, clears it and reads its pixels back.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/gl_viewport_surface.h"
#include "presentation/battle_gl_viewport.h"
#ifdef _WIN32
#include "platform/win32/win32_host.h"
#else
#include "platform/sdl/sdl_gl_viewport.h"
#include "platform/sdl/sdl_host.h"
#endif

namespace {

using platform::EventResult;
using platform::EventType;
using platform::WindowEvent;

namespace gl = platform::gl;

#ifdef _WIN32
std::unique_ptr<platform::Host> makeHost() {
    return std::make_unique<platform::Win32Host>(nullptr);
}
#else
std::unique_ptr<platform::Host> makeHost() {
    return std::make_unique<platform::SdlHost>();
}
#endif

// The main window's events: the pointer events it got, with their points.
struct MainWindow final : platform::WindowEventSink {
    std::vector<WindowEvent> pointer;
    EventResult windowProc(const WindowEvent& event) override {
        if (event.type == EventType::LeftButtonDown || event.type == EventType::RightButtonDown ||
            event.type == EventType::MouseMove) {
            pointer.push_back(event);
            return EventResult::handled(5);
        }
        return EventResult::byDefault();
    }
};

// The view's events: sizes seen, and on a paint a clear in the colour asked for.
struct ViewEvents final : platform::WindowEventSink {
    platform::GlViewportSurface* surface = nullptr;
    std::vector<platform::ClientSize> sizes;
    int paints = 0;
    float red = 1.0f, green = 0.0f, blue = 0.0f;

    EventResult windowProc(const WindowEvent& event) override {
        if (event.type == EventType::Size && surface != nullptr)
            sizes.push_back(surface->clientSize());
        if (event.type == EventType::Paint && surface != nullptr && surface->makeCurrent()) {
            ++paints;
            const platform::GlFunctions& f = surface->gl();
            f.clearColor(red, green, blue, 1.0f);
            f.clear(gl::kColorBufferBit | gl::kDepthBufferBit);
            surface->releaseCurrent();
        }
        return EventResult::handled();
    }
};

constexpr std::int32_t kClientWidth = 320;
constexpr std::int32_t kClientHeight = 200;

class GlViewportSurface : public ::testing::Test {
  protected:
    std::unique_ptr<platform::Host> host = makeHost();
    MainWindow mainEvents;
    platform::WindowHandle window = nullptr;

    void SetUp() override {
        ASSERT_NE(host->registerMainWindowClass(u"QZGlViewportTest", 0), platform::RegisterResult::Failed);
        window = host->createMainWindow(u"QZGlViewportTest", u"GL viewport test", kClientWidth, kClientHeight,
                                        &mainEvents);
        ASSERT_NE(window, nullptr) << "no main window: the test needs a display (SDL_VIDEODRIVER=offscreen, "
                                      "or an X server for wine)";
        host->showWindow(window, 1);
    }
    void TearDown() override {
        if (window != nullptr)
            host->destroyWindow(window);
    }

    // Lets the system deliver what is queued (the loop ends at the quit message posted last).
    void runQueuedMessages() {
        host->postQuit(0);
        host->runMessageLoop();
    }

    // With `placed`, the window is moved and shown before its pixel format is set: under wine a
    // child's GL drawable keeps the size its window had, once the queued messages ran, when its
    // context was made (wine 8 with Xvfb, measured), so a test that reads pixels places first.
    std::unique_ptr<platform::GlViewportSurface> createdSurface(
        ViewEvents& events, std::optional<platform::PixelRect> placed = {}) {
        std::unique_ptr<platform::GlViewportSurface> surface = host->createGlViewportSurface();
        EXPECT_NE(surface, nullptr);
        if (surface == nullptr)
            return surface;
        events.surface = surface.get();
        EXPECT_TRUE(surface->registerWindowClass());
        EXPECT_TRUE(surface->createWindow(window, &events));
        if (placed) {
            surface->moveWindow(*placed);
            surface->show(true);
            runQueuedMessages();
        }
        EXPECT_TRUE(surface->setPixelFormat());
        EXPECT_TRUE(surface->createContext());
        surface->releaseCurrent();
        return surface;
    }
};

// Reads pixels of the view's drawable before any swap (under wine a child's GL never reaches the
// screen); (x, y) is the lower left corner, relative to the view.
std::vector<std::uint8_t> readBack(platform::GlViewportSurface& surface, std::int32_t width,
                                   std::int32_t height, std::int32_t x = 0, std::int32_t y = 0) {
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4u);
    const platform::GlFunctions& f = surface.gl();
    f.finish();
    f.readBuffer(gl::kBack);
    f.pixelStorei(gl::kPackAlignment, 1);
    f.readPixels(x, y, width, height, gl::kRgba, gl::kUnsignedByte, rgba.data());
    EXPECT_EQ(f.getError(), gl::kNoError);
    return rgba;
}

TEST_F(GlViewportSurface, ACreatedViewHasAContextWithTwentyFourDepthBits) {
    ViewEvents events;
    std::unique_ptr<platform::GlViewportSurface> surface = createdSurface(events);
    ASSERT_NE(surface, nullptr);
    EXPECT_TRUE(surface->hasWindow());
    EXPECT_TRUE(surface->hasDeviceContext());
    EXPECT_TRUE(surface->hasContext());
    ASSERT_TRUE(surface->gl().complete());
    ASSERT_TRUE(surface->makeCurrent());
    platform::GlInt depthBits = 0;
    surface->gl().getIntegerv(gl::kDepthBits, &depthBits);
    EXPECT_GE(depthBits, 24);
    surface->releaseCurrent();
    surface->releaseCurrent();  // releasing twice is harmless
}

TEST_F(GlViewportSurface, AMovedViewGetsItsSizeAndClearsToItsColour) {
    ViewEvents events;
    std::unique_ptr<platform::GlViewportSurface> surface =
        createdSurface(events, platform::PixelRect{40, 30, 100, 50});
    ASSERT_NE(surface, nullptr);
    ASSERT_FALSE(events.sizes.empty());
    EXPECT_EQ(events.sizes.back().width, 100);
    EXPECT_EQ(events.sizes.back().height, 50);

    ASSERT_TRUE(surface->makeCurrent());
    const platform::GlFunctions& f = surface->gl();
    f.clearColor(0.0f, 1.0f, 0.0f, 1.0f);
    f.clear(gl::kColorBufferBit | gl::kDepthBufferBit);
    // The view reads as a drawable of its own (on SDL the read is moved into its rectangle).
    const std::vector<std::uint8_t> view = readBack(*surface, 100, 50);
    for (const std::size_t pixel : {std::size_t{0}, std::size_t{99}, std::size_t{49 * 100 + 50}}) {
        EXPECT_EQ(view[pixel * 4 + 0], 0);
        EXPECT_EQ(view[pixel * 4 + 1], 255);
        EXPECT_EQ(view[pixel * 4 + 2], 0);
    }
#ifndef _WIN32
    // The main window's drawable, read from its corner: the clear stays inside the view's
    // rectangle, whose rows GL counts from the bottom.
    const std::vector<std::uint8_t> rgba =
        readBack(*surface, kClientWidth, kClientHeight, -40, -(kClientHeight - 80));
    const auto at = [&](int x, int y) {
        return &rgba[(static_cast<std::size_t>(kClientHeight - 1 - y) * kClientWidth + x) * 4];
    };
    EXPECT_EQ(at(40, 30)[1], 255);
    EXPECT_EQ(at(139, 79)[1], 255);
    EXPECT_NE(at(39, 30)[1], 255);
    EXPECT_NE(at(140, 79)[1], 255);
    EXPECT_NE(at(40, 80)[1], 255);
    EXPECT_NE(at(40, 29)[1], 255);
#endif
    surface->swapBuffers();
    surface->releaseCurrent();

    surface->moveWindow({0, 0, 7, 3});
    EXPECT_EQ(events.sizes.back().width, 7);
    EXPECT_EQ(events.sizes.back().height, 3);
}

TEST_F(GlViewportSurface, TeardownRunsAnyNumberOfTimes) {
    ViewEvents events;
    std::unique_ptr<platform::GlViewportSurface> surface = createdSurface(events);
    ASSERT_NE(surface, nullptr);
    for (int round = 0; round < 2; ++round) {
        surface->releaseCurrent();
        surface->deleteContext();
        surface->releaseDeviceContext();
        surface->destroyWindow();
        EXPECT_FALSE(surface->hasContext());
        EXPECT_FALSE(surface->hasWindow());
        EXPECT_FALSE(surface->makeCurrent());
    }
    // The class stays registered for a new window.
    ViewEvents again;
    std::unique_ptr<platform::GlViewportSurface> next = createdSurface(again);
    ASSERT_NE(next, nullptr);
    EXPECT_TRUE(next->hasContext());
}

#ifndef _WIN32
// SDL has one context: the view is drawn by the main window's paint after the frame, and a
// read-back of the client draws both again.
TEST_F(GlViewportSurface, OnSdlThePaintDrawsTheViewOverTheFrameAndTheReadBackHoldsIt) {
    ViewEvents events;
    events.red = 0.0f, events.green = 0.0f, events.blue = 1.0f;
    std::unique_ptr<platform::GlViewportSurface> surface = createdSurface(events);
    ASSERT_NE(surface, nullptr);
    surface->moveWindow({100, 40, 60, 30});
    std::vector<std::uint32_t> frame(320 * 200, 0xFF804020u);
    const platform::FramePixels pixels{frame.data(), 320, 200};
    const platform::PixelRect layout{0, 0, kClientWidth, kClientHeight};

    host->paintFrame(window, {}, layout, pixels);
    EXPECT_EQ(events.paints, 0);  // hidden
    platform::ClientSize size;
    std::vector<std::uint32_t> client = host->readBackClient(window, size);
    ASSERT_EQ(client.size(), static_cast<std::size_t>(kClientWidth * kClientHeight));
    EXPECT_EQ(client[40 * kClientWidth + 100], 0xFF804020u);

    surface->show(true);
    host->paintFrame(window, {}, layout, pixels);
    EXPECT_EQ(events.paints, 1);
    client = host->readBackClient(window, size);
    EXPECT_EQ(events.paints, 2);
    const auto at = [&](int x, int y) { return client[static_cast<std::size_t>(y) * kClientWidth + x]; };
    EXPECT_EQ(at(100, 40), 0xFF0000FFu);
    EXPECT_EQ(at(159, 69), 0xFF0000FFu);
    EXPECT_EQ(at(99, 40), 0xFF804020u);
    EXPECT_EQ(at(160, 69), 0xFF804020u);
    EXPECT_EQ(at(100, 39), 0xFF804020u);
    EXPECT_EQ(at(100, 70), 0xFF804020u);
    EXPECT_EQ(at(0, 0), 0xFF804020u);

    // Gone with its window: the frame alone again.
    surface->destroyWindow();
    host->paintFrame(window, {}, layout, pixels);
    client = host->readBackClient(window, size);
    EXPECT_EQ(at(100, 40), 0xFF804020u);
    EXPECT_EQ(events.paints, 2);
}
#endif

// What the view hands on reaches the main window's handler at once, its point moved by the view's
// corner.
TEST_F(GlViewportSurface, AForwardedPointArrivesAtTheMainWindowInItsCoordinates) {
    ViewEvents events;
    std::unique_ptr<platform::GlViewportSurface> surface =
        createdSurface(events, platform::PixelRect{40, 30, 100, 80});
    ASSERT_NE(surface, nullptr);
    WindowEvent click;
    click.type = EventType::LeftButtonDown;
    click.x = 5;
    click.y = 6;
    EXPECT_EQ(surface->forwardToParent(click).value, 5);
    click.type = EventType::MouseMove;
    click.x = 99;
    click.y = 0;
    surface->forwardToParent(click);
    ASSERT_EQ(mainEvents.pointer.size(), 2u);
    EXPECT_EQ(mainEvents.pointer[0].type, EventType::LeftButtonDown);
    EXPECT_EQ(mainEvents.pointer[0].x, 45);
    EXPECT_EQ(mainEvents.pointer[0].y, 36);
    EXPECT_EQ(mainEvents.pointer[1].type, EventType::MouseMove);
    EXPECT_EQ(mainEvents.pointer[1].x, 139);
    EXPECT_EQ(mainEvents.pointer[1].y, 30);
}

#ifndef _WIN32
// The SDL view is a rectangle of the main window: it takes the pointer events over it while it is
// shown, as a child window would, and all of them while it holds the capture.
TEST_F(GlViewportSurface, OnSdlTheShownViewTakesThePointerOverItsRectangle) {
    ViewEvents events;
    std::unique_ptr<platform::GlViewportSurface> made = createdSurface(events);
    ASSERT_NE(made, nullptr);
    auto& surface = dynamic_cast<platform::SdlGlViewportSurface&>(*made);
    surface.moveWindow({40, 30, 100, 80});
    WindowEvent inside;
    inside.type = EventType::LeftButtonDown;
    inside.x = 40;
    inside.y = 109;
    WindowEvent outside = inside;
    outside.x = 140;
    EXPECT_FALSE(surface.takesPointer(inside));  // hidden
    surface.show(true);
    EXPECT_TRUE(surface.takesPointer(inside));
    EXPECT_FALSE(surface.takesPointer(outside));
    WindowEvent key;
    key.type = EventType::KeyDown;
    EXPECT_FALSE(surface.takesPointer(key));
    surface.captureMouse();
    EXPECT_TRUE(surface.takesPointer(outside));
    surface.releaseMouse();
    EXPECT_FALSE(surface.takesPointer(outside));
}
#endif

// The viewport itself on the backend: created once with its depth state, a failure of a step named
// by its text, torn down for good.
TEST_F(GlViewportSurface, TheBattleViewportIsCreatedAndTornDownOnTheBackend) {
    std::unique_ptr<BattleGlViewport> viewport = makeBattleGlViewport();
    ASSERT_TRUE(viewport->initialize(*host, window)) << viewport->statusText();
    EXPECT_TRUE(viewport->isReady());
    viewport->moveWindow({10, 20, 110, 70});
    EXPECT_EQ(viewport->width, 100);
    EXPECT_EQ(viewport->height, 50);
    viewport->show(true);
    ASSERT_TRUE(viewport->surface->makeCurrent());
    platform::GlInt depthFunc = 0;
    viewport->surface->gl().getIntegerv(gl::kDepthFunc, &depthFunc);
    EXPECT_EQ(static_cast<platform::GlEnum>(depthFunc), gl::kLequal);
    viewport->surface->releaseCurrent();
    destroyBattleGlViewport(viewport);

    BattleGlViewport orphan;
    EXPECT_FALSE(orphan.initialize(*host, nullptr));
    EXPECT_EQ(orphan.statusText(), "could not create campaign OpenGL child viewport");
    EXPECT_FALSE(orphan.isReady());
}

}  // namespace
