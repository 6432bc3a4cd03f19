// One second of PC-speaker audio through the synthesiser, and one second of sequenced music
// through the stand-in MT-32 library, each rendered in buffers of the default 30 ms. The
// "realtime" counter is seconds of audio per second of work: its inverse is the share of real
// time the worker thread spends rendering.
#include <benchmark/benchmark.h>

#include <fstream>
#include <random>

#include "audio/mus_sequencer.h"
#include "audio/speaker_synth.h"
#include "tests/support/mus_writer.h"
#include "tests/support/speaker_bank_writer.h"

namespace {

constexpr std::uint32_t kFramesPerBuffer = 1440;
constexpr std::uint32_t kFramesPerSecond = 48000;

void BM_SpeakerOneSecond(benchmark::State& state) {
    const std::vector<std::uint8_t> file = testsupport::writeSpeakerBank(testsupport::inventedSpeakerBank());
    qz::audio::SpeakerSynth synth(qz::audio::parseSpeakerBank(file));
    std::vector<std::int16_t> buffer(kFramesPerBuffer * 2);
    for (auto _ : state) {
        synth.reset();
        for (std::uint16_t program = 0; program < 4; ++program)
            synth.startProgram(program * 3, 10 + program);
        for (std::uint32_t done = 0; done < kFramesPerSecond; done += kFramesPerBuffer) {
            qz::audio::renderSpeaker(synth, buffer.data(), kFramesPerBuffer, kFramesPerSecond);
            benchmark::DoNotOptimize(buffer.data());
        }
    }
    state.counters["realtime"] = benchmark::Counter(1.0, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_SpeakerOneSecond)->Unit(benchmark::kMicrosecond);

// A dense song: a chord change every eighth note at 120 quarters a minute, on four channels.
qz::audio::MusSong denseSong() {
    testsupport::MusTrack track;
    for (int step = 0; step < 16; ++step) {
        for (std::uint8_t channel = 0; channel < 4; ++channel) {
            track.noteOn(0, channel, static_cast<std::uint8_t>(48 + 3 * channel + step % 12), 90);
        }
        for (std::uint8_t channel = 0; channel < 4; ++channel) {
            track.noteOff(channel == 0 ? 48 : 0, channel,
                          static_cast<std::uint8_t>(48 + 3 * channel + step % 12));
        }
    }
    return qz::audio::parseMus(testsupport::writeMusFile(track.end()));
}

void BM_MusicOneSecond(benchmark::State& state) {
    std::random_device seed;
    const std::filesystem::path roms =
        std::filesystem::temp_directory_path() / ("qz-bench-roms-" + std::to_string(seed()));
    std::filesystem::create_directories(roms);
    std::ofstream(roms / "MT32_CONTROL.ROM", std::ios::binary) << "CTRLbench control\n";
    std::ofstream(roms / "MT32_PCM.ROM", std::ios::binary) << "PCM_bench pcm\n";
    std::unique_ptr<qz::audio::Mt32Synth> synth;
    qz::audio::loadMt32(synth, QZ_MT32_STANDIN, roms);
    std::filesystem::remove_all(roms);
    const qz::audio::MusSong song = denseSong();
    qz::audio::MusSequencer sequencer;
    std::vector<std::int16_t> buffer(kFramesPerBuffer * 2);
    for (auto _ : state) {
        qz::audio::mt32AllNotesOff(*synth);
        sequencer.reset(&song);
        for (std::uint32_t done = 0; done < kFramesPerSecond; done += kFramesPerBuffer) {
            qz::audio::renderMusic(sequencer, *synth, buffer.data(), kFramesPerBuffer);
            benchmark::DoNotOptimize(buffer.data());
        }
    }
    state.counters["realtime"] = benchmark::Counter(1.0, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_MusicOneSecond)->Unit(benchmark::kMicrosecond);

}  // namespace
