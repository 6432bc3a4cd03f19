#pragma once
// Music rendering: feeds a song's MIDI bytes into the emulator with sample-exact time stamps a
// little ahead of playback and pulls its output in fixed blocks of 480 stereo frames.
#include <array>
#include <cstdint>

#include "audio/mt32_synth.h"
#include "audio/mus_song.h"

namespace qz::audio {

inline constexpr std::uint32_t kMusicBlockFrames = 480;
// How far ahead of the rendered position MIDI input is queued, in output frames.
inline constexpr std::uint64_t kMusicLookAheadFrames = 1504;

// The music thread's playback position in one song.
struct MusSequencer {
    const MusSong* song = nullptr;  // one of the player's song slots, or none
    std::uint64_t nextEvent = 0;
    std::uint32_t baseSampleCount = 0;  // the emulator's internal count when the song began
    bool started = false;
    std::uint64_t framesRendered = 0;
    std::array<std::int16_t, kMusicBlockFrames * 2> block{};
    std::uint32_t undelivered = 0;  // frames of the block not yet delivered

    void reset(const MusSong* nextSong);
};

// Fills exactly `frames` interleaved stereo frames; without a song, or after its end, the emulator
// still renders (release tails, then silence).
void renderMusic(MusSequencer& sequencer, Mt32Synth& synth, std::int16_t* samples, std::uint32_t frames);

}  // namespace qz::audio
