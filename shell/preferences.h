#pragma once
// The player's display and control choices and the "qzvald.ini" file that keeps them.
#include <array>
#include <cstdint>
#include <filesystem>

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

struct Preferences {
    std::int32_t resolutionIndex = 0;
    bool fullscreen = false;
    bool mouselook = false;
};

Preferences loadPreferences(const std::filesystem::path& path);
