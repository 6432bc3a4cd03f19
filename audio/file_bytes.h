#pragma once
// Whole-file reads and path texts for the audio readers' messages.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace qz::audio {

// Every byte of the file, unchanged; nothing when it cannot be opened or read.
std::optional<std::vector<std::uint8_t>> readWholeFile(const std::filesystem::path& path);

// The path in UTF-8, as status texts carry it.
std::string utf8PathText(const std::filesystem::path& path);

// The path in the system's narrow encoding (UTF-8 where a character has no narrow form).
std::string narrowPathText(const std::filesystem::path& path);

}  // namespace qz::audio
