/*
 * Keeps a set of device buffers filled with rendered sound and counts how the stream fares.
 * Opening settles the buffer length and prepares the buffers; the playing thread then alternates
 * pump and wait, both of which need an opened device. The primed flag steers the pump: while it is
 * false, the device is paused, every free buffer is filled, and only then does playback start. A
 * reset or a queue that ran empty clears the flag.
 */
#include "audio/wave_output.h"

#include <algorithm>
#include <stdexcept>

#include "platform/environment.h"

namespace qz::audio {
namespace {

constexpr std::uint32_t kFramesPerMs = platform::kWaveFramesPerSecond / 1000;
constexpr std::uint32_t kWaitMs = 10;

}  // namespace

// A result of 0 is success; any other number goes into the message, as in "Cannot pause audio for
// priming (WinMM 5)".
void checkWinMM(std::uint32_t result, const char* text) {
    if (result == 0)
        return;
    throw std::runtime_error(std::string(text) + " (WinMM " + std::to_string(result) + ")");
}

std::uint32_t queueMillisecondsFromText(const std::optional<WideString>& value) {
    // The old reader used a buffer of 16 characters: a longer value never counted.
    if (!value || value->empty() || value->size() > 15)
        return kDefaultQueueMs;
    std::uint32_t total = 0;
    for (char16_t c : *value) {
        if (c < u'0' || c > u'9')
            return kDefaultQueueMs;
        total = total * 10 + static_cast<std::uint32_t>(c - u'0');
        // Tested after each digit, so the loop ends once the limit is passed instead of gathering
        // fifteen digits in 32 bits. A value out of range gives the default and is not clamped,
        // unlike a length passed to open.
        if (total > kMaxQueueMs)
            return kDefaultQueueMs;
    }
    return total >= kMinQueueMs ? total : kDefaultQueueMs;
}

std::unique_ptr<WaveOutput> makeWaveOutput() {
    return std::make_unique<WaveOutput>();
}

void WaveOutput::open(std::unique_ptr<WaveOutput>& owner, std::uint32_t queueMs,
                      const WaveDeviceFactory& factory) {
    std::uint32_t length =
        queueMs != 0 ? queueMs
                     : queueMillisecondsFromText(platform::environmentVariable("QZ_AUDIO_BUFFER_MS"));
    length = std::clamp(length, kMinQueueMs, kMaxQueueMs);
    // Rounded up to whole milliseconds per quarter: a length of 201 gives 51, and so a queue of
    // 204 ms.
    const std::uint32_t quarter = (length + 3) / 4;

    // Built apart from the owner's object, which is replaced only when every step has succeeded.
    // If one throws, the destructor takes down whatever part was opened.
    auto output = std::make_unique<WaveOutput>();
    output->queueMs_ = 4 * quarter;
    output->framesPerBuffer_ = kFramesPerMs * quarter;
    output->device_ = factory();
    if (!output->device_ || !output->device_->createEvent())
        throw std::runtime_error("Cannot create audio output event");
    checkWinMM(output->device_->open(), "Cannot open stereo audio output");
    output->deviceName_ = output->device_->deviceName().value_or(std::string());
    if (output->deviceName_.empty())
        output->deviceName_ = "unknown";
    for (std::uint32_t slot = 0; slot < platform::kWaveBufferCount; ++slot) {
        AudioBuffer& buffer = output->buffers_[slot];
        // Two samples per frame, for stereo. The vector must keep its size from here on, because
        // the device is given its address below.
        buffer.samples.assign(static_cast<std::size_t>(output->framesPerBuffer_) * 2, 0);
        const auto bytes = static_cast<std::uint32_t>(buffer.samples.size() * sizeof(std::int16_t)) & ~1u;
        checkWinMM(output->device_->prepare(slot, buffer.samples.data(), bytes),
                   "Cannot prepare audio buffer");
    }
    output->open_ = true;
    owner = std::move(output);
}

WaveOutput::~WaveOutput() {
    if (!device_)
        return;
    if (device_->isOpen()) {
        // The reset makes the device give back the buffers it still holds; WinMM refuses to
        // unprepare a buffer that is queued. Closing comes after that.
        device_->reset();
        for (std::uint32_t slot = 0; slot < platform::kWaveBufferCount; ++slot) {
            if (device_->isPrepared(slot))
                device_->unprepare(slot);
        }
        device_->close();
    }
    // The event goes with the device, before the buffers it played from.
    device_.reset();
}

void WaveOutput::pump(const RenderCallback& render) {
    const std::uint64_t now = device_->tickCount64();
    // A previous time of 0 means there is no earlier pump to measure from. Only pump writes the
    // maximum, so the separate load and store lose no update.
    if (previousPump_ != 0 && now - previousPump_ > maxPumpGap_.load())
        maxPumpGap_.store(now - previousPump_);
    previousPump_ = now;

    bool anyQueued = false;
    for (std::uint32_t slot = 0; slot < platform::kWaveBufferCount; ++slot)
        anyQueued = anyQueued || device_->inQueue(slot);
    if (primed_ && !anyQueued) {
        // The device ran dry: start again only with a full queue.
        emptyQueue_.fetch_add(1);
        primed_ = false;
    }
    // Paused, so that the first buffer does not start to play while the others are still being
    // rendered.
    if (!primed_)
        checkWinMM(device_->pause(), "Cannot pause audio for priming");

    for (std::uint32_t slot = 0; slot < platform::kWaveBufferCount; ++slot) {
        if (device_->inQueue(slot))
            continue;
        render(buffers_[slot].samples.data(), framesPerBuffer_);
        checkWinMM(device_->write(slot), "Cannot submit audio buffer");
        submitted_.fetch_add(1);
    }

    if (!primed_) {
        checkWinMM(device_->restart(), "Cannot start primed audio output");
        primed_ = true;
    }
}

void WaveOutput::reset() {
    checkWinMM(device_->reset(), "Cannot reset audio output");
    // With the flag cleared, the next pump refills the emptied queue without counting it as having
    // run dry.
    primed_ = false;
    // The time spent on the request is no gap of the stream.
    previousPump_ = 0;
}

void WaveOutput::wait() {
    // Only a failed wait throws; when the time runs out the caller simply goes round again.
    if (device_->waitEvent(kWaitMs) == platform::WaitResult::Failed) {
        throw std::runtime_error("Audio output event wait failed");
    }
}

void WaveOutput::signal() {
    // There is no device before a successful open, and a signal then does nothing.
    if (device_)
        device_->signalEvent();
}

std::string WaveOutput::diagnostics() const {
    if (!open_)
        return "WinMM not open";
    return "WinMM audio-compat-1; device=" + deviceName_ + "; queue_ms=" + std::to_string(queueMs_) +
           "; mmcss=" + (mmcss_.load() ? "yes" : "no") + "; submitted=" + std::to_string(submitted_.load()) +
           "; empty_queue=" + std::to_string(emptyQueue_.load()) +
           "; max_pump_gap_ms=" + std::to_string(maxPumpGap_.load());
}

MmcssScope::MmcssScope(WaveOutput& output) {
    output.setMmcss(priority_.raised());
}

}  // namespace qz::audio
