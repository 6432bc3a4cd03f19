#pragma once
// A deterministic stand-in for the sound device: buffers are played only when the test says so,
// the clock moves only when the test moves it, and every call is recorded. All state sits behind
// one mutex, so a player's worker thread and the test can share it.
#include <array>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/wave_device.h"

namespace testsupport {

struct FakeWaveState {
    // Results the device gives (WinMM codes; 0 = success).
    std::uint32_t openResult = 0;
    std::uint32_t prepareResult = 0;
    std::uint32_t pauseResult = 0;
    std::uint32_t writeResult = 0;
    std::uint32_t restartResult = 0;
    std::uint32_t resetResult = 0;
    bool eventFails = false;
    bool waitFails = false;
    std::optional<std::string> name = std::string("Fake Stereo");
    // While set, a write blocks (with `writeHeld` set) until it is cleared.
    bool holdWrites = false;
    bool writeHeld = false;

    std::uint64_t clock = 1000;

    // What happened.
    std::vector<std::string> calls;  // "open", "pause", "write 2", "reset", ...
    std::array<bool, 4> prepared{};
    std::array<bool, 4> queued{};
    std::array<std::int16_t*, 4> samples{};
    std::array<std::uint32_t, 4> bytes{};
    std::vector<std::vector<std::int16_t>> written;  // a copy of every submitted buffer
    std::size_t writtenAtLastReset = 0;              // `written` entries before the last reset
    std::uint64_t signals = 0;                       // signalEvent calls
    bool eventSet = false;
    bool open = false;
    int devicesMade = 0;
    int devicesAlive = 0;

    std::size_t count(const std::string& call) const;
};

class FakeWave {
  public:
    FakeWave() : shared_(std::make_shared<Shared>()) {}

    // Devices that all share this state.
    platform::WaveDeviceFactory factory() const;

    // Runs `change` on the state under the lock and wakes every waiter.
    template <typename F>
    auto with(F change) const {
        std::lock_guard<std::mutex> lock(shared_->mutex);
        struct Notify {
            std::condition_variable& c;
            ~Notify() { c.notify_all(); }
        } notify{shared_->changed};
        return change(shared_->state);
    }

    // Waits until `ready` holds on the state; false after `timeout` (scaled as the build's other
    // test timeouts are, tests/support/test_time_scale.h).
    bool waitUntil(const std::function<bool(const FakeWaveState&)>& ready,
                   std::chrono::milliseconds timeout = std::chrono::milliseconds(5000)) const;

    // The device plays every queued buffer (or one slot) and sets the event.
    void playQueued() const;
    void play(std::uint32_t slot) const;

    struct Shared {
        std::mutex mutex;
        std::condition_variable changed;
        FakeWaveState state;
    };

  private:
    std::shared_ptr<Shared> shared_;
};

}  // namespace testsupport
