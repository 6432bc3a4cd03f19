#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/wide_string.h"
#include "audio/mt32_synth.h"
#include "tests/audio/audio_test_support.h"
#include "tests/audio/mt32_standin_control.h"

namespace {

using qz::audio::findMt32Library;
using qz::audio::findMt32RomFolder;
using qz::audio::loadMt32;
using qz::audio::Mt32Synth;
using testsupport::Mt32StandIn;
using testsupport::ScopedVariable;
using testsupport::TempFolder;

const std::filesystem::path kLibraryName{std::string(qz::audio::kMt32LibraryName)};

class Mt32Binding : public ::testing::Test {
  protected:
    // The log and the scripted results live in the loaded library, not in this fixture, so they
    // would otherwise carry over from an earlier test in the same process.
    void SetUp() override {
        standIn.reset();
        testsupport::writeStandInRoms(roms.path());
    }

    // Returns the exception text, or "no error" when loading succeeds, so an unexpected success
    // shows up as a plain text mismatch. A failed load must also leave the holder null; an
    // exception that is not a runtime_error escapes and fails the test.
    std::string loadError(const std::filesystem::path& library, const std::filesystem::path& romFolder) {
        std::unique_ptr<Mt32Synth> holder;
        try {
            loadMt32(holder, library, romFolder);
        } catch (const std::runtime_error& error) {
            EXPECT_EQ(holder, nullptr);
            return error.what();
        }
        return "no error";
    }

