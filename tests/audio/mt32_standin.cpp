// A stand-in for the MT-32 emulator library: it exports the C entry points the music player
// resolves, gives scripted results and records every call as a line of text, which the tests read
// back through the control functions at the end. ROM images are recognised by their first four
// bytes ("CTRL" or "PCM_"); the rest of their first line is their description.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>

#include "audio/mt32_api.h"

#ifdef _WIN32
// C linkage keeps the names unmangled, so they can be looked up by their plain text.
#define STANDIN_EXPORT extern "C" __declspec(dllexport)
#else
// Default visibility keeps the symbol findable even when the library is built with hidden symbols.
#define STANDIN_EXPORT extern "C" __attribute__((visibility("default")))
#endif

namespace {

// The entry points take the player's own types: a sanitizer that checks the type of each call
// through a function pointer refuses a look-alike declared here.
using qz::audio::mt32::Context;
using qz::audio::mt32::ReportHandler;
using qz::audio::mt32::RomInfo;

// The scripted results, the recorded calls and the counters behind the fake clock. One instance
// serves all contexts, and the exported functions that touch it hold the mutex while they do.
struct StandIn {
    std::mutex mutex;
    bool failCreate = false;
    int openResult = 0;
    std::uint32_t actualRate = 48000;
    std::uint32_t startCount = 0;
    std::string log;
    // Left alone by the reset: contexts may still be open then, and clearing the count would make
    // their later release push it below zero.
    int liveContexts = 0;
    // Drives the internal clock together with startCount, so time moves only when frames are
    // rendered.
    std::uint64_t framesRendered = 0;
    std::uint32_t bytesQueued = 0;
    std::string controlDescription;
    std::string pcmDescription;
};

StandIn& standIn() {
    static StandIn instance;
    return instance;
}

// The caller must hold the mutex. The newline ends each record, and the reading side splits the
// log on it. A build without the emulator entry points has no caller for this, hence the
// attribute.
[[maybe_unused]] void note(StandIn& s, const std::string& line) {
    s.log += line;
    s.log += '\n';
}

[[maybe_unused]] std::string hexBytes(const std::uint8_t* bytes, std::uint32_t length) {
    std::string out;
    // Room for a space, two hex digits and the terminating zero. The bytes b0, 7b, 00 become "b0
    // 7b 00", with no space in front of the first.
    char part[4];
    for (std::uint32_t i = 0; i < length; ++i) {
        std::snprintf(part, sizeof(part), i == 0 ? "%02x" : " %02x", bytes[i]);
        out += part;
    }
    return out;
}

// Models a 32000 Hz internal clock behind 48000 Hz output: start 5000 and 480 frames give 5320.
// Working from the running total keeps rounding from adding up over blocks. The sum is 64 bits
// wide and the cast cuts it to 32, so the count wraps past 0xFFFFFFFF to 0.
[[maybe_unused]] std::uint32_t internalCount(const StandIn& s) {
    return static_cast<std::uint32_t>(s.startCount + s.framesRendered * 2 / 3);
}

}  // namespace

// Control functions for the tests.
STANDIN_EXPORT void qzstandin_reset(void) {
    StandIn& s = standIn();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.failCreate = false;
    s.openResult = 0;
    s.actualRate = 48000;
    s.startCount = 0;
    s.log.clear();
    s.framesRendered = 0;
    s.bytesQueued = 0;
    s.controlDescription.clear();
    s.pcmDescription.clear();
}

// Changes the scripted results only; the log, the descriptions and the frame count stay. The clock
// is startCount plus what was rendered since the last reset, so setting a start after rendering
// does not restart it.
STANDIN_EXPORT void qzstandin_configure(int failCreate, int openResult, std::uint32_t actualRate,
                                        std::uint32_t startCount) {
    StandIn& s = standIn();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.failCreate = failCreate != 0;
    s.openResult = openResult;
    s.actualRate = actualRate;
    s.startCount = startCount;
}

// Copies the log (truncated to `capacity`) and returns its full length.
STANDIN_EXPORT std::size_t qzstandin_log(char* out, std::size_t capacity) {
    StandIn& s = standIn();
    std::lock_guard<std::mutex> lock(s.mutex);
    // A null buffer or zero capacity just asks for the length. No terminating zero is written, so
    // the caller must go by the returned length.
    if (out != nullptr && capacity > 0)
        std::memcpy(out, s.log.data(), s.log.size() < capacity ? s.log.size() : capacity);
    return s.log.size();
}

STANDIN_EXPORT int qzstandin_live_contexts(void) {
    StandIn& s = standIn();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.liveContexts;
}

#ifndef QZ_STANDIN_NOTHING

// The call is logged even when it is scripted to fail, but a failed one does not raise the count
// of live contexts.
STANDIN_EXPORT Context mt32emu_create_context(ReportHandler, void*) {
    StandIn& s = standIn();
    std::lock_guard<std::mutex> lock(s.mutex);
    note(s, "create");
    if (s.failCreate)
        return nullptr;
    ++s.liveContexts;
    // The value is never read. The allocation only provides a distinct non-null handle, and a leak
    // checker can notice when it is not freed.
    return new int(7);
}

// Each call lowers the count, so it must be paired with one successful creation.
STANDIN_EXPORT void mt32emu_free_context(Context context) {
    StandIn& s = standIn();
    std::lock_guard<std::mutex> lock(s.mutex);
    note(s, "free");
    --s.liveContexts;
    // The cast restores the type it was allocated with, which delete needs.
    delete static_cast<int*>(context);
}

