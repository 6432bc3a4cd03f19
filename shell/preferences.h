#pragma once
// The player's display and control choices and the "qzvald.ini" file that keeps them.
#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "gamedata/ini_text.h"
#include "gamedata/settings_file.h"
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

inline constexpr std::string_view kPreferencesFileName = "qzvald.ini";

// Never fails: a missing or unreadable file gives the defaults, and so does a path that is not a
// regular file (a folder or a named pipe, never opened) or a file longer than kSettingsFileMaxBytes
// (never read). `state` tells which.
Preferences loadPreferences(const std::filesystem::path& path);
Preferences loadPreferences(const std::filesystem::path& path, SettingsFileState& state);

// The log line for what was found at the preferences' path: a path that is not a regular file and
// a file too long are told; a file that cannot be read, like one that is read, gives the defaults
// without a word (empty).
WideString preferencesFileLogLine(SettingsFileState state);

// Writes "<path>.tmp.<pid>" and renames it over the path; on failure the old file is untouched and
// no temporary file is left.
bool savePreferences(const std::filesystem::path& path, const Preferences& preferences,
                     std::uint32_t processId);
