#pragma once
// "qzvalues.ini": the player's own file of the values that only a known-good copy of the old game
// gives: the story values (story_values.h) and the fingerprints of the limb repair. It has the
// preferences file's syntax (sections "[story]" and "[models]", "key=value" lines, ";" and "#"
// comments, a later line overriding an earlier one), and its text is 8-bit, each byte one
// character. A bad entry is logged and leaves its value unknown; nothing in it ever reaches a save.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "campaign/story_values.h"
#include "gamedata/planet_catalog.h"
#include "mechs/limb_correction_fingerprints.h"

inline constexpr std::string_view kStoryValuesFileName = "qzvalues.ini";

// A text value must fit its line on a message page: the box's text runs 258 pixels in the small
// font, 6 pixels a character, and a character is drawn only while its 5-pixel cell fits, so a line
// shows 43 characters. The bound counts the value alone, trimmed as every value of the file is (a
// choice label is matched to its line on the page without the blanks that line begins with); a
// person's name follows "TRUST " in its label.
inline constexpr std::size_t kStoryChoiceLabelMaxLength = 43;
inline constexpr std::size_t kStoryPersonNameMaxLength = kStoryChoiceLabelMaxLength - 6;

// The bad entries one read reports one by one; the rest are counted in one more line, so that a
// damaged or foreign file cannot flood the log.
inline constexpr std::size_t kStoryValuesFileShownProblems = 10;

struct StoryValuesFile {
    bool present = false;  // something is at the path (read or refused)
    StoryValues story;
    mech3d::LimbCorrectionFingerprints limbFingerprints;
    // One log line for each of the first kStoryValuesFileShownProblems bad entries, then one
    // "qzvalues.ini: N more bad entries not shown" when there are more; or one line for a file that
    // is not read. Each begins with the file's name ("qzvalues.ini: fixed_planet_2: no planet of the
    // catalog is named NOWHERE"); the section, key or value it cites shows its bytes below 32, 127 to
    // 159 and the backslash as "\xNN", and at most its first 60 bytes, then "...".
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
// file, a file longer than kSettingsFileMaxBytes or one that cannot be read is not read
// (readSettingsFile): present, one problem, every value unknown. Never throws.
StoryValuesFile readStoryValuesFile(const std::filesystem::path& path,
                                    const std::vector<PlanetRecord>& planets);
