/*
 * Runs small speaker programs through the synthesiser and checks voices, registers, ticks and
 * samples. Programs are written as bank bytes and parsed, then startProgram places one on a voice
 * according to its priority. Each tick() steps the voices and reports which one sounds, with its
 * divisor and gate; renderSpeaker calls for ticks at the right samples and produces stereo output.
 * Several tests read the voice registers directly, because the sound alone would not show the
 * cause of a change. State carries over between calls until reset().
 */
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "audio/speaker_synth.h"
#include "tests/support/speaker_bank_writer.h"

namespace {

using qz::audio::parseSpeakerBank;
using qz::audio::renderSpeaker;
using qz::audio::SpeakerSynth;
using testsupport::SpeakerBankFile;
using testsupport::SpeakerCommand;
namespace reg = qz::audio::speaker_reg;

// Goes through the real writer and parser, so a test program must obey the parser's rules before
// it can be played.
SpeakerSynth synthOf(const SpeakerBankFile& file) {
    return SpeakerSynth(parseSpeakerBank(testsupport::writeSpeakerBank(file)));
}

SpeakerSynth synthWithProgram0(std::vector<SpeakerCommand> commands) {
    SpeakerBankFile file = testsupport::simpleSpeakerBank();
    file.programs[0].commands = std::move(commands);
    return synthOf(file);
}

// Marks the four voices as taken without running any program, so allocation is decided by these
// priorities alone.
void busy(SpeakerSynth& synth, std::array<std::uint16_t, 4> priorities) {
    for (std::size_t v = 0; v < 4; ++v) {
        synth.voices[v].priority = priorities[v];
        synth.voices[v].active = true;
    }
}

std::vector<std::int16_t> render(SpeakerSynth& synth, std::uint32_t frames, std::uint32_t rate = 48000) {
    // Two values per frame, left and right interleaved. The synth is passed by reference, so
    // consecutive calls continue one stream.
    std::vector<std::int16_t> samples(static_cast<std::size_t>(frames) * 2);
    renderSpeaker(synth, samples.data(), frames, rate);
    return samples;
}

TEST(SpeakerSynth, VoiceAllocationNeverTakesVoiceThreeOver) {
    SpeakerSynth synth = synthOf(testsupport::simpleSpeakerBank());
    // Voice 2 has the lowest priority of the first three: a request of 2 is refused, while one of
    // 4 replaces its 3.
    busy(synth, {5, 5, 3, 9});
    EXPECT_FALSE(synth.startProgram(1, 2));
    EXPECT_TRUE(synth.startProgram(1, 4));
    EXPECT_EQ(synth.voices[2].priority, 4);
    EXPECT_EQ(synth.voices[3].priority, 9);

    // Voice 3 now has the lowest priority of all, but a request of 4 still fails because voices 0
    // to 2 stand at 5.
    busy(synth, {5, 5, 5, 1});
    EXPECT_FALSE(synth.startProgram(1, 4));
    EXPECT_TRUE(synth.startProgram(1, 5));  // equal priority: the highest-numbered of 0..2
    // Program 1 starts at 60 + 20 = 80, and its first command follows the 8 header bytes, at 88.
    // The countdown of 1 makes the next tick run that command.
    EXPECT_EQ(synth.voices[2].registers[reg::kPosition], 60 + 20 + 8);
    EXPECT_EQ(synth.voices[2].registers[reg::kCountdown], 1);

    synth.reset();
    EXPECT_TRUE(synth.startProgram(0, 0));  // priority 0 leaves the voice looking free
    // Since priority 0 marks a free voice, this start lands on voice 0 again instead of moving on
    // to voice 1.
    EXPECT_TRUE(synth.startProgram(1, 7));
    EXPECT_EQ(synth.voices[0].priority, 7);
    EXPECT_FALSE(synth.startProgram(15, 100));
}

TEST(SpeakerSynth, HighestPrioritySoundsAndTheLowestNumberWinsATie) {
    SpeakerSynth synth = synthOf(testsupport::simpleSpeakerBank());
    ASSERT_TRUE(synth.startProgram(2, 10));
    ASSERT_TRUE(synth.startProgram(4, 3));
    ASSERT_TRUE(synth.startProgram(6, 10));
    const qz::audio::SpeakerTick tick = synth.tick();
    // The three programs sit on voices 0, 1 and 2 with priorities 10, 3 and 10, so voice 0 wins
    // the tie with voice 2.
    EXPECT_EQ(tick.voice, 0);
    EXPECT_EQ(tick.divisor, 1200);  // program 2's tone
    EXPECT_TRUE(tick.gate);
}

TEST(SpeakerSynth, LoopCountRunsTheBodyThatManyTimes) {
    // 160 3; body: 134 0, 130 2; 254 back to the body; then 138 1, 130 5, 130 0.
    SpeakerSynth synth = synthWithProgram0(
        {{160, 3}, {134, 0}, {130, 2}, {254, static_cast<std::uint16_t>(-9)}, {138, 1}, {130, 5}, {130, 0}});
    ASSERT_TRUE(synth.startProgram(0, 1));
    std::vector<int> gateTicks;
    for (int t = 1; t <= 11; ++t) {
        synth.tick();
        // A body starts on ticks 1, 3 and 5. On tick 7 the count is used up, the branch is not
        // taken and the gate command follows in the same tick.
        if (synth.voices[0].registers[reg::kGate] != 0)
            gateTicks.push_back(t);
    }
    // Three bodies of two ticks each, then the gate command on tick 7.
    ASSERT_FALSE(gateTicks.empty());
    EXPECT_EQ(gateTicks.front(), 7);
    EXPECT_EQ(synth.voices[0].registers[reg::kLoopCount], 0);
    EXPECT_TRUE(synth.voices[0].active);
    synth.tick();  // the countdown of 5 ends on tick 12 with the closing 130 0
    EXPECT_FALSE(synth.voices[0].active);
    // Priority 0 is what makes the voice available again.
    EXPECT_EQ(synth.voices[0].priority, 0);
}

TEST(SpeakerSynth, CommandBudgetStopsAnEndlessLoopInOneTick) {
    // The branch ends at 6 and goes back 6, to the first command. No 130 lies in between to wait
    // on, so without a limit on commands the tick would not return.
    SpeakerSynth synth = synthWithProgram0({{132, 500}, {254, static_cast<std::uint16_t>(-6)}, {130, 0}});
    ASSERT_TRUE(synth.startProgram(0, 1));
    const qz::audio::SpeakerTick tick = synth.tick();
    EXPECT_FALSE(synth.voices[0].active);
    // A voice that stopped during the step still sounds for this tick.
    EXPECT_EQ(tick.voice, 0);
    // With no voice left active, the tick reports -1.
    EXPECT_EQ(synth.tick().voice, -1);
}

TEST(SpeakerSynth, VibratoPhaseAndOffsets) {
    SpeakerSynth synth =
        synthWithProgram0({{174, 1}, {156, 16}, {158, 256}, {132, 1000}, {130, 100}, {130, 0}});
    ASSERT_TRUE(synth.startProgram(0, 1));
    // The phase grows by 16 a tick, the operand of 156, and goes from 96 back to 0 without
    // reaching 112.
    const int phases[] = {16, 32, 48, 64, 80, 96, 0, 16};
    const int offsets[] = {16, 0, -16, 96, 16, 0, 96, 16};
    for (int i = 0; i < 8; ++i) {
        const qz::audio::SpeakerTick tick = synth.tick();
        EXPECT_EQ(synth.voices[0].registers[reg::kVibratoPhase], phases[i]) << i;
        // Measured from the 1000 set by 132 on each tick, so the offsets do not add up over time.
        EXPECT_EQ(static_cast<int>(tick.divisor) - 1000, offsets[i]) << i;
    }
}

TEST(SpeakerSynth, SlideWrapsAtSixteenBits) {
    // Adding 0xFFFF in 16 bits is the same as subtracting 1. The slide acts from the first tick
    // on, so 2 is reported as 1, then 0, then 0xFFFF.
    SpeakerSynth synth = synthWithProgram0({{132, 2}, {134, 0xFFFF}, {130, 10}, {130, 0}});
    ASSERT_TRUE(synth.startProgram(0, 1));
    EXPECT_EQ(synth.tick().divisor, 1);
    EXPECT_EQ(synth.tick().divisor, 0);
    EXPECT_EQ(synth.tick().divisor, 0xFFFF);
}

TEST(SpeakerSynth, TicksFallOnTheSampleGrid) {
    SpeakerSynth synth = synthWithProgram0({{132, 1000}, {130, 50}, {130, 0}});
    synth.reset();
    ASSERT_TRUE(synth.startProgram(0, 1));
    render(synth, 1);  // one tick before the first sample
    EXPECT_EQ(synth.voices[0].registers[reg::kCountdown], 50);
    // A tick lasts 48000 * 5041 / 1193182, about 202.8 samples. Samples 2 to 203 therefore bring
    // no tick, and the next one falls before sample 204.
    render(synth, 202);
    EXPECT_EQ(synth.voices[0].registers[reg::kCountdown], 50);
    render(synth, 1);  // the 204th sample brings the second tick
    EXPECT_EQ(synth.voices[0].registers[reg::kCountdown], 49);
}

TEST(SpeakerSynth, DivisorZeroIsTheLowestTone) {
    SpeakerSynth synth = synthOf(testsupport::simpleSpeakerBank());
    render(synth, 1);
    EXPECT_EQ(synth.divisor, 0);
    // No program is running, yet the phase advances. A divisor of 0 counts as 65536, and one
    // sample moves the phase by that tone's frequency divided by the sample rate.
    EXPECT_DOUBLE_EQ(synth.phase, 1193182.0 / (65536.0 * 48000.0));
}

TEST(SpeakerSynth, GateOffDecaysThroughTheHighPass) {
    // The gate opens on tick 1 and closes on tick 41. The closing wait of 200 ticks outlasts the
    // 24000 samples, so the fall comes from the gate and not from the end of the program.
    SpeakerSynth synth =
        synthWithProgram0({{132, 20000}, {138, 1}, {130, 40}, {138, 0}, {130, 200}, {130, 0}});
    ASSERT_TRUE(synth.startProgram(0, 1));
    const std::vector<std::int16_t> samples = render(synth, 24000);
    const std::size_t gateOff =
        std::size_t{40} * 48000 * 5041 / 1193182 + 2;  // first sample after the 41st tick
    double peak = 0;
    for (std::size_t i = 0; i < gateOff; ++i)
        peak = std::max(peak, std::fabs(static_cast<double>(samples[2 * i])));
    EXPECT_GT(peak, 3000);
    EXPECT_NE(samples[2 * gateOff], 0);  // no abrupt stop
    // 4000 samples later the level must have at least halved; the 1 makes up for rounding in the
    // integer division.
    EXPECT_LT(std::abs(samples[2 * (gateOff + 4000)]), std::abs(samples[2 * gateOff]) / 2 + 1);
    for (std::size_t i = 0; i < samples.size(); i += 2)
        EXPECT_EQ(samples[i], samples[i + 1]);
}

TEST(SpeakerSynth, RenderRateLimits) {
    SpeakerSynth synth = synthOf(testsupport::simpleSpeakerBank());
    EXPECT_THROW(render(synth, 1, 7999), std::runtime_error);
    EXPECT_THROW(render(synth, 1, 192001), std::runtime_error);
    // Both limits belong to the accepted range.
    EXPECT_NO_THROW(render(synth, 1, 8000));
    EXPECT_NO_THROW(render(synth, 1, 192000));
    try {
        render(synth, 1, 44);
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "Unsupported speaker sample rate");
    }
}

