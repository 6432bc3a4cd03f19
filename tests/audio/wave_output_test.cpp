/*
 * Runs the audio output against a fake wave device, so the order of device calls can be compared
 * as plain text lists. A test opens an output through the fake's factory, pumps it with a render
 * callback, moves the fake's clock or hands buffers back, and then reads the calls logged since a
 * remembered position. The tests cover the queue length, priming, refilling, reset, waiting, error
 * texts and release. The fake is declared before the output in a scope, so the output is destroyed
 * while the fake still exists.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "audio/wave_output.h"
#include "platform/environment.h"
#include "tests/audio/fake_wave_device.h"

namespace {

using qz::audio::WaveOutput;
using testsupport::FakeWave;
using testsupport::FakeWaveState;

// Starts from an unopened output because open works on an existing pointer, which it replaces on
// success. A queueMs of 0 is passed on as it stands and makes open read the environment variable.
std::unique_ptr<WaveOutput> openOn(const FakeWave& fake, std::uint32_t queueMs = 120) {
    std::unique_ptr<WaveOutput> output = qz::audio::makeWaveOutput();
    WaveOutput::open(output, queueMs, fake.factory());
    return output;
}

// Copies the tail of the log while inside the fake's accessor. The position must come from an
// earlier callCount, since one beyond the end would give an invalid iterator range.
std::vector<std::string> callsSince(const FakeWave& fake, std::size_t from) {
    return fake.with(
        [from](FakeWaveState& s) { return std::vector<std::string>(s.calls.begin() + from, s.calls.end()); });
}

std::size_t callCount(const FakeWave& fake) {
    return fake.with([](FakeWaveState& s) { return s.calls.size(); });
}

// Turns a throw into text so that it can be compared in one expectation. Another exception type
// than std::runtime_error passes through and fails the test by itself, and "no error" makes a
// missing throw visible in the failure output.
std::string errorOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const std::runtime_error& error) {
        return error.what();
    }
    return "no error";
}

// Text outside 40 to 400 falls back to 120 and is not pulled to the nearer limit: "39" and "401"
// both give 120. Both limits themselves are accepted, leading zeros are allowed, and sixteen
// characters are refused.
TEST(WaveOutput, QueueLengthFromTheEnvironment) {
    struct Case {
        std::optional<WideString> value;
        std::uint32_t ms;
    };
    const Case cases[] = {
        {std::nullopt, 120},
        {u"", 120},
        {u"39", 120},
        {u"401", 120},
        {u"4000", 120},
        {u"12a", 120},
        {u"1111111111111111", 120},
        {u"40", 40},
        {u"400", 400},
        {u"0120", 120},
        {u"41", 41},
        {u"000000000000100", 100},  // fifteen characters still count
    };
    for (const Case& c : cases) {
        EXPECT_EQ(qz::audio::queueMillisecondsFromText(c.value), c.ms)
            << (c.value ? platform::utf16ToUtf8(*c.value).value_or("?") : "unset");
    }
}

// A requested length is first held to 40 to 400 and then rounded up to a multiple of four, one
// equal share for each buffer. For 41 the share is 11 ms, so the queue is 44 ms, and at 48 frames
// per millisecond a buffer has 528 frames.
TEST(WaveOutput, QueueIsQuantisedToFourBuffersOfWholeMilliseconds) {
    struct Case {
        std::uint32_t asked;
        std::uint32_t queueMs;
        std::uint32_t frames;
    };
    for (const Case c : {Case{120, 120, 1440}, Case{40, 40, 480}, Case{400, 400, 4800}, Case{41, 44, 528},
                         Case{10, 40, 480}, Case{1000, 400, 4800}}) {
        FakeWave fake;
        const std::unique_ptr<WaveOutput> output = openOn(fake, c.asked);
        EXPECT_EQ(output->queueMilliseconds(), c.queueMs) << c.asked;
        EXPECT_EQ(output->framesPerBuffer(), c.frames) << c.asked;
        // Looks at the last of the four buffers. A frame takes 4 bytes, two channels of 16-bit
        // samples, so 1440 frames need 5760 bytes.
        EXPECT_EQ(fake.with([](FakeWaveState& s) { return s.bytes[3]; }), c.frames * 4) << c.asked;
    }
    // A length of 0 reads the variable.
    ASSERT_TRUE(platform::setEnvironmentVariable("QZ_AUDIO_BUFFER_MS", u"41"));
    FakeWave fake;
    const std::unique_ptr<WaveOutput> output = openOn(fake, 0);
    // Removed straight after opening, as the environment belongs to the whole process and would
    // otherwise carry over into later tests.
    platform::unsetEnvironmentVariable("QZ_AUDIO_BUFFER_MS");
    EXPECT_EQ(output->queueMilliseconds(), 44u);
    EXPECT_EQ(output->framesPerBuffer(), 528u);
}

// Opening prepares the buffers but writes none. The first pump pauses the device, fills and writes
// the four buffers, and restarts it, so playback begins with a full queue.
TEST(WaveOutput, FirstPumpPrimesTheWholeQueue) {
    FakeWave fake;
    const std::unique_ptr<WaveOutput> output = openOn(fake);
    EXPECT_EQ(callsSince(fake, 0), (std::vector<std::string>{"createEvent", "open", "prepare 0", "prepare 1",
                                                             "prepare 2", "prepare 3"}));
    EXPECT_EQ(output->diagnostics(),
              "WinMM audio-compat-1; device=Fake Stereo; queue_ms=120; mmcss=no; submitted=0; empty_queue=0; "
              "max_pump_gap_ms=0");
    std::vector<std::uint32_t> renders;
    const std::size_t before = callCount(fake);
    // The callback runs once per buffer and writes straight into its samples. The marker 1234 must
    // later turn up in what the device received for buffer 2.
    output->pump([&renders](std::int16_t* samples, std::uint32_t frames) {
        renders.push_back(frames);
        samples[0] = 1234;
    });
    EXPECT_EQ(callsSince(fake, before),
              (std::vector<std::string>{"pause", "write 0", "write 1", "write 2", "write 3", "restart"}));
    EXPECT_EQ(renders, (std::vector<std::uint32_t>{1440, 1440, 1440, 1440}));
    EXPECT_EQ(output->submitted(), 4u);
    // A gap is measured between two pumps, so the first one has nothing to measure from.
    EXPECT_EQ(output->maxPumpGapMs(), 0u);
    EXPECT_TRUE(output->primed());
    EXPECT_EQ(fake.with([](FakeWaveState& s) { return s.written.at(2).at(0); }), 1234);
}

// While other buffers are still queued, a returned one is simply written again, without pause or
// restart. Once the four have come back the device has run dry, which is counted and answered with
// a full priming.
TEST(WaveOutput, RefillsOnlyReturnedBuffersAndReprimesWhenTheQueueRanDry) {
    FakeWave fake;
    const std::unique_ptr<WaveOutput> output = openOn(fake);
    auto silence = [](std::int16_t*, std::uint32_t) {};
    output->pump(silence);

    fake.with([](FakeWaveState& s) { s.clock += 35; });
    // Returns buffer 1 alone, so the next pump must pick it by its own state and not start from
    // buffer 0.
    fake.play(1);
    std::size_t before = callCount(fake);
    output->pump(silence);
    EXPECT_EQ(callsSince(fake, before), (std::vector<std::string>{"write 1"}));
    EXPECT_EQ(output->maxPumpGapMs(), 35u);

    // A gap of 20 ms is below the 35 ms seen before, so the maximum stays at 35.
    fake.with([](FakeWaveState& s) { s.clock += 20; });
    fake.playQueued();
    before = callCount(fake);
    output->pump(silence);
    EXPECT_EQ(callsSince(fake, before),
              (std::vector<std::string>{"pause", "write 0", "write 1", "write 2", "write 3", "restart"}));
    EXPECT_EQ(output->emptyQueue(), 1u);
    // Four buffers from the first priming, one refill and four from the second priming make 9.
    EXPECT_EQ(output->submitted(), 9u);
    EXPECT_EQ(output->maxPumpGapMs(), 35u);
    EXPECT_EQ(output->diagnostics(),
              "WinMM audio-compat-1; device=Fake Stereo; queue_ms=120; mmcss=no; submitted=9; empty_queue=1; "
              "max_pump_gap_ms=35");
}

TEST(WaveOutput, ResetRequiresPrimingAgainAndIsNoGap) {
    FakeWave fake;
    const std::unique_ptr<WaveOutput> output = openOn(fake);
    auto silence = [](std::int16_t*, std::uint32_t) {};
    output->pump(silence);
    output->reset();
    EXPECT_FALSE(output->primed());
    // Five seconds pass between reset and pump. The gap stays 0 because reset discards the time of
    // the last pump, and the empty queue is not counted because it was emptied on purpose.
    fake.with([](FakeWaveState& s) { s.clock += 5000; });
    const std::size_t before = callCount(fake);
    output->pump(silence);
    EXPECT_EQ(callsSince(fake, before),
              (std::vector<std::string>{"pause", "write 0", "write 1", "write 2", "write 3", "restart"}));
    EXPECT_EQ(output->maxPumpGapMs(), 0u);
    EXPECT_EQ(output->emptyQueue(), 0u);
}

TEST(WaveOutput, WaitAndSignal) {
    FakeWave fake;
    const std::unique_ptr<WaveOutput> output = openOn(fake);
    output->signal();
    output->wait();  // returns at once on the signalled event and consumes it
    EXPECT_FALSE(fake.with([](FakeWaveState& s) { return s.eventSet; }));
    output->wait();  // a timeout is normal
    fake.with([](FakeWaveState& s) { s.waitFails = true; });
    EXPECT_EQ(errorOf([&] { output->wait(); }), "Audio output event wait failed");
    // An unopened output has no event: signalling it does nothing.
    qz::audio::makeWaveOutput()->signal();
}

TEST(WaveOutput, FailureTexts) {
    struct Case {
        const char* what;
        // A pointer to a member selects which result of the fake is to fail, so one loop serves
        // different device calls.
        std::uint32_t FakeWaveState::*result;
        const char* message;
    };
    const Case atOpen[] = {
        {"open", &FakeWaveState::openResult, "Cannot open stereo audio output (WinMM 2)"},
        {"prepare", &FakeWaveState::prepareResult, "Cannot prepare audio buffer (WinMM 2)"},
    };
    for (const Case& c : atOpen) {
        FakeWave fake;
        fake.with([&c](FakeWaveState& s) { s.*c.result = 2; });
        std::unique_ptr<WaveOutput> output = qz::audio::makeWaveOutput();
        // Kept to show that a failed open leaves the caller's pointer on the same object. The new
        // output is built apart from the old one and takes its place only after success.
        WaveOutput* old = output.get();
        EXPECT_EQ(errorOf([&] { WaveOutput::open(output, 120, fake.factory()); }), c.message) << c.what;
        EXPECT_EQ(output.get(), old);  // the old output stays
        EXPECT_EQ(output->diagnostics(), "WinMM not open");
        // A failure in prepare comes after the device was opened, so the half-built output must
        // have released it again.
        EXPECT_EQ(fake.with([](FakeWaveState& s) { return s.devicesAlive; }), 0) << c.what;
    }
    {
        FakeWave fake;
        fake.with([](FakeWaveState& s) { s.eventFails = true; });
        std::unique_ptr<WaveOutput> output = qz::audio::makeWaveOutput();
        EXPECT_EQ(errorOf([&] { WaveOutput::open(output, 120, fake.factory()); }),
                  "Cannot create audio output event");
    }
    const Case atPump[] = {
        {"pause", &FakeWaveState::pauseResult, "Cannot pause audio for priming (WinMM 4294967295)"},
        {"write", &FakeWaveState::writeResult, "Cannot submit audio buffer (WinMM 4294967295)"},
        {"restart", &FakeWaveState::restartResult, "Cannot start primed audio output (WinMM 4294967295)"},
        {"reset", &FakeWaveState::resetResult, "Cannot reset audio output (WinMM 4294967295)"},
    };
    for (const Case& c : atPump) {
        FakeWave fake;
        const std::unique_ptr<WaveOutput> output = openOn(fake);
        // Set after opening, so that open itself succeeds. The largest 32-bit value also shows
        // that the code is printed unsigned, as 4294967295 and not as -1.
        fake.with([&c](FakeWaveState& s) { s.*c.result = 0xFFFFFFFFu; });
        // Pump and reset share one action: the pause, write and restart failures leave from pump,
        // while in the reset row pump succeeds and reset throws.
        EXPECT_EQ(errorOf([&] {
                      output->pump([](std::int16_t*, std::uint32_t) {});
                      output->reset();
                  }),
                  c.message)
            << c.what;
    }
    EXPECT_NO_THROW(qz::audio::checkWinMM(0, "never"));
}

// A missing name and an empty name both end up as "unknown", so the diagnostics never show a blank
// device field.
TEST(WaveOutput, DeviceWithoutCapabilitiesIsUnknown) {
    FakeWave fake;
    fake.with([](FakeWaveState& s) { s.name.reset(); });
    EXPECT_NE(openOn(fake)->diagnostics().find("device=unknown;"), std::string::npos);
    FakeWave empty;
    empty.with([](FakeWaveState& s) { s.name = std::string(); });
    EXPECT_NE(openOn(empty)->diagnostics().find("device=unknown;"), std::string::npos);
}

TEST(WaveOutput, OpenReplacesTheOldOutputAndDestructionReleasesInOrder) {
    FakeWave first;
    FakeWave second;
    std::unique_ptr<WaveOutput> output = openOn(first);
    output->pump([](std::int16_t*, std::uint32_t) {});
    // The old output is released as part of the replacement, so the first fake's log is already
    // complete while the second output is still open.
    WaveOutput::open(output, 40, second.factory());
    EXPECT_EQ(output->queueMilliseconds(), 40u);
    const std::vector<std::string> calls = first.with([](FakeWaveState& s) { return s.calls; });
    // The last seven calls are the release. Reset comes first so that the device gives its buffers
    // back before they are unprepared, and the device is closed before its event is destroyed.
    const std::vector<std::string> tail(calls.end() - 7, calls.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"reset", "unprepare 0", "unprepare 1", "unprepare 2",
                                              "unprepare 3", "close", "destroy"}));
    EXPECT_EQ(first.with([](FakeWaveState& s) { return s.devicesAlive; }), 0);
}

TEST(WaveOutput, MmcssScopeRecordsTheRegistration) {
    FakeWave fake;
    const std::unique_ptr<WaveOutput> output = openOn(fake);
    // Whether the system grants the higher priority depends on the machine, so the test records
    // the answer and checks that the rest agrees with it.
    bool raised = false;
    {
        qz::audio::MmcssScope scope(*output);
        raised = output->diagnostics().find("mmcss=yes") != std::string::npos;
        EXPECT_NE(output->diagnostics().find(raised ? "mmcss=yes" : "mmcss=no"), std::string::npos);
    }
    platform::AudioThreadPriority again;  // the raise was reverted: it can be had again
    EXPECT_EQ(again.raised(), raised);
}

}  // namespace
