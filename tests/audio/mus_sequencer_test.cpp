#include <gtest/gtest.h>

#include "audio/mus_sequencer.h"
#include "tests/audio/audio_test_support.h"
#include "tests/audio/mt32_standin_control.h"

namespace {

using qz::audio::MusEvent;
using qz::audio::MusSequencer;
using qz::audio::MusSong;
using qz::audio::renderMusic;

// Event times count 96,000,000 units a second, so one output frame is 2000 units.
constexpr std::uint64_t kUnitsPerFrame = 96000000 / 48000;

class MusSequencerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        standIn.reset();
        testsupport::writeStandInRoms(roms.path());
    }

    // The start count is scripted before loading, and SetUp has already zeroed the rendered
    // frames, so the clock begins exactly at startCount.
    void load(std::uint32_t startCount) {
        standIn.configure(false, 0, 48000, startCount);
        qz::audio::loadMt32(synth, testsupport::mt32StandInPath(), roms.path());
    }

    std::vector<std::int16_t> render(std::uint32_t frames) {
        std::vector<std::int16_t> out(static_cast<std::size_t>(frames) * 2, -1);
        renderMusic(sequencer, *synth, out.data(), frames);
        return out;
    }

    // The stand-in's calls after loading, without the loading itself.
    std::vector<std::string> playback() {
        std::vector<std::string> lines = standIn.log();
        // Skips the seven lines a load writes: create, two ROMs, rate, open, gain and reverb. Call
        // it only after load(), since a shorter log would put the start past the end.
        return std::vector<std::string>(lines.begin() + 7, lines.end());
    }

    testsupport::Mt32StandIn standIn;
    testsupport::TempFolder roms;
    std::unique_ptr<qz::audio::Mt32Synth> synth;
    MusSequencer sequencer;
};

TEST_F(MusSequencerTest, BlocksOf480FramesServeAnyRequestSize) {
    load(1000);
    // With no song the sequencer still renders, so the block handling can be tested alone.
    sequencer.reset(nullptr);
    const std::vector<std::int16_t> first = render(100);
    EXPECT_EQ(standIn.lines("render").size(), 1u);
    EXPECT_EQ(first[0], 1000);  // the stand-in's left channel is its internal clock
    // The first request left 480 - 100 = 380 frames, and this one takes exactly those, so no new
    // block is rendered.
    const std::vector<std::int16_t> second = render(380);
    EXPECT_EQ(standIn.lines("render").size(), 1u);
    // In whole numbers 100 * 2 / 3 is 66, giving 1066; the last frame of the block gives 1000 +
    // 319 = 1319.
    EXPECT_EQ(second[0], 1000 + 100 * 2 / 3);  // frame 100 of the same block
    EXPECT_EQ(second[2 * 379], 1000 + 479 * 2 / 3);
    // A single frame forces a second full block, of which 479 frames stay for later.
    render(1);
    EXPECT_EQ(standIn.lines("render"), (std::vector<std::string>{"render 480", "render 480"}));
    EXPECT_EQ(sequencer.framesRendered, 960u);
    EXPECT_EQ(sequencer.undelivered, 479u);
}

TEST_F(MusSequencerTest, LookAheadOf1504FramesWithInternalTimeStamps) {
    load(5000);
    MusSong song;
    // The second and third events lie just on and just past the look-ahead limit, so one frame
    // decides which block queues them.
    song.events = {MusEvent{1, 0x90, 0}, MusEvent{1, 0x3C, 1504 * kUnitsPerFrame},
                   MusEvent{2, 0x64, 1505 * kUnitsPerFrame}};
    sequencer.reset(&song);
    render(480);
    // One internal sample is 3000 units: 1504 * 2000 / 3000 is 1002.67, rounded down and added to
    // 5000 gives 6002. Events are queued before the block is rendered.
    EXPECT_EQ(playback(), (std::vector<std::string>{"at 5000 90", "at 6002 3c", "render 480"}));
    render(480);
    // 1505 output frames are 1003.33 internal samples after the anchor.
    EXPECT_EQ(playback(), (std::vector<std::string>{"at 5000 90", "at 6002 3c", "render 480", "at 6003 64",
                                                    "render 480"}));
    render(4800);
    EXPECT_EQ(standIn.lines("at").size(), 3u);  // nothing loops
}

TEST_F(MusSequencerTest, TimeStampsWrapWithTheEmulatorsClock) {
    // The start is 256 samples short of the 32-bit wrap, so an event 320 samples later must be
    // stamped 320 - 256 = 64.
    load(0xFFFFFF00u);
    MusSong song;
    song.events = {MusEvent{1, 0xF8, 96000000ull / 100}};  // 10 ms: 320 internal samples later
    sequencer.reset(&song);
    render(480);
    EXPECT_EQ(standIn.lines("at"), (std::vector<std::string>{"at 64 f8"}));
}

TEST_F(MusSequencerTest, ANewSongStartsAtTheEmulatorsCurrentTime) {
    load(0);
    MusSong first;
    // The second event lies three seconds in, far beyond the 4800 frames played plus the
    // look-ahead, so it is still waiting when the song is replaced.
    first.events = {MusEvent{1, 0x90, 0}, MusEvent{1, 0x80, 3 * 48000 * kUnitsPerFrame}};
    MusSong second;
    second.events = {MusEvent{1, 0x91, 0}};
    sequencer.reset(&first);
    render(4800);  // ten blocks: 3200 internal samples
    qz::audio::mt32AllNotesOff(*synth);
    sequencer.reset(&second);
    // Resetting only marks the song as not started. The clock is read at the next render, so the
    // song is anchored to the time when it is really heard.
    EXPECT_FALSE(sequencer.started);
    render(480);
    const std::vector<std::string> calls = playback();
    ASSERT_GE(calls.size(), 20u);
    // Counted from the end: one flush, 16 channel messages, one queued byte and one render call
    // make 19 lines.
    EXPECT_EQ(calls[calls.size() - 19], "flush");
    EXPECT_EQ(calls[calls.size() - 2], "at 3200 91");
    EXPECT_EQ(calls.back(), "render 480");
    EXPECT_EQ(sequencer.baseSampleCount, 3200u);
    // The space in the prefix is part of the stamp line's form. One line belongs to each song.
    EXPECT_EQ(standIn.lines("at ").size(), 2u);  // the first song's end was never queued
}

}  // namespace