std::uint64_t fnv1a(const std::vector<std::int16_t>& samples) {
    std::uint64_t hash = 0xcbf29ce484222325ull;
    for (std::int16_t s : samples) {
        // Taken as unsigned and split low byte first, so the hash does not depend on the machine's
        // byte order.
        const auto u = static_cast<std::uint16_t>(s);
        for (int b = 0; b < 2; ++b) {
            // The byte is mixed in before the multiplication; the other order would give a
            // different hash.
            hash ^= static_cast<std::uint8_t>(u >> (8 * b));
            hash *= 0x100000001b3ull;
        }
    }
    return hash;
}

TEST(SpeakerSynth, RenderedAudioIsTheSameOnEveryBuild) {
    // Golden value recorded from this synthesiser's own output once its rules were checked above:
    // it guards against regressions and against the two builds drifting apart.
    SpeakerSynth synth = synthOf(testsupport::inventedSpeakerBank());
    std::vector<std::int16_t> all;
    for (std::uint16_t program = 0; program < 15; ++program) {
        // Each program starts from a fresh state, so its part does not depend on the one before.
        synth.reset();
        ASSERT_TRUE(synth.startProgram(program, 10));
        // Programs 0, 4, 8 and 12 get a second program at a higher priority, which brings voice
        // selection into the recorded sound. For 12 the number wraps to 0.
        if (program % 4 == 0)
            synth.startProgram(static_cast<std::uint16_t>((program + 3) % 15), 20);
        const std::vector<std::int16_t> part = render(synth, 9600);
        all.insert(all.end(), part.begin(), part.end());
    }
    int peak = 0;
    for (std::int16_t v : all)
        peak = std::max(peak, std::abs(static_cast<int>(v)));
    // Shows that the output is not near silence, which a hash alone could not tell.
    EXPECT_GT(peak, 3000);
    EXPECT_EQ(fnv1a(all), 0x91ef3ffd12123691ull) << std::hex << fnv1a(all);
}

}  // namespace
