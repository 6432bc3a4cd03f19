// Golden battle frames: the fixed battle of the frame tests rendered by renderBattleFrame with a
// real context at a fixed view size, in every mode, and read back before any swap. On Linux the
// view is a rectangle of an SDL main window on the off-screen driver; on Windows a shown child of a
// real main window under a virtual display. One set of goldens serves both builds: the two GL
// implementations may differ in the last bit at edges, so a pixel passes within 2 in each channel
// and 0.2% of the pixels may fail. The goldens were recorded from this renderer's own output
// (QZ_UPDATE_GOLDEN=1) and guard against regressions.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "presentation/frame_render.h"
#include "tests/presentation/battle_frame_scene.h"
#include "tests/support/png_golden.h"
#include "tests/support/temp_folder.h"
#ifdef _WIN32
#include "platform/win32/win32_host.h"
#else
#include "platform/sdl/sdl_host.h"
#endif

namespace {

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

struct MainWindow final : platform::WindowEventSink {
    platform::EventResult windowProc(const platform::WindowEvent&) override {
        return platform::EventResult::byDefault();
    }
};

constexpr std::int32_t kClientWidth = 400;
constexpr std::int32_t kClientHeight = 300;
// The view, away from the main window's corner so that the SDL offsets are exercised.
constexpr platform::PixelRect kView{40, 30, 320, 200};

std::filesystem::path golden(const std::string& name) {
    return std::filesystem::path(QZ_SOURCE_DIR) / "tests" / "presentation" / "golden" / (name + ".png");
}

class FrameGolden : public ::testing::Test {
  protected:
    testsupport::TempFolder folder;
    std::unique_ptr<platform::Host> host = makeHost();
    MainWindow mainEvents;
    platform::WindowHandle window = nullptr;
    BattleGlViewport viewport;

    void SetUp() override {
        frametest::writeFrameFolder(folder.path());
        ASSERT_NE(host->registerMainWindowClass(u"QZFrameGoldenTest", 0), platform::RegisterResult::Failed);
        window = host->createMainWindow(u"QZFrameGoldenTest", u"Battle frame test", kClientWidth,
                                        kClientHeight, &mainEvents);
        ASSERT_NE(window, nullptr) << "no main window: the test needs a display (SDL_VIDEODRIVER=offscreen, "
                                      "or an X server for wine)";
        host->showWindow(window, 1);
        // Placed and shown before the pixel format: under wine a child's GL drawable keeps the size
        // its window had when its context was made.
        std::unique_ptr<platform::GlViewportSurface> surface = host->createGlViewportSurface();
        ASSERT_NE(surface, nullptr);
        ASSERT_TRUE(surface->registerWindowClass());
        ASSERT_TRUE(surface->createWindow(window, &viewport));
        surface->moveWindow(kView);
        surface->show(true);
        host->postQuit(0);
        host->runMessageLoop();
        ASSERT_TRUE(surface->setPixelFormat());
        ASSERT_TRUE(surface->createContext());
        // The depth state the viewport's own creation sets.
        surface->gl().enable(gl::kDepthTest);
        surface->gl().depthFunc(gl::kLequal);
        surface->gl().disable(gl::kCullFace);
        surface->releaseCurrent();
        viewport.instance = host.get();
        viewport.parent = window;
        viewport.surface = std::move(surface);
        viewport.shown = true;
        // The sizes the window reported came before the viewport held the surface.
        const platform::ClientSize size = viewport.surface->clientSize();
        viewport.width = size.width;
        viewport.height = size.height;
        ASSERT_EQ(viewport.width, kView.width);
        ASSERT_EQ(viewport.height, kView.height);
    }
    void TearDown() override {
        viewport.destroy();
        if (window != nullptr)
            host->destroyWindow(window);
    }

    // The view's pixels, top row first, as 0xAARRGGBB.
    testsupport::PngPicture readBack() {
        platform::GlViewportSurface& surface = *viewport.surface;
        EXPECT_TRUE(surface.makeCurrent());
        const platform::GlFunctions& f = surface.gl();
        const auto w = static_cast<std::size_t>(kView.width), h = static_cast<std::size_t>(kView.height);
        std::vector<std::uint8_t> rgba(w * h * 4u);
        f.finish();
        f.readBuffer(gl::kBack);
        f.pixelStorei(gl::kPackAlignment, 1);
        f.readPixels(0, 0, kView.width, kView.height, gl::kRgba, gl::kUnsignedByte, rgba.data());
        EXPECT_EQ(f.getError(), gl::kNoError);
        surface.releaseCurrent();
        testsupport::PngPicture picture;
        picture.width = kView.width;
        picture.height = kView.height;
        picture.pixels.resize(w * h);
        for (std::size_t y = 0; y < h; ++y) {
            for (std::size_t x = 0; x < w; ++x) {
                const std::uint8_t* p = &rgba[((h - 1 - y) * w + x) * 4u];
                picture.pixels[y * w + x] =
                    0xFF000000u | std::uint32_t{p[0]} << 16 | std::uint32_t{p[1]} << 8 | p[2];
            }
        }
        return picture;
    }
};

TEST_F(FrameGolden, EachModeDrawsItsGoldenFrame) {
    struct Row {
        BattlePresentationMode mode;
        const char* name;
    };
    const Row rows[] = {{kPresentationMissionStatus, "frame_mission_status"},
                        {kPresentationCommandMap, "frame_command_map"},
                        {kPresentationCockpit, "frame_cockpit"},
                        {kPresentationExternal, "frame_external"}};
    const testsupport::GoldenTolerance tolerance{2, 0.002};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        viewport.setViewParameters(frametest::frameViewParameters());
        const BattleRenderScene scene = frametest::frameScene(row.mode, folder.path());
        ASSERT_TRUE(scene.ready) << scene.status;
        ASSERT_TRUE(viewport.submitScene(scene)) << viewport.statusText();
        ASSERT_TRUE(renderBattleFrame(viewport, false)) << viewport.statusText();
        EXPECT_TRUE(testsupport::matchesGoldenPng(readBack(), golden(row.name), tolerance));
    }
}

}  // namespace
