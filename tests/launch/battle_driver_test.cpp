// The fixed-step driver on a scripted clock: how many ticks a timer message runs, the step grid,
// the tick counter's wrap, the pauses and the one-shot tick of a command-map order.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "battle/runtime_abi.h"
#include "launch/battle_driver.h"

namespace {

class RecordingHooks final : public BattleTickHooks {
  public:
    void sampleInput(qz::battle::BattleRuntime&) override { ++samples; }
    void tickRan(BattleContext& context) override {
        // The fresh snapshot is current; the clock has not moved on yet.
        ticks.push_back(context.currentSnapshot.tick);
        clocks.push_back(context.stepClock);
    }
    int samples = 0;
    std::vector<std::uint64_t> ticks;
    std::vector<std::uint32_t> clocks;
};

// A live battle of one walker in the cockpit, its step clock at `stepClock`.
BattleContext liveBattle(std::uint32_t stepClock, std::uint32_t interval = 50) {
    BattleContext c;
    c.runtime.emplace(qz::battle::BattleLaunchConfig{}, qz::battle::battleRuntimeAbiTag());
    c.currentSnapshot = c.runtime->exportSnapshot();
    c.previousSnapshot = c.currentSnapshot;
    c.live = true;
    c.presentationMode = 3;
    c.stepClock = stepClock;
    c.stepIntervalMs = interval;
    c.interpolationFactor = 0.5;
    return c;
}

bool drive(BattleContext& c, std::uint32_t now, RecordingHooks& hooks, bool mapPresentation = false,
           bool outcomeValid = false) {
    return runBattleCatchUp(c, outcomeValid, mapPresentation, now, hooks);
}

struct TimingCase {
    const char* name;
    std::uint32_t stepClock;
    std::uint32_t interval;
    std::uint32_t now;
    std::uint64_t ticks;
    std::uint32_t stepClockAfter;
};

class DriverTiming : public ::testing::TestWithParam<TimingCase> {};

TEST_P(DriverTiming, RunsTheTicksDueOnTheGrid) {
    const TimingCase& t = GetParam();
    BattleContext c = liveBattle(t.stepClock, t.interval);
    RecordingHooks hooks;
    const bool entered = drive(c, t.now, hooks);
    EXPECT_EQ(entered, t.ticks > 0);
    EXPECT_EQ(c.tickCount, t.ticks);
    EXPECT_EQ(c.runtime->tickCount(), t.ticks);
    EXPECT_EQ(c.stepClock, t.stepClockAfter);
    EXPECT_EQ(hooks.samples, static_cast<int>(t.ticks));  // every ordinary tick samples the controls
    // Each tick saw its own fresh snapshot, the clock still at the tick's grid time.
    ASSERT_EQ(hooks.ticks.size(), t.ticks);
    for (std::size_t i = 0; i < hooks.ticks.size(); ++i) {
        EXPECT_EQ(hooks.ticks[i], i + 1);
        EXPECT_EQ(hooks.clocks[i],
                  t.stepClock + static_cast<std::uint32_t>(i) * std::max<std::uint32_t>(1, t.interval));
    }
    EXPECT_EQ(c.active, t.ticks > 0);
    // Untouched when the timing test kept the driver out, 0 after any run.
    EXPECT_EQ(c.interpolationFactor, t.ticks > 0 ? 0.0 : 0.5);
}

const TimingCase kTimingCases[] = {
    {"TwoTicksAt120Ms", 1000, 50, 1120, 2, 1100},
    {"NothingAt49Ms", 1000, 50, 1049, 0, 1000},
    {"OneTickAtExactlyOneInterval", 1000, 50, 1050, 1, 1050},
    {"EveryMissedTickAfterAStall", 1000, 50, 1000 + 50 * 40 + 7, 40, 3000},
    {"AcrossTheCountersWrap", 0xFFFFFFE0u, 50, 0x12, 1, 0x12},
    {"NoBurstAtTheWrap", 0xFFFFFFF0u, 50, 0x10, 0, 0xFFFFFFF0u},
    {"IntervalZeroCountsAsOne", 1000, 0, 1005, 5, 1005},
    {"ARuntimeTickOf33Ms", 1000, 33, 1100, 3, 1099},
};

INSTANTIATE_TEST_SUITE_P(Driver, DriverTiming, ::testing::ValuesIn(kTimingCases),
                         [](const auto& row) { return std::string(row.param.name); });

struct PauseCase {
    const char* name;
    std::function<void(BattleContext&, bool& mapPresentation, bool& outcomeValid)> arrange;
};

class DriverPause : public ::testing::TestWithParam<PauseCase> {};

TEST_P(DriverPause, TouchesNothingHoweverMuchTimePassed) {
    BattleContext c = liveBattle(1000);
    bool map = false;
    bool outcome = false;
    GetParam().arrange(c, map, outcome);
    RecordingHooks hooks;
    EXPECT_FALSE(drive(c, 1000 + 60000, hooks, map, outcome));
    EXPECT_EQ(c.tickCount, 0u);
    EXPECT_EQ(c.stepClock, 1000u);
    EXPECT_EQ(c.interpolationFactor, 0.5);
    EXPECT_EQ(hooks.samples, 0);
    if (c.runtime) {
        EXPECT_EQ(c.runtime->tickCount(), 0u);
    }
}

const PauseCase kPauseCases[] = {
    {"RetreatPromptOpen", [](BattleContext& c, bool&, bool&) { c.retreatPromptOpen = true; }},
    {"StatusPageOpen", [](BattleContext& c, bool&, bool&) { c.statusPageOpen = true; }},
    {"MapPresentation", [](BattleContext&, bool& map, bool&) { map = true; }},
    {"OutcomeAlreadyValid", [](BattleContext&, bool&, bool& outcome) { outcome = true; }},
    {"NotLive", [](BattleContext& c, bool&, bool&) { c.live = false; }},
    {"NoRuntime", [](BattleContext& c, bool&, bool&) { c.runtime.reset(); }},
    {"OneShotButThePromptIsOpen",
     [](BattleContext& c, bool& map, bool&) {
         map = true;
         c.oneShotStepPending = true;
         c.retreatPromptOpen = true;
     }},
};

INSTANTIATE_TEST_SUITE_P(Driver, DriverPause, ::testing::ValuesIn(kPauseCases),
                         [](const auto& row) { return std::string(row.param.name); });

CommandMapRequest orderRequest() {
    CommandMapRequest request;
    request.hasCommand = true;
    request.command.hasOrder = true;
    request.command.tick = 0;
    return request;
}

TEST(DriverOneShot, AnOrderRunsOneUnsampledTickAfterAWholeInterval) {
    // A request at T runs nothing at T+16 and one tick at T+50, with the clock then at T+50.
    const std::uint32_t t = 70000;
    BattleContext c = liveBattle(1000);
    c.presentationMode = 1;
    c.lastRenderTime = 9;
    applyCommandMapRequest(c, orderRequest(), t);
    EXPECT_TRUE(c.oneShotStepPending);
    EXPECT_EQ(c.stepClock, t);
    EXPECT_EQ(c.lastRenderTime, 0u);
    EXPECT_EQ(c.runtime->inputQueue.size(), 1u);

    RecordingHooks hooks;
    EXPECT_FALSE(drive(c, t + 16, hooks, true));
    EXPECT_EQ(c.tickCount, 0u);
    EXPECT_TRUE(drive(c, t + 50, hooks, true));
    EXPECT_EQ(c.tickCount, 1u);
    EXPECT_EQ(hooks.samples, 0);  // pending requests wait for the next ordinary tick
    EXPECT_FALSE(c.oneShotStepPending);
    EXPECT_EQ(c.stepClock, t + 50);
    EXPECT_TRUE(c.runtime->inputQueue.empty());
    // The map holds the battle still again.
    EXPECT_FALSE(drive(c, t + 5000, hooks, true));
    EXPECT_EQ(c.tickCount, 1u);
}

TEST(DriverOneShot, RunsAloneEvenAfterAStallAndRestartsTheClock) {
    BattleContext c = liveBattle(1000);
    applyCommandMapRequest(c, orderRequest(), 2000);
    RecordingHooks hooks;
    EXPECT_TRUE(drive(c, 2500, hooks));  // ten intervals due, one tick run
    EXPECT_EQ(c.tickCount, 1u);
    EXPECT_EQ(c.stepClock, 2500u);
    EXPECT_TRUE(drive(c, 2600, hooks));
    EXPECT_EQ(c.tickCount, 3u);
    EXPECT_EQ(hooks.samples, 2);
    EXPECT_EQ(c.stepClock, 2600u);
}

TEST(DriverOneShot, ARequestWithoutACommandOnlySwitchesAndRestartsTheClock) {
    BattleContext c = liveBattle(1000);
    c.presentationMode = 1;
    CommandMapRequest request;
    request.switchToCockpit = true;
    request.openStatusPage = true;
    applyCommandMapRequest(c, request, 5000);
    EXPECT_FALSE(c.oneShotStepPending);
    EXPECT_EQ(c.presentationMode, 3);
    EXPECT_FALSE(c.statusPageOpen);  // no lance: nothing to show
    EXPECT_EQ(c.stepClock, 5000u);
    c.lanceMechIndices = {2};
    applyCommandMapRequest(c, request, 5001);
    EXPECT_TRUE(c.statusPageOpen);
    EXPECT_TRUE(c.runtime->inputQueue.empty());
}

TEST(DriverEnd, TheTickLimitStopsACatchUpPartWay) {
    BattleContext c = liveBattle(1000);
    c.tickLimit = {3, true};
    RecordingHooks hooks;
    EXPECT_FALSE(battleReachedItsEnd(c));
    EXPECT_TRUE(drive(c, 1000 + 50 * 10, hooks));
    EXPECT_EQ(c.tickCount, 3u);
    EXPECT_EQ(c.stepClock, 1150u);
    EXPECT_TRUE(battleReachedItsEnd(c));
    // At the limit the driver starts (the finaliser follows) but runs no tick.
    EXPECT_TRUE(drive(c, 1000 + 50 * 20, hooks));
    EXPECT_EQ(c.tickCount, 3u);
}

TEST(DriverEnd, AnOutcomeStopsTheLoopBeforeTheNextTick) {
    BattleContext c = liveBattle(1000);
    qz::battle::InputCommand retreat;  // the third tick ends the battle
    retreat.tick = 2;
    retreat.retreat = true;
    qz::battle::queueInputCommand(*c.runtime, retreat);
    RecordingHooks hooks;
    EXPECT_TRUE(drive(c, 1000 + 50 * 30, hooks));
    ASSERT_TRUE(c.runtime->finalOutcome().has_value());
    EXPECT_TRUE(battleReachedItsEnd(c));
    EXPECT_EQ(c.tickCount, 3u);
    EXPECT_EQ(c.stepClock, 1150u);
    EXPECT_TRUE(drive(c, 1000 + 50 * 60, hooks));
    EXPECT_EQ(c.tickCount, 3u);
}

}  // namespace
