#pragma once
// The read of the program's own small settings files (the preferences and the values from the
// player's copy): where they lie, the most one may hold, and what stood at the path when one is not
// read. Both files go through this one read, so that they are bounded and refused alike.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

// A longer file is not read at all: the whole file is held in memory while it is parsed.
inline constexpr std::uint64_t kSettingsFileMaxBytes = 64 * 1024;

// What stood at a settings file's path.
enum class SettingsFileState { Read, Absent, NotRegular, TooLarge, Unreadable };

struct SettingsFileRead {
    SettingsFileState state = SettingsFileState::Absent;
    std::string text;  // every byte of the file when it was read, else empty
};

// Nothing at the path (nor at a folder on it) is Absent; a folder, a named pipe or a device is
// NotRegular and never opened; a file longer than kSettingsFileMaxBytes is TooLarge and never read;
// any other failure is Unreadable. Never throws.
SettingsFileRead readSettingsFile(const std::filesystem::path& path);

// The log line of a file that was found but not read: "<name>: not read, <why>; <consequence>"
// ("qzvald.ini: not read, not a regular file; the defaults are used"). Empty for Read and Absent.
std::string settingsFileNotReadLine(std::string_view fileName, SettingsFileState state,
                                    std::string_view consequence);

// Where those files lie: beside the resource folder when it is named "Original", else beside the
// program.
std::filesystem::path settingsFolder(const std::filesystem::path& resourceRoot,
                                     const std::filesystem::path& programFolder);
