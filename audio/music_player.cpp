/*
 * Plays one of five songs on a worker thread that does the rendering. play() records a request
 * under the mutex, raises the generation number and signals the output; the worker compares that
 * number with the last one it applied, restarts the sequencer when they differ, then fills the
 * output and waits. start() builds a complete new Impl and swaps it in once everything has loaded.
 * The mutex belongs to the Impl being replaced, so start() must not overlap other calls on the
 * player.
 */
#include "audio/music_player.h"

#include <array>
#include <atomic>
#include <mutex>
#include <thread>

#include "audio/mt32_synth.h"
#include "audio/mus_sequencer.h"
#include "audio/mus_song.h"
#include "audio/wave_output.h"
#include "platform/file_system.h"

namespace qz::audio {
namespace {

// Indexed by track number. Slot 0 has no file and stands for no music; the songs array and
// kLastTrack must be kept in step with this table.
constexpr std::array<const char*, 6> kSongFiles = {nullptr,      "MECH.MUS",  "MECHBAR.MUS",
                                                   "LAUNCH.MUS", "DEATH.MUS", "VICTORY.MUS"};
constexpr std::int32_t kLastTrack = 5;

}  // namespace

struct MusicPlayer::Impl {
    explicit Impl(WaveDeviceFactory factory) : deviceFactory(std::move(factory)) {}
    ~Impl();
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;

    void work();

    std::array<MusSong, 6> songs;  // by track; slot 0 stays empty
    std::unique_ptr<Mt32Synth> synth;
    MusSequencer sequencer;
    std::unique_ptr<WaveOutput> output = makeWaveOutput();
    std::thread worker;
    std::atomic<bool> stop{false};
    mutable std::mutex mutex;
    std::int32_t requestedTrack = 0;
    // Counts requests, so asking again for the current track restarts it.
    std::uint64_t generation = 0;
    std::string status = "Music output not initialised";
    WaveDeviceFactory deviceFactory;
};

MusicPlayer::Impl::~Impl() {
    // The flag is set before the signal so that the woken worker sees it, and the join comes
    // before the synth and output it uses are destroyed.
    stop.store(true);
    output->signal();
    if (worker.joinable())
        worker.join();
}

void MusicPlayer::Impl::work() {
    try {
        MmcssScope scheduling(*output);
        // Starts at 0, so a request made before start() is picked up in the first pass.
        std::uint64_t applied = 0;
        while (!stop.load()) {
            {
                std::lock_guard<std::mutex> lock(mutex);
                // Only the newest request counts; several between two passes restart once.
                if (generation != applied) {
                    output->reset();
                    mt32AllNotesOff(*synth);
                    const bool song = requestedTrack >= 1 && requestedTrack <= kLastTrack;
                    sequencer.reset(song ? &songs[static_cast<std::size_t>(requestedTrack)] : nullptr);
                    applied = generation;
                }
            }
            // Rendering runs without the mutex, so play() does not have to wait for it.
            output->pump([this](std::int16_t* samples, std::uint32_t frames) {
                renderMusic(sequencer, *synth, samples, frames);
            });
            output->wait();
        }
    } catch (const std::exception& error) {
        // The lock taken in the loop was released by unwinding, so taking it again cannot
        // deadlock. An exception leaving the thread function would end the program.
        std::lock_guard<std::mutex> lock(mutex);
        status = error.what();
    }
}

MusicPlayer::MusicPlayer() : MusicPlayer(platform::makeSystemWaveDevice) {}

MusicPlayer::MusicPlayer(std::function<std::unique_ptr<platform::WaveDevice>()> deviceFactory)
    : impl_(std::make_unique<Impl>(std::move(deviceFactory))) {}

MusicPlayer::~MusicPlayer() = default;

bool MusicPlayer::start(const std::filesystem::path& resourceRoot,
                        const std::filesystem::path& executableDirectory) {
    if (impl_->worker.joinable())
        return true;
    try {
        auto next = std::make_unique<Impl>(impl_->deviceFactory);
        const std::filesystem::path romFolder = findMt32RomFolder(resourceRoot);
        const std::filesystem::path library = findMt32Library(executableDirectory);
        loadMt32(next->synth, library, romFolder);
        for (std::size_t track = 1; track < kSongFiles.size(); ++track) {
            next->songs[track] = readMusFile(platform::findFile(resourceRoot, kSongFiles[track]));
        }
        WaveOutput::open(next->output, 0, next->deviceFactory);
        next->status = mt32StatusText(*next->synth);
        {
            // Carries over a request made before the start. The lock is released before its mutex
            // is destroyed with the old Impl.
            std::lock_guard<std::mutex> lock(impl_->mutex);
            next->requestedTrack = impl_->requestedTrack;
            next->generation = impl_->generation;
        }
        // Started last, when all it reads is in place. Moving the unique_ptr does not move the
        // Impl, so the worker's pointer stays valid.
        next->worker = std::thread(&Impl::work, next.get());
        impl_ = std::move(next);
        return true;
    } catch (const std::exception& error) {
        std::lock_guard<std::mutex> lock(impl_->mutex);
        impl_->status = error.what();
        return false;
    }
}

std::string MusicPlayer::statusText() const {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    return impl_->status + "; " + impl_->output->diagnostics();
}

void MusicPlayer::play(MusicTrack track) {
    const auto value = static_cast<std::int32_t>(track);
    // Track 0 passes and stops the song; values outside the table leave the current request alone.
    if (value < 0 || value > kLastTrack)
        return;
    std::lock_guard<std::mutex> lock(impl_->mutex);
    impl_->requestedTrack = value;
    ++impl_->generation;
    impl_->output->signal();
}

MusicTrack MusicPlayer::requestedTrack() const {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    return static_cast<MusicTrack>(impl_->requestedTrack);
}

std::uint64_t MusicPlayer::requestNumber() const {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    return impl_->generation;
}

std::filesystem::path MusicPlayer::loadedLibraryPath() const {
    return impl_->synth ? impl_->synth->libraryPath : std::filesystem::path();
}

}  // namespace qz::audio
