/*
 * Simulates a wave output device whose buffers finish only when a test says so. Devices made by
 * one factory work on one shared state: the player's calls record themselves and change slot flags
 * there, while the test sets results, marks slots as played and waits for conditions. One mutex
 * guards that state, and one condition variable wakes both the player waiting for its event and
 * the test waiting for progress.
 */
#include "tests/audio/fake_wave_device.h"

#include <algorithm>

#include "tests/support/test_time_scale.h"

namespace testsupport {
namespace {

class FakeWaveDevice final : public platform::WaveDevice {
  public:
    explicit FakeWaveDevice(std::shared_ptr<FakeWave::Shared> shared) : shared_(std::move(shared)) {
        auto lock = locked();
        ++state().devicesMade;
        ++state().devicesAlive;
    }

    ~FakeWaveDevice() override {
        // The lock is a local, so it is released before the shared_ member is; the mutex therefore
        // outlives its last unlock even if this device holds the final reference.
        auto lock = locked();
        --state().devicesAlive;
        state().calls.push_back("destroy");
        shared_->changed.notify_all();
    }

    bool createEvent() override {
        auto lock = locked();
        state().calls.emplace_back("createEvent");
        return !state().eventFails;
    }

    void signalEvent() override {
        auto lock = locked();
        ++state().signals;
        state().eventSet = true;
        shared_->changed.notify_all();
    }

    platform::WaitResult waitEvent(std::uint32_t milliseconds) override {
        std::unique_lock<std::mutex> lock(shared_->mutex);
        if (state().waitFails)
            return platform::WaitResult::Failed;
        const bool woken = shared_->changed.wait_for(lock, std::chrono::milliseconds(milliseconds), [this] {
            return state().eventSet || state().waitFails;
        });
        // A failure switched on during the wait also ends it, and is checked before the event so
        // that it wins when both are set.
        if (state().waitFails)
            return platform::WaitResult::Failed;
        if (!woken)
            return platform::WaitResult::TimedOut;
        // One wait consumes the event. Several signals sent before a wait merge into a single
        // wake-up, though the signals counter still counts each.
        state().eventSet = false;
        shared_->changed.notify_all();
        return platform::WaitResult::Signalled;
    }

    std::uint32_t open() override {
        auto lock = locked();
        state().calls.push_back("open");
        if (state().openResult == 0)
            state().open = true;
        return state().openResult;
    }

    bool isOpen() const override {
        auto lock = locked();
        return state().open;
    }

    std::optional<std::string> deviceName() override {
        auto lock = locked();
        return state().name;
    }

    std::uint32_t prepare(std::uint32_t slot, std::int16_t* samples, std::uint32_t bytes) override {
        auto lock = locked();
        state().calls.push_back("prepare " + std::to_string(slot));
        // A failing call is recorded but leaves the slot untouched. Slot numbers must be 0 to 3,
        // as the arrays are indexed without a check.
        if (state().prepareResult != 0)
            return state().prepareResult;
        state().prepared[slot] = true;
        // Only the pointer is kept; the samples are read at write time, so the caller's buffer
        // must still be alive then.
        state().samples[slot] = samples;
        state().bytes[slot] = bytes;
        return 0;
    }

    bool isPrepared(std::uint32_t slot) const override {
        auto lock = locked();
        return state().prepared[slot];
    }

    std::uint32_t unprepare(std::uint32_t slot) override {
        auto lock = locked();
        state().calls.push_back("unprepare " + std::to_string(slot));
        state().prepared[slot] = false;
        return 0;
    }

    bool inQueue(std::uint32_t slot) const override {
        auto lock = locked();
        return state().queued[slot];
    }

    std::uint32_t write(std::uint32_t slot) override {
        std::unique_lock<std::mutex> lock(shared_->mutex);
        if (state().holdWrites) {
            state().writeHeld = true;
            shared_->changed.notify_all();
            // Waiting gives up the mutex, which lets the test see writeHeld and clear holdWrites.
            // The call is recorded only after the hold ends.
            shared_->changed.wait(lock, [this] { return !state().holdWrites; });
            state().writeHeld = false;
        }
        state().calls.push_back("write " + std::to_string(slot));
        if (state().writeResult != 0)
            return state().writeResult;
        state().queued[slot] = true;
        const std::int16_t* first = state().samples[slot];
        // The size is in bytes and a sample takes two, so 8 bytes copy 4 samples. The copy keeps
        // the data after the player refills its buffer.
        state().written.emplace_back(first, first + state().bytes[slot] / 2);
        shared_->changed.notify_all();
        return 0;
    }

    std::uint32_t pause() override { return call("pause", &FakeWaveState::pauseResult); }
    std::uint32_t restart() override { return call("restart", &FakeWaveState::restartResult); }

    std::uint32_t reset() override {
        auto lock = locked();
        state().calls.push_back("reset");
        if (state().resetResult != 0)
            return state().resetResult;
        // Every slot leaves the queue but stays prepared, and the event is not set. A failed reset
        // changes none of this.
        state().queued = {};
        state().writtenAtLastReset = state().written.size();
        return 0;
    }

    std::uint32_t close() override {
        auto lock = locked();
        state().calls.push_back("close");
        state().open = false;
        return 0;
    }

    std::uint64_t tickCount64() override {
        auto lock = locked();
        return state().clock;
    }

  private:
    std::unique_lock<std::mutex> locked() const { return std::unique_lock<std::mutex>(shared_->mutex); }
    // Takes no lock itself, so callers must already hold it. The mutex is not recursive: a method
    // holding it must not call another that locks.
    FakeWaveState& state() const { return shared_->state; }
    // The result is passed as a pointer to member and read under the lock, so a change made by the
    // test applies to the next call.
    std::uint32_t call(const char* name, std::uint32_t FakeWaveState::*result) {
        auto lock = locked();
        state().calls.emplace_back(name);
        return state().*result;
    }

    std::shared_ptr<FakeWave::Shared> shared_;
};

}  // namespace

std::size_t FakeWaveState::count(const std::string& call) const {
    return static_cast<std::size_t>(std::count(calls.begin(), calls.end(), call));
}

platform::WaveDeviceFactory FakeWave::factory() const {
    std::shared_ptr<Shared> shared = shared_;
    // The lambda owns a reference to the shared state, so the factory and its devices keep working
    // after the FakeWave is gone.
    return [shared]() -> std::unique_ptr<platform::WaveDevice> {
        return std::make_unique<FakeWaveDevice>(shared);
    };
}

bool FakeWave::waitUntil(const std::function<bool(const FakeWaveState&)>& ready,
                         std::chrono::milliseconds timeout) const {
    std::unique_lock<std::mutex> lock(shared_->mutex);
    // The condition runs with the mutex held, so it must look only at the state it is given;
    // calling back into this object would lock twice.
    return shared_->changed.wait_for(lock, scaledTimeout(timeout), [&] { return ready(shared_->state); });
}

void FakeWave::playQueued() const {
    with([](FakeWaveState& s) {
        // Slots stay prepared after playing, so the player can write them again without a new
        // prepare.
        s.queued = {};
        s.eventSet = true;
    });
}

void FakeWave::play(std::uint32_t slot) const {
    with([slot](FakeWaveState& s) {
        s.queued[slot] = false;
        s.eventSet = true;
    });
}

}  // namespace testsupport
