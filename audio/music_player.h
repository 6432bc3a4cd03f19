#pragma once
// The music player: MUS songs rendered through the MT-32 emulator on a worker thread of its own.
#include <cstdint>
#include <filesystem>
#include <string>

#include "audio/music_track.h"

namespace qz::audio {

class MusicPlayer {
public:
    bool start(const std::filesystem::path& resourceRoot, const std::filesystem::path& executableDirectory);
    std::string statusText() const;
    void play(MusicTrack track);
    MusicTrack requestedTrack() const { return requested_; }
    std::uint64_t requestNumber() const { return requestNumber_; }

private:
    MusicTrack requested_ = MusicTrack::Silence;
    std::uint64_t requestNumber_ = 0;
};

}  // namespace qz::audio
