/*
 * Plays speaker programs on a worker thread that alone touches the synth once it runs; callers
 * reach it through a queue and a reset flag under one mutex, plus a wake-up signal. Each pass of
 * the worker applies a pending reset, hands the queued words to voices, fills the free buffers and
 * waits. Starting builds a complete second Impl beside the idle one and swaps it in last, so a
 * failure changes nothing but the status text. An exception on the worker ends its loop and
 * becomes the status.
 */
#include "audio/speaker_player.h"

#include <atomic>
#include <mutex>
#include <thread>

#include "audio/speaker_bank.h"
#include "audio/speaker_synth.h"
#include "audio/wave_output.h"
#include "platform/file_system.h"

namespace qz::audio {

struct SpeakerPlayer::Impl {
    explicit Impl(WaveDeviceFactory factory) : deviceFactory(std::move(factory)) {
        // play makes room before it adds, so the queue stays within this capacity and never
        // reallocates.
        queue.reserve(kSpeakerQueueLimit);
    }
    ~Impl();
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;

    void work();

    std::unique_ptr<SpeakerSynth> synth;
    // Made unopened, so that signalling and diagnostics work on an idle player too.
    std::unique_ptr<WaveOutput> output = makeWaveOutput();
    std::thread worker;
    std::atomic<bool> stop{false};
    mutable std::mutex mutex;
    std::vector<std::uint32_t> queue;  // program | priority << 16, in arrival order
    bool resetRequested = false;
    std::uint64_t stops = 0;
    std::string status = "PC Speaker output not initialised";
    WaveDeviceFactory deviceFactory;
};

SpeakerPlayer::Impl::~Impl() {
    // The flag is set before the signal so that the woken worker sees it. The join must finish
    // before the members go, since the worker uses them.
    stop.store(true);
    output->signal();
    if (worker.joinable())
        worker.join();
}

void SpeakerPlayer::Impl::work() {
    try {
        MmcssScope scheduling(*output);
        while (!stop.load()) {
            {
                std::lock_guard<std::mutex> lock(mutex);
                // The reset comes before the queue is read: stopAll emptied the queue, so whatever
                // waits now was asked for after the stop and must still sound.
                if (resetRequested) {
                    output->reset();
                    synth->reset();
                    resetRequested = false;
                }
                // A request that finds no voice is dropped.
                for (const std::uint32_t word : queue) {
                    synth->startProgram(static_cast<std::uint16_t>(word & 0xFFFFu),
                                        static_cast<std::uint16_t>(word >> 16));
                }
                queue.clear();
            }
            // Rendering runs outside the lock, so a caller posting a request does not wait for it.
            output->pump([this](std::int16_t* samples, std::uint32_t frames) {
                renderSpeaker(*synth, samples, frames, platform::kWaveFramesPerSecond);
            });
            output->wait();
        }
    } catch (const std::exception& error) {
        std::lock_guard<std::mutex> lock(mutex);
        status = error.what();
    }
}

SpeakerPlayer::SpeakerPlayer() : SpeakerPlayer(platform::makeSystemWaveDevice) {}

SpeakerPlayer::SpeakerPlayer(std::function<std::unique_ptr<platform::WaveDevice>()> deviceFactory)
    : impl_(std::make_unique<Impl>(std::move(deviceFactory))) {}

SpeakerPlayer::~SpeakerPlayer() = default;

bool SpeakerPlayer::start(const std::filesystem::path& resourceRoot) {
    if (impl_->worker.joinable())
        return true;
    try {
        // The factory is copied, not moved, so that the idle Impl can try again after a failure.
        auto next = std::make_unique<Impl>(impl_->deviceFactory);
        next->synth = std::make_unique<SpeakerSynth>(
            readSpeakerBankFile(platform::findFile(resourceRoot, "DROSKSND.SND")));
        WaveOutput::open(next->output, 0, next->deviceFactory);
        next->status = "PC Speaker: 15 original programs,48 kHz output";
        {
            std::lock_guard<std::mutex> lock(impl_->mutex);
            // The stop count carries over to the new Impl; requests queued while idle do not.
            next->stops = impl_->stops;
        }
        // The thread starts last, when all it uses is in place. Its raw pointer stays good because
        // moving the unique_ptr does not move the Impl.
        next->worker = std::thread(&Impl::work, next.get());
        impl_ = std::move(next);
        return true;
    } catch (const std::exception& error) {
        std::lock_guard<std::mutex> lock(impl_->mutex);
        impl_->status = error.what();
        return false;
    }
}

std::string SpeakerPlayer::statusText() const {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    return impl_->status + "; " + impl_->output->diagnostics();
}

void SpeakerPlayer::play(std::uint16_t program, std::uint16_t priority) {
    if (program >= kSpeakerProgramCount)
        return;
    std::lock_guard<std::mutex> lock(impl_->mutex);
    if (impl_->queue.size() >= kSpeakerQueueLimit)
        impl_->queue.erase(impl_->queue.begin());
    impl_->queue.push_back(static_cast<std::uint32_t>(program) |
                           (static_cast<std::uint32_t>(priority) << 16));
    impl_->output->signal();
}

void SpeakerPlayer::stopAll() {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    impl_->queue.clear();
    impl_->resetRequested = true;
    ++impl_->stops;
    impl_->output->signal();
}

std::vector<std::uint32_t> SpeakerPlayer::queuedRequests() const {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    return impl_->queue;
}

std::uint64_t SpeakerPlayer::stopCount() const {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    return impl_->stops;
}

}  // namespace qz::audio
