// The frame of each opening screen and of the campaign message screen, drawn by App::renderFrame
// on the synthetic resource folder as the 16 ms timer draws it (0 splash, 1 introduction, 2 title,
// 3 welcome notice, 4 message screen with no page: the fallback box), and beside it the painting of
// that frame into a 1280x1000 client area by the SDL backend (the off-screen driver unless
// SDL_VIDEODRIVER says otherwise): the texture upload, the scaled quad and the buffer swap.
// Measured on a release build (15-core build machine, busy): the frames 30 to 65 microseconds
// (splash, introduction and title about 30, the welcome notice about 55, the message screen about
// 65); the SDL paint about 3 ms of wall time, 0.8 ms of it on this thread (Mesa's llvmpipe).
// The campaign screens (release build, same machine, load average about 40): hub, status menu,
// NewsNet, contract office and negotiation 27 to 33 microseconds, the starmap and the route about
// 10, the journey about 21. Every screen by its number follows, each beside its limit.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "platform/sdl/sdl_host.h"
#include "shell/app.h"
#include "tests/support/fake_host.h"
#include "tests/support/synthetic_folder.h"
#include "tests/support/temp_folder.h"

namespace {

struct LoadedApp {
    testsupport::TempFolder folder;
    testsupport::FakeHost host;
    std::unique_ptr<App> app;
    LoadedApp() {
        testsupport::writeSyntheticFolder(folder / "Original");
        host.exeDir = folder.path();
        app = std::make_unique<App>(host, folder / "Original");
        app->seedCampaignRng(0);
        app->loadGameResources();
    }
};

LoadedApp& loadedApp() {
    static LoadedApp loaded;
    return loaded;
}

void BM_RenderFrame(benchmark::State& state) {
    App& app = *loadedApp().app;
    if (!app.statusLine.starts_with(u"Loaded PICS: ")) {
        state.SkipWithError(platform::utf16ToUtf8(app.statusLine).value_or("the load failed").c_str());
        return;
    }
    app.setScreen(static_cast<ScreenId>(state.range(0)), false);
    for (auto _ : state) {
        app.renderFrame();
        benchmark::DoNotOptimize(app.frame.pixels.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_RenderFrame)->DenseRange(0, 4)->Unit(benchmark::kMicrosecond);

// The campaign screens in the states their tests record: 0 hub, 1 status menu, 2 NewsNet on its
// first article, 3 contract office, 4 the first offer's document, 5 starmap, 6 starmap with the
// search box open, 7 the route, 8 the journey with its last frame.
void BM_RenderCampaignScreen(benchmark::State& state) {
    App& app = *loadedApp().app;
    const Campaign saved = app.campaign;
    const ScreenCursors cursors = app.cursors;
    static constexpr ScreenId kScreens[] = {
        ScreenId::MainMenu,     ScreenId::StatusMenu,          ScreenId::NewsNet,
        ScreenId::ContractMenu, ScreenId::ContractNegotiation, ScreenId::Starmap,
        ScreenId::Starmap,      ScreenId::TravelRoutePreview,  ScreenId::TravelAnimation,
    };
    const auto which = static_cast<std::size_t>(state.range(0));
    app.setScreen(kScreens[which], false);
    app.listAvailableNews();
    app.cursors.starmapPlanetCursor = app.campaign.currentPlanet + 1;
    if (which == 6) {
        app.cursors.searchActive = true;
        app.cursors.searchText = u"PLANET 12";
    }
    if (which == 8)
        loadedApp().host.now = app.screenEnteredAt + 3000;
    for (auto _ : state) {
        app.renderFrame();
        benchmark::DoNotOptimize(app.frame.pixels.data());
        benchmark::ClobberMemory();
    }
    app.campaign = saved;
    app.cursors = cursors;
}
BENCHMARK(BM_RenderCampaignScreen)->DenseRange(0, 8)->Unit(benchmark::kMicrosecond);

// Every screen by its number as it looks when entered from the new campaign (its first walker and
// offer, the market stocked), beside the limit of 100 microseconds; the battle screen (32) draws
// the battle's own pages once a battle runs.
constexpr double kScreenFrameLimitUs = 100.0;
void BM_RenderEveryScreen(benchmark::State& state) {
    App& app = *loadedApp().app;
    const Campaign saved = app.campaign;
    const ScreenCursors cursors = app.cursors;
    app.requireMarket();
    app.listAvailableNews();
    app.setScreen(static_cast<ScreenId>(state.range(0)), false);
    for (auto _ : state) {
        app.renderFrame();
        benchmark::DoNotOptimize(app.frame.pixels.data());
        benchmark::ClobberMemory();
    }
    state.counters["limit_us"] = kScreenFrameLimitUs;
    state.SetLabel(platform::utf16ToUtf8(screenName(static_cast<ScreenId>(state.range(0)))).value_or(""));
    app.campaign = saved;
    app.cursors = cursors;
}
BENCHMARK(BM_RenderEveryScreen)->DenseRange(0, kScreenCount - 1)->Unit(benchmark::kMicrosecond);

struct NoEvents final : platform::WindowEventSink {
    platform::EventResult windowProc(const platform::WindowEvent&) override {
        return platform::EventResult::byDefault();
    }
};

void BM_SdlPaintFrame(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    App& app = *loadedApp().app;
    app.setScreen(ScreenId::Title, false);
    app.renderFrame();
    platform::SdlHost host;
    NoEvents sink;
    host.registerMainWindowClass(u"bench", 0);
    platform::WindowHandle window = host.createMainWindow(u"bench", u"bench", 1280, 1000, &sink);
    if (window == nullptr) {
        state.SkipWithError("no SDL window (SDL_VIDEODRIVER?)");
        return;
    }
    const platform::ClientSize size = host.clientSize(window);
    const FrameRect layout = frameLayout(size.width, size.height, Preferences{});
    const std::vector<platform::PixelRect> bars = letterboxBars(size.width, size.height, layout);
    const platform::FramePixels pixels{app.frame.pixels.data(), FrameBuffer::width, FrameBuffer::height};
    for (auto _ : state)
        host.paintFrame(window, bars, layout, pixels);
    state.counters["client_width"] = size.width;
    state.counters["client_height"] = size.height;
    host.destroyWindow(window);
}
BENCHMARK(BM_SdlPaintFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
