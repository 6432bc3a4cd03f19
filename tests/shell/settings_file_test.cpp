/*
 * Checks how the preferences file and the story values file behave when their path holds something
 * good, too long, missing or unusable. A table gives each situation with its expected state and
 * log lines, and the loop builds it on disk for both files. The plain read is checked first, then
 * each loader on top of it, so a failure shows whether the shared read or one file's own handling
 * is at fault.
 */
#include "gamedata/settings_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "campaign/story_values_file.h"
#include "gamedata/byte_strings.h"
#include "shell/preferences.h"
#include "tests/support/temp_folder.h"

namespace {

using testsupport::TempFolder;

// What the test puts at a path, as opposed to the SettingsFileState expected from it: Folder and
// NamedPipe both read as NotRegular.
enum class Standing { Exact, OneOver, Nothing, Folder, NamedPipe, Unreadable };

// Both settings files through the one read: the same bound and the same refusals, each file with its
// own lines. The preferences tell only a path that is not a regular file and a file too long (a file
// that cannot be read gives the defaults without a word); qzvalues.ini tells every file it does not
// read. A named pipe is never opened, so nothing waits for a writer.
TEST(SettingsFile, BothFilesAreBoundedAndRefusedAlike) {
    // An empty line means that nothing is to be reported for that file.
    struct Row {
        const char* name;
        Standing standing;
        SettingsFileState state;
        std::string preferencesLine;
        std::string valuesLine;
    };
    // The bound is written out in this wording while the files are sized from
    // kSettingsFileMaxBytes, so a change of the bound has to be made here as well.
    const std::string tooLong = "not read, longer than 65536 bytes; ";
    const std::string notRegular = "not read, not a regular file; ";
    const Row rows[] = {
        {"exactly the bound", Standing::Exact, SettingsFileState::Read, "", ""},
        {"one byte over", Standing::OneOver, SettingsFileState::TooLarge,
         "qzvald.ini: " + tooLong + "the defaults are used",
         "qzvalues.ini: " + tooLong + "every value it gives stays unknown"},
        {"nothing there", Standing::Nothing, SettingsFileState::Absent, "", ""},
        {"a folder", Standing::Folder, SettingsFileState::NotRegular,
         "qzvald.ini: " + notRegular + "the defaults are used",
         "qzvalues.ini: " + notRegular + "every value it gives stays unknown"},
        {"a named pipe", Standing::NamedPipe, SettingsFileState::NotRegular,
         "qzvald.ini: " + notRegular + "the defaults are used",
         "qzvalues.ini: " + notRegular + "every value it gives stays unknown"},
        {"a file that cannot be read", Standing::Unreadable, SettingsFileState::Unreadable, "",
         "qzvalues.ini: not read, it cannot be read; every value it gives stays unknown"},
    };
    // Must differ from Preferences{}, or a file that was read could not be told from the defaults.
    const Preferences chosen{3, true, true};
    const std::string preferencesBody = preferencesText(chosen);
    const std::string valuesBody = "[story]\nperson_1=VESSA\n";
    // Fills up with empty lines, which leave the content's meaning alone. The values text has 23
    // bytes, so 65513 newlines bring it to 65536. The size must not be below the body's length, as
    // the unsigned subtraction would wrap.
    const auto padded = [](const std::string& body, std::uint64_t size) {
        return body + std::string(size - body.size(), '\n');
    };
    // A folder can be made everywhere; a second kind in the list means that pipes can be made too.
    const bool pipes = testsupport::notRegularFileKinds().size() > 1;

    TempFolder folder;
    for (const Row& row : rows) {
        // The row's name in the file name keeps the rows apart in the one shared folder.
        const std::filesystem::path preferencesPath = folder / (std::string(row.name) + " qzvald.ini");
        const std::filesystem::path valuesPath = folder / (std::string(row.name) + " qzvalues.ini");
        bool shown = true;
        for (const auto& [path, body] :
             {std::pair{preferencesPath, preferencesBody}, {valuesPath, valuesBody}}) {
            switch (row.standing) {
                case Standing::Exact:
                    testsupport::writeFile(path, padded(body, kSettingsFileMaxBytes));
                    break;
                case Standing::OneOver:
                    testsupport::writeFile(path, padded(body, kSettingsFileMaxBytes + 1));
                    break;
                case Standing::Nothing:
                    break;
                case Standing::Folder:
                    testsupport::makeNotRegularFile(testsupport::NotRegularFile::Folder, path);
                    break;
                case Standing::NamedPipe:
                    if (pipes)
                        testsupport::makeNotRegularFile(testsupport::NotRegularFile::NamedPipe, path);
                    shown = pipes;
                    break;
                case Standing::Unreadable:
                    shown = testsupport::makeUnreadableFile(path, body);
                    break;
            }
        }
        // Not every system can show every row: no named pipes on Windows, and root reads a file
        // without permissions.
        if (!shown)
            continue;

        EXPECT_EQ(readSettingsFile(preferencesPath).state, row.state) << row.name;
        // Starts as Read so that a loader which left it untouched would fail the rows that expect
        // another state.
        SettingsFileState state = SettingsFileState::Read;
        const Preferences preferences = loadPreferences(preferencesPath, state);
        EXPECT_EQ(state, row.state) << row.name;
        // The file one byte over begins with a valid body, so getting the defaults shows that its
        // beginning is not used either.
        EXPECT_EQ(preferences, row.state == SettingsFileState::Read ? chosen : Preferences{}) << row.name;
        EXPECT_EQ(preferencesFileLogLine(state), widenBytes(row.preferencesLine)) << row.name;

        const StoryValuesFile values = readStoryValuesFile(valuesPath, {});
        // A refused file still counts as present; only a missing one does not.
        EXPECT_EQ(values.present, row.state != SettingsFileState::Absent) << row.name;
        EXPECT_EQ(values.problems, row.valuesLine.empty() ? std::vector<std::string>{}
                                                          : std::vector<std::string>{row.valuesLine})
            << row.name;
        // Keys count from 1 and the array from 0, so person_1 lands in entry 0.
        EXPECT_EQ(values.story.personNames[0], row.state == SettingsFileState::Read ? u"VESSA" : u"")
            << row.name;
    }
}

}  // namespace
