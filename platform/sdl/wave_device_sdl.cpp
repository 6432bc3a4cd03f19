// The stereo stream on SDL audio: SDL pulls samples through its callback, which plays the
// submitted buffers in order and hands each one back when it is used up, as WinMM does.
#include <SDL.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>

#include "platform/wave_device.h"

namespace platform {
namespace {

// The caller's thread and SDL's audio thread share this object. write() appends slot numbers to
// the ring in order_, and fill() plays from its head and takes finished slots off. queueMutex_
// guards the slots and the ring, eventMutex_ guards signalled_, and the two locks are never held
// together, so they cannot deadlock.
class SdlWaveDevice final : public WaveDevice {
  public:
    // The callback uses the mutexes and the slots, so the device has to be closed here, before the
    // members are destroyed.
    ~SdlWaveDevice() override {
        if (device_ != 0) {
            reset();
            close();
        }
    }

    // signalEvent() reads this flag without a lock, possibly on the audio thread, so it has to be
    // set before playback starts.
    bool createEvent() override {
        eventCreated_ = true;
        return true;
    }

    void signalEvent() override {
        if (!eventCreated_)
            return;
        {
            // The flag changes under the lock so that a waiter that has just tested it, but is not
            // asleep yet, cannot miss the notification.
            std::lock_guard<std::mutex> lock(eventMutex_);
            signalled_ = true;
        }
        eventChanged_.notify_one();
    }

    WaitResult waitEvent(std::uint32_t milliseconds) override {
        if (!eventCreated_)
            return WaitResult::Failed;
        std::unique_lock<std::mutex> lock(eventMutex_);
        // The predicate makes a signal that came before the wait return at once, and sends a
        // spurious wake-up back to sleep for the rest of the time.
        if (!eventChanged_.wait_for(lock, std::chrono::milliseconds(milliseconds),
                                    [this] { return signalled_; })) {
            return WaitResult::TimedOut;
        }
        // The wait consumes the signal. Several signals before one wait collapse into one, so
        // after waking the caller must ask inQueue() about each slot instead of counting wake-ups.
        signalled_ = false;
        return WaitResult::Signalled;
    }

    // SDL opens a device paused, so the callback does not run until restart().
    std::uint32_t open() override {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
            return kWaveNoDriver;
        SDL_AudioSpec wanted{};
        wanted.freq = static_cast<int>(kWaveFramesPerSecond);
        wanted.format = AUDIO_S16SYS;
        wanted.channels = 2;
        // Counted in stereo frames: 512 frames at 48000 per second are about 10.7 ms, and at 4
        // bytes a frame the callback is asked for 2048 bytes.
        wanted.samples = 512;
        wanted.callback = &SdlWaveDevice::fill;
        wanted.userdata = this;
        SDL_AudioSpec obtained{};
        // No changes allowed: SDL converts to whatever the hardware wants.
        device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
        if (device_ == 0) {
            // Balances the SDL_InitSubSystem above, because close() does nothing while device_ is
            // 0.
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return kWaveBadDevice;
        }
        return 0;
    }

    bool isOpen() const override { return device_ != 0; }

    // Asks SDL for the current default output, not for device_ itself. SDL allocates the name, so
    // it is copied and then released with SDL_free.
    std::optional<std::string> deviceName() override {
        char* name = nullptr;
        SDL_AudioSpec recipe{};
        if (SDL_GetDefaultAudioInfo(&name, &recipe, 0) != 0 || name == nullptr)
            return std::nullopt;
        std::string result(name);
        SDL_free(name);
        return result;
    }

    std::uint32_t prepare(std::uint32_t slot, std::int16_t* samples, std::uint32_t bytes) override {
        std::lock_guard<std::mutex> lock(queueMutex_);
        // Only the pointer is stored, and the whole slot is overwritten with queued cleared, so a
        // slot still in the ring must not be prepared again.
        slots_[slot] = Slot{reinterpret_cast<const std::uint8_t*>(samples), bytes, true, false};
        return 0;
    }

    bool isPrepared(std::uint32_t slot) const override {
        std::lock_guard<std::mutex> lock(queueMutex_);
        return slots_[slot].prepared;
    }

