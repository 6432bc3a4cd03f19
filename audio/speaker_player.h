#pragma once
// The PC-speaker player: the old sound programs synthesised on a worker thread of its own.
#include <cstdint>
#include <filesystem>
#include <string>

namespace qz::audio {

class SpeakerPlayer {
public:
    bool start(const std::filesystem::path& resourceRoot);
    std::string statusText() const;
    void stopAll();
    std::uint64_t stopCount() const { return stopCount_; }

private:
    std::uint64_t stopCount_ = 0;
};

}  // namespace qz::audio
