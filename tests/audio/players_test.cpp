// The two players with their worker threads, on the fake device (also run under ThreadSanitizer).
#include <gtest/gtest.h>

#include <regex>

#include "platform/wide_string.h"
#include "audio/music_player.h"
#include "audio/speaker_player.h"
#include "tests/audio/audio_test_support.h"
#include "tests/audio/fake_wave_device.h"
#include "tests/audio/mt32_standin_control.h"
#include "tests/support/mus_writer.h"
#include "tests/support/test_time_scale.h"

namespace {

using qz::audio::MusicPlayer;
using qz::audio::MusicTrack;
using qz::audio::SpeakerPlayer;
using testsupport::FakeWave;
using testsupport::FakeWaveState;
using testsupport::ScopedVariable;
using testsupport::TempFolder;

bool startsWith(const std::string& text, const std::string& prefix) {
    // A reverse search from position 0 can match only at the very start, so the rest of the text
    // is not scanned. An empty prefix matches.
    return text.rfind(prefix, 0) == 0;
}

// The player's thread is given five seconds to get there (scaled for slow builds).
bool eventually(const std::function<bool()>& ready) {
    const auto until = std::chrono::steady_clock::now() + testsupport::scaledTimeout(std::chrono::seconds(5));
    while (std::chrono::steady_clock::now() < until) {
        if (ready())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // One last check after the deadline, so a condition that became true during the final sleep
    // still counts.
    return ready();
}

// Waits until the player's status says something other than `notNow`.
std::string statusChangedFrom(const std::function<std::string()>& status, const std::string& notNow) {
    // Filled through the lambda's reference on each poll. After a timeout it holds the last status
    // seen, so the caller's assertion can show it.
    std::string text;
    eventually([&] {
        text = status();
        return !startsWith(text, notNow);
    });
    return text;
}

class MusicPlayerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        standIn.reset();
        testsupport::writeAudioResources(root.path());
        testsupport::writeStandInRoms(root / "mt32 roms");
        // A launch tune short enough to be fed whole by the first render: 6 bytes and the closing
        // all-notes-off.
        testsupport::writeFile(root / "LAUNCH.MUS",
                               testsupport::bytesAsString(testsupport::writeMusFile(
                                   testsupport::MusTrack().noteOn(0, 1, 70, 90).noteOff(2, 1, 70).end())));
    }

    std::size_t writes() const {
        // Slot 0 comes round once per pass over the buffers, so counting its writes counts passes.
        return fake.with([](FakeWaveState& s) { return s.count("write 0"); });
    }

    // Lets the thread run one more pump: all buffers back, then wait until slot 0 is written again.
    void onePass() {
        // The count is taken before the buffers are handed back. Taken afterwards, it could
        // already include the thread's new write, and the wait would then look for one more that
        // may not come.
        const std::size_t before = writes();
        fake.playQueued();
        ASSERT_TRUE(fake.waitUntil([before](const FakeWaveState& s) { return s.count("write 0") > before; }));
    }

    // The notes the stand-in was sent at a time stamp (the "at" lines' bytes).
    std::vector<std::string> queuedBytes() const {
        std::vector<std::string> bytes;
        // The stamp starts at index 3, behind "at ", and the next space ends it: in "at 480 90"
        // that space is at 6, so the text from 7 on, "90", is kept.
        for (const std::string& line : standIn.lines("at "))
            bytes.push_back(line.substr(line.find(' ', 3) + 1));
        return bytes;
    }

    TempFolder root;
    TempFolder program;
    FakeWave fake;
    testsupport::Mt32StandIn standIn;
    ScopedVariable library{"QZ_MT32_DLL", testsupport::mt32StandInPath()};
    ScopedVariable romFolder{"QZ_MT32_ROMS", std::nullopt};
    // Held unset so that the default queue length applies; the status checks expect queue_ms=120.
    ScopedVariable buffer{"QZ_AUDIO_BUFFER_MS", std::nullopt};
};

