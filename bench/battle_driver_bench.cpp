// The driver's catch-up after a stall: 1,000 missed ticks run in one call, as the driver runs them
// (the controls sampled, step, the snapshot shifted and exported, the sound cues derived and the
// log lines formed), for the eight walkers of a typical battle. The catch-up has no bound on
// purpose; this measures what a long stall costs.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>

#include "battle/runtime_abi.h"
#include "launch/battle_driver.h"
#include "launch/battle_driver_log.h"
#include "launch/battle_input.h"
#include "presentation/sound_cues.h"
#include "tests/support/battle_launch_builder.h"

namespace {

constexpr std::uint64_t kScenario = 2;
constexpr std::uint32_t kCaughtUpTicks = 1000;

class DriverHooks final : public BattleTickHooks {
  public:
    explicit DriverHooks(BattleContext& context) : context_(context) {}
    void sampleInput(qz::battle::BattleRuntime& runtime) override {
        for (const qz::battle::InputCommand& command :
             sampleBattleInput(context_, runtime.tickCount(), runtime.playerCombatantId(), HeldBattleKeys{},
                               MouseLookInput{}))
            qz::battle::queueInputCommand(runtime, command);
    }
    void tickRan(BattleContext& context) override {
        cues += deriveSoundCues(context.previousSnapshot, context.currentSnapshot).size();
        lines += battleTickLogLines(context).size();
    }
    std::uint64_t cues = 0;
    std::uint64_t lines = 0;

  private:
    BattleContext& context_;
};

void BM_DriverCatchUp1000Ticks(benchmark::State& state) {
    static const testsupport::ScratchBattleTerrain terrain("qz-driver-bench-terrain", kScenario);
    BattleContext prepared;
    prepared.runtime.emplace(testsupport::eightWalkerLaunch(terrain.files, kScenario, 24000.0, 12000.0),
                             qz::battle::battleRuntimeAbiTag());
    prepared.currentSnapshot = prepared.runtime->exportSnapshot();
    prepared.live = true;
    prepared.presentationMode = 3;  // the cockpit: a stepping presentation
    prepared.throttle = 1.0;
    constexpr std::uint32_t kStart = 100000;
    prepared.stepClock = kStart;
    const std::uint32_t now = kStart + kCaughtUpTicks * prepared.stepIntervalMs;
    // Every iteration catches up the same first 1,000 ticks of the battle, from a copy of the
    // prepared battle made while the timer is paused: a battle carried on from one iteration to
    // the next measured another stretch each time, and the figures did not repeat.
    BattleContext context;
    DriverHooks hooks(context);
    for (auto _ : state) {
        state.PauseTiming();
        context = prepared;
        state.ResumeTiming();
        runBattleCatchUp(context, false, false, now, hooks);
        if (context.stepClock != now) {
            state.SkipWithError("the catch-up did not run every missed tick");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * kCaughtUpTicks);
    state.counters["cues_per_catch_up"] =
        static_cast<double>(hooks.cues) / static_cast<double>(std::max<std::int64_t>(1, state.iterations()));
}
BENCHMARK(BM_DriverCatchUp1000Ticks)->Unit(benchmark::kMillisecond);

}  // namespace
