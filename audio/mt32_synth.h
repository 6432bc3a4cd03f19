#pragma once
// The MT-32 emulator library, loaded at run time from the player's own copy together with the
// player's ROM images, and the search for both.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "audio/mt32_api.h"
#include "platform/dynamic_library.h"
#include "platform/wide_string.h"

namespace qz::audio {

// The library's file name searched in the program folder and the standard install folder.
#ifdef _WIN32
inline constexpr std::string_view kMt32LibraryName = "mt32emu-2.dll";
#else
inline constexpr std::string_view kMt32LibraryName = "libmt32emu.so.2";
#endif
inline constexpr std::string_view kMt32RomFolderName = "mt32 roms";
inline constexpr std::string_view kMt32ControlRomName = "MT32_CONTROL.ROM";
inline constexpr std::string_view kMt32PcmRomName = "MT32_PCM.ROM";

// One loaded emulator. Released by freeing the context, then unloading the library.
struct Mt32Synth {
    Mt32Synth() = default;
    ~Mt32Synth();
    Mt32Synth(const Mt32Synth&) = delete;
    Mt32Synth& operator=(const Mt32Synth&) = delete;

    std::unique_ptr<platform::DynamicLibrary> library;
    mt32::Context context = nullptr;
    mt32::FreeContext freeContext = nullptr;
    mt32::ParseStream parseStream = nullptr;
    mt32::ParseStreamAt parseStreamAt = nullptr;
    mt32::GetInternalRenderedSampleCount internalRenderedSampleCount = nullptr;
    mt32::RenderBit16s renderBit16s = nullptr;
    mt32::FlushMidiQueue flushMidiQueue = nullptr;
    // The emulator plays from these bytes without copying them.
    std::vector<std::uint8_t> controlRom;
    std::vector<std::uint8_t> pcmRom;
    std::string status;
    std::filesystem::path libraryPath;  // the file actually loaded
};

// The value of an environment variable; empty when unset or longer than 32767 characters.
WideString environmentString(std::string_view name);

// "QZ_MT32_DLL"; else the library in the program folder when it is there; else the standard
// install folder under "ProgramFiles" (skipped while that is unset, so that no path resolves
// against the current folder); else the program-folder candidate, which then fails to load.
std::filesystem::path findMt32Library(const std::filesystem::path& programFolder);

// "QZ_MT32_ROMS"; else "mt32 roms" in the resource root when it exists; else "mt32 roms" beside
// the resource root.
std::filesystem::path findMt32RomFolder(const std::filesystem::path& resourceRoot);

// Loads the library and the two ROMs into a new holder that replaces `holder` on success; on
// failure everything acquired is released and a runtime error with the failure's text leaves.
void loadMt32(std::unique_ptr<Mt32Synth>& holder, const std::filesystem::path& libraryPath,
              const std::filesystem::path& romFolder);
void destroyMt32Synth(Mt32Synth& synth);
const std::string& mt32StatusText(const Mt32Synth& synth);

// Discards the queued MIDI and sends all-notes-off on every channel, 15 down to 0.
void mt32AllNotesOff(Mt32Synth& synth);

}  // namespace qz::audio