// One player is started again and again, with the failure moved one stage further each time:
// library, missing song, damaged song, audio device. Each status must name the newest failure, so
// nothing of an earlier one may linger.
TEST_F(MusicPlayerTest, IdleStatusAndFailedStarts) {
    MusicPlayer player(fake.factory());
    EXPECT_EQ(player.statusText(), "Music output not initialised; WinMM not open");
    {
        ScopedVariable missing("QZ_MT32_DLL", root / "absent.so");
        EXPECT_FALSE(player.start(root.path(), program.path()));
        EXPECT_EQ(player.statusText(), "Cannot load MT-32 emulator: " +
                                           platform::pathUtf8(root / "absent.so") + "; WinMM not open");
    }
    std::filesystem::remove(root / "DEATH.MUS");
    EXPECT_FALSE(player.start(root.path(), program.path()));
    EXPECT_EQ(player.statusText(),
              "Cannot open MUS resource: " + platform::pathNarrow(root / "DEATH.MUS") + "; WinMM not open");
    EXPECT_EQ(standIn.liveContexts(), 0);  // the loaded emulator was released again

    testsupport::writeFile(root / "DEATH.MUS", "MThd");
    EXPECT_FALSE(player.start(root.path(), program.path()));
    EXPECT_EQ(player.statusText(), "Truncated MUS resource; WinMM not open");

    // The song is made valid again so that the start gets as far as opening the device, where the
    // result 2 set below turns up in the message.
    testsupport::writeFile(root / "DEATH.MUS", testsupport::bytesAsString(testsupport::inventedMusSong(4)));
    fake.with([](FakeWaveState& s) { s.openResult = 2; });
    EXPECT_FALSE(player.start(root.path(), program.path()));
    EXPECT_EQ(player.statusText(), "Cannot open stereo audio output (WinMM 2); WinMM not open");
    // A failed open must undo the earlier stages too: no library is reported as loaded and no
    // device object is left.
    EXPECT_TRUE(player.loadedLibraryPath().empty());
    EXPECT_EQ(fake.with([](FakeWaveState& s) { return s.devicesAlive; }), 0);
}

TEST_F(MusicPlayerTest, ARequestBeforeTheStartPlaysOnceTheThreadRuns) {
    MusicPlayer player(fake.factory());
    player.play(MusicTrack::Mech);
    player.play(static_cast<MusicTrack>(6));  // outside the tracks: ignored
    // Only the Mech request was counted. The number must also survive the start, which is why it
    // is checked again below.
    EXPECT_EQ(player.requestNumber(), 1u);
    ASSERT_TRUE(player.start(root.path(), program.path()));
    EXPECT_EQ(player.requestedTrack(), MusicTrack::Mech);
    EXPECT_EQ(player.requestNumber(), 1u);
    EXPECT_EQ(player.loadedLibraryPath(), std::filesystem::absolute(testsupport::mt32StandInPath()));
    EXPECT_TRUE(player.start(root.path(), program.path()));  // already running: nothing changes
    // The second start returned true without making another device.
    EXPECT_EQ(fake.with([](FakeWaveState& s) { return s.devicesMade; }), 1);

    // The status and the call list are read only after the restart call, when the first pass has
    // filled the buffers and handled the request made before the start.
    ASSERT_TRUE(fake.waitUntil([](const FakeWaveState& s) { return s.count("restart") >= 1; }));
    const std::string status = player.statusText();
    EXPECT_TRUE(
        std::regex_match(status, std::regex("Munt 9\\.8\\.7-standin; Stand-in control 1\\.07; Stand-in PCM; "
                                            "48000 Hz stereo; WinMM audio-compat-1; device=Fake Stereo; "
                                            "queue_ms=120; mmcss=(yes|no); submitted=[0-9]+; "
                                            "empty_queue=[0-9]+; max_pump_gap_ms=0")))
        << status;
    // The request reset the stream, stopped all notes and fed the song from its start.
    const std::vector<std::string> calls = fake.with([](FakeWaveState& s) { return s.calls; });
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "reset"), 1);
    EXPECT_EQ(standIn.lines("flush").size(), 1u);
    EXPECT_EQ(standIn.lines("now").size(), 16u);
    const std::vector<std::string> bytes = queuedBytes();
    ASSERT_GE(bytes.size(), 4u);
    EXPECT_EQ(bytes[0], "c0");  // the invented tune's program change comes first
}

