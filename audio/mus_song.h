#pragma once
// The old game's MUS songs: a Standard MIDI File of format 0, one track, 96 ticks per quarter
// note, as its DOS music driver could play it. The reader turns the track into a flat timeline of
// MIDI bytes, each with its exact time and the DOS-clock tick on which the driver sent it.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

namespace qz::audio {

// One MIDI byte of the timeline.
struct MusEvent {
    std::uint32_t dosTick = 0;  // tick of the 4368-per-minute DOS clock, the first is 1
    std::uint8_t byte = 0;
    std::uint64_t time = 0;  // in 1/96 microsecond: one MIDI tick at tempo T lasts T units
};

struct MusSong {
    std::vector<MusEvent> events;  // in sending order
    std::uint32_t dosLength = 0;   // the last DOS tick walked
    std::uint64_t totalTime = 0;   // the time of the last track event
};

inline constexpr std::uint32_t kMusMaxDelta = 32767;
inline constexpr std::uint32_t kMusMaxDosTicks = 1000000;

// Reads the whole file and parses it; "Cannot open MUS resource: " and the path otherwise.
MusSong readMusFile(const std::filesystem::path& path);

// Validates every byte and builds the timeline; a malformed song is a runtime error.
MusSong parseMus(std::span<const std::uint8_t> bytes);

// One variable-length number (7 bits a byte, at most 4 bytes), advancing `position`.
std::uint32_t readMusVarLen(std::span<const std::uint8_t> bytes, std::size_t& position);

// time x rate / 96000000 rounded down, without overflowing 64 bits: a song time as a count of
// samples at `rate` per second.
std::uint64_t scaleTime96MHz(std::uint64_t time, std::uint64_t rate);

}  // namespace qz::audio
