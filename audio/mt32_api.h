#pragma once
// The C entry points of libmt32emu that the music player resolves by name, with the types of
// that library's exported interface.
#include <cstddef>
#include <cstdint>

namespace qz::audio::mt32 {

using Context = void*;  // mt32emu_context

// mt32emu_report_handler_i: a union of interface pointers, passed by value; none here.
struct ReportHandler {
    const void* interface = nullptr;
};

struct RomInfo {  // mt32emu_rom_info
    const char* controlRomId = nullptr;
    const char* controlRomDescription = nullptr;
    const char* controlRomSha1Digest = nullptr;
    const char* pcmRomId = nullptr;
    const char* pcmRomDescription = nullptr;
    const char* pcmRomSha1Digest = nullptr;
};

inline constexpr int kAddedControlRom = 1;  // MT32EMU_RC_ADDED_CONTROL_ROM
inline constexpr int kAddedPcmRom = 2;      // MT32EMU_RC_ADDED_PCM_ROM
inline constexpr int kOk = 0;               // MT32EMU_RC_OK

extern "C" {
using CreateContext = Context (*)(ReportHandler handler, void* instanceData);
using FreeContext = void (*)(Context context);
using AddRomData = int (*)(Context context, const std::uint8_t* data, std::size_t size,
                           const void* sha1Digest);
using SetStereoOutputSamplerate = void (*)(Context context, double samplerate);
using OpenSynth = int (*)(Context context);
using SetOutputGain = void (*)(Context context, float gain);
using GetActualStereoOutputSamplerate = std::uint32_t (*)(Context context);
using GetRomInfo = void (*)(Context context, RomInfo* info);
using GetLibraryVersionString = const char* (*)();
using GetInternalRenderedSampleCount = std::uint32_t (*)(Context context);
using ParseStreamAt = void (*)(Context context, const std::uint8_t* stream, std::uint32_t length,
                               std::uint32_t timestamp);
using ParseStream = void (*)(Context context, const std::uint8_t* stream, std::uint32_t length);
using RenderBit16s = void (*)(Context context, std::int16_t* stream, std::uint32_t frames);
using FlushMidiQueue = void (*)(Context context);
}

}  // namespace qz::audio::mt32