TEST_F(MusicPlayerTest, TwoRequestsBetweenPassesRestartOnceOnTheSecond) {
    MusicPlayer player(fake.factory());
    ASSERT_TRUE(player.start(root.path(), program.path()));
    ASSERT_TRUE(fake.waitUntil([](const FakeWaveState& s) { return s.count("restart") >= 1; }));
    // Hold the thread inside its next pump, where it holds no lock.
    fake.with([](FakeWaveState& s) { s.holdWrites = true; });
    // Returning the buffers makes the thread write again, and that write then blocks. Both
    // requests below therefore arrive while a single pump is under way.
    fake.playQueued();
    ASSERT_TRUE(fake.waitUntil([](const FakeWaveState& s) { return s.writeHeld; }));
    standIn.reset();
    player.play(MusicTrack::MechBar);
    player.play(MusicTrack::Victory);
    fake.with([](FakeWaveState& s) { s.holdWrites = false; });
    // The first pass may be satisfied by writes of the pump that was being held; the second gives
    // the thread a pump that began after both requests.
    onePass();
    onePass();
    // Two requests but a single flush: the thread acts on the latest request, and MechBar is never
    // started.
    EXPECT_EQ(standIn.lines("flush").size(), 1u);
    EXPECT_EQ(fake.with([](FakeWaveState& s) { return s.count("reset"); }), 1u);
    // Track 5's tune starts a fourth above track 2's: its first note is 48 + 5.
    const std::vector<std::string> bytes = queuedBytes();
    ASSERT_GE(bytes.size(), 5u);
    // Indexes 0 and 1 hold the program change and its number, so the note-on status is at 2 and
    // the note at 3. Hex 35 is 53, which is 48 + 5.
    EXPECT_EQ(bytes[2], "90");
    EXPECT_EQ(bytes[3], "35");
}

TEST_F(MusicPlayerTest, SilenceAndTheSameTrackAgain) {
    MusicPlayer player(fake.factory());
    player.play(MusicTrack::Launch);
    ASSERT_TRUE(player.start(root.path(), program.path()));
    onePass();
    const std::size_t fed = queuedBytes().size();
    // The note-on and note-off take three bytes each, and the closing all-notes-off takes 48, so
    // one complete run of the tune is 54 bytes.
    ASSERT_EQ(fed, 6u + 48u);
    player.play(MusicTrack::Launch);  // the same track restarts from its beginning
    onePass();
    onePass();
    // One flush for the request made before the start and one for the repeat. Asking for the track
    // already playing is not skipped, so the bytes double to 108.
    EXPECT_EQ(standIn.lines("flush").size(), 2u);
    EXPECT_EQ(queuedBytes().size(), 2 * fed);

    player.play(MusicTrack::Silence);
    onePass();
    // Counted after the pass that takes up the silence, so the growth checked below comes from
    // rendering with no song.
    const std::size_t renders = standIn.lines("render").size();
    onePass();
    EXPECT_EQ(standIn.lines("flush").size(), 3u);
    EXPECT_EQ(queuedBytes().size(), 2 * fed);            // nothing more is fed
    EXPECT_GT(standIn.lines("render").size(), renders);  // but the emulator keeps rendering
}

