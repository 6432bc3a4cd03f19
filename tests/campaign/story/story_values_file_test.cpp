/*
 * Checks the path of the player's values from the text of qzvalues.ini to the running App.
 * parseStoryValuesFile turns the text into story values and limb fingerprints, looks planet names
 * up in a catalog, and lists bad entries as problems without throwing; a bad value is left
 * unknown. The first tests feed it tables of texts and compare values and problem lines exactly.
 * The App tests write the file first and then call loadGameResources, which reads it, logs the
 * problems and replaces the App's values, so what a test does afterwards runs on the values of the
 * latest load.
 */
#include "campaign/story_values_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "gamedata/byte_strings.h"
#include "gamedata/settings_file.h"
#include "tests/campaign/app_fixture.h"
#include "tests/support/synthetic_folder.h"
#include "tests/support/synthetic_story_values.h"
#include "tests/support/temp_folder.h"

namespace {

// The six synthetic fixed planets under their synthetic names, and one invented name of two words.
std::vector<PlanetRecord> catalog() {
    std::vector<PlanetRecord> planets;
    for (const std::uint16_t id : {3, 17, 29, 47, 88, 133, 140}) {
        PlanetRecord planet;
        planet.id = id;
        // The parser must hand back the id, not the position in this list: NEW ORVAL is at index 6
        // but has id 140.
        planet.name = id == 140 ? "NEW ORVAL" : "PLANET " + std::to_string(id);
        planets.push_back(planet);
    }
    return planets;
}

const mech3d::LimbCorrectionFingerprints kLimbs{0x0123456789ABCDEFull, 0xFEDCBA9876543210ull};

TEST(StoryValuesFile, TheWrittenSyntheticValuesReadBackWhole) {
    const StoryValuesFile file = parseStoryValuesFile(
        testsupport::storyValuesFileText(testsupport::syntheticStoryValues(), kLimbs), catalog());
    // The message is built only when the check fails, so front() is not called on an empty list.
    EXPECT_TRUE(file.problems.empty()) << file.problems.front();
    EXPECT_EQ(file.story, testsupport::syntheticStoryValues());
    EXPECT_TRUE(unknownStoryValues(file.story).empty());
    EXPECT_EQ(file.limbFingerprints, kLimbs);
    EXPECT_TRUE(file.limbFingerprints.known());
}

// Each row is one file's text; the check reads the value it gives (or leaves unknown).
struct EntryRow {
    std::string name;
    std::string text;
    std::function<bool(const StoryValuesFile&)> gives;
    // A row that leaves this out expects no problems at all.
    std::vector<std::string> problems = {};
};

TEST(StoryValuesFile, GoodAndBadEntries) {
    using F = const StoryValuesFile&;
    // Keys count from 1 and slots from 0, but the constants are numbered by location: keys 1, 3
    // and 5 fill slots 0, 1 and 2. The largest constant is 4294967295, so 4294967296 is refused
    // rather than wrapped to 0. Planet names and sections match only in their exact letter case.
    // When a key comes twice, a bad second line also wipes the good value of the first, so the
    // order of lines matters.
    const std::vector<EntryRow> rows = {
        {"a planet by its catalog name", "[story]\nfixed_planet_6=NEW ORVAL\n",
         [](F f) { return f.story.fixedPlanetIds[5] == 140; }},
        {"blanks, comments and CR LF lines",
         "; mine\r\n\r\n  [story]  \r\n# note\r\n  fixed_planet_1 =  PLANET 3 \r\n",
         [](F f) { return f.story.fixedPlanetIds[0] == 3; }},
        {"a planet the catalog lacks",
         "[story]\nfixed_planet_2=NOWHERE\n",
         [](F f) { return f.story.fixedPlanetIds[1] == 0; },
         {"qzvalues.ini: fixed_planet_2: no planet of the catalog is named NOWHERE"}},
        {"a planet name in other letter case",
         "[story]\nfixed_planet_3=planet 29\n",
         [](F f) { return f.story.fixedPlanetIds[2] == 0; },
         {"qzvalues.ini: fixed_planet_3: no planet of the catalog is named planet 29"}},
        {"a decimal constant", "[story]\nfallback_constant_3=305419896\n",
         [](F f) { return f.story.fallbackConstants[1] == 0x12345678u; }},
        {"a hexadecimal constant, the largest", "[story]\nfallback_constant_5=0xffffFFFF\n",
         [](F f) { return f.story.fallbackConstants[2] == 0xFFFFFFFFu; }},
        {"a decimal constant one too large",
         "[story]\nfallback_constant_1=4294967296\n",
         [](F f) { return !f.story.fallbackConstants[0]; },
         {"qzvalues.ini: fallback_constant_1: not an unsigned 32-bit number: 4294967296"}},
        {"a hexadecimal constant one too large",
         "[story]\nfallback_constant_1=0x100000000\n",
         [](F f) { return !f.story.fallbackConstants[0]; },
         {"qzvalues.ini: fallback_constant_1: not an unsigned 32-bit number: 0x100000000"}},
        {"a signed, a bare prefix and a spaced constant",
         "[story]\nfallback_constant_1=-1\nfallback_constant_3=0x\nfallback_constant_5=12 34\n",
         [](F f) {
             return !f.story.fallbackConstants[0] && !f.story.fallbackConstants[1] &&
                    !f.story.fallbackConstants[2];
         },
         {"qzvalues.ini: fallback_constant_1: not an unsigned 32-bit number: -1",
          "qzvalues.ini: fallback_constant_3: not an unsigned 32-bit number: 0x",
          "qzvalues.ini: fallback_constant_5: not an unsigned 32-bit number: 12 34"}},
        {"fingerprints with and without the prefix",
         "[models]\ndefective_limb_fingerprint_1=0123456789abcdef\ndefective_limb_fingerprint_2="
         "0xFEDCBA9876543210\n",
         [](F f) { return f.limbFingerprints == kLimbs; }},
        {"a fingerprint of seventeen digits, one of no hex digits",
         "[models]\ndefective_limb_fingerprint_1=10123456789abcdef\ndefective_limb_fingerprint_2=QZ\n",
         [](F f) { return !f.limbFingerprints.record2 && !f.limbFingerprints.record3; },
         {"qzvalues.ini: defective_limb_fingerprint_1: not a 64-bit hexadecimal number: 10123456789abcdef",
          "qzvalues.ini: defective_limb_fingerprint_2: not a 64-bit hexadecimal number: QZ"}},
        {"a text of 8-bit bytes widens byte to character", "[story]\nperson_1=J\xC9R\xD4ME\n",
         [](F f) { return f.story.personNames[0] == u"J\u00C9R\u00D4ME"; }},
        {"every label key",
         "[story]\nstrike_choice_2=B\nbar_story_choice_1=C\narrival_choice_2=D\nleave_prompt_choice=E\n",
         [](F f) {
             return f.story.strikeChoiceLabels[1] == u"B" && f.story.barStoryChoiceLabels[0] == u"C" &&
                    f.story.arrivalChoiceLabels[1] == u"D" && f.story.leavePromptChoiceLabel == u"E";
         }},
        {"an empty text and an empty planet",
         "[story]\nperson_2=\nfixed_planet_4=\n",
         [](F f) { return f.story.personNames[1].empty() && f.story.fixedPlanetIds[3] == 0; },
         {"qzvalues.ini: person_2: the value is empty", "qzvalues.ini: fixed_planet_4: the value is empty"}},
        {"a later bad line leaves the value unknown",
         "[story]\nperson_1=VESSA\nperson_1=\n",
         [](F f) { return f.story.personNames[0].empty(); },
         {"qzvalues.ini: person_1: the value is empty"}},
        {"unknown keys, a key of the other section, a planet past the sixth",
         "[story]\ncolour=red\nfixed_planet_7=PLANET "
         "3\ndefective_limb_fingerprint_1=1\n[models]\nperson_1=VESSA\n",
         [](F f) { return f.story == StoryValues{} && !f.limbFingerprints.record2; },
         {"qzvalues.ini: colour: no such key in [story]",
          "qzvalues.ini: fixed_planet_7: no such key in [story]",
          "qzvalues.ini: defective_limb_fingerprint_1: no such key in [story]",
          "qzvalues.ini: person_1: no such key in [models]"}},
        {"a key outside a section and in a section of other case",
         "person_1=VESSA\n[Story]\nperson_2=DUMAK\n",
         [](F f) { return f.story == StoryValues{}; },
         {"qzvalues.ini: person_1: a key outside [story] and [models]",
          "qzvalues.ini: person_2: a key of the unknown section [Story]"}},
        {"a line without an equals sign is passed over", "[story]\nperson_1 VESSA\n",
         [](F f) { return f.story == StoryValues{}; }},
        {"a name and a label as long as their lines show",
         "[story]\nperson_2=" + std::string(37, 'N') + "\narrival_choice_1=" + std::string(43, 'L') + "\n",
         [](F f) {
             // The limits are inclusive: 37 characters for a person and 43 for a choice label
             // pass, and the next row shows that 38 and 44 are refused whole, not cut.
             return f.story.personNames[1] == widenBytes(std::string(37, 'N')) &&
                    f.story.arrivalChoiceLabels[0] == widenBytes(std::string(43, 'L'));
         }},
        {"a name and a label one character longer",
         "[story]\nperson_2=" + std::string(38, 'N') + "\nleave_prompt_choice=" + std::string(44, 'L') + "\n",
         [](F f) { return f.story == StoryValues{}; },
         {"qzvalues.ini: person_2: longer than the 37 characters its line on the page shows: " +
              std::string(38, 'N'),
          "qzvalues.ini: leave_prompt_choice: longer than the 43 characters its line on the page shows: " +
              std::string(44, 'L')}},
        {"a later text too long leaves the value unknown",
         "[story]\nstrike_choice_1=TAKE IT\nstrike_choice_1=" + std::string(50, 'L') + "\n",
         [](F f) { return f.story.strikeChoiceLabels[0].empty(); },
         {"qzvalues.ini: strike_choice_1: longer than the 43 characters its line on the page shows: " +
          std::string(50, 'L')}},
    };
    for (const EntryRow& row : rows) {
        const StoryValuesFile file = parseStoryValuesFile(row.text, catalog());
        EXPECT_TRUE(row.gives(file)) << row.name;
        EXPECT_EQ(file.problems, row.problems) << row.name;
    }
}

std::string repeated(const std::string& line, std::size_t count) {
    std::string text;
    for (std::size_t i = 0; i < count; ++i)
        text += line;
    return text;
}

// Whether a line holds a C0 control byte, DEL or a C1 control byte.
bool holdsControlBytes(const std::string& line) {
    for (const char c : line) {
        // Plain char may be signed, and then 0xA0 would be -96 and count as below 32; unsigned it
        // is 160, just past the C1 range.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 32 || (byte >= 127 && byte <= 159))
            return true;
    }
    return false;
}

// A damaged or foreign file gives at most ten lines of its own and one that counts the rest, and
// every line cites the file's bytes spelt out and cut.
TEST(StoryValuesFile, AFloodOfBadEntriesGivesAFewCleanLines) {
    struct Flood {
        std::string name;
        std::string text;
        std::vector<std::string> problems;
    };
    std::string manyKeys = "[story]\n";
    std::vector<std::string> manyKeyLines;
    for (int i = 1; i <= 25; ++i) {
        manyKeys += "bad_key_" + std::to_string(i) + "=1\n";
        // Past the tenth key only the number left over is reported: 25 - 10 = 15.
        if (i <= 10)
            manyKeyLines.push_back("qzvalues.ini: bad_key_" + std::to_string(i) + ": no such key in [story]");
    }
    // Copied before the counting line is added, since exactly ten problems need no such line.
    std::vector<std::string> tenKeyLines = manyKeyLines;
    manyKeyLines.push_back("qzvalues.ini: 15 more bad entries not shown");
    const std::string outside = "qzvalues.ini: : a key outside [story] and [models]";
    std::vector<std::string> equalsLines(10, outside);
    // 32768 lines less the ten shown leave 32758.
    equalsLines.push_back("qzvalues.ini: 32758 more bad entries not shown");
    // The B stands in a literal of its own because a hex escape takes every hex digit after it,
    // and "\x01B" would be the single byte 0x1B. The value is 61 bytes long, one past the cut: the
    // 59 letters and the control byte stay, and the B gives way to the dots.
    const std::string longValue = std::string(59, 'A') + "\x01" + "B";
    // The first two lines are keys before any section, the third opens an unknown section and the
    // fourth is a key in it. The bracket in the first line opens no section, as it is not the
    // first byte there.
    constexpr char kGarbage[] = "\0\x01[\x9B=\x1B[2J\n\xFF\xFE=\x85\\\n[\x07\x90]\n\x1B=\n";
    // The garbage is built with its length, as a zero byte ends a plain C string and this one
    // starts with one. The cut counts the file's bytes, not the characters printed, so an escape
    // of four characters counts as one byte. Bytes from 0xA0 up pass unchanged, while a backslash
    // is written as \x5C, so that it can't be mistaken for the start of an escape. Cutting
    // manyKeys where bad_key_11 starts leaves the first ten lines.
    const std::vector<Flood> floods = {
        {"25 bad keys", manyKeys, manyKeyLines},
        {"exactly ten bad keys, nothing more to count", manyKeys.substr(0, manyKeys.find("bad_key_11")),
         tenKeyLines},
        {"64 KiB of lines of an equals sign", repeated("=\n", 32768), equalsLines},
        {"binary garbage",
         std::string(kGarbage, sizeof kGarbage - 1),
         {"qzvalues.ini: \\x00\\x01[\\x9B: a key outside [story] and [models]",
          "qzvalues.ini: \xFF\xFE: a key outside [story] and [models]",
          "qzvalues.ini: \\x1B: a key of the unknown section [\\x07\\x90]"}},
        {"a long value, cut after 60 bytes with its last escape whole",
         "[story]\nfixed_planet_1=" + longValue + "\nfallback_constant_1=" + std::string(70000, '9') + "\n",
         {"qzvalues.ini: fixed_planet_1: no planet of the catalog is named " + std::string(59, 'A') +
              "\\x01...",
          "qzvalues.ini: fallback_constant_1: not an unsigned 32-bit number: " + std::string(60, '9') +
              "..."}},
        {"control and high bytes and a backslash in a key, a long key",
         "[models]\nke\x07y\x7F\x80\x9F\xA0\xFF\\=1\n" + std::string(100, 'K') + "=1\n",
         {"qzvalues.ini: ke\\x07y\\x7F\\x80\\x9F\xA0\xFF\\x5C: no such key in [models]",
          "qzvalues.ini: " + std::string(60, 'K') + "...: no such key in [models]"}},
    };
    for (const Flood& flood : floods) {
        const StoryValuesFile file = parseStoryValuesFile(flood.text, catalog());
        EXPECT_EQ(file.problems, flood.problems) << flood.name;
        for (const std::string& line : file.problems)
            EXPECT_FALSE(holdsControlBytes(line)) << flood.name;
    }

    // Bytes of any value, a file's worth at a time.
    std::uint32_t state = 0x2545F491u;
    for (int round = 0; round < 8; ++round) {
        std::string bytes(kSettingsFileMaxBytes, '\0');
        for (char& c : bytes) {
            // A linear congruential generator that wraps at 32 bits, with a fixed seed so that a
            // failure repeats; the state runs on through the rounds, so they don't all test the
            // same bytes.
            state = state * 1664525u + 1013904223u;
            // The top byte is used because the low bits of such a generator repeat after short
            // cycles.
            c = static_cast<char>(state >> 24);
        }
        const StoryValuesFile file = parseStoryValuesFile(bytes, catalog());
        // With random bytes the exact problems are not worked out beforehand, so only the bound is
        // checked: the lines shown plus the one that counts the rest.
        EXPECT_LE(file.problems.size(), kStoryValuesFileShownProblems + 1) << round;
        for (const std::string& line : file.problems) {
            EXPECT_TRUE(line.starts_with("qzvalues.ini: ")) << round;
            EXPECT_FALSE(holdsControlBytes(line)) << round;
        }
    }
}

TEST(StoryValuesFile, LiesBesideTheOriginalFolderElseBesideTheProgram) {
    // The last folder of the first path decides: "Original" puts the file in its parent, another
    // name such as DATA puts it in the program's folder.
    EXPECT_EQ(storyValuesFilePath("/games/vess/Original", "/opt/prog"),
              std::filesystem::path("/games/vess/qzvalues.ini"));
    EXPECT_EQ(storyValuesFilePath("/games/vess/DATA", "/opt/prog"),
              std::filesystem::path("/opt/prog/qzvalues.ini"));
}

// The App on the synthetic folder with the player's file beside its "Original" folder.
class StoryValuesFileAppTest : public CampaignAppTest {
  protected:
    StoryValuesFileAppTest() {
        openLog();
        testsupport::writeNamedFiles(app->resourceRoot, testsupport::syntheticFolderFiles());
        app->seedCampaignRng(0x00424242);
    }
    void writeValues(const std::string& text) { testsupport::writeFile(folder / "qzvalues.ini", text); }
    void goTo(std::int32_t id) {
        const std::int32_t index = app->planetIndexById(id);
        // A failed ASSERT leaves only this function; the test itself goes on with the planet it
        // had.
        ASSERT_GE(index, 0) << id;
        app->campaign.currentPlanet = index;
    }
    // Whether a line after the last mark holds the text.
    void mark() { app->log(kMark); }
    // Walks from the newest line back and stops at the latest mark. If no mark is among the recent
    // lines, all of these are searched.
    bool loggedSinceMark(const WideString& text) const {
        const std::vector<WideString>& lines = app->debugLog.recentLines();
        for (auto line = lines.rbegin(); line != lines.rend() && line->find(kMark) == WideString::npos;
             ++line) {
            if (line->find(text) != WideString::npos)
                return true;
        }
        return false;
    }
    // Must not occur in the text of other log lines, or the search would stop too early.
    static constexpr WideStringView kMark = u"-- test mark --";
};

TEST_F(StoryValuesFileAppTest, TheFilesValuesMakeTheStoryEncountersFire) {
    writeValues(testsupport::storyValuesFileText(testsupport::syntheticStoryValues(), kLimbs));
    app->loadGameResources();
    ASSERT_TRUE(app->statusLine.starts_with(u"Loaded PICS: QZ_1=")) << toAsciiString(app->statusLine);
    EXPECT_EQ(app->storyValues, testsupport::syntheticStoryValues());
    EXPECT_EQ(app->limbFingerprints, kLimbs);

    // The contract office at fixed planet 1 (PLANET 3) tells its story and sets flag 8.
    goTo(3);
    ASSERT_TRUE(app->tryArrivalStoryMessage());
    EXPECT_EQ(app->campaign.storyFlags[8], 1);
    // The arrival at fixed planet 6 (PLANET 133) ends on the choices that trust the two persons.
    app->campaign.storyFlags[59] = 1;
    goTo(133);
    ASSERT_TRUE(app->runArrivalEncounters());
    EXPECT_EQ(app->campaign.storyFlags[64], 1);
    // back() on an empty vector is undefined, so the test must stop first; the size check below
    // guards the two indexes likewise.
    ASSERT_FALSE(app->campaign.messagePages.empty());
    const std::vector<MessageChoice>& choices = app->campaign.messagePages.back().choices;
    ASSERT_EQ(choices.size(), 2u);
    EXPECT_EQ(choices[0].action, 31);
    EXPECT_EQ(choices[1].action, 32);
    EXPECT_FALSE(logHas(u"Story values not known"));
}

TEST_F(StoryValuesFileAppTest, ABadEntryStaysUnknownIsLoggedAndReportedAgainAfterTheReload) {
    StoryValues values = testsupport::syntheticStoryValues();
    values.fixedPlanetIds[1] = 0;
    // The added line counts as part of [story] because the text written without fingerprints ends
    // in that section; after a [models] heading it would be reported as an unknown key instead.
    writeValues(testsupport::storyValuesFileText(values) + "fixed_planet_2=NOWHERE\n");
    app->loadGameResources();
    EXPECT_TRUE(logHas(u"qzvalues.ini: fixed_planet_2: no planet of the catalog is named NOWHERE"));
    EXPECT_EQ(app->storyValues, values);
    goTo(3);
    app->tryArrivalStoryMessage();
    EXPECT_TRUE(logHas(u"Story values not known, what needs them stays inactive: fixed story planet 2."));

    // The reload reads the file anew: the mended entry is known, nothing is reported unknown; a
    // reload without the file leaves every value it gave unknown, reported once more.
    writeValues(testsupport::storyValuesFileText(testsupport::syntheticStoryValues()));
    // The first load's complaints may still be in the log, so the checks below look only past this
    // mark.
    mark();
    app->loadGameResources();
    EXPECT_EQ(app->storyValues, testsupport::syntheticStoryValues());
    goTo(3);
    EXPECT_TRUE(app->tryArrivalStoryMessage());
    EXPECT_FALSE(loggedSinceMark(u"qzvalues.ini"));
    EXPECT_FALSE(loggedSinceMark(u"Story values not known"));

    std::filesystem::remove(folder / "qzvalues.ini");
    mark();
    app->loadGameResources();
    EXPECT_EQ(app->storyValues, StoryValues{});
    goTo(3);
    EXPECT_FALSE(app->tryArrivalStoryMessage());
    // The comma after planet 1 shows that more unknown values follow, where the single one above
    // ended in a full stop.
    EXPECT_TRUE(
        loggedSinceMark(u"Story values not known, what needs them stays inactive: fixed story planet 1,"));
}

// What the log gets of a flood: at most eleven lines for each read, none with a control character.
TEST_F(StoryValuesFileAppTest, AFloodIsLoggedInElevenCleanLinesARead) {
    // The line is nine bytes long, and the division rounds down, so the text stays within the size
    // limit.
    writeValues(repeated("\x1B[31m\x85=\x07\n", kSettingsFileMaxBytes / 9));
    // The second read checks that the count starts afresh and that the same problems are logged
    // again.
    for (int read = 0; read < 2; ++read) {
        mark();
        app->loadGameResources();
        const std::vector<WideString>& lines = app->debugLog.recentLines();
        std::size_t named = 0;
        for (auto line = lines.rbegin(); line != lines.rend() && line->find(kMark) == WideString::npos;
             ++line) {
            if (line->find(u"qzvalues.ini") != WideString::npos)
                ++named;
            // Every line since the mark is checked, not only those about the file. char16_t is
            // unsigned, so no cast is needed here.
            for (const char16_t c : *line)
                EXPECT_FALSE(c < 32 || (c >= 127 && c <= 159)) << read;
        }
        EXPECT_EQ(named, kStoryValuesFileShownProblems + 1) << read;
        EXPECT_TRUE(logHas(u"qzvalues.ini: \\x1B[31m\\x85: a key outside [story] and [models]"));
    }
}

// No earlier load has read a file here, so the values set by hand survive; after a load with the
// file, a load without it clears them, as the reload test shows.
TEST_F(StoryValuesFileAppTest, WithoutTheFileTheValuesStayAsTheyWere) {
    app->storyValues = testsupport::syntheticStoryValues();
    app->loadGameResources();
    EXPECT_EQ(app->storyValues, testsupport::syntheticStoryValues());
    EXPECT_FALSE(app->limbFingerprints.known());
    // A missing file is normal and is not logged.
    EXPECT_FALSE(logHas(u"qzvalues.ini"));
}

}  // namespace
