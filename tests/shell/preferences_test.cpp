/*
 * Checks that the preferences file is written byte for byte as expected, read by strict rules, and
 * replaced without losing the old one. preferencesText builds the text, which savePreferences
 * first puts into a temporary file and then renames over the target; loadPreferences reads it back
 * and falls back to defaults. resolutionIndex ties these together: 0 is automatic and 7 the
 * largest size.
 */
#include <gtest/gtest.h>

#include <string>

#include "shell/preferences.h"
#include "tests/support/temp_folder.h"

namespace {

using testsupport::TempFolder;

// Lines end in a plain LF. An index past the table is written as its last size, so 12 gives the
// same 3840x2160 as 7.
TEST(Preferences, FileIsByteExactForEachSetting) {
    EXPECT_EQ(preferencesText(Preferences{}),
              "; Torvanet: Vessaly preferences (independent of DOS saves)\n[display]\nresolution=auto\n"
              "fullscreen=no\n\n[controls]\nmouselook=no\n");
    EXPECT_EQ(preferencesText(Preferences{3, true, true}),
              "; Torvanet: Vessaly preferences (independent of DOS saves)\n[display]\nresolution=1920x1080\n"
              "fullscreen=yes\n\n[controls]\nmouselook=yes\n");
    EXPECT_NE(preferencesText(Preferences{12, false, false}).find("resolution=3840x2160\n"),
              std::string::npos);
}

// expected lists the resolution index, full screen and mouse look, in that order.
struct ReadCase {
    const char* text;
    Preferences expected;
};

// Values must match exactly, so a capital X or a leading zero is refused, and the last valid one
// wins. A refused value leaves the earlier one, as with 1920x1080 followed by 1920X1080. Keys
// count only under their own section, and a header with a note behind it is not recognized, so the
// keys after it are ignored.
TEST(Preferences, ReadingRules) {
    const ReadCase cases[] = {
        {"[display]\nresolution=1600x900\nfullscreen=yes\n[controls]\nmouselook=1\n", {2, true, true}},
        {"[display]\r\nresolution=2560x1600\r\nfullscreen=1\r\n", {6, true, false}},     // CR LF
        {"[display]\nresolution=1920X1080\n", {0, false, false}},                        // capital X
        {"[display]\nresolution=1920x1080\nresolution=1920X1080\n", {3, false, false}},  // invalid keeps
        {"[display]\n  resolution \t=  1280x800  \n", {1, false, false}},                // blanks trimmed
        {"[display]\nfullscreen=YES\n", {0, false, false}},                              // case-sensitive
        {"[display]\nfullscreen=yes\n[display]\nfullscreen=no\nresolution=auto\n", {0, false, false}},
        {"[display]\nresolution=3840x2160\n[display]\nresolution=1600x900\n", {2, false, false}},
        {"[Display]\nresolution=1600x900\n", {0, false, false}},  // unknown section
        {"[display] ; note\nresolution=1600x900\n", {0, false, false}},
        {"resolution=1600x900\n[controls]\nfullscreen=yes\nmouselook=yes\n", {0, false, true}},
        {"; comment\n# other\n[display]\nnonsense line\nresolution=01280x800\nwidth=5\n", {0, false, false}},
        {"[controls]\nmouselook=0\nmouselook=maybe\n", {0, false, false}},
    };
    TempFolder folder;
    for (const ReadCase& c : cases) {
        // The same file is overwritten for each case, and the text is printed on failure to tell
        // the cases apart.
        testsupport::writeFile(folder / "qzvald.ini", c.text);
        const Preferences p = loadPreferences(folder / "qzvald.ini");
        EXPECT_EQ(p.resolutionIndex, c.expected.resolutionIndex) << c.text;
        EXPECT_EQ(p.fullscreen, c.expected.fullscreen) << c.text;
        EXPECT_EQ(p.mouselook, c.expected.mouselook) << c.text;
    }
}

TEST(Preferences, MissingFileGivesDefaults) {
    TempFolder folder;
    const Preferences p = loadPreferences(folder / "absent.ini");
    EXPECT_EQ(p.resolutionIndex, 0);
    EXPECT_FALSE(p.fullscreen);
    EXPECT_FALSE(p.mouselook);
}

// The number 77 becomes the ending of the temporary file's name, qzvald.ini.tmp.77. After a
// successful save the rename has used that file up.
TEST(Preferences, SaveReplacesTheFileAndLeavesNoTemporary) {
    TempFolder folder;
    testsupport::writeFile(folder / "qzvald.ini", "old");
    ASSERT_TRUE(savePreferences(folder / "qzvald.ini", Preferences{5, false, true}, 77));
    EXPECT_EQ(testsupport::readFile(folder / "qzvald.ini"), preferencesText(Preferences{5, false, true}));
    EXPECT_FALSE(std::filesystem::exists(folder / "qzvald.ini.tmp.77"));
    const Preferences back = loadPreferences(folder / "qzvald.ini");
    EXPECT_EQ(back.resolutionIndex, 5);
    EXPECT_TRUE(back.mouselook);
}

// Because the target is not touched until the rename, a failure before it leaves the old contents
// whole. Each failure is reported by a false result.
TEST(Preferences, FailedSaveKeepsTheOldFile) {
    TempFolder folder;
    // The temporary file cannot be created: its name is taken by a folder.
    testsupport::writeFile(folder / "qzvald.ini", "old");
    std::filesystem::create_directory(folder / "qzvald.ini.tmp.77");
    EXPECT_FALSE(savePreferences(folder / "qzvald.ini", Preferences{}, 77));
    EXPECT_EQ(testsupport::readFile(folder / "qzvald.ini"), "old");
    // The rename is refused: the path is a folder. The temporary file is removed.
    std::filesystem::create_directories(folder / "taken.ini" / "inside");
    EXPECT_FALSE(savePreferences(folder / "taken.ini", Preferences{}, 78));
    EXPECT_FALSE(std::filesystem::exists(folder / "taken.ini.tmp.78"));
    EXPECT_TRUE(std::filesystem::is_directory(folder / "taken.ini" / "inside"));
    // No folder at all.
    EXPECT_FALSE(savePreferences(folder / "none" / "qzvald.ini", Preferences{}, 79));
}

// Labels use a capital X, which the file format refuses, so they cannot serve as file values.
// Indexes outside the table are brought to its nearest end: -4 gives AUTO and 11 the last size.
TEST(Preferences, LabelsAndTrimming) {
    EXPECT_EQ(resolutionLabel(0), u"AUTO");
    EXPECT_EQ(resolutionLabel(3), u"1920X1080");
    EXPECT_EQ(resolutionLabel(7), u"3840X2160");
    EXPECT_EQ(resolutionLabel(-4), u"AUTO");
    EXPECT_EQ(resolutionLabel(11), u"3840X2160");
    // Trimming works on the two ends and keeps the blank in the middle; a text of nothing but
    // blanks becomes empty.
    EXPECT_EQ(trimAsciiSpace(" \t a b \r\n"), "a b");
    EXPECT_EQ(trimAsciiSpace(" \r\n\t"), "");
}

}  // namespace
