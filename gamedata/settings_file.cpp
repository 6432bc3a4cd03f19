/*
 * Reads a settings file into a state and its text, words the log line for one that was refused,
 * and picks the folder. A failed read is classified from two sources: the failure that the read
 * reported and the status of the path, taken afterwards.
 */
#include "gamedata/settings_file.h"

#include <optional>
#include <vector>

#include "platform/file_system.h"

SettingsFileRead readSettingsFile(const std::filesystem::path& path) {
    SettingsFileRead read;
    platform::ReadFailure failure = platform::ReadFailure::None;
    const std::optional<std::vector<std::uint8_t>> bytes =
        platform::readFileBytes(path, failure, kSettingsFileMaxBytes);
    if (bytes) {
        read.state = SettingsFileState::Read;
        read.text.assign(bytes->begin(), bytes->end());
        return read;
    }
    // The read refuses anything but a regular file; what stands there tells a missing file, and a
    // path whose status cannot be taken, from a folder or a pipe.
    const platform::FileKind kind = platform::fileStatus(path).kind;
    // The size failure is tested first, so it holds whatever the later status says. A NotRegular
    // failure whose status is Error falls through to Unreadable.
    if (failure == platform::ReadFailure::TooLarge)
        read.state = SettingsFileState::TooLarge;
    else if (kind == platform::FileKind::Missing)
        read.state = SettingsFileState::Absent;
    else if (failure == platform::ReadFailure::NotRegular && kind != platform::FileKind::Error)
        read.state = SettingsFileState::NotRegular;
    else
        read.state = SettingsFileState::Unreadable;
    return read;
}

std::string settingsFileNotReadLine(std::string_view fileName, SettingsFileState state,
                                    std::string_view consequence) {
    std::string why;
    switch (state) {
        case SettingsFileState::NotRegular:
            why = "not a regular file";
            break;
        case SettingsFileState::TooLarge:
            why = "longer than " + std::to_string(kSettingsFileMaxBytes) + " bytes";
            break;
        case SettingsFileState::Unreadable:
            why = "it cannot be read";
            break;
        // Read and Absent land here, as would a state added to the enum without a case of its own.
        default:
            return std::string();
    }
    return std::string(fileName) + ": not read, " + why + "; " + std::string(consequence);
}

std::filesystem::path settingsFolder(const std::filesystem::path& resourceRoot,
                                     const std::filesystem::path& programFolder) {
    // Only the last path component counts, by exact case: "original" gives the program folder, and
    // so does a root ending in a separator, whose filename is empty.
    return resourceRoot.filename() == "Original" ? resourceRoot.parent_path() : programFolder;
}