TEST_F(MusicPlayerTest, AWinMMFailureEndsTheThreadWithItsMessage) {
    MusicPlayer player(fake.factory());
    ASSERT_TRUE(player.start(root.path(), program.path()));
    ASSERT_TRUE(fake.waitUntil([](const FakeWaveState& s) { return s.count("restart") >= 1; }));
    // Writes fail from here on. The pass started by the returned buffers meets the error on the
    // worker thread, which can report it only through the status text.
    fake.with([](FakeWaveState& s) { s.writeResult = 11; });
    fake.playQueued();
    // A running player's status starts with the emulator's name, so the wait ends once the failure
    // message has replaced it.
    const std::string status = statusChangedFrom([&] { return player.statusText(); }, "Munt");
    EXPECT_TRUE(startsWith(status, "Cannot submit audio buffer (WinMM 11); WinMM audio-compat-1;")) << status;
    // The thread has ended, yet the start reports success, so a caller does not take the failed
    // output for a player that was never started.
    EXPECT_TRUE(player.start(root.path(), program.path()));  // the player stays in place, silent
}

class SpeakerPlayerTest : public ::testing::Test {
  protected:
    void SetUp() override { testsupport::writeAudioResources(root.path()); }

    TempFolder root;
    FakeWave fake;
    ScopedVariable buffer{"QZ_AUDIO_BUFFER_MS", std::nullopt};
};

TEST_F(SpeakerPlayerTest, QueueBeforeTheStart) {
    SpeakerPlayer player(fake.factory());
    EXPECT_EQ(player.statusText(), "PC Speaker output not initialised; WinMM not open");
    player.play(15, 1);  // not a program: ignored
    EXPECT_TRUE(player.queuedRequests().empty());
    // One request more than the queue holds. The priority equals the running index, which shows
    // exactly which request was dropped.
    for (std::uint32_t i = 0; i < 129; ++i)
        player.play(static_cast<std::uint16_t>(i % 15), static_cast<std::uint16_t>(i));
    const std::vector<std::uint32_t> queue = player.queuedRequests();
    ASSERT_EQ(queue.size(), 128u);
    // A request is packed with the program in the low 16 bits and the priority in the high 16.
    // Index 1 is now the oldest, and the newest is 128 % 15 = 8 with priority 128.
    EXPECT_EQ(queue.front(), (1u % 15) | (1u << 16));  // the first request was pushed out
    EXPECT_EQ(queue.back(), (128u % 15) | (128u << 16));
    player.stopAll();
    EXPECT_TRUE(player.queuedRequests().empty());
    EXPECT_EQ(player.stopCount(), 1u);
}

TEST_F(SpeakerPlayerTest, FailedStarts) {
    SpeakerPlayer player(fake.factory());
    std::filesystem::remove(root / "DROSKSND.SND");
    EXPECT_FALSE(player.start(root.path()));
    EXPECT_EQ(player.statusText(), "Cannot open DROSKSND.SND; WinMM not open");
    // Four bytes are far short of the 35 that precede the bank, so the container check refuses the
    // file.
    testsupport::writeFile(root / "DROSKSND.SND", "SND:");
    EXPECT_FALSE(player.start(root.path()));
    EXPECT_EQ(player.statusText(), "Unsupported PC Speaker container; WinMM not open");
}

