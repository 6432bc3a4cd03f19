/*
 * Runs saves of a campaign image and its companion in a temporary folder, then compares the file
 * names, bytes and errors with the expected ones. Ordinary cases use the platform's file
 * operations; injected failures use a wrapper around them that refuses chosen steps and logs
 * flushes, renames, truncations and removals. The fixture supplies an old pair, a new pair and the
 * paths by which both the checks and the failures pick their files. The sequence under test writes
 * and flushes two temporaries, renames the old pair to backups, then renames the new pair into
 * place. A failure on the way must be rolled back or reported.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "campaign/mech_state_companion.h"
#include "campaign/save_transaction.h"
#include "tests/support/gam_writer.h"
#include "tests/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using testsupport::readFile;
using testsupport::writeFile;

// Turns image bytes into a string so that they can be handed to writeFile and compared with what
// readFile returns.
std::string text(const std::vector<std::uint8_t>& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

// The real files, with one operation on one file made to fail. A failing write leaves half the
// bytes behind, as a full disk would. Apart from that, every rename from the `renamesRefusedFrom`th
// on (counting from 0), every removal and every truncation may be refused.
class FailingFiles final : public SaveFileOperations {
  public:
    enum class Step { None, Write, Rename, Status };
    // One kind of step fails, and only for the path that equals failPath. With None that path is
    // ignored and only the refusal settings below have an effect.
    Step failStep = Step::None;
    fs::path failPath;  // the write's file, the rename's source or the queried file
    // A negative value switches this off. With 3, the renames numbered 0, 1 and 2 go through and
    // each later one is refused, including those a rollback tries.
    int renamesRefusedFrom = -1;
    bool refuseRemovals = false;
    bool refuseTruncations = false;
    std::vector<std::string> calls;     // the flushes and renames, in order, by file name
    std::vector<std::string> discards;  // the truncations and removals tried, in order, by file name

    platform::FileStatus status(const fs::path& path) override {
        // The failure is returned as a status of kind Error with its code, not thrown, so the code
        // under test has to notice it and raise the error itself.
        if (failStep == Step::Status && path == failPath)
            return {platform::FileKind::Error, std::make_error_code(std::errc::permission_denied)};
        return real.status(path);
    }
    void writeFileBytes(const fs::path& path, ByteSpan bytes) override {
        if (failStep == Step::Write && path == failPath) {
            // The first half really reaches the file before the throw, with an odd size rounded
            // down, so the cleanup has a partial file to deal with.
            real.writeFileBytes(path, bytes.first(bytes.size() / 2));
            throw std::runtime_error("cannot write campaign save");
        }
        real.writeFileBytes(path, bytes);
    }
    bool flushFile(const fs::path& path, std::error_code& code) override {
        // Logged before the real call, so an attempt appears in the list whether or not it
        // succeeds.
        calls.push_back("flush " + path.filename().string());
        return real.flushFile(path, code);
    }
    bool flushFolder(const fs::path& folder, std::error_code& code) override {
        // The temporary folder's name differs between runs, so the save's own folder is logged
        // under a fixed text. This works only when the test has filled in paths; with it empty,
        // the folder is logged by its full path.
        calls.push_back(folder == paths.save.parent_path() ? "flush folder" : "flush " + folder.string());
        return real.flushFolder(folder, code);
    }
    bool rename(const fs::path& from, const fs::path& to, std::error_code& code) override {
        calls.push_back("rename " + from.filename().string());
        // The count advances only while the limit is switched on, because the first condition
        // short-circuits the second. The old count is compared and then increased, which makes the
        // limit a zero-based index. Refused renames count too.
        const bool refused = renamesRefusedFrom >= 0 && renames++ >= renamesRefusedFrom;
        if (refused || (failStep == Step::Rename && from == failPath)) {
            code = std::make_error_code(std::errc::device_or_resource_busy);
            return false;
        }
        return real.rename(from, to, code);
    }
    bool remove(const fs::path& path, std::error_code& code) override {
        // The attempt is logged before the refusal, so the list shows what a rollback tried and
        // not only what worked.
        discards.push_back("remove " + path.filename().string());
        if (refuseRemovals) {
            code = std::make_error_code(std::errc::permission_denied);
            return false;
        }
        return real.remove(path, code);
    }
    bool truncateFile(const fs::path& path, std::error_code& code) override {
        discards.push_back("truncate " + path.filename().string());
        if (refuseTruncations) {
            code = std::make_error_code(std::errc::permission_denied);
            return false;
        }
        return real.truncateFile(path, code);
    }
    // Needed only to recognise the save's folder in flushFolder; the injected failures use
    // failPath.
    SaveTransactionPaths paths;

  private:
    int renames = 0;
    PlatformSaveFileOperations real;
};

// Holds the temporary folder, the transaction's paths and two matching pairs. Nothing is written
// to disk until a test does so, so a test that skips writeOldPair saves into an empty folder.
class SaveTransactionTest : public ::testing::Test {
  protected:
    SaveTransactionTest() {
        // The two images differ in one 16-bit value, 111 against 222, so a byte comparison tells
        // which pair is on disk. Each companion is written from its own image, because a companion
        // of the other image is refused.
        oldImage = testsupport::GamWriter().u16(73, 111).bytes();
        oldCompanion = writeMechStateCompanion(oldImage, {});
        newImage = testsupport::GamWriter().u16(73, 222).bytes();
        newCompanion = writeMechStateCompanion(newImage, {});
    }

    void writeOldPair() {
        writeFile(paths.save, text(oldImage));
        writeFile(paths.companion, text(oldCompanion));
    }
    // Gives the message of the error that the save throws. An empty result stands for success,
    // which is how the tests below check that a save went through.
    std::string errorOfSave(SaveFileOperations& files) {
        try {
            runSaveTransaction(paths.save, newImage, newCompanion, files);
        } catch (const std::exception& error) {
            return error.what();
        }
        return "";
    }
    // The file-system error the save throws; nothing when it throws another or succeeds.
    std::optional<fs::filesystem_error> fileSystemErrorOfSave(SaveFileOperations& files) {
        try {
            runSaveTransaction(paths.save, newImage, newCompanion, files);
        } catch (const fs::filesystem_error& error) {
            // Returned by value, so that the tests can still read its code and paths after the
            // handler has ended.
            return error;
        } catch (const std::exception&) {
        }
        return std::nullopt;
    }
    // Exactly these names are in the folder.
    std::vector<std::string> names() const {
        std::vector<std::string> found;
        for (const fs::directory_entry& entry : fs::directory_iterator(folder.path()))
            found.push_back(entry.path().filename().string());
        // Directory iteration has no specified order, so the names are sorted to make them
        // comparable with fixed lists.
        std::sort(found.begin(), found.end());
        return found;
    }

    // Declared before paths on purpose: members are initialised in declaration order, and paths is
    // built from this folder.
    testsupport::TempFolder folder;
    SaveTransactionPaths paths = saveTransactionPaths(folder / "CAMP1.GAM");
    std::vector<std::uint8_t> oldImage, oldCompanion, newImage, newCompanion;
    PlatformSaveFileOperations realFiles;
};

TEST_F(SaveTransactionTest, PathsAppendToTheWholeFileName) {
    // The suffix follows the complete name, extension included. The companion's temporary and
    // backup carry two suffixes, which keeps them apart from those of the save.
    EXPECT_EQ(paths.companion.filename(), "CAMP1.GAM.qzstate");
    EXPECT_EQ(paths.newSave.filename(), "CAMP1.GAM.qz-new");
    EXPECT_EQ(paths.newCompanion.filename(), "CAMP1.GAM.qzstate.qz-new");
    EXPECT_EQ(paths.saveBackup.filename(), "CAMP1.GAM.qz-old");
    EXPECT_EQ(paths.companionBackup.filename(), "CAMP1.GAM.qzstate.qz-old");
}

TEST_F(SaveTransactionTest, FirstSaveLeavesExactlyThePair) {
    EXPECT_EQ(errorOfSave(realFiles), "");
    EXPECT_EQ(names(), (std::vector<std::string>{"CAMP1.GAM", "CAMP1.GAM.qzstate"}));
    EXPECT_EQ(readFile(paths.save), text(newImage));
    EXPECT_EQ(readFile(paths.companion), text(newCompanion));
}

TEST_F(SaveTransactionTest, OverwritingReplacesBothAndLeavesNoTransactionFiles) {
    writeOldPair();
    EXPECT_EQ(errorOfSave(realFiles), "");
    EXPECT_EQ(names(), (std::vector<std::string>{"CAMP1.GAM", "CAMP1.GAM.qzstate"}));
    EXPECT_EQ(readFile(paths.save), text(newImage));
    EXPECT_EQ(readFile(paths.companion), text(newCompanion));
}

TEST_F(SaveTransactionTest, RefusalsBeforeAnythingIsWritten) {
    struct Case {
        const char* name;
        std::function<void()> prepare;
        const char* error;
    };
    const Case cases[] = {
        {"a folder named like the backup", [&] { fs::create_directory(paths.saveBackup); },
         "previous save backup needs recovery"},
        {"a companion backup", [&] { writeFile(paths.companionBackup, "x"); },
         "previous save backup needs recovery"},
        {"a leftover new companion", [&] { writeFile(paths.newCompanion, "x"); },
         "previous save temporary files need recovery"},
        {"a leftover new save", [&] { writeFile(paths.newSave, "x"); },
         "previous save temporary files need recovery"},
        {"a save path that is a folder", [&] { fs::create_directory(paths.save); },
         "save destination is not a regular file"},
        {"a companion path that is a folder", [&] { fs::create_directory(paths.companion); },
         "save destination is not a regular file"},
    };
    for (const Case& c : cases) {
        // The folder is emptied for each row, since an obstacle left by an earlier row could
        // trigger its error first. It is created again under the same name, so paths stays valid.
        fs::remove_all(folder.path());
        fs::create_directory(folder.path());
        c.prepare();
        // Taken after the obstacle is in place, so the later comparison shows that the refused
        // save neither added a file nor removed the obstacle.
        const std::vector<std::string> before = names();
        EXPECT_EQ(errorOfSave(realFiles), c.error) << c.name;
        EXPECT_EQ(names(), before) << c.name;
    }
}

TEST_F(SaveTransactionTest, ALinkThatLeadsNowhereStillBlocks) {
    std::error_code code;
    // The error-code overload does not throw where links cannot be made, which lets the test skip
    // itself there.
    fs::create_symlink(folder / "nowhere", paths.saveBackup, code);
    if (code)
        GTEST_SKIP() << "no symbolic links here";
    // The link's target does not exist, so a check that followed the link would find nothing. The
    // save must count the link itself as a backup in the way.
    EXPECT_EQ(errorOfSave(realFiles), "previous save backup needs recovery");
}

TEST_F(SaveTransactionTest, AMismatchedPairIsRefusedInMemory) {
    // The new image now comes with the companion made from the old image. The save has to notice
    // this before its first write, hence the empty folder afterwards.
    newCompanion = oldCompanion;
    EXPECT_EQ(errorOfSave(realFiles), "mech-state companion does not match this GAM save");
    EXPECT_TRUE(names().empty());
}

TEST_F(SaveTransactionTest, AFailedQueryIsAFileSystemError) {
    FailingFiles files;
    files.failStep = FailingFiles::Step::Status;
    files.failPath = paths.saveBackup;
    const std::optional<fs::filesystem_error> error = fileSystemErrorOfSave(files);
    // Stops the test here when there is no error, because the lines below dereference the
    // optional.
    ASSERT_TRUE(error.has_value()) << "no file-system error";
    EXPECT_NE(std::string(error->what()).find("exists"), std::string::npos) << error->what();
    EXPECT_EQ(error->path1(), paths.saveBackup);
    EXPECT_TRUE(names().empty());
}

// Each step of the replacement made to fail, over an old pair and over nothing: afterwards the
// old pair (or nothing) is on disk, whole, and no transaction file is left.
TEST_F(SaveTransactionTest, EveryInjectedFailureLeavesTheOldPair) {
    struct Case {
        const char* name;
        FailingFiles::Step step;
        // A pointer to a member, so the static description of a row can name a path that is looked
        // up in the fixture's paths when the row runs.
        fs::path SaveTransactionPaths::*path;
        // Marks the renames whose source is an old file. Without an old pair there is nothing to
        // back up, so the failure would never be triggered and the row would not test anything.
        bool needsOldPair;
    };
    const Case cases[] = {
        {"write of the new save", FailingFiles::Step::Write, &SaveTransactionPaths::newSave, false},
        {"write of the new companion", FailingFiles::Step::Write, &SaveTransactionPaths::newCompanion, false},
        {"backup of the save", FailingFiles::Step::Rename, &SaveTransactionPaths::save, true},
        {"backup of the companion", FailingFiles::Step::Rename, &SaveTransactionPaths::companion, true},
        {"new save into place", FailingFiles::Step::Rename, &SaveTransactionPaths::newSave, false},
        {"new companion into place", FailingFiles::Step::Rename, &SaveTransactionPaths::newCompanion, false},
    };
    for (const bool withOldPair : {true, false}) {
        for (const Case& c : cases) {
            if (c.needsOldPair && !withOldPair)
                continue;
            fs::remove_all(folder.path());
            fs::create_directory(folder.path());
            if (withOldPair)
                writeOldPair();
            FailingFiles files;
            files.failStep = c.step;
            files.failPath = paths.*c.path;
            const std::string error = errorOfSave(files);
            EXPECT_FALSE(error.empty()) << c.name;
            // Only the rename rows must name the operation in their message; a failed write
            // reports the text thrown by the write itself.
            if (c.step == FailingFiles::Step::Rename) {
                EXPECT_NE(error.find("rename"), std::string::npos) << c.name << ": " << error;
            }
            if (withOldPair) {
                EXPECT_EQ(names(), (std::vector<std::string>{"CAMP1.GAM", "CAMP1.GAM.qzstate"})) << c.name;
                EXPECT_EQ(readFile(paths.save), text(oldImage)) << c.name;
                EXPECT_EQ(readFile(paths.companion), text(oldCompanion)) << c.name;
            } else {
                // With nothing there before, a rolled back save must leave nothing behind, not
                // even the half-written temporary.
                EXPECT_TRUE(names().empty()) << c.name;
            }
        }
    }
}

// Both temporaries and their folder reach the disk before the first rename.
TEST_F(SaveTransactionTest, TheTemporariesAreFlushedBeforeAnyRename) {
    // The old pair is needed to see all four renames, as two of them move old files to their
    // backups.
    writeOldPair();
    FailingFiles files;
    files.paths = paths;
    EXPECT_EQ(errorOfSave(files), "");
    // The whole sequence is compared, so the order within each group is fixed too: the save goes
    // before its companion in the flushes, the backups and the moves into place.
    EXPECT_EQ(files.calls,
              (std::vector<std::string>{"flush CAMP1.GAM.qz-new", "flush CAMP1.GAM.qzstate.qz-new",
                                        "flush folder", "rename CAMP1.GAM", "rename CAMP1.GAM.qzstate",
                                        "rename CAMP1.GAM.qz-new", "rename CAMP1.GAM.qzstate.qz-new"}));
}

// The error carries the system's code, its message once after the operation's name.
TEST_F(SaveTransactionTest, ARefusedRenameCarriesTheSystemsCode) {
    writeOldPair();
    FailingFiles files;
    files.failStep = FailingFiles::Step::Rename;
    // This makes the first rename fail, the one from the save to its backup, which is why the
    // expected text ends with those two paths.
    files.failPath = paths.save;
    const std::optional<fs::filesystem_error> error = fileSystemErrorOfSave(files);
    ASSERT_TRUE(error.has_value()) << "no file-system error";
    // The message is taken from the code itself because its wording depends on the platform.
    const std::error_code busy = std::make_error_code(std::errc::device_or_resource_busy);
    EXPECT_EQ(error->code(), busy);
    EXPECT_EQ(std::string(error->what()), "filesystem error: rename: " + busy.message() + " [" +
                                              paths.save.string() + "] [" + paths.saveBackup.string() + "]");
}

// A rollback refused part-way says what it left. Whole new files that it can neither empty nor
// remove form a pair that the next recovery keeps; emptied or never whole, they are no pair, and the
// failure is the plain one; the old save that it cannot rename back stays in its backups, and the
// failure says so. Nothing it left holds a whole new file unless the failure says "new files kept".
TEST_F(SaveTransactionTest, ARollbackRefusedPartWaySaysWhatItLeft) {
    const std::string busyRename = "filesystem error: rename: ";
    // One refused rollback: what is made to fail, then the start of the error, the files left with
    // their bytes, and the discards tried, in order.
    struct Case {
        const char* name;
        FailingFiles::Step step;
        fs::path SaveTransactionPaths::*path;
        int renamesRefusedFrom;
        bool refuseRemovals, refuseTruncations;
        std::string errorStart;
        std::vector<std::pair<std::string, std::string>> left;  // every file of the folder, with its bytes
        std::vector<std::string> discards;
        // Defaults to empty, so only a row whose old save stays in its backups has to fill it in.
        std::vector<std::string> keptIn = {};  // the files named as holding the old save
    };
    const std::string oldGam = text(oldImage), oldState = text(oldCompanion);
    const std::string newGam = text(newImage), newState = text(newCompanion);
    // In the first three rows no rename has succeeded when the failure comes, so the old pair is
    // still under its own names and only the temporaries have to be discarded. For each temporary,
    // emptying is tried before removal, so a file that cannot be removed may at least lose its
    // content.
    const Case cases[] = {
        {"whole temporaries neither emptied nor removed",
         FailingFiles::Step::Rename,
         &SaveTransactionPaths::save,
         -1,
         true,
         true,
         "new files kept: " + busyRename,
         {{"CAMP1.GAM", oldGam},
          {"CAMP1.GAM.qz-new", newGam},
          {"CAMP1.GAM.qzstate", oldState},
          {"CAMP1.GAM.qzstate.qz-new", newState}},
         {"truncate CAMP1.GAM.qz-new", "remove CAMP1.GAM.qz-new", "truncate CAMP1.GAM.qzstate.qz-new",
          "remove CAMP1.GAM.qzstate.qz-new"}},
        {"whole temporaries emptied but not removed",
         FailingFiles::Step::Rename,
         &SaveTransactionPaths::save,
         -1,
         true,
         false,
         busyRename,
         {{"CAMP1.GAM", oldGam},
          {"CAMP1.GAM.qz-new", ""},
          {"CAMP1.GAM.qzstate", oldState},
          {"CAMP1.GAM.qzstate.qz-new", ""}},
         {"truncate CAMP1.GAM.qz-new", "remove CAMP1.GAM.qz-new", "truncate CAMP1.GAM.qzstate.qz-new",
          "remove CAMP1.GAM.qzstate.qz-new"}},
        {"a temporary never whole, neither emptied nor removed",
         FailingFiles::Step::Write,
         &SaveTransactionPaths::newCompanion,
         -1,
         true,
         true,
         "cannot write campaign save",
         {{"CAMP1.GAM", oldGam},
          {"CAMP1.GAM.qz-new", newGam},
          {"CAMP1.GAM.qzstate", oldState},
          {"CAMP1.GAM.qzstate.qz-new", newState.substr(0, newState.size() / 2)}},
         {"truncate CAMP1.GAM.qz-new", "remove CAMP1.GAM.qz-new", "truncate CAMP1.GAM.qzstate.qz-new",
          "remove CAMP1.GAM.qzstate.qz-new"}},
        // The new save at its path is removed when it cannot go back to its temporary's name; the
        // temporary's name is then free, and nothing is tried on it.
        {"the renames refused from the fourth on",
         FailingFiles::Step::None,
         nullptr,
         3,
         false,
         false,
         std::string(kOldSaveKeptAside),
         {{"CAMP1.GAM.qz-old", oldGam}, {"CAMP1.GAM.qzstate.qz-old", oldState}},
         {"remove CAMP1.GAM", "truncate CAMP1.GAM.qzstate.qz-new", "remove CAMP1.GAM.qzstate.qz-new"},
         {"CAMP1.GAM.qz-old", "CAMP1.GAM.qzstate.qz-old"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(folder.path());
        fs::create_directory(folder.path());
        writeOldPair();
        FailingFiles files;
        files.failStep = c.step;
        // The row that fails by rename count has no path, and a null member pointer must not be
        // applied.
        if (c.path)
            files.failPath = paths.*c.path;
        // With 3, both old files reach their backups and the new save reaches CAMP1.GAM; the new
        // companion's rename is the fourth and is refused. The rollback cannot rename either, so
        // it removes the new save from CAMP1.GAM, discards the companion's temporary and leaves
        // the two backups.
        files.renamesRefusedFrom = c.renamesRefusedFrom;
        files.refuseRemovals = c.refuseRemovals;
        files.refuseTruncations = c.refuseTruncations;
        std::string error;
        std::vector<std::string> keptIn;
        try {
            runSaveTransaction(paths.save, newImage, newCompanion, files);
        } catch (const SaveOldPairKeptAside& aside) {
            error = aside.what();
            for (const fs::path& file : aside.keptIn)
                keptIn.push_back(file.filename().string());
            // The outer message says that the old save was kept aside, while this field still
            // carries the rename error that started the rollback.
            EXPECT_EQ(aside.failure.rfind(busyRename, 0), 0u) << aside.failure;
        } catch (const std::exception& failure) {
            error = failure.what();
        }
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test. The rest of the message holds paths and system wording that vary.
        EXPECT_EQ(error.rfind(c.errorStart, 0), 0u) << error;
        EXPECT_EQ(keptIn, c.keptIn);
        std::vector<std::pair<std::string, std::string>> left;
        // The names come back sorted and the rows list their files in the same order, so the two
        // lists can be compared directly. An extra or missing file fails as well as wrong bytes.
        for (const std::string& name : names())
            left.emplace_back(name, readFile(folder / name));
        EXPECT_EQ(left, c.left);
        // Refused attempts are in this list too, so it proves that one refusal did not stop the
        // rollback from trying the next step.
        EXPECT_EQ(files.discards, c.discards);
    }
}

TEST_F(SaveTransactionTest, ASaveWithoutACompanionGainsOne) {
    // Only the save exists here, with no companion to back up. The transaction must accept half a
    // pair and still finish with both files and no backup left.
    writeFile(paths.save, text(oldImage));
    EXPECT_EQ(errorOfSave(realFiles), "");
    EXPECT_EQ(names(), (std::vector<std::string>{"CAMP1.GAM", "CAMP1.GAM.qzstate"}));
}

TEST_F(SaveTransactionTest, LeftoversAreFoundInTheirOrder) {
    // The caller passes only the save's path, and an empty folder counts as having no leftovers.
    EXPECT_FALSE(saveTransactionLeftovers(paths.save, realFiles));
    // A single leftover temporary is enough to be reported, even when the save itself does not
    // exist.
    writeFile(paths.newCompanion, "x");
    EXPECT_TRUE(saveTransactionLeftovers(paths.save, realFiles));
}

}  // namespace