    Mt32StandIn standIn;
    TempFolder roms;
};

// The checks build on each other: each step adds a candidate that outranks the ones before it, so
// their order matters. The last step sets the choice to an empty value and expects the same result
// as with no choice.
TEST_F(Mt32Binding, LibrarySearchOrder) {
    TempFolder program;
    ScopedVariable noChoice("QZ_MT32_DLL", std::nullopt);
    {
        ScopedVariable noProgramFiles("ProgramFiles", std::nullopt);
        // Nothing beside the program and no standard folder: the program-folder name is what fails.
        EXPECT_EQ(findMt32Library(program.path()), program / kLibraryName.string());
    }
    // Nothing is created under this folder, so the expected path is returned without the library
    // being there.
    ScopedVariable programFiles("ProgramFiles", std::filesystem::path("/opt/programs"));
    EXPECT_EQ(findMt32Library(program.path()),
              std::filesystem::path("/opt/programs") / "DOSBox Staging" / kLibraryName);
    // The name beside the program wins over the standard folder once a file exists there; its
    // content does not matter to the search.
    testsupport::writeFile(program / kLibraryName.string(), "x");
    EXPECT_EQ(findMt32Library(program.path()), program / kLibraryName.string());
    ScopedVariable choice("QZ_MT32_DLL", std::filesystem::path("chosen/lib"));
    EXPECT_EQ(findMt32Library(program.path()), std::filesystem::path("chosen/lib"));
    ScopedVariable empty("QZ_MT32_DLL", std::filesystem::path());
    EXPECT_EQ(findMt32Library(program.path()), program / kLibraryName.string());
}

TEST_F(Mt32Binding, RomFolderSearchOrder) {
    TempFolder game;
    // The ROM folder can sit beside this root or inside it, so the root is made one level below
    // the temporary folder.
    const std::filesystem::path root = game / "Original";
    std::filesystem::create_directories(root);
    ScopedVariable noChoice("QZ_MT32_ROMS", std::nullopt);
    EXPECT_EQ(findMt32RomFolder(root), game / "mt32 roms");
    // The trailing separator matters: parent_path() of "Original/" is "Original" itself, so a
    // plain parent step would end up looking inside the root instead of beside it.
    EXPECT_EQ(findMt32RomFolder(root / ""), game / "mt32 roms");
    // Creating the folder inside the root is enough to change the answer; it needs no ROM files
    // for that.
    std::filesystem::create_directories(root / "mt32 roms");
    EXPECT_EQ(findMt32RomFolder(root), root / "mt32 roms");
    ScopedVariable choice("QZ_MT32_ROMS", roms.path());
    EXPECT_EQ(findMt32RomFolder(root), roms.path());
}

TEST_F(Mt32Binding, LoadsConfiguresAndReportsTheEmulator) {
    std::unique_ptr<Mt32Synth> holder;
    loadMt32(holder, testsupport::mt32StandInPath(), roms.path());
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(qz::audio::mt32StatusText(*holder),
              "Munt 9.8.7-standin; Stand-in control 1.07; Stand-in PCM; 48000 Hz stereo");
    EXPECT_EQ(holder->libraryPath, std::filesystem::absolute(testsupport::mt32StandInPath()));
    // These seven lines are what one successful load leaves in the log, in this order. The offsets
    // below start from them, so another logged call during loading shifts those too.
    EXPECT_EQ(standIn.log(), (std::vector<std::string>{"create", "rom 1", "rom 2", "rate 48000", "open",
                                                       "gain 75", "reverb 75"}));
    EXPECT_EQ(standIn.liveContexts(), 1);

    qz::audio::mt32AllNotesOff(*holder);
    const std::vector<std::string> log = standIn.log();
    // Silencing adds one flush and one message for each of the 16 channels, 17 lines. They run
    // from channel 15 at index 8 (bf) down to channel 0 at index 23 (b0).
    ASSERT_EQ(log.size(), 7u + 17u);
    EXPECT_EQ(log[7], "flush");
    EXPECT_EQ(log[8], "now bf 7b 00");
    EXPECT_EQ(log[23], "now b0 7b 00");

    // A new holder replaces the old one, whose context is freed.
    loadMt32(holder, testsupport::mt32StandInPath(), roms.path());
    // Two contexts have been created by now, so a count of 1 proves that one of them was freed.
    EXPECT_EQ(standIn.liveContexts(), 1);
    holder.reset();
    EXPECT_EQ(standIn.liveContexts(), 0);
    EXPECT_EQ(standIn.log().back(), "free");
}

TEST_F(Mt32Binding, RomsWithoutDescriptionsAndARelativeLibraryPath) {
    testsupport::writeFile(roms / "MT32_CONTROL.ROM", "CTRL");
    testsupport::writeFile(roms / "MT32_PCM.ROM", "PCM_");
    std::error_code error;
    const std::filesystem::path relative =
        std::filesystem::relative(testsupport::mt32StandInPath(), std::filesystem::current_path(), error);
    // A relative path may not exist, for example between two Windows drives, and then the rest of
    // the test would have no meaning.
    ASSERT_FALSE(error);
    std::unique_ptr<Mt32Synth> holder;
    loadMt32(holder, relative, roms.path());
    EXPECT_EQ(qz::audio::mt32StatusText(*holder),
              "Munt 9.8.7-standin; unknown control ROM; unknown PCM ROM; 48000 Hz stereo");
}

TEST_F(Mt32Binding, FailureTexts) {
    TempFolder other;
    // A file that exists but is no library separates a load failure from a wrong path.
    testsupport::writeFile(other / "not-a-library.dll", "plain text");
    const std::filesystem::path notLibrary = std::filesystem::absolute(other / "not-a-library.dll");
    EXPECT_EQ(loadError(notLibrary, roms.path()),
              "Cannot load MT-32 emulator: " + platform::pathUtf8(notLibrary));
    EXPECT_EQ(loadError(testsupport::notMt32LibraryPath(), roms.path()),
              "Munt API missing: mt32emu_create_context");

    // Entry points resolved later are missed after the context exists, which is freed again.
    Mt32StandIn partial(testsupport::mt32WithoutRomEntryPath());
    // This is a different library file with its own state and log, so the reset in SetUp does not
    // reach it.
    partial.reset();
    EXPECT_EQ(loadError(testsupport::mt32WithoutRomEntryPath(), roms.path()),
              "Munt API missing: mt32emu_add_rom_data");
    EXPECT_EQ(partial.log(), (std::vector<std::string>{"create", "free"}));
    EXPECT_EQ(partial.liveContexts(), 0);

    const std::filesystem::path library = testsupport::mt32StandInPath();
    // The four values are: fail creation, result of opening, reported rate, start of the sample
    // clock. Each block below spoils one of them and leaves the others at values that work.
    standIn.configure(true, 0, 48000, 0);
    EXPECT_EQ(loadError(library, roms.path()), "Cannot create MT-32 emulator");

    standIn.configure(false, -5, 48000, 0);
    EXPECT_EQ(loadError(library, roms.path()), "Cannot open MT-32 with this ROM pair");
    // The rate that counts is the one the emulator reports after opening, not the one that was
    // requested.
    standIn.configure(false, 0, 44100, 0);
    EXPECT_EQ(loadError(library, roms.path()), "Unexpected MT-32 output rate");
    // Back to working results, so the failures that follow can come only from the ROM files.
    standIn.configure(false, 0, 48000, 0);

    TempFolder empty;
    EXPECT_EQ(loadError(library, empty.path()),
              "MT-32 ROM missing: " + platform::pathUtf8(empty / "MT32_CONTROL.ROM"));
    // With the control ROM in place the load gets as far as the PCM ROM, which shows that the
    // control ROM is looked for first.
    testsupport::writeFile(empty / "MT32_CONTROL.ROM", testsupport::standInControlRom());
    EXPECT_EQ(loadError(library, empty.path()),
              "MT-32 ROM missing: " + platform::pathUtf8(empty / "MT32_PCM.ROM"));
    TempFolder swapped;
    // The two images trade file names. Both are valid, but the control file now yields 2 where a
    // control ROM yields 1, so the type is checked as well as the recognition.
    testsupport::writeStandInRoms(swapped.path(), true);
    EXPECT_EQ(loadError(library, swapped.path()),
              "Unrecognised MT-32 ROM: " + platform::pathUtf8(swapped / "MT32_CONTROL.ROM"));
    // Covers the failures after creation: each of them had a live context that had to be freed on
    // the way out.
    EXPECT_EQ(standIn.liveContexts(), 0);
}

TEST_F(Mt32Binding, EnvironmentStringsAreEmptyWhenUnsetOrTooLong) {
    ScopedVariable unset("QZ_TEST_VARIABLE", std::nullopt);
    EXPECT_EQ(qz::audio::environmentString("QZ_TEST_VARIABLE"), u"");
    ScopedVariable set("QZ_TEST_VARIABLE", std::filesystem::path("value"));
    EXPECT_EQ(qz::audio::environmentString("QZ_TEST_VARIABLE"), u"value");
#ifndef _WIN32  // Windows cannot hold a longer value at all
    // 32768 characters is one more than the longest value that is accepted, and the result is
    // empty rather than cut short.
    ScopedVariable huge("QZ_TEST_VARIABLE", std::filesystem::path(std::string(32768, 'x')));
    EXPECT_EQ(qz::audio::environmentString("QZ_TEST_VARIABLE"), u"");
#endif
}

}  // namespace