TEST_F(SpeakerPlayerTest, PlaysProgramsOnItsThreadAndStopsThemAll) {
    SpeakerPlayer player(fake.factory());
    // Unlike the music player, which keeps a request made before its start, this one drops it.
    player.play(3, 1);  // not carried over into the started player
    ASSERT_TRUE(player.start(root.path()));
    EXPECT_TRUE(player.queuedRequests().empty());
    ASSERT_TRUE(fake.waitUntil([](const FakeWaveState& s) { return s.count("restart") >= 1; }));
    EXPECT_TRUE(
        std::regex_match(player.statusText(),
                         std::regex("PC Speaker: 15 original programs,48 kHz output; WinMM audio-compat-1; "
                                    "device=Fake Stereo; queue_ms=120; mmcss=(yes|no); submitted=[0-9]+; "
                                    "empty_queue=[0-9]+; max_pump_gap_ms=0")))
        << player.statusText();

    // Finds the largest absolute sample from a given buffer on. Widening to int first lets -32768
    // become 32768 without overflow.
    auto loudness = [this](std::size_t fromBuffer) {
        return fake.with([fromBuffer](FakeWaveState& s) {
            int peak = 0;
            for (std::size_t b = fromBuffer; b < s.written.size(); ++b) {
                for (std::int16_t v : s.written[b])
                    peak = std::max(peak, std::abs(static_cast<int>(v)));
            }
            return peak;
        });
    };
    auto buffersWritten = [this] { return fake.with([](FakeWaveState& s) { return s.written.size(); }); };
    // The buffers written so far are silent, which also confirms that the request made before the
    // start was dropped.
    EXPECT_EQ(loudness(0), 0);

    // The signal count shows whether a call woke the thread: an ignored program must leave it
    // alone, and an accepted one must add exactly one.
    const std::uint64_t signalsBefore = fake.with([](FakeWaveState& s) { return s.signals; });
    player.play(15, 9);  // ignored, and wakes nothing
    EXPECT_EQ(fake.with([](FakeWaveState& s) { return s.signals; }), signalsBefore);

    player.play(4, 10);
    EXPECT_EQ(fake.with([](FakeWaveState& s) { return s.signals; }), signalsBefore + 1);
    // The request is applied at the thread's next pass; the buffers it fills carry the tone.
    ASSERT_TRUE(eventually([&] { return player.queuedRequests().empty(); }));
    // An empty queue means the thread has taken the request. Measuring from this index leaves out
    // the silent buffers written earlier.
    std::size_t from = buffersWritten();
    fake.playQueued();
    ASSERT_TRUE(fake.waitUntil([from](const FakeWaveState& s) { return s.written.size() >= from + 4; }));
    EXPECT_GT(loudness(from), 1000);

    // stopAll then play before the next pass: the voices are reset first, then the new program starts.
    fake.with([](FakeWaveState& s) { s.holdWrites = true; });
    fake.playQueued();
    ASSERT_TRUE(fake.waitUntil([](const FakeWaveState& s) { return s.writeHeld; }));
    // Both calls are made while the thread is held in a write, so one later pass finds the stop
    // and the new request together. Were the request handled first, the reset would silence the
    // new program.
    player.stopAll();
    player.play(0, 5);
    fake.with([](FakeWaveState& s) { s.holdWrites = false; });
    // The reset's pass primes the stream again with the new program.
    ASSERT_TRUE(fake.waitUntil([](const FakeWaveState& s) {
        return s.count("reset") == 1 && s.written.size() >= s.writtenAtLastReset + 4;
    }));
    // Only buffers written after the reset are measured, so the tone of program 4 cannot make this
    // pass.
    EXPECT_GT(loudness(fake.with([](FakeWaveState& s) { return s.writtenAtLastReset; })), 1000);
    EXPECT_EQ(player.stopCount(), 1u);
}

// Destroys players that were never started, that failed to start and that are running. The device
// state is declared outside those scopes, so it can be checked once they are gone.
TEST(AudioPlayers, DestroyInEveryState) {
    FakeWave fake;
    { MusicPlayer idle(fake.factory()); }
    { SpeakerPlayer idle(fake.factory()); }
    {
        TempFolder empty;
        MusicPlayer music(fake.factory());
        SpeakerPlayer speaker(fake.factory());
        ScopedVariable none("QZ_MT32_DLL", empty / "none");
        EXPECT_FALSE(music.start(empty.path(), empty.path()));
        EXPECT_FALSE(speaker.start(empty.path()));
    }
    {
        TempFolder root;
        testsupport::writeAudioResources(root.path());
        SpeakerPlayer speaker(fake.factory());
        ASSERT_TRUE(speaker.start(root.path()));
        // The player is destroyed right after this call, possibly with the request still waiting
        // in its queue.
        speaker.play(1, 1);
    }
    EXPECT_EQ(fake.with([](FakeWaveState& s) { return s.devicesAlive; }), 0);
}

}  // namespace
