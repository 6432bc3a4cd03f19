#pragma once
// Which typed names a save may carry. Windows opens a device instead of a file for a reserved
// device name, with or without an extension, so those names are refused on every system: a save
// made on one must load on the other.
#include <filesystem>
#include <string_view>

// CON, PRN, AUX, NUL, COM1..COM9 and LPT1..LPT9 in any letter case, alone or before a "." and
// with trailing blanks ignored, as Windows reads them.
bool isReservedDeviceName(std::string_view fileName);

// Throws "save name is empty", "save name is reserved by the system" or, for a character outside
// letters, digits, "$", "-" and "_", "save name has characters a save cannot carry". Nothing is
// touched on disk.
void checkSaveName(std::string_view name);

// The file a save is written to: its name before the first "." must not be empty or a reserved
// device name ("save name is empty", "save name is reserved by the system").
void checkSaveFileName(const std::filesystem::path& savePath);