#ifndef QZ_STANDIN_WITHOUT_ADD_ROM
STANDIN_EXPORT int mt32emu_add_rom_data(Context, const std::uint8_t* data, std::size_t size, const void*) {
    StandIn& s = standIn();
    std::lock_guard<std::mutex> lock(s.mutex);
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::string description = text.size() > 4 ? text.substr(4, text.find('\n') - 4) : std::string();
    int result = -4;  // not identified
    // rfind with position 0 can match only at the start. The tag alone decides the result, so
    // images passed in the wrong order still report their real type: 1 for control, 2 for PCM.
    if (text.rfind("CTRL", 0) == 0) {
        s.controlDescription = description;
        result = 1;
    } else if (text.rfind("PCM_", 0) == 0) {
        s.pcmDescription = description;
        result = 2;
    }
    note(s, "rom " + std::to_string(result));
    return result;
}
#endif

STANDIN_EXPORT void mt32emu_set_stereo_output_samplerate(Context, double rate) {
    StandIn& s = standIn();
    std::lock_guard<std::mutex> lock(s.mutex);
    // Logged as a whole number, so 48000.0 reads "rate 48000". It does not affect the rate
    // reported later, which is scripted.
    note(s, "rate " + std::to_string(static_cast<long>(rate)));
}

STANDIN_EXPORT int mt32emu_open_synth(Context) {
    StandIn& s = standIn();
    std::lock_guard<std::mutex> lock(s.mutex);
    note(s, "open");
    return s.openResult;
}

STANDIN_EXPORT void mt32emu_set_output_gain(Context, float gain) {
    StandIn& s = standIn();
    std::lock_guard<std::mutex> lock(s.mutex);
    // The cast drops the fraction after scaling, so 0.75 is logged as 75.
    note(s, "gain " + std::to_string(static_cast<int>(gain * 100)));
}

STANDIN_EXPORT void mt32emu_set_reverb_output_gain(Context, float gain) {
    StandIn& s = standIn();
    std::lock_guard<std::mutex> lock(s.mutex);
    note(s, "reverb " + std::to_string(static_cast<int>(gain * 100)));
}

// The queries for rate, ROM info, version and sample count leave no line in the log, so tests can
// count log lines without regard to how often the player asks.
STANDIN_EXPORT std::uint32_t mt32emu_get_actual_stereo_output_samplerate(Context) {
    StandIn& s = standIn();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.actualRate;
}

STANDIN_EXPORT void mt32emu_get_rom_info(Context, RomInfo* info) {
    StandIn& s = standIn();
    std::lock_guard<std::mutex> lock(s.mutex);
    *info = RomInfo{};
    // The pointers lead into the shared strings, so they hold only until a reset or another ROM of
    // the same kind changes them. An empty description is reported as null.
    info->controlRomDescription = s.controlDescription.empty() ? nullptr : s.controlDescription.c_str();
    info->pcmRomDescription = s.pcmDescription.empty() ? nullptr : s.pcmDescription.c_str();
}

STANDIN_EXPORT const char* mt32emu_get_library_version_string(void) {
    return "9.8.7-standin";
}

STANDIN_EXPORT std::uint32_t mt32emu_get_internal_rendered_sample_count(Context) {
    StandIn& s = standIn();
    std::lock_guard<std::mutex> lock(s.mutex);
    return internalCount(s);
}

STANDIN_EXPORT void mt32emu_parse_stream_at(Context, const std::uint8_t* stream, std::uint32_t length,
                                            std::uint32_t timestamp) {
    StandIn& s = standIn();
    std::lock_guard<std::mutex> lock(s.mutex);
    // Only time-stamped bytes are counted; the immediate messages below leave this total alone.
    // Flushing does not lower it either.
    s.bytesQueued += length;
    note(s, "at " + std::to_string(timestamp) + " " + hexBytes(stream, length));
}

STANDIN_EXPORT void mt32emu_parse_stream(Context, const std::uint8_t* stream, std::uint32_t length) {
    StandIn& s = standIn();
    std::lock_guard<std::mutex> lock(s.mutex);
    note(s, "now " + hexBytes(stream, length));
}

// Left: the internal sample clock; right: how many bytes were queued so far.
STANDIN_EXPORT void mt32emu_render_bit16s(Context, std::int16_t* stream, std::uint32_t frames) {
    StandIn& s = standIn();
    std::lock_guard<std::mutex> lock(s.mutex);
    // One line per call whatever the frame count, which lets tests see the block sizes the player
    // asks for.
    note(s, "render " + std::to_string(frames));
    for (std::uint32_t i = 0; i < frames; ++i) {
        // The clock is worked out again for each frame because framesRendered grows inside the
        // loop. With a start of 1000, frame 100 holds 1000 + 66 = 1066. The mask keeps the sample
        // from going negative, so larger counts repeat modulo 32768.
        stream[2 * i] = static_cast<std::int16_t>(internalCount(s) & 0x7FFF);
        stream[2 * i + 1] = static_cast<std::int16_t>(s.bytesQueued & 0x7FFF);
        ++s.framesRendered;
    }
}

STANDIN_EXPORT void mt32emu_flush_midi_queue(Context) {
    StandIn& s = standIn();
    std::lock_guard<std::mutex> lock(s.mutex);
    note(s, "flush");
}

#endif
