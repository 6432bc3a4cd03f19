#pragma once
// The sound output of one player: a 48 kHz 16-bit stereo stream fed from four rotating buffers.
// The worker thread pumps it with a render callback; playback (re)starts only with the whole
// queue filled ("priming"), so that it never begins with a crackle. WinMM's stream on Windows;
// any buffer-queue device of the platform elsewhere, with the same texts.
#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/thread_priority.h"
#include "platform/wave_device.h"
#include "platform/wide_string.h"

namespace qz::audio {

using platform::WaveDeviceFactory;

// Fills exactly `frames` interleaved stereo frames.
using RenderCallback = std::function<void(std::int16_t* samples, std::uint32_t frames)>;

inline constexpr std::uint32_t kDefaultQueueMs = 120;
inline constexpr std::uint32_t kMinQueueMs = 40;
inline constexpr std::uint32_t kMaxQueueMs = 400;

struct AudioBuffer {
    std::vector<std::int16_t> samples;  // interleaved left/right, zeroed at open
};

class WaveOutput {
  public:
    // Builds and opens a complete new output on `factory`'s device; on success it takes the place
    // of `owner`'s output, on failure that one stays and the error leaves. A `queueMs` of 0 takes
    // the length from "QZ_AUDIO_BUFFER_MS".
    static void open(std::unique_ptr<WaveOutput>& owner, std::uint32_t queueMs,
                     const WaveDeviceFactory& factory);

    WaveOutput() = default;
    ~WaveOutput();
    WaveOutput(const WaveOutput&) = delete;
    WaveOutput& operator=(const WaveOutput&) = delete;

    // Worker thread only.
    void pump(const RenderCallback& render);
    void reset();
    void wait();

    // Any thread.
    void signal();
    std::string diagnostics() const;
    void setMmcss(bool registered) { mmcss_.store(registered); }

    bool isOpen() const { return open_; }
    bool primed() const { return primed_; }
    std::uint32_t framesPerBuffer() const { return framesPerBuffer_; }
    std::uint32_t queueMilliseconds() const { return queueMs_; }
    std::uint64_t submitted() const { return submitted_.load(); }
    std::uint64_t emptyQueue() const { return emptyQueue_.load(); }
    std::uint64_t maxPumpGapMs() const { return maxPumpGap_.load(); }

  private:
    std::array<AudioBuffer, platform::kWaveBufferCount> buffers_;
    std::unique_ptr<platform::WaveDevice> device_;  // the stream's handle and its event
    std::uint32_t framesPerBuffer_ = 0;
    std::uint32_t queueMs_ = 0;
    std::string deviceName_;
    bool open_ = false;
    bool primed_ = false;
    std::uint64_t previousPump_ = 0;  // 0: none
    std::atomic<std::uint64_t> submitted_{0};
    std::atomic<std::uint64_t> emptyQueue_{0};
    std::atomic<std::uint64_t> maxPumpGap_{0};
    std::atomic<bool> mmcss_{false};
};

// An unopened output: no device, empty buffers, zero counters.
std::unique_ptr<WaveOutput> makeWaveOutput();

// Nothing for 0; otherwise a runtime error "<text> (WinMM <code>)".
void checkWinMM(std::uint32_t result, const char* text);

// The queue length that a value of "QZ_AUDIO_BUFFER_MS" asks for: 1 to 15 decimal digits whose
// running value never exceeds 400 and ends at 40 or more; 120 in every other case.
std::uint32_t queueMillisecondsFromText(const std::optional<WideString>& value);

// Registers the calling worker thread for audio scheduling for its lifetime and records in the
// output whether that succeeded.
class MmcssScope {
  public:
    explicit MmcssScope(WaveOutput& output);
    MmcssScope(const MmcssScope&) = delete;
    MmcssScope& operator=(const MmcssScope&) = delete;

  private:
    platform::AudioThreadPriority priority_;
};

}  // namespace qz::audio