    std::uint32_t unprepare(std::uint32_t slot) override {
        std::lock_guard<std::mutex> lock(queueMutex_);
        slots_[slot].prepared = false;
        return 0;
    }

    bool inQueue(std::uint32_t slot) const override {
        std::lock_guard<std::mutex> lock(queueMutex_);
        return slots_[slot].queued;
    }

    std::uint32_t write(std::uint32_t slot) override {
        std::lock_guard<std::mutex> lock(queueMutex_);
        if (!slots_[slot].prepared)
            return kWaveUnprepared;
        slots_[slot].queued = true;
        // The free place is count_ entries after the head: with head_ 3 and count_ 2 it is 5 % 4 =
        // 1. The ring has one place per slot, so a slot must not be written again while inQueue()
        // is true.
        order_[(head_ + count_) % kWaveBufferCount] = slot;
        ++count_;
        return 0;
    }

    std::uint32_t pause() override {
        SDL_PauseAudioDevice(device_, 1);
        return 0;
    }

    std::uint32_t restart() override {
        SDL_PauseAudioDevice(device_, 0);
        return 0;
    }

    // Empties the ring without signalling the event or pausing the device; a running device then
    // plays silence until the next write(). The lock keeps this from happening in the middle of a
    // copy.
    std::uint32_t reset() override {
        std::lock_guard<std::mutex> lock(queueMutex_);
        for (Slot& slot : slots_)
            slot.queued = false;
        head_ = 0;
        count_ = 0;
        offset_ = 0;
        return 0;
    }

    std::uint32_t close() override {
        if (device_ == 0)
            return 0;
        // Waits for a running callback, so no buffer is read after this.
        SDL_CloseAudioDevice(device_);
        device_ = 0;
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return 0;
    }

    std::uint64_t tickCount64() override { return SDL_GetTicks64(); }

  private:
    struct Slot {
        const std::uint8_t* data = nullptr;
        std::uint32_t bytes = 0;
        bool prepared = false;
        bool queued = false;
    };

    static void SDLCALL fill(void* user, Uint8* stream, int length) {
        auto* self = static_cast<SdlWaveDevice*>(user);
        bool returned = false;
        {
            // Held during the copying, so once reset() has returned no buffer is still being read.
            std::lock_guard<std::mutex> lock(self->queueMutex_);
            auto left = static_cast<std::uint32_t>(length);
            // One request may span buffers: with 2048 bytes wanted and 1000 left in the head
            // buffer, the first round copies 1000 and retires it, and the second takes 1048 from
            // the next.
            while (left > 0 && self->count_ > 0) {
                Slot& slot = self->slots_[self->order_[self->head_]];
                const std::uint32_t take = std::min(left, slot.bytes - self->offset_);
                std::memcpy(stream, slot.data + self->offset_, take);
                stream += take;
                left -= take;
                self->offset_ += take;
                // A buffer of zero bytes also ends here, with nothing copied, so it cannot stall
                // the loop.
                if (self->offset_ >= slot.bytes) {
                    slot.queued = false;
                    self->head_ = (self->head_ + 1) % kWaveBufferCount;
                    --self->count_;
                    self->offset_ = 0;
                    returned = true;
                }
            }
            // When the queue runs dry the rest must still be written, since SDL plays whatever the
            // stream holds; zero is silence for signed samples.
            if (left > 0)
                std::memset(stream, 0, left);
        }
        // Signalled once per callback however many buffers ended, and after queueMutex_ is
        // released, so the woken thread can query the slots at once.
        if (returned)
            self->signalEvent();
    }

    bool eventCreated_ = false;
    std::mutex eventMutex_;
    std::condition_variable eventChanged_;
    bool signalled_ = false;

    SDL_AudioDeviceID device_ = 0;
    mutable std::mutex queueMutex_;
    std::array<Slot, kWaveBufferCount> slots_{};
    std::array<std::uint32_t, kWaveBufferCount> order_{};
    std::uint32_t head_ = 0;
    std::uint32_t count_ = 0;
    // Bytes of the head buffer already played; it returns to 0 whenever the head moves on or the
    // ring is emptied.
    std::uint32_t offset_ = 0;
};

}  // namespace

std::unique_ptr<WaveDevice> makeSystemWaveDevice() {
    return std::make_unique<SdlWaveDevice>();
}

}  // namespace platform
