// The battle view's frame for eight walkers on the synthetic battle, one scene a tick as the battle
// walks on. The CPU side is the scene update (rebuildBattleScene) and the GL submission of
// renderBattleFrame against a GL table that does nothing; beside it the same frame drawn by Mesa's
// software renderer (llvmpipe) in an SDL view on the off-screen driver, glFinish included. For
// scale: a battle tick is 50 ms and the frame timer 16 ms.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <utility>
#include <vector>

#include "battle/battle_runtime.h"
#include "battle/runtime_abi.h"
#include "platform/sdl/sdl_host.h"
#include "presentation/battle_gl_viewport.h"
#include "presentation/frame_render.h"
#include "presentation/render_scene.h"
#include "tests/support/battle_launch_builder.h"
#include "tests/support/fake_host.h"
#include "tests/support/synthetic_folder.h"

namespace {

namespace fs = std::filesystem;

constexpr std::uint64_t kScenario = 2;
constexpr int kBattleTicks = 40;
constexpr std::uint64_t kTickMs = 50;

// Eight walkers of every chassis on the synthetic terrain, the scenes of two seconds, in a mode.
struct SyntheticBattle {
    fs::path folder = fs::temp_directory_path() / "qz-battle-frame-bench";
    std::vector<BattleRenderScene> cockpit;
    std::vector<BattleRenderScene> external;

    SyntheticBattle() {
        fs::remove_all(folder);
        testsupport::writeSyntheticFolder(folder / "Original");
        const testsupport::BattleTerrainFiles terrain =
            testsupport::writeBattleTerrain(folder / "launch", kScenario);
        const qz::battle::BattleLaunchConfig config =
            testsupport::eightWalkerLaunch(terrain, kScenario, 42000.0, 26000.0);
        qz::battle::BattleRuntime runtime(config, qz::battle::battleRuntimeAbiTag());
        for (int t = 0; t <= kBattleTicks; ++t) {
            if (t > 0)
                runtime.step();
            const qz::battle::BattleSnapshot snapshot =
                t == 0 ? runtime.initialSnapshot() : runtime.exportSnapshot();
            for (const BattlePresentationMode mode : {kPresentationCockpit, kPresentationExternal}) {
                BattleRenderScene scene = buildRenderScene(snapshot, mode, folder / "Original");
                // Every walker walks, so that a tick re-poses those whose walk frame changed.
                for (CombatantVisual& walker : scene.combatants) {
                    walker.animationName = "walk";
                    walker.speed = 40.0;
                    walker.animationClock = static_cast<std::uint64_t>(t) * kTickMs;
                }
                (mode == kPresentationCockpit ? cockpit : external).push_back(std::move(scene));
            }
        }
    }
    ~SyntheticBattle() {
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }
    const std::vector<BattleRenderScene>& scenes(BattlePresentationMode mode) const {
        return mode == kPresentationCockpit ? cockpit : external;
    }
};

const SyntheticBattle& battle() {
    static const SyntheticBattle instance;
    return instance;
}

BattlePresentationMode modeOf(const benchmark::State& state) {
    return state.range(0) == kPresentationCockpit ? kPresentationCockpit : kPresentationExternal;
}

// Each tick's scene into the cache and one presented frame, the GL calls going nowhere.
void BM_BattleFrameCpu(benchmark::State& state) {
    const std::vector<BattleRenderScene>& scenes = battle().scenes(modeOf(state));
    if (!scenes.front().ready) {
        state.SkipWithError(("the synthetic battle's scene is not ready: " + scenes.front().status).c_str());
        return;
    }
    testsupport::FakeHost host;
    host.glSurfaceLog->nullGl = true;
    int parent = 0;
    BattleGlViewport viewport;
    if (!viewport.initialize(host, &parent)) {
        state.SkipWithError(viewport.statusText().c_str());
        return;
    }
    viewport.moveWindow({0, 0, 960, 600});
    viewport.show(true);
    viewport.submitScene(scenes.front());
    // Every iteration draws the same stretch, the two seconds' frames in order from the first scene
    // submitted again off the clock, so that the repetitions measure the same frames.
    const auto frames = static_cast<std::int64_t>(scenes.size() - 1);
    for (auto _ : state) {
        state.PauseTiming();
        const bool restarted = viewport.submitScene(scenes.front());
        state.ResumeTiming();
        if (!restarted) {
            state.SkipWithError(viewport.statusText().c_str());
            return;
        }
        for (std::size_t next = 1; next < scenes.size(); ++next) {
            if (!viewport.submitScene(scenes[next]) || !renderBattleFrame(viewport, true)) {
                state.SkipWithError(viewport.statusText().c_str());
                return;
            }
        }
    }
    state.SetItemsProcessed(state.iterations() * frames);
    state.counters["per_frame"] =
        benchmark::Counter(static_cast<double>(frames),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["walkers"] = static_cast<double>(viewport.cache.mechs.size());
    viewport.destroy();
}
BENCHMARK(BM_BattleFrameCpu)
    ->Arg(kPresentationCockpit)
    ->Arg(kPresentationExternal)
    ->Unit(benchmark::kMillisecond);

struct NoEvents final : platform::WindowEventSink {
    platform::EventResult windowProc(const platform::WindowEvent&) override {
        return platform::EventResult::byDefault();
    }
};

// The same frame (scene unchanged) rasterised by Mesa's software renderer into a 960x600 view.
void BM_BattleFrameSoftwareGl(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    const std::vector<BattleRenderScene>& scenes = battle().scenes(modeOf(state));
    platform::SdlHost host;
    NoEvents sink;
    host.registerMainWindowClass(u"bench", 0);
    platform::WindowHandle window = host.createMainWindow(u"bench", u"bench", 1280, 800, &sink);
    if (window == nullptr) {
        state.SkipWithError("no SDL window (SDL_VIDEODRIVER?)");
        return;
    }
    {
        BattleGlViewport viewport;
        if (!viewport.initialize(host, window)) {
            state.SkipWithError(viewport.statusText().c_str());
            host.destroyWindow(window);
            return;
        }
        viewport.moveWindow({0, 0, 960, 600});
        viewport.show(true);
        viewport.submitScene(scenes.front());
        for (auto _ : state) {
            if (!renderBattleFrame(viewport, false)) {
                state.SkipWithError(viewport.statusText().c_str());
                break;
            }
            viewport.surface->makeCurrent();
            viewport.gl().finish();
            viewport.surface->releaseCurrent();
        }
        viewport.destroy();
    }
    host.destroyWindow(window);
}
BENCHMARK(BM_BattleFrameSoftwareGl)
    ->Arg(kPresentationCockpit)
    ->Arg(kPresentationExternal)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
