#pragma once
// The player's display and control choices and the "qzvald.ini" file that keeps them.
#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "gamedata/ini_text.h"
#include "platform/wide_string.h"

struct ResolutionPreset {
    std::int32_t width = 0;
    std::int32_t height = 0;
};

inline constexpr std::array<ResolutionPreset, 8> kResolutionPresets = {{
    {0, 0},  // auto
    {1280, 800},
    {1600, 900},
    {1920, 1080},
    {1920, 1200},
    {2560, 1440},
    {2560, 1600},
    {3840, 2160},
}};

// The preset of `index`, clamped to 0..7.
const ResolutionPreset& resolutionPreset(std::int32_t index);

// "AUTO", or width, capital X, height.
WideString resolutionLabel(std::int32_t index);

struct Preferences {
    std::int32_t resolutionIndex = 0;
    bool fullscreen = false;
    bool mouselook = false;

    bool operator==(const Preferences&) const = default;
};

// The exact bytes that savePreferences writes.
std::string preferencesText(const Preferences& preferences);

// The choices a file's text gives, line by line: the defaults where it gives none or nothing it
// understands.
Preferences parsePreferences(std::string_view text);

// The most a small text file of the program's own (the preferences) may hold; a longer one counts
// as damaged and is not read.
inline constexpr std::uint64_t kPreferencesFileMaxBytes = 65536;

// What loadPreferences found at its path.
enum class PreferencesFileState { Read, Absent, NotRegular, TooLarge, Unreadable };

// Never fails: a missing or unreadable file gives the defaults, and so does a path that is not a
// regular file (a folder or a named pipe, treated as absent and never opened) or a file longer
// than kPreferencesFileMaxBytes (never read).
Preferences loadPreferences(const std::filesystem::path& path);
Preferences loadPreferences(const std::filesystem::path& path, PreferencesFileState& state);

// The log line for what was found at the preferences' path; empty when there is nothing to say.
WideString preferencesFileLogLine(PreferencesFileState state, const std::filesystem::path& path);

// Writes "<path>.tmp.<pid>" and renames it over the path; on failure the old file is untouched and
// no temporary file is left.
bool savePreferences(const std::filesystem::path& path, const Preferences& preferences,
                     std::uint32_t processId);
