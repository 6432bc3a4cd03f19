/*
 * Converts the preferences to and from INI text and keeps them in a file. preferencesText and
 * parsePreferences must agree on sections, keys and values, which is why both take the
 * resolution's spelling from resolutionValue. Loading falls back to the defaults, and saving goes
 * through a temporary file.
 */
#include "shell/preferences.h"

#include <algorithm>
#include <fstream>

#include "gamedata/byte_strings.h"
#include "platform/file_system.h"

namespace {

// Index 3 gives "1920x1080"; a width of 0 marks the automatic preset.
std::string resolutionValue(std::int32_t index) {
    const ResolutionPreset& preset = resolutionPreset(index);
    if (preset.width == 0)
        return "auto";
    return std::to_string(preset.width) + "x" + std::to_string(preset.height);
}

// "yes"/"1" and "no"/"0"; anything else leaves the value as it was.
void readSwitch(const std::string& value, bool& target) {
    if (value == "yes" || value == "1")
        target = true;
    if (value == "no" || value == "0")
        target = false;
}

}  // namespace

// Index -1 gives the automatic preset and 9 gives 3840x2160. The reference points into the
// constant table, so it stays valid.
const ResolutionPreset& resolutionPreset(std::int32_t index) {
    return kResolutionPresets[static_cast<std::size_t>(std::clamp(index, 0, 7))];
}

// For display only: the capital X means that a label such as "1920X1080" would match no preset
// when parsed.
WideString resolutionLabel(std::int32_t index) {
    const ResolutionPreset& preset = resolutionPreset(index);
    if (preset.width == 0)
        return u"AUTO";
    return widenBytes(std::to_string(preset.width) + "X" + std::to_string(preset.height));
}

std::string preferencesText(const Preferences& preferences) {
    std::string text = "; Torvanet: Vessaly preferences (independent of DOS saves)\n";
    text += "[display]\n";
    text += "resolution=" + resolutionValue(preferences.resolutionIndex) + "\n";
    text += std::string("fullscreen=") + (preferences.fullscreen ? "yes" : "no") + "\n";
    text += "\n";
    text += "[controls]\n";
    text += std::string("mouselook=") + (preferences.mouselook ? "yes" : "no") + "\n";
    return text;
}

Preferences parsePreferences(std::string_view text) {
    Preferences preferences;
    for (const IniEntry& entry : readIniEntries(text)) {
        if (entry.section == "[controls]" && entry.key == "mouselook") {
            readSwitch(entry.value, preferences.mouselook);
        } else if (entry.section == "[display]" && entry.key == "fullscreen") {
            readSwitch(entry.value, preferences.fullscreen);
        } else if (entry.section == "[display]" && entry.key == "resolution") {
            for (std::int32_t i = 0; i < 8; ++i) {
                // "1920x1200" sets index 4, while an unlisted size such as "1024x768" matches
                // nothing and keeps the value so far. If the key is repeated, the last size that
                // matches wins.
                if (entry.value == resolutionValue(i))
                    preferences.resolutionIndex = i;
            }
        }
    }
    return preferences;
}

Preferences loadPreferences(const std::filesystem::path& path) {
    SettingsFileState ignored = SettingsFileState::Read;
    return loadPreferences(path, ignored);
}

Preferences loadPreferences(const std::filesystem::path& path, SettingsFileState& state) {
    const SettingsFileRead read = readSettingsFile(path);
    // Set before the early return, so the caller learns the state on failure as well.
    state = read.state;
    if (read.state != SettingsFileState::Read)
        return Preferences{};
    return parsePreferences(read.text);
}

WideString preferencesFileLogLine(SettingsFileState state) {
    if (state != SettingsFileState::NotRegular && state != SettingsFileState::TooLarge)
        return WideString();
    return widenBytes(settingsFileNotReadLine(kPreferencesFileName, state, "the defaults are used"));
}

bool savePreferences(const std::filesystem::path& path, const Preferences& preferences,
                     std::uint32_t processId) {
    // For process 42 the name is the target's with ".tmp.42" added. It stays in the same folder,
    // and processes with different ids do not share a temporary file.
    std::filesystem::path temporary = path;
    temporary += ".tmp." + std::to_string(processId);
    const std::string text = preferencesText(preferences);
    {
        // Binary mode keeps each "\n" a single byte on Windows too.
        std::ofstream file(temporary, std::ios::out | std::ios::binary | std::ios::trunc);
        if (!file.is_open())
            return false;
        file.write(text.data(), static_cast<std::streamsize>(text.size()));
        // Closed explicitly because buffered bytes may only be written now; the check after it
        // catches errors from both the write and the close.
        file.close();
        if (file.fail()) {
            std::error_code ec;
            std::filesystem::remove(temporary, ec);
            return false;
        }
    }
    std::error_code error;
    if (!platform::replaceFile(temporary, path, error)) {
        // A separate error code, because a failed removal changes nothing about the result: the
        // save has failed either way.
        std::error_code ec;
        std::filesystem::remove(temporary, ec);
        return false;
    }
    return true;
}
