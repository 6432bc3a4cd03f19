// Construction of a typical battle: eight walkers on the full synthetic terrain with every combat
// rule on. It runs once per battle; the terrain preparation that precedes it is measured apart.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "battle/battle_runtime.h"
#include "battle/runtime_abi.h"
#include "battle/snapshot_digest.h"
#include "tests/support/battle_launch_builder.h"

namespace {

constexpr std::uint64_t kScenario = 2;

// The terrain lies in a folder of its own for the program's run.
struct Terrain {
    std::filesystem::path folder = std::filesystem::temp_directory_path() / "qz-battle-bench-terrain";
    testsupport::BattleTerrainFiles files;
    Terrain() {
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        files = testsupport::writeBattleTerrain(folder, kScenario);
    }
    ~Terrain() {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
};

const Terrain& terrain() {
    static const Terrain instance;
    return instance;
}

qz::battle::BattleLaunchConfig typicalLaunch() {
    qz::battle::BattleLaunchConfig config;
    testsupport::addBattleTerrain(config, terrain().files, kScenario);
    testsupport::enableCompleteRules(config);
    config.behaviourMode = qz::battle::kBehaviourReplacement;
    config.playerChassisId = "dravelin";
    const char* allies[] = {"talvek", "ostrevan", "kestrin"};
    for (int i = 0; i < 3; ++i)
        config.alliedRoster.push_back(testsupport::rosterEntry(allies[i], 0, 42000.0 + 600.0 * i, 22000.0));
    const char* opposition[] = {"castovane", "skellion", "mordakel", "tessarin"};
    for (int i = 0; i < 4; ++i)
        config.opposingRoster.push_back(
            testsupport::rosterEntry(opposition[i], 1, 20000.0 + 600.0 * i, 12000.0));
    return config;
}

void BM_BattleConstruction(benchmark::State& state) {
    const qz::battle::BattleLaunchConfig config = typicalLaunch();
    for (auto _ : state) {
        qz::battle::BattleRuntime runtime(config, qz::battle::battleRuntimeAbiTag());
        benchmark::DoNotOptimize(runtime.initialSnapshot().combatants.size());
    }
}
BENCHMARK(BM_BattleConstruction)->Unit(benchmark::kMillisecond);

void BM_TerrainPreparation(benchmark::State& state) {
    for (auto _ : state) {
        qz::battle::BattleLaunchConfig config;
        testsupport::addBattleTerrain(config, terrain().files, kScenario);
        benchmark::DoNotOptimize(config.sceneCatalog.objects.size());
    }
}
BENCHMARK(BM_TerrainPreparation)->Unit(benchmark::kMillisecond);

// One catch-up tick as the driver runs it: step, export and digest, for 2 to 16 walkers split
// between the sides, at a 0.05 s tick. Ticks per second is the items rate.
void BM_TickExportDigest(benchmark::State& state) {
    const auto walkers = static_cast<int>(state.range(0));
    qz::battle::BattleLaunchConfig config = typicalLaunch();
    config.tickSeconds = 0.05;
    config.alliedRoster.clear();
    config.opposingRoster.clear();
    const char* chassis[] = {"talvek",   "ostrevan", "kestrin", "castovane",
                             "skellion", "mordakel", "tessarin"};
    for (int i = 1; i < walkers; ++i) {
        const bool allied = i < walkers / 2;
        auto& roster = allied ? config.alliedRoster : config.opposingRoster;
        roster.push_back(testsupport::rosterEntry(chassis[i % 7], allied ? 0 : 1, 20000.0 + 600.0 * i,
                                                  allied ? 22000.0 : 12000.0));
    }
    qz::battle::BattleRuntime runtime(config, qz::battle::battleRuntimeAbiTag());
    for (auto _ : state) {
        runtime.step();
        benchmark::DoNotOptimize(qz::battle::snapshotDigest(runtime.exportSnapshot()));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TickExportDigest)->Arg(2)->Arg(4)->Arg(8)->Arg(16)->Unit(benchmark::kMicrosecond);

}  // namespace
