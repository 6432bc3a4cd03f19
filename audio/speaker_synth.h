#pragma once
// The PC-speaker synthesiser: the old driver's four voices run their bank programs on a timer of
// 1193182 / 5041 ticks a second; the voice of highest priority drives a square wave, rendered
// band-limited at the output rate and filtered like a small speaker (20 Hz high-pass, 5 kHz
// low-pass). Both stereo channels carry the same sample.
#include <array>
#include <cstddef>
#include <cstdint>

#include "audio/speaker_bank.h"

namespace qz::audio {

inline constexpr std::size_t kSpeakerVoiceCount = 4;
inline constexpr std::uint32_t kPitClockHz = 1193182;
inline constexpr std::uint32_t kSpeakerTimerDivisor = 5041;

// The voice registers that take part; a command writes register (opcode - 128) / 2.
namespace speaker_reg {
inline constexpr std::size_t kPosition = 0;  // bank offset of the next command, 0 = none
inline constexpr std::size_t kCountdown = 1;
inline constexpr std::size_t kToneDivisor = 2;
inline constexpr std::size_t kSlideStep = 3;
inline constexpr std::size_t kOutputDivisor = 4;
inline constexpr std::size_t kGate = 5;
inline constexpr std::size_t kVibratoPhase = 13;
inline constexpr std::size_t kVibratoRate = 14;
inline constexpr std::size_t kVibratoDepth = 15;
inline constexpr std::size_t kLoopCount = 16;
inline constexpr std::size_t kPhaseWrap = 21;
inline constexpr std::size_t kVibratoSwitch = 23;
inline constexpr std::size_t kCount = 24;
}  // namespace speaker_reg

struct SpeakerVoice {
    std::array<std::uint16_t, speaker_reg::kCount> registers{};
    std::uint16_t priority = 0;  // 0 marks the voice free
    bool active = false;
};

// What one timer tick left on the speaker.
struct SpeakerTick {
    std::int32_t voice = -1;  // the sounding voice, -1 for none
    std::uint16_t divisor = 0;
    bool gate = false;
};

struct SpeakerSynth {
    explicit SpeakerSynth(SpeakerBank bankToPlay);

    // Whether a voice took the program; a program above 14 is refused.
    bool startProgram(std::uint16_t program, std::uint16_t priority);
    void reset();
    SpeakerTick tick();
    void stepVoice(std::size_t voice);

    SpeakerBank bank;
    std::array<SpeakerVoice, kSpeakerVoiceCount> voices{};
    std::int32_t soundingVoice = -1;
    std::uint16_t divisor = 0;
    bool gate = false;
    std::uint64_t accumulator = 0;  // timer input cycles x rate
    bool tickPending = true;
    double phase = 0.0;  // of the square wave, 0 <= phase < 1
    double previousValue = 0.0;
    double highPass = 0.0;
    double lowPass = 0.0;
};

// Renders `frames` interleaved stereo frames at `rate` (8000..192000, else "Unsupported speaker
// sample rate").
void renderSpeaker(SpeakerSynth& synth, std::int16_t* samples, std::uint32_t frames, std::uint32_t rate);

}  // namespace qz::audio
