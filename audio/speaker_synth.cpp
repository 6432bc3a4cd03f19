/*
 * Runs bank programs on four voices and renders the winning voice as a filtered square wave.
 * Starting a program only arms a voice; each tick then steps the active voices and leaves the
 * winner's divisor and gate in the synth, where the renderer reads them for every frame until the
 * next tick. The renderer itself decides when ticks fall, by counting timer cycles. Phase, filter
 * memory and cycle count persist in the synth, so successive calls at one rate join without a
 * seam. Nothing here locks, so one thread at a time may use a synth.
 */
#include "audio/speaker_synth.h"

#include <cmath>
#include <stdexcept>
#include <utility>

namespace qz::audio {
namespace {

using namespace speaker_reg;

// The most commands a voice may run in one tick; a program that loops without a wait is stopped
// here and cannot hang the renderer.
constexpr std::size_t kCommandBudget = 128;
constexpr std::uint16_t kPlainPhaseWrap = 7860;
// Seven table entries of 16 phase steps each.
constexpr std::uint16_t kVibratoPhaseWrap = 112;
constexpr std::array<std::int8_t, 7> kVibratoTable = {96, 16, 0, -16, 96, 16, 0};
constexpr double kAmplitude = 6000.0;
constexpr double kPi = 3.14159265358979323846;

// The registers stay as they are, because tick still reads the divisor and gate of a voice that
// has just stopped.
void stopVoice(SpeakerVoice& voice) {
    voice.priority = 0;
    voice.active = false;
}

// e^x for x <= 0 from +, * and / alone, so that the filter coefficients, and with them every
// rendered sample, are the same on every build whatever the C library's exp does.
double portableExp(double x) {
    // The Taylor series of e^y is summed from its innermost term outwards, then inverted. With y
    // >= 0 all terms are positive, so nothing cancels.
    const double y = -x;
    double sum = 1.0;
    for (int n = 60; n >= 1; --n)
        sum = 1.0 + sum * y / n;
    return 1.0 / sum;
}

// The integral of a square wave of period 1 that is +1 in the first half and -1 in the second.
double squareIntegral(double x) {
    const double f = x - std::floor(x);
    return f <= 0.5 ? f : 1.0 - f;
}

}  // namespace

SpeakerSynth::SpeakerSynth(SpeakerBank bankToPlay) : bank(std::move(bankToPlay)) {}

bool SpeakerSynth::startProgram(std::uint16_t program, std::uint16_t priority) {
    if (program >= kSpeakerProgramCount)
        return false;
    std::size_t chosen = kSpeakerVoiceCount;
    for (std::size_t v = 0; v < kSpeakerVoiceCount; ++v) {
        if (voices[v].priority == 0) {
            chosen = v;
            break;
        }
    }
    if (chosen == kSpeakerVoiceCount) {
        // The old driver never took voice 3 over: the lowest priority among voices 0..2 loses,
        // the highest-numbered of equal ones.
        chosen = 0;
        if (voices[1].priority <= voices[chosen].priority)
            chosen = 1;
        if (voices[2].priority <= voices[chosen].priority)
            chosen = 2;
    }
    SpeakerVoice& voice = voices[chosen];
    // An equal priority takes the voice over; only a lower one is refused. With priorities 5, 3, 3
    // in voices 0..2 and none free, voice 2 is the candidate, and a request at 3 replaces it.
    if (voice.priority > priority)
        return false;
    voice = SpeakerVoice{};
    voice.active = true;
    voice.priority = priority;
    voice.registers[kPosition] = static_cast<std::uint16_t>(bank.offsets[program] + kSpeakerProgramHeader);
    // The next tick counts this down to 0 and so runs the first commands at once.
    voice.registers[kCountdown] = 1;
    return true;
}

void SpeakerSynth::reset() {
    voices = {};
    soundingVoice = -1;
    divisor = 0;
    gate = false;
    accumulator = 0;
    tickPending = true;
    phase = 0.0;
    previousValue = 0.0;
    highPass = 0.0;
    lowPass = 0.0;
}

void SpeakerSynth::stepVoice(std::size_t index) {
    SpeakerVoice& voice = voices[index];
    std::array<std::uint16_t, kCount>& r = voice.registers;
    // A wait of 3 lets the following commands run on the third tick after it.
    r[kCountdown] = static_cast<std::uint16_t>(r[kCountdown] - 1);
    if (r[kCountdown] == 0 && r[kPosition] != 0) {
        for (std::size_t run = 0;; ++run) {
            if (run == kCommandBudget) {
                stopVoice(voice);
                break;
            }
            const std::size_t position = r[kPosition];
            if (position + 3 > bank.data.size()) {
                stopVoice(voice);
                break;
            }
            const std::uint8_t opcode = bank.data[position];
            const auto operand =
                static_cast<std::uint16_t>(bank.data[position + 1] | (bank.data[position + 2] << 8));
            r[kPosition] = static_cast<std::uint16_t>(position + 3);
            if (opcode == speaker_op::kBranch) {
                // A loop count of 3 jumps back twice and then falls through, so the body runs
                // three times. A count of 0 jumps every time.
                if (r[kLoopCount] != 0) {
                    r[kLoopCount] = static_cast<std::uint16_t>(r[kLoopCount] - 1);
                    if (r[kLoopCount] == 0)
                        continue;
                }
                // The 16-bit wrap makes the operand a signed offset from the next command.
                r[kPosition] = static_cast<std::uint16_t>(r[kPosition] + operand);
                continue;
            }
            if (opcode == speaker_op::kWaveform) {
                r[kPhaseWrap] = operand == 0 ? kPlainPhaseWrap : kVibratoPhaseWrap;
                r[kVibratoSwitch] = operand == 0 ? 0 : 1;
                continue;
            }
            if (!isSpeakerOpcode(opcode)) {
                stopVoice(voice);
                break;
            }
            // The gate opcode 138, for example, writes register 5. The highest opcode that gets
            // here is 162, register 17, well inside the array.
            r[(opcode - 128u) / 2u] = operand;
            if (opcode == speaker_op::kWait) {
                if (operand == 0)
                    stopVoice(voice);
                break;
            }
        }
    }

    // The slide applies on every tick, with or without commands. The sum wraps at 16 bits, so a
    // step of 0xFFFF lowers the divisor by 1 and raises the pitch.
    r[kToneDivisor] = static_cast<std::uint16_t>(r[kToneDivisor] + r[kSlideStep]);
    const auto sum = static_cast<std::uint16_t>(r[kVibratoPhase] + r[kVibratoRate]);
    if (sum == 0) {
        r[kOutputDivisor] = r[kToneDivisor];
        return;
    }
    // With a wrap of 112, phase 100 and rate 20 give 120 and so phase 8, back at table entry 0.
    const std::uint16_t newPhase =
        sum >= r[kPhaseWrap] ? static_cast<std::uint16_t>(sum - r[kPhaseWrap]) : sum;
    r[kVibratoPhase] = newPhase;
    const int tableIndex = static_cast<std::int16_t>(newPhase) >> 4;
    std::int32_t offset = 0;
    if (r[kVibratoSwitch] != 0 && tableIndex >= 0 && tableIndex <= 6) {
        // The table is in 256ths of the depth: depth 64 at entry 96 adds 24 to the divisor, and at
        // entry -16 it takes 4 away.
        offset = (static_cast<std::int32_t>(static_cast<std::int16_t>(r[kVibratoDepth])) *
                  kVibratoTable[tableIndex]) >>
                 8;
    }
    r[kOutputDivisor] = static_cast<std::uint16_t>(r[kToneDivisor] + static_cast<std::uint16_t>(offset));
}

SpeakerTick SpeakerSynth::tick() {
    std::array<bool, kSpeakerVoiceCount> stepped{};
    std::array<std::uint16_t, kSpeakerVoiceCount> noted{};
    for (std::size_t v = kSpeakerVoiceCount; v-- > 0;) {
        if (!voices[v].active)
            continue;
        // Noted before the step, since a voice that stops in it loses its priority. Between equal
        // priorities the lowest-numbered voice sounds.
        noted[v] = voices[v].priority;
        stepped[v] = true;
        stepVoice(v);
    }
    SpeakerTick result;
    for (std::size_t v = 0; v < kSpeakerVoiceCount; ++v) {
        if (stepped[v] && (result.voice < 0 || noted[v] > noted[static_cast<std::size_t>(result.voice)])) {
            result.voice = static_cast<std::int32_t>(v);
        }
    }
    if (result.voice >= 0) {
        // A voice that stopped in this very step still sounds for this tick.
        const SpeakerVoice& voice = voices[static_cast<std::size_t>(result.voice)];
        result.divisor = voice.registers[kOutputDivisor];
        result.gate = voice.registers[kGate] != 0;
    }
    soundingVoice = result.voice;
    divisor = result.divisor;
    gate = result.gate;
    return result;
}

void renderSpeaker(SpeakerSynth& synth, std::int16_t* samples, std::uint32_t frames, std::uint32_t rate) {
    if (rate < 8000 || rate > 192000)
        throw std::runtime_error("Unsupported speaker sample rate");
    const double rateValue = static_cast<double>(rate);
    const double highPassCoefficient = portableExp(-2.0 * kPi * 20.0 / rateValue);
    const double lowPassCoefficient = 1.0 - portableExp(-2.0 * kPi * 5000.0 / rateValue);
    // Each frame adds the clock rate and a tick costs rate x 5041, so the count stays in whole
    // numbers and never drifts. At 48000 Hz a tick falls about every 202.8 frames.
    const std::uint64_t tickCost = static_cast<std::uint64_t>(rate) * kSpeakerTimerDivisor;
    for (std::uint32_t frame = 0; frame < frames; ++frame) {
        if (synth.tickPending) {
            synth.tick();
            synth.tickPending = false;
        }
        while (synth.accumulator >= tickCost) {
            synth.accumulator -= tickCost;
            synth.tick();
        }
        // As on the timer chip, a divisor of 0 counts as 65536.
        const double cycleDivisor = synth.divisor == 0 ? 65536.0 : static_cast<double>(synth.divisor);
        const double increment = static_cast<double>(kPitClockHz) / (cycleDivisor * rateValue);
        double value = 0.0;
        if (synth.gate) {
            // The sample is the mean of the square wave over the frame, which softens its edges
            // against aliasing. From phase 0.49 with increment 0.02 the halves cancel to 0; away
            // from an edge the result is plus or minus 6000.
            value = kAmplitude * (squareIntegral(synth.phase + increment) - squareIntegral(synth.phase)) /
                    increment;
        }
        const double advanced = synth.phase + increment;
        synth.phase = advanced - std::floor(advanced);
        // This needs the previous frame's input, so previousValue is replaced only afterwards.
        // While the gate is shut the input is 0 and the filters fade out.
        synth.highPass = (value + synth.highPass - synth.previousValue) * highPassCoefficient;
        synth.previousValue = value;
        synth.lowPass = synth.lowPass + (synth.highPass - synth.lowPass) * lowPassCoefficient;
        const double rounded = std::round(synth.lowPass);
        // Clamped before the cast, because converting a double outside the 16-bit range is
        // undefined.
        const double clamped = rounded < -32768.0 ? -32768.0 : (rounded > 32767.0 ? 32767.0 : rounded);
        const auto sample = static_cast<std::int16_t>(clamped);
        samples[2 * static_cast<std::size_t>(frame)] = sample;
        samples[2 * static_cast<std::size_t>(frame) + 1] = sample;
        synth.accumulator += kPitClockHz;
    }
}

}  // namespace qz::audio
