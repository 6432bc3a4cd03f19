// The stereo stream on WinMM: the wave mapper, four prepared headers, event notification.
#include <windows.h>
// windows.h first: mmsystem.h needs its types.
#include <mmsystem.h>

#include <array>
#include <cwchar>

#include "platform/wave_device.h"
#include "platform/wide_string.h"

namespace platform {
namespace {

// WinMM keeps the queue itself, and the flags it sets in headers_ are the only record of a slot's
// state. createEvent() has to come before open(), which hands the event to the device. The headers
// must stay at their address while prepared, since the system holds pointers to them.
class WinmmWaveDevice final : public WaveDevice {
  public:
    ~WinmmWaveDevice() override {
        if (wave_ != nullptr) {
            // The order matters: the reset hands back queued buffers, which could not be
            // unprepared while playing, and the headers are released while the device is still
            // open. The event goes last, since the device signals it.
            waveOutReset(wave_);
            for (std::uint32_t slot = 0; slot < kWaveBufferCount; ++slot) {
                if (isPrepared(slot))
                    unprepare(slot);
            }
            close();
        }
        if (event_ != nullptr)
            CloseHandle(event_);
    }

    bool createEvent() override {
        // The two FALSE arguments ask for auto-reset and for a non-signalled start.
        event_ = CreateEventW(nullptr, FALSE, FALSE, nullptr);
        return event_ != nullptr;
    }

    void signalEvent() override {
        if (event_ != nullptr)
            SetEvent(event_);
    }

    WaitResult waitEvent(std::uint32_t milliseconds) override {
        switch (WaitForSingleObject(event_, milliseconds)) {
            case WAIT_OBJECT_0:
                return WaitResult::Signalled;
            case WAIT_TIMEOUT:
                return WaitResult::TimedOut;
            // Reached when the wait itself fails, for example because no event was created.
            default:
                return WaitResult::Failed;
        }
    }

    std::uint32_t open() override {
        WAVEFORMATEX format{};
        format.wFormatTag = WAVE_FORMAT_PCM;
        format.nChannels = 2;
        format.nSamplesPerSec = kWaveFramesPerSecond;
        format.wBitsPerSample = 16;
        // Two channels of 2 bytes make 4 bytes a frame, hence 192000 bytes a second; WinMM expects
        // these derived fields to agree with the others.
        format.nBlockAlign = 4;
        format.nAvgBytesPerSec = kWaveFramesPerSecond * 4;
        format.cbSize = 0;
        HWAVEOUT wave = nullptr;
        const MMRESULT result =
            waveOutOpen(&wave, WAVE_MAPPER, &format, reinterpret_cast<DWORD_PTR>(event_), 0, CALLBACK_EVENT);
        if (result != MMSYSERR_NOERROR)
            return result;
        // Stored only on success, so isOpen() stays false after a failed open.
        wave_ = wave;
        return 0;
    }

    bool isOpen() const override { return wave_ != nullptr; }

    std::optional<std::string> deviceName() override {
        // Preset to the value of WAVE_MAPPER: if the device's number cannot be had, the mapper's
        // own name is asked for instead.
        UINT id = static_cast<UINT>(-1);
        waveOutGetID(wave_, &id);
        WAVEOUTCAPSW caps{};
        if (waveOutGetDevCapsW(id, &caps, sizeof(caps)) != MMSYSERR_NOERROR)
            return std::nullopt;
        // Bounded by the array, so a name without a terminator is not read past its end. A name
        // with an unpaired surrogate gives nothing, as the strict conversion is used.
        const std::size_t length = wcsnlen(caps.szPname, sizeof(caps.szPname) / sizeof(caps.szPname[0]));
        return utf16ToUtf8(WideString(caps.szPname, caps.szPname + length));
    }

    std::uint32_t prepare(std::uint32_t slot, std::int16_t* samples, std::uint32_t bytes) override {
        WAVEHDR& header = headers_[slot];
        // Clears the flags of an earlier use, so the slot must have been unprepared before. WinMM
        // sets WHDR_PREPARED when the call below succeeds, and isPrepared() reads that.
        header = WAVEHDR{};
        header.lpData = reinterpret_cast<LPSTR>(samples);
        header.dwBufferLength = bytes;
        return waveOutPrepareHeader(wave_, &header, sizeof(WAVEHDR));
    }

    bool isPrepared(std::uint32_t slot) const override { return (flags(slot) & WHDR_PREPARED) != 0; }

    // WinMM refuses this while the buffer is still queued; wait until inQueue() is false or call
    // reset() first.
    std::uint32_t unprepare(std::uint32_t slot) override {
        return waveOutUnprepareHeader(wave_, &headers_[slot], sizeof(WAVEHDR));
    }

    bool inQueue(std::uint32_t slot) const override { return (flags(slot) & WHDR_INQUEUE) != 0; }

    // The buffer belongs to the device from here until WHDR_INQUEUE is cleared, and its samples
    // must not be changed meanwhile. WinMM itself rejects a header that was not prepared.
    std::uint32_t write(std::uint32_t slot) override {
        return waveOutWrite(wave_, &headers_[slot], sizeof(WAVEHDR));
    }
    std::uint32_t pause() override { return waveOutPause(wave_); }
    std::uint32_t restart() override { return waveOutRestart(wave_); }
    std::uint32_t reset() override { return waveOutReset(wave_); }

    // The handle is dropped whatever the result, so a second call returns 0. WinMM refuses to
    // close with buffers queued, so reset() belongs before this.
    std::uint32_t close() override {
        if (wave_ == nullptr)
            return 0;
        const MMRESULT result = waveOutClose(wave_);
        wave_ = nullptr;
        return result;
    }

    std::uint64_t tickCount64() override { return GetTickCount64(); }

  private:
    // WinMM's own thread changes the flags while the header is queued.
    DWORD flags(std::uint32_t slot) const {
        // The volatile read fetches the flags from memory on each call, so a loop polling
        // inQueue() sees the change.
        return *static_cast<const volatile DWORD*>(&headers_[slot].dwFlags);
    }

    HANDLE event_ = nullptr;
    HWAVEOUT wave_ = nullptr;
    std::array<WAVEHDR, kWaveBufferCount> headers_{};
};

}  // namespace

std::unique_ptr<WaveDevice> makeSystemWaveDevice() {
    return std::make_unique<WinmmWaveDevice>();
}

}  // namespace platform
