#pragma once
// The music player: MUS songs rendered through the MT-32 emulator on a worker thread of its own,
// into a stream of its own. The UI thread only posts requests.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "audio/music_track.h"

namespace platform {
class WaveDevice;
}

namespace qz::audio {

class MusicPlayer {
  public:
    // An idle player on the system's sound output, or on the devices that `deviceFactory` makes.
    MusicPlayer();
    explicit MusicPlayer(std::function<std::unique_ptr<platform::WaveDevice>()> deviceFactory);
    ~MusicPlayer();
    MusicPlayer(const MusicPlayer&) = delete;
    MusicPlayer& operator=(const MusicPlayer&) = delete;

    // Loads the emulator, its ROMs and the five songs, opens the stream and starts the thread;
    // true at once when the thread already runs. On failure the player stays idle and silent and
    // its status holds the reason. Never throws.
    bool start(const std::filesystem::path& resourceRoot, const std::filesystem::path& executableDirectory);

    // The player's status, "; ", then the stream's diagnostics.
    std::string statusText() const;

    // Starts the track from its beginning (also the one already playing); 0 is silence. A value
    // outside the tracks is ignored.
    void play(MusicTrack track);
    MusicTrack requestedTrack() const;
    // How many music requests were made.
    std::uint64_t requestNumber() const;
    // The MT-32 library that the start loaded; empty before a successful start.
    std::filesystem::path loadedLibraryPath() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace qz::audio
