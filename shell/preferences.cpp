#include "shell/preferences.h"

#include <algorithm>

const ResolutionPreset& resolutionPreset(std::int32_t index) {
    return kResolutionPresets[static_cast<std::size_t>(std::clamp(index, 0, 7))];
}

// Reading the file comes with the preferences work; until then every start uses the defaults.
Preferences loadPreferences(const std::filesystem::path&) { return Preferences{}; }
