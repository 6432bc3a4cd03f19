// Until the audio output exists the players stay idle: they record requests and play nothing.
#include "audio/music_player.h"
#include "audio/speaker_player.h"

namespace qz::audio {

bool MusicPlayer::start(const std::filesystem::path&, const std::filesystem::path&) { return false; }
std::string MusicPlayer::statusText() const { return "music idle; wave output closed"; }
void MusicPlayer::play(MusicTrack track) {
    requested_ = track;
    ++requestNumber_;
}

bool SpeakerPlayer::start(const std::filesystem::path&) { return false; }
std::string SpeakerPlayer::statusText() const { return "speaker idle; wave output closed"; }
void SpeakerPlayer::stopAll() { ++stopCount_; }

}  // namespace qz::audio
