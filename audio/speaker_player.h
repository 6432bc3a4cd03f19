#pragma once
// The PC-speaker player: the old sound programs synthesised on a worker thread of its own, into a
// stream of its own. The UI thread only posts requests.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "audio/sound_cue.h"

namespace platform {
class WaveDevice;
}

namespace qz::audio {

inline constexpr std::size_t kSpeakerQueueLimit = 128;

class SpeakerPlayer {
  public:
    // An idle player on the system's sound output, or on the devices that `deviceFactory` makes.
    SpeakerPlayer();
    explicit SpeakerPlayer(std::function<std::unique_ptr<platform::WaveDevice>()> deviceFactory);
    ~SpeakerPlayer();
    SpeakerPlayer(const SpeakerPlayer&) = delete;
    SpeakerPlayer& operator=(const SpeakerPlayer&) = delete;

    // Reads the sound bank "DROSKSND.SND" in the resource root, opens the stream and starts the
    // thread; true at once when the thread already runs. On failure the player stays idle and its
    // status holds the reason. Never throws.
    bool start(const std::filesystem::path& resourceRoot);

    // The player's status, "; ", then the stream's diagnostics.
    std::string statusText() const;

    // Queues a program (0..14; others are ignored) at a priority; with 128 requests waiting the
    // oldest one is dropped.
    void play(std::uint16_t program, std::uint16_t priority);
    void play(const SoundCue& cue) { play(cue.program, cue.priority); }
    // Drops the queued requests and silences every voice at the thread's next pass.
    void stopAll();

    // The request words waiting for the thread (program | priority << 16), oldest first.
    std::vector<std::uint32_t> queuedRequests() const;
    // How many times stopAll was called.
    std::uint64_t stopCount() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace qz::audio
