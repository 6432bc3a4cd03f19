#pragma once
// "qzvalues.ini": the player's own file of the values that only a known-good copy of the old game
// gives: the story values (story_values.h) and the fingerprints of the limb repair. It has the
// preferences file's syntax (sections "[story]" and "[models]", "key=value" lines, ";" and "#"
// comments, a later line overriding an earlier one), and its text is 8-bit, each byte one
// character. A bad entry is logged and leaves its value unknown; nothing in it ever reaches a save.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "campaign/story_values.h"
#include "gamedata/planet_catalog.h"
#include "mechs/limb_correction_fingerprints.h"

inline constexpr std::string_view kStoryValuesFileName = "qzvalues.ini";
// A longer file is not read at all: the whole file is held in memory while it is parsed.
inline constexpr std::uint64_t kStoryValuesFileMaxBytes = 64 * 1024;

struct StoryValuesFile {
    bool present = false;  // something is at the path (read or refused)
    StoryValues story;
    mech3d::LimbCorrectionFingerprints limbFingerprints;
    // One log line for each bad entry or for a file that is not read, each beginning with the
    // file's name ("qzvalues.ini: fixed_planet_2: no planet of the catalog is named NOWHERE").
    std::vector<std::string> problems;
};

// Beside the "Original" folder when the resource root is one, else beside the program: where the
// preferences file is found.
std::filesystem::path storyValuesFilePath(const std::filesystem::path& resourceRoot,
                                          const std::filesystem::path& programFolder);

// The values of a file's text; the planets are named as the catalog holds them and turned into its
// ids. Never throws.
StoryValuesFile parseStoryValuesFile(std::string_view text, const std::vector<PlanetRecord>& planets);

// Nothing at the path: not present, no problem, every value unknown. A path that is not a regular
// file, a file longer than kStoryValuesFileMaxBytes or one that cannot be read is not read: present,
// one problem, every value unknown. Never throws.
StoryValuesFile readStoryValuesFile(const std::filesystem::path& path,
                                    const std::vector<PlanetRecord>& planets);
