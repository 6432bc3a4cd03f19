#pragma once
// One stereo output stream of 48 kHz 16-bit samples, fed from four buffers that the caller owns
// and hands to the device one by one, with an auto-reset event that the device sets whenever a
// buffer is done. The operations return WinMM result codes (0 = success), so that the audio
// layer reports the same failures on every backend; backends without WinMM use the nearest code.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace platform {

inline constexpr std::uint32_t kWaveBufferCount = 4;
inline constexpr std::uint32_t kWaveFramesPerSecond = 48000;

// Result codes used where a backend has no code of its own.
inline constexpr std::uint32_t kWaveError = 1;        // MMSYSERR_ERROR
inline constexpr std::uint32_t kWaveBadDevice = 2;    // MMSYSERR_BADDEVICEID
inline constexpr std::uint32_t kWaveNoDriver = 6;     // MMSYSERR_NODRIVER
inline constexpr std::uint32_t kWaveUnprepared = 34;  // WAVERR_UNPREPARED

enum class WaitResult { Signalled, TimedOut, Failed };

class WaveDevice {
  public:
    // Closes whatever is still open, reporting nothing.
    virtual ~WaveDevice() = default;

    // The event: auto-reset, created non-signalled. Signal and wait may run on different threads.
    virtual bool createEvent() = 0;
    virtual void signalEvent() = 0;
    virtual WaitResult waitEvent(std::uint32_t milliseconds) = 0;

    // Opens the default output with the fixed format, notifying through the event.
    virtual std::uint32_t open() = 0;
    virtual bool isOpen() const = 0;
    // The product name of the opened device in UTF-8; nothing when it cannot be had.
    virtual std::optional<std::string> deviceName() = 0;

    // Buffer slots 0..3: the samples stay owned by the caller and must outlive the preparation.
    virtual std::uint32_t prepare(std::uint32_t slot, std::int16_t* samples, std::uint32_t bytes) = 0;
    virtual bool isPrepared(std::uint32_t slot) const = 0;
    virtual std::uint32_t unprepare(std::uint32_t slot) = 0;
    // Whether the device still owns the slot's buffer (submitted and not yet played).
    virtual bool inQueue(std::uint32_t slot) const = 0;
    virtual std::uint32_t write(std::uint32_t slot) = 0;

    virtual std::uint32_t pause() = 0;
    virtual std::uint32_t restart() = 0;
    // Returns every queued buffer at once.
    virtual std::uint32_t reset() = 0;
    virtual std::uint32_t close() = 0;

    // Milliseconds of the system's 64-bit tick counter.
    virtual std::uint64_t tickCount64() = 0;
};

using WaveDeviceFactory = std::function<std::unique_ptr<WaveDevice>()>;

// The system's own output (WinMM on Windows, SDL audio elsewhere), not yet opened.
std::unique_ptr<WaveDevice> makeSystemWaveDevice();

}  // namespace platform
