#pragma once
// File access and path texts shared by the container, model-table and terrain readers.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/wide_string.h"

namespace qz::legacy3d {

// The whole file. The name is looked up as Windows would find it (any letter case on Linux).
// Throws ParseError "could not open file: ", "could not determine file size: " or
// "could not read whole file: " followed by the path in the narrow code page.
std::vector<std::uint8_t> readWholeFile(const std::filesystem::path& path);

// UTF-16 text to UTF-8; an unpaired surrogate becomes U+FFFD so that a report never fails.
std::string toUtf8(WideStringView text);

// The path as the file system's narrow code page spells it (UTF-8 where that cannot hold it).
std::string narrowPathText(const std::filesystem::path& path);

// The last component of a path text, after the last "/" or "\" (or after a drive "X:").
WideString pathFileName(WideStringView text);

// The file name without folder, without an alternate-stream suffix from its first ":" on and
// without its extension (from the last dot, unless that dot starts the name or the name is "." or
// ".."), in the narrow code page.
std::string pathStem(const std::filesystem::path& path);

}  // namespace qz::legacy3d
