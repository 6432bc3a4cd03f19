#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>

#include "campaign/mech_state_companion.h"
#include "campaign/save_transaction.h"
#include "tests/support/gam_writer.h"
#include "tests/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using testsupport::readFile;
using testsupport::writeFile;

std::string text(const std::vector<std::uint8_t>& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

// The real files, with one operation on one file made to fail. A failing write leaves half the
// bytes behind, as a full disk would.
class FailingFiles final : public SaveFileOperations {
  public:
    enum class Step { None, Write, Rename, Status };
    Step failStep = Step::None;
    fs::path failPath;  // the write's file, the rename's source or the queried file

    platform::FileStatus status(const fs::path& path) override {
        if (failStep == Step::Status && path == failPath)
            return {platform::FileKind::Error, "simulated query failure"};
        return real.status(path);
    }
    void writeFileBytes(const fs::path& path, ByteSpan bytes) override {
        if (failStep == Step::Write && path == failPath) {
            real.writeFileBytes(path, bytes.first(bytes.size() / 2));
            throw std::runtime_error("cannot write campaign save");
        }
        real.writeFileBytes(path, bytes);
    }
    bool rename(const fs::path& from, const fs::path& to, std::string& errorText) override {
        if (failStep == Step::Rename && from == failPath) {
            errorText = "simulated rename failure";
            return false;
        }
        return real.rename(from, to, errorText);
    }
    bool remove(const fs::path& path, std::string& errorText) override {
        return real.remove(path, errorText);
    }

  private:
    PlatformSaveFileOperations real;
};

class SaveTransactionTest : public ::testing::Test {
  protected:
    SaveTransactionTest() {
        oldImage = testsupport::GamWriter().u16(73, 111).bytes();
        oldCompanion = writeMechStateCompanion(oldImage, {});
        newImage = testsupport::GamWriter().u16(73, 222).bytes();
        newCompanion = writeMechStateCompanion(newImage, {});
    }

    void writeOldPair() {
        writeFile(paths.save, text(oldImage));
        writeFile(paths.companion, text(oldCompanion));
    }
    std::string errorOfSave(SaveFileOperations& files) {
        try {
            runSaveTransaction(paths.save, newImage, newCompanion, files);
        } catch (const std::exception& error) {
            return error.what();
        }
        return "";
    }
    // Exactly these names are in the folder.
    std::vector<std::string> names() const {
        std::vector<std::string> found;
        for (const fs::directory_entry& entry : fs::directory_iterator(folder.path()))
            found.push_back(entry.path().filename().string());
        std::sort(found.begin(), found.end());
        return found;
    }

    testsupport::TempFolder folder;
    SaveTransactionPaths paths = saveTransactionPaths(folder / "CAMP1.GAM");
    std::vector<std::uint8_t> oldImage, oldCompanion, newImage, newCompanion;
    PlatformSaveFileOperations realFiles;
};

TEST_F(SaveTransactionTest, PathsAppendToTheWholeFileName) {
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
        fs::remove_all(folder.path());
        fs::create_directory(folder.path());
        c.prepare();
        const std::vector<std::string> before = names();
        EXPECT_EQ(errorOfSave(realFiles), c.error) << c.name;
        EXPECT_EQ(names(), before) << c.name;
    }
}

TEST_F(SaveTransactionTest, ALinkThatLeadsNowhereStillBlocks) {
    std::error_code code;
    fs::create_symlink(folder / "nowhere", paths.saveBackup, code);
    if (code)
        GTEST_SKIP() << "no symbolic links here";
    EXPECT_EQ(errorOfSave(realFiles), "previous save backup needs recovery");
}

TEST_F(SaveTransactionTest, AMismatchedPairIsRefusedInMemory) {
    newCompanion = oldCompanion;
    EXPECT_EQ(errorOfSave(realFiles), "mech-state companion does not match this GAM save");
    EXPECT_TRUE(names().empty());
}

TEST_F(SaveTransactionTest, AFailedQueryIsAFileSystemError) {
    FailingFiles files;
    files.failStep = FailingFiles::Step::Status;
    files.failPath = paths.saveBackup;
    try {
        runSaveTransaction(paths.save, newImage, newCompanion, files);
        FAIL() << "no error";
    } catch (const fs::filesystem_error& error) {
        EXPECT_NE(std::string(error.what()).find("exists"), std::string::npos) << error.what();
        EXPECT_EQ(error.path1(), paths.saveBackup);
    }
    EXPECT_TRUE(names().empty());
}

// Each step of the replacement made to fail, over an old pair and over nothing: afterwards the
// old pair (or nothing) is on disk, whole, and no transaction file is left.
TEST_F(SaveTransactionTest, EveryInjectedFailureLeavesTheOldPair) {
    struct Case {
        const char* name;
        FailingFiles::Step step;
        fs::path SaveTransactionPaths::*path;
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
            if (c.step == FailingFiles::Step::Rename) {
                EXPECT_NE(error.find("rename"), std::string::npos) << c.name << ": " << error;
            }
            if (withOldPair) {
                EXPECT_EQ(names(), (std::vector<std::string>{"CAMP1.GAM", "CAMP1.GAM.qzstate"})) << c.name;
                EXPECT_EQ(readFile(paths.save), text(oldImage)) << c.name;
                EXPECT_EQ(readFile(paths.companion), text(oldCompanion)) << c.name;
            } else {
                EXPECT_TRUE(names().empty()) << c.name;
            }
        }
    }
}

TEST_F(SaveTransactionTest, ASaveWithoutACompanionGainsOne) {
    writeFile(paths.save, text(oldImage));
    EXPECT_EQ(errorOfSave(realFiles), "");
    EXPECT_EQ(names(), (std::vector<std::string>{"CAMP1.GAM", "CAMP1.GAM.qzstate"}));
}

TEST_F(SaveTransactionTest, LeftoversAreFoundInTheirOrder) {
    EXPECT_FALSE(saveTransactionLeftovers(paths.save, realFiles));
    writeFile(paths.newCompanion, "x");
    EXPECT_TRUE(saveTransactionLeftovers(paths.save, realFiles));
}

}  // namespace
