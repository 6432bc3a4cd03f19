// The battle view's scene cache on the synthetic battle: eight walkers of every chassis on the
// synthetic folder's terrain, seen from the cockpit. A first update reads and builds everything
// (terrain, walkers, cockpit layers); an update with an unchanged scene must rebuild nothing, and a
// battle's ticks re-pose only the walkers whose frame changed.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <utility>
#include <vector>

#include "battle/battle_runtime.h"
#include "battle/runtime_abi.h"
#include "presentation/battle_gl_viewport.h"
#include "presentation/render_scene.h"
#include "presentation/scene_cache.h"
#include "tests/support/battle_launch_builder.h"
#include "tests/support/synthetic_folder.h"

namespace {

namespace fs = std::filesystem;

constexpr std::uint64_t kScenario = 2;
constexpr int kBattleTicks = 40;
constexpr std::uint64_t kTickMs = 50;

// The synthetic folder the scene names, and the terrain the battle is launched on.
struct SyntheticBattle {
    fs::path folder = fs::temp_directory_path() / "qz-scene-cache-bench";
    std::vector<BattleRenderScene> scenes;  // the first tick, then one a tick

    SyntheticBattle() {
        fs::remove_all(folder);
        testsupport::writeSyntheticFolder(folder / "Original");
        const testsupport::BattleTerrainFiles terrain =
            testsupport::writeBattleTerrain(folder / "launch", kScenario);
        const qz::battle::BattleLaunchConfig config =
            testsupport::eightWalkerLaunch(terrain, kScenario, 20000.0, 12000.0);
        qz::battle::BattleRuntime runtime(config, qz::battle::battleRuntimeAbiTag());
        scenes.push_back(
            buildRenderScene(runtime.initialSnapshot(), kPresentationCockpit, folder / "Original"));
        for (int t = 1; t <= kBattleTicks; ++t) {
            runtime.step();
            BattleRenderScene scene =
                buildRenderScene(runtime.exportSnapshot(), kPresentationCockpit, folder / "Original");
            // The synthetic battle's walkers stand at first; here they all walk, so a tick re-poses
            // those whose walk frame (180 ms) changed, as in a battle under way.
            for (CombatantVisual& walker : scene.combatants) {
                walker.animationName = "walk";
                walker.speed = 40.0;
                walker.animationClock = static_cast<std::uint64_t>(t) * kTickMs;
            }
            scenes.push_back(std::move(scene));
        }
    }
    ~SyntheticBattle() {
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }
};

const SyntheticBattle& battle() {
    static const SyntheticBattle instance;
    return instance;
}

bool usable(benchmark::State& state, const BattleRenderScene& scene) {
    if (!scene.ready) {
        state.SkipWithError(("the synthetic battle's scene is not ready: " + scene.status).c_str());
        return false;
    }
    return true;
}

// Everything from nothing: what the first tick of a battle costs.
void BM_SceneCacheFirstBuild(benchmark::State& state) {
    const BattleRenderScene& scene = battle().scenes.front();
    if (!usable(state, scene))
        return;
    for (auto _ : state) {
        BattleGlViewport viewport;
        if (!rebuildBattleScene(viewport, scene)) {
            state.SkipWithError(viewport.status.c_str());
            return;
        }
        benchmark::DoNotOptimize(viewport.cache.ground.vertices.data());
    }
    state.counters["walkers"] = static_cast<double>(scene.combatants.size());
}
BENCHMARK(BM_SceneCacheFirstBuild)->Unit(benchmark::kMillisecond);

// The same scene again: every key unchanged, so no file is read and no mesh is built. The counter
// is the number of meshes whose storage changed over all iterations, which must stay 0.
void BM_SceneCacheUnchangedScene(benchmark::State& state) {
    const BattleRenderScene& scene = battle().scenes.front();
    if (!usable(state, scene))
        return;
    BattleGlViewport viewport;
    if (!rebuildBattleScene(viewport, scene)) {
        state.SkipWithError(viewport.status.c_str());
        return;
    }
    const SceneCache& cache = viewport.cache;
    std::vector<const float*> meshes{
        cache.ground.vertices.empty() ? nullptr : &cache.ground.vertices.front().x,
        cache.terrainObjects.vertices.data()};
    for (const MechRenderRecord& record : cache.mechs)
        meshes.push_back(record.mesh.mesh.vertices.data());
    for (const MechRenderRecord& record : cache.anchorMechs)
        meshes.push_back(record.mesh.mesh.vertices.data());
    double rebuilt = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(rebuildBattleScene(viewport, scene));
        std::size_t m = 2;
        rebuilt += meshes[0] != &cache.ground.vertices.front().x;
        rebuilt += meshes[1] != cache.terrainObjects.vertices.data();
        for (const MechRenderRecord& record : cache.mechs)
            rebuilt += meshes[m++] != record.mesh.mesh.vertices.data();
        for (const MechRenderRecord& record : cache.anchorMechs)
            rebuilt += meshes[m++] != record.mesh.mesh.vertices.data();
    }
    state.counters["meshes_rebuilt"] = rebuilt;
    if (rebuilt != 0)
        state.SkipWithError("an unchanged scene rebuilt a mesh");
}
BENCHMARK(BM_SceneCacheUnchangedScene)->Unit(benchmark::kMicrosecond);

// One update a tick along the battle's first two seconds, every walker walking.
void BM_SceneCacheBattleTicks(benchmark::State& state) {
    const std::vector<BattleRenderScene>& scenes = battle().scenes;
    if (!usable(state, scenes.front()))
        return;
    BattleGlViewport viewport;
    rebuildBattleScene(viewport, scenes.front());
    double reposed = 0;
    std::vector<const float*> meshes;
    // Every iteration runs the same stretch, the two seconds' ticks in order from the first scene
    // rebuilt again off the clock.
    const auto ticks = static_cast<std::int64_t>(scenes.size() - 1);
    for (auto _ : state) {
        state.PauseTiming();
        const bool restarted = rebuildBattleScene(viewport, scenes.front());
        state.ResumeTiming();
        if (!restarted) {
            state.SkipWithError(viewport.status.c_str());
            return;
        }
        for (std::size_t next = 1; next < scenes.size(); ++next) {
            meshes.clear();
            for (const MechRenderRecord& record : viewport.cache.mechs)
                meshes.push_back(record.mesh.mesh.vertices.data());
            if (!rebuildBattleScene(viewport, scenes[next])) {
                state.SkipWithError(viewport.status.c_str());
                return;
            }
            for (std::size_t i = 0; i < meshes.size() && i < viewport.cache.mechs.size(); ++i)
                reposed += meshes[i] != viewport.cache.mechs[i].mesh.mesh.vertices.data();
        }
    }
    state.SetItemsProcessed(state.iterations() * ticks);
    state.counters["per_tick"] =
        benchmark::Counter(static_cast<double>(ticks),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["walkers_reposed_per_tick"] = reposed / static_cast<double>(state.iterations() * ticks);
}
BENCHMARK(BM_SceneCacheBattleTicks)->Unit(benchmark::kMillisecond);

}  // namespace
