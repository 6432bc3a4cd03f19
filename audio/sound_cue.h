#pragma once
// One PC-speaker sound that the battle asks for: a program of the sound bank and its priority.
#include <cstdint>

namespace qz::audio {

struct SoundCue {
    std::uint16_t program = 0;   // 0..14
    std::uint16_t priority = 0;  // a higher priority wins a voice
    friend bool operator==(const SoundCue&, const SoundCue&) = default;
};

}  // namespace qz::audio
