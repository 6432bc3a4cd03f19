#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "campaign/app_saves.h"
#include "campaign/mech_state_companion.h"
#include "campaign/save_recovery.h"
#include "campaign/save_transaction.h"
#include "tests/campaign/saves/save_app_fixture.h"
#include "tests/support/gam_writer.h"
#include "tests/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using testsupport::readFile;
using testsupport::writeFile;

std::string text(const std::vector<std::uint8_t>& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

// The program stopping: nothing catches it as an error, and nothing runs after it.
struct Stopped {};

// The real files, counting the operations that change them. At `failAt` one fails as a full disk or
// a refused rename would (a write leaves half its bytes); at `stopAt` the program stops (a write
// stopped there leaves half its bytes when `stopMidWrite`), and every later change is refused.
class StoppingFiles final : public SaveFileOperations {
  public:
    int failAt = -1;
    int stopAt = -1;
    bool stopMidWrite = false;
    int count = 0;

    platform::FileStatus status(const fs::path& path) override { return real.status(path); }
    std::optional<std::vector<std::uint8_t>> readFileBytes(const fs::path& path,
                                                           std::uint64_t maxBytes) override {
        return real.readFileBytes(path, maxBytes);
    }
    void writeFileBytes(const fs::path& path, ByteSpan bytes) override {
        const int op = next();
        if (op == stopAt && stopMidWrite)
            real.writeFileBytes(path, bytes.first(bytes.size() / 2));
        if (op == stopAt || stopped)
            throw Stopped{};
        if (op == failAt) {
            real.writeFileBytes(path, bytes.first(bytes.size() / 2));
            throw std::runtime_error("cannot write campaign save");
        }
        real.writeFileBytes(path, bytes);
    }
    bool rename(const fs::path& from, const fs::path& to, std::string& errorText) override {
        if (changeRefused(errorText))
            return false;
        return real.rename(from, to, errorText);
    }
    bool remove(const fs::path& path, std::string& errorText) override {
        if (changeRefused(errorText))
            return false;
        return real.remove(path, errorText);
    }

  private:
    int next() {
        const int op = count++;
        if (op == stopAt)
            stopped = true;
        return op;
    }
    bool changeRefused(std::string& errorText) {
        const int op = next();
        if (stopped)
            throw Stopped{};
        if (op == failAt) {
            errorText = "simulated failure";
            return true;
        }
        return false;
    }
    bool stopped = false;
    PlatformSaveFileOperations real;
};

using Folder = std::map<std::string, std::string>;

Folder contentsOf(const fs::path& folder) {
    Folder found;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        found[entry.path().filename().string()] = readFile(entry.path());
    return found;
}

void layOut(const fs::path& folder, const Folder& files) {
    fs::remove_all(folder);
    fs::create_directories(folder);
    for (const auto& [name, bytes] : files)
        writeFile(folder / name, bytes);
}

bool holds(const Folder& files, const std::string& bytes) {
    return std::any_of(files.begin(), files.end(), [&](const auto& file) { return file.second == bytes; });
}

// The two pairs a save interrupted over `before` involves, and what lay there before it.
struct Saves {
    std::string oldImage, oldCompanion, newImage, newCompanion;
    enum class Before { Nothing, SaveAlone, Pair } before = Before::Nothing;
    std::string beforeName() const {
        return before == Before::Nothing
                   ? "a first save"
                   : (before == Before::SaveAlone ? "over a save without companion" : "over a pair");
    }
    Folder oldFolder() const {
        Folder old;
        if (before != Before::Nothing)
            old["CAMP1.GAM"] = oldImage;
        if (before == Before::Pair)
            old["CAMP1.GAM.qzstate"] = oldCompanion;
        return old;
    }
    Folder newFolder() const { return {{"CAMP1.GAM", newImage}, {"CAMP1.GAM.qzstate", newCompanion}}; }
    // Every byte of the old save still somewhere, or the whole new pair at the save's paths.
    bool nothingOldLost(const Folder& files) const {
        bool oldThere = true;
        for (const auto& file : oldFolder())
            oldThere = oldThere && holds(files, file.second);
        return oldThere ||
               (files.count("CAMP1.GAM") && files.at("CAMP1.GAM") == newImage &&
                files.count("CAMP1.GAM.qzstate") && files.at("CAMP1.GAM.qzstate") == newCompanion);
    }
};

struct InterruptedSave {
    std::string name;
    Folder files;
};

// Every layout that a transaction stopped at one of its operations leaves, or one whose operation
// failed and whose rollback then stopped at one of its own (or ran to its end).
std::vector<InterruptedSave> interruptedSaves(const Saves& saves, const fs::path& folder) {
    const fs::path save = folder / "CAMP1.GAM";
    const auto run = [&](StoppingFiles& files) {
        layOut(folder, saves.oldFolder());
        try {
            runSaveTransaction(
                save,
                ByteSpan(reinterpret_cast<const std::uint8_t*>(saves.newImage.data()), saves.newImage.size()),
                ByteSpan(reinterpret_cast<const std::uint8_t*>(saves.newCompanion.data()),
                         saves.newCompanion.size()),
                files);
        } catch (const Stopped&) {
        } catch (const std::exception&) {
        }
        return files.count;
    };
    StoppingFiles whole;
    const int operations = run(whole);
    std::vector<InterruptedSave> states;
    for (int stop = 0; stop < operations; ++stop) {
        for (const bool midWrite : {false, true}) {
            StoppingFiles files;
            files.stopAt = stop;
            files.stopMidWrite = midWrite;
            run(files);
            states.push_back({saves.beforeName() + ", stopped at operation " + std::to_string(stop) +
                                  (midWrite ? " (mid-write)" : ""),
                              contentsOf(folder)});
        }
    }
    for (int fail = 0; fail < operations; ++fail) {
        StoppingFiles failing;
        failing.failAt = fail;
        const int withRollback = run(failing);
        states.push_back(
            {saves.beforeName() + ", operation " + std::to_string(fail) + " failed", contentsOf(folder)});
        for (int stop = fail + 1; stop < withRollback; ++stop) {
            StoppingFiles files;
            files.failAt = fail;
            files.stopAt = stop;
            run(files);
            states.push_back({saves.beforeName() + ", operation " + std::to_string(fail) +
                                  " failed, rollback stopped at " + std::to_string(stop),
                              contentsOf(folder)});
        }
    }
    return states;
}

bool hasLeftover(const Folder& files) {
    return std::any_of(files.begin(), files.end(), [](const auto& file) {
        return file.first.ends_with(".qz-new") || file.first.ends_with(".qz-old");
    });
}

// What recovery must leave: the new pair when both of its files were completely written (wherever
// they are), else the old save; with nothing of either, no whole pair and nothing changed.
struct Expected {
    SaveRecoveryOutcome outcome;
    Folder files;
};

Expected expectedAfterRecovery(const Saves& saves, const Folder& state) {
    if (!hasLeftover(state))
        return {SaveRecoveryOutcome::NothingToRecover, state};
    if (holds(state, saves.newImage) && holds(state, saves.newCompanion))
        return {SaveRecoveryOutcome::NewPairKept, saves.newFolder()};
    if (saves.before != Saves::Before::Nothing)
        return {SaveRecoveryOutcome::OldPairKept, saves.oldFolder()};
    return {SaveRecoveryOutcome::NotRecoverable, state};
}

std::vector<Saves> savesOfEveryKind(const std::vector<std::uint8_t>& oldImage,
                                    const std::vector<std::uint8_t>& oldCompanion,
                                    const std::vector<std::uint8_t>& newImage,
                                    const std::vector<std::uint8_t>& newCompanion) {
    std::vector<Saves> kinds;
    for (const Saves::Before before : {Saves::Before::Nothing, Saves::Before::SaveAlone, Saves::Before::Pair})
        kinds.push_back({text(oldImage), text(oldCompanion), text(newImage), text(newCompanion), before});
    return kinds;
}

class SaveRecoveryTest : public ::testing::Test {
  protected:
    SaveRecoveryTest() {
        const std::vector<std::uint8_t> oldImage = testsupport::GamWriter().u16(73, 111).bytes();
        const std::vector<std::uint8_t> newImage = testsupport::GamWriter().u16(73, 222).bytes();
        kinds = savesOfEveryKind(oldImage, writeMechStateCompanion(oldImage, {}), newImage,
                                 writeMechStateCompanion(newImage, {}));
    }
    SaveRecoveryOutcome recover(SaveFileOperations& files) { return recoverInterruptedSave(save, files); }
    // A save after recovery is not refused.
    std::string errorOfNextSave() {
        const std::vector<std::uint8_t> image = testsupport::GamWriter().u16(73, 333).bytes();
        try {
            runSaveTransaction(save, image, writeMechStateCompanion(image, {}), realFiles);
        } catch (const std::exception& error) {
            return error.what();
        }
        return "";
    }

    testsupport::TempFolder scratch;
    testsupport::TempFolder folder;
    fs::path save = folder / "CAMP1.GAM";
    std::vector<Saves> kinds;
    PlatformSaveFileOperations realFiles;
};

// Every layout an interrupted save leaves, recovered; and each recovery itself stopped at each of
// its operations, then recovered again: nothing of the old pair is lost at any point, and the end
// is the same.
TEST_F(SaveRecoveryTest, EveryInterruptedSaveIsRecoveredAndSavesAgain) {
    std::size_t recoveredNew = 0, recoveredOld = 0, notRecoverable = 0;
    for (const Saves& saves : kinds) {
        for (const InterruptedSave& state : interruptedSaves(saves, scratch.path())) {
            SCOPED_TRACE(state.name);
            ASSERT_TRUE(saves.nothingOldLost(state.files));
            const Expected expected = expectedAfterRecovery(saves, state.files);
            layOut(folder.path(), state.files);
            StoppingFiles counting;
            EXPECT_EQ(recover(counting), expected.outcome);
            EXPECT_EQ(contentsOf(folder.path()), expected.files);
            recoveredNew += expected.outcome == SaveRecoveryOutcome::NewPairKept;
            recoveredOld += expected.outcome == SaveRecoveryOutcome::OldPairKept;
            notRecoverable += expected.outcome == SaveRecoveryOutcome::NotRecoverable;
            if (expected.outcome != SaveRecoveryOutcome::NotRecoverable)
                EXPECT_EQ(errorOfNextSave(), "");
            else
                EXPECT_NE(errorOfNextSave(), "");

            for (int stop = 0; stop < counting.count; ++stop) {
                SCOPED_TRACE("recovery stopped at operation " + std::to_string(stop));
                layOut(folder.path(), state.files);
                StoppingFiles stopping;
                stopping.stopAt = stop;
                EXPECT_THROW(recover(stopping), Stopped);
                EXPECT_TRUE(saves.nothingOldLost(contentsOf(folder.path())));
                // The stopped recovery may have done all that changes a file.
                const SaveRecoveryOutcome again = recover(realFiles);
                EXPECT_TRUE(again == expected.outcome || again == SaveRecoveryOutcome::NothingToRecover);
                EXPECT_EQ(contentsOf(folder.path()), expected.files);
            }
        }
    }
    // Each way out is reached by some stop.
    EXPECT_GT(recoveredNew, 0u);
    EXPECT_GT(recoveredOld, 0u);
    EXPECT_GT(notRecoverable, 0u);
}

// Layouts a transaction does not leave, or that hold something recovery must not guess about:
// nothing changes and the save's refusal stays.
TEST_F(SaveRecoveryTest, WhatCannotBeResolvedIsLeftAlone) {
    const Saves& pair = kinds[2];
    const std::string damagedCompanion = pair.oldCompanion.substr(0, pair.oldCompanion.size() - 1) + "!";
    struct Case {
        const char* name;
        Folder files;
        const char* folderAt = nullptr;  // a folder under this name as well
    };
    const Case cases[] = {
        {"only a partial new save of a first save", {{"CAMP1.GAM.qz-new", pair.newImage.substr(0, 900)}}},
        {"only the new companion of a first save", {{"CAMP1.GAM.qzstate.qz-new", pair.newCompanion}}},
        {"a backup that pairs with nothing",
         {{"CAMP1.GAM", pair.oldImage}, {"CAMP1.GAM.qz-old", std::string(1816, 'x')}}},
        {"a damaged companion beside a save alone",
         {{"CAMP1.GAM.qz-old", pair.oldImage}, {"CAMP1.GAM.qzstate", damagedCompanion}}},
        {"a damaged companion backup",
         {{"CAMP1.GAM", pair.oldImage}, {"CAMP1.GAM.qzstate.qz-old", damagedCompanion}}},
        {"a folder named like the backup",
         {{"CAMP1.GAM", pair.oldImage}, {"CAMP1.GAM.qzstate", pair.oldCompanion}},
         "CAMP1.GAM.qz-old"},
        {"a folder named like the new companion",
         {{"CAMP1.GAM.qz-new", pair.newImage}, {"CAMP1.GAM.qzstate", pair.oldCompanion}},
         "CAMP1.GAM.qzstate.qz-new"},
        {"two old saves and a new pair in temporaries with no free backup name",
         {{"CAMP1.GAM", pair.oldImage},
          {"CAMP1.GAM.qz-old", pair.oldImage},
          {"CAMP1.GAM.qz-new", pair.newImage},
          {"CAMP1.GAM.qzstate.qz-new", pair.newCompanion}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        layOut(folder.path(), c.files);
        if (c.folderAt)
            fs::create_directory(folder / c.folderAt);
        const std::vector<std::string> before = [&] {
            std::vector<std::string> names;
            for (const fs::directory_entry& entry : fs::directory_iterator(folder.path()))
                names.push_back(entry.path().filename().string());
            std::sort(names.begin(), names.end());
            return names;
        }();
        EXPECT_EQ(recover(realFiles), SaveRecoveryOutcome::NotRecoverable);
        std::vector<std::string> after;
        for (const fs::directory_entry& entry : fs::directory_iterator(folder.path()))
            after.push_back(entry.path().filename().string());
        std::sort(after.begin(), after.end());
        EXPECT_EQ(after, before);
        for (const auto& [name, bytes] : c.files)
            EXPECT_EQ(readFile(folder / name), bytes) << name;
        EXPECT_NE(errorOfNextSave(), "");
    }
}

// A .GAM candidate of another length is never taken for a save, and a companion candidate over the
// reader's bound is refused by its length, before its bytes are read.
TEST_F(SaveRecoveryTest, CandidatesAreReadOnlyWithinTheirBounds) {
    class Reads final : public SaveFileOperations {
      public:
        platform::FileStatus status(const fs::path& path) override { return real.status(path); }
        void writeFileBytes(const fs::path& path, ByteSpan bytes) override {
            real.writeFileBytes(path, bytes);
        }
        bool rename(const fs::path& from, const fs::path& to, std::string& errorText) override {
            return real.rename(from, to, errorText);
        }
        bool remove(const fs::path& path, std::string& errorText) override {
            return real.remove(path, errorText);
        }
        std::optional<std::vector<std::uint8_t>> readFileBytes(const fs::path& path,
                                                               std::uint64_t maxBytes) override {
            bounds[path.filename().string()] = maxBytes;
            return real.readFileBytes(path, maxBytes);
        }
        std::map<std::string, std::uint64_t> bounds;
        PlatformSaveFileOperations real;
    };
    const Saves& pair = kinds[2];
    layOut(folder.path(),
           {{"CAMP1.GAM", pair.oldImage},
            {"CAMP1.GAM.qzstate", pair.oldCompanion},
            {"CAMP1.GAM.qz-new", pair.newImage + "x"},
            {"CAMP1.GAM.qzstate.qz-new", pair.newCompanion + std::string(kCompanionMaxSize, '\0')}});
    Reads reads;
    EXPECT_EQ(recover(reads), SaveRecoveryOutcome::OldPairKept);
    EXPECT_EQ(contentsOf(folder.path()), pair.oldFolder());
    EXPECT_EQ(reads.bounds["CAMP1.GAM"], kGamImageSize);
    EXPECT_EQ(reads.bounds["CAMP1.GAM.qz-new"], kGamImageSize);
    EXPECT_EQ(reads.bounds["CAMP1.GAM.qzstate"], kCompanionMaxSize);
    EXPECT_EQ(reads.bounds["CAMP1.GAM.qzstate.qz-new"], kCompanionMaxSize);
}

TEST_F(SaveRecoveryTest, AFolderIsRecoveredSaveBySave) {
    const Saves& pair = kinds[2];
    layOut(folder.path(), {// only as backups: the old pair, with a partial new save
                           {"ONE.GAM.qz-old", pair.oldImage},
                           {"ONE.GAM.qzstate.qz-old", pair.oldCompanion},
                           {"ONE.GAM.qz-new", pair.newImage.substr(0, 100)},
                           // the new pair in place, the backups left
                           {"two.gam", pair.newImage},
                           {"two.gam.qzstate", pair.newCompanion},
                           {"two.gam.qz-old", pair.oldImage},
                           {"two.gam.qzstate.qz-old", pair.oldCompanion},
                           // nothing to recover, and names that are no save's
                           {"THREE.GAM", pair.oldImage},
                           {"NOTES.TXT.qz-old", "x"},
                           {".qz-new", "x"}});
    const std::vector<SaveRecoveryResult> results = recoverInterruptedSaves(folder.path(), realFiles);
    ASSERT_EQ(results.size(), 2u);
    EXPECT_EQ(results[0].savePath, folder / "ONE.GAM");
    EXPECT_EQ(results[0].outcome, SaveRecoveryOutcome::OldPairKept);
    EXPECT_EQ(results[1].savePath, folder / "two.gam");
    EXPECT_EQ(results[1].outcome, SaveRecoveryOutcome::NewPairKept);
    EXPECT_EQ(contentsOf(folder.path()), (Folder{{"ONE.GAM", pair.oldImage},
                                                 {"ONE.GAM.qzstate", pair.oldCompanion},
                                                 {"two.gam", pair.newImage},
                                                 {"two.gam.qzstate", pair.newCompanion},
                                                 {"THREE.GAM", pair.oldImage},
                                                 {"NOTES.TXT.qz-old", "x"},
                                                 {".qz-new", "x"}}));
    EXPECT_TRUE(recoverInterruptedSaves(folder / "nowhere", realFiles).empty());
}

// A rename refused part-way (a read-only folder, a file held open) is reported with the save, and
// the next recovery takes up what is left.
TEST_F(SaveRecoveryTest, ARefusedRenameIsReportedAndTakenUpLater) {
    const Saves& pair = kinds[2];
    const Folder interrupted = {{"CAMP1.GAM.qz-old", pair.oldImage},
                                {"CAMP1.GAM.qzstate.qz-old", pair.oldCompanion},
                                {"CAMP1.GAM.qzstate.qz-new", pair.newCompanion}};
    for (const int refused : {0, 1}) {
        SCOPED_TRACE(refused);
        layOut(folder.path(), interrupted);
        StoppingFiles files;
        files.failAt = refused;
        const std::vector<SaveRecoveryResult> results = recoverInterruptedSaves(folder.path(), files);
        ASSERT_EQ(results.size(), 1u);
        EXPECT_EQ(results[0].outcome, SaveRecoveryOutcome::NotRecoverable);
        EXPECT_NE(results[0].error.find("rename"), std::string::npos) << results[0].error;
        EXPECT_TRUE(pair.nothingOldLost(contentsOf(folder.path())));
        EXPECT_EQ(recover(realFiles), SaveRecoveryOutcome::OldPairKept);
        EXPECT_EQ(contentsOf(folder.path()), pair.oldFolder());
    }
}

// The App: every interrupted save of real campaign pairs is listed, loads (with the kept pair's
// image) and saves again after recovery, which the log names.
class AppSaveRecoveryTest : public SaveAppTest {
  protected:
    std::vector<std::uint8_t> saved(const std::string& name) {
        EXPECT_TRUE(app->saveCampaign(savePath(name)));
        const std::string bytes = readFile(savePath(name));
        return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
    }
};

TEST_F(AppSaveRecoveryTest, EveryInterruptedSaveIsListedLoadedAndSavedAgain) {
    openLog();
    buildCampaign();
    const std::vector<std::uint8_t> oldImage = saved("OLD.GAM");
    const std::string oldCompanion = readFile(savePath("OLD.GAM.qzstate"));
    app->campaign.wealth += 1000;
    const std::vector<std::uint8_t> newImage = saved("NEW.GAM");
    const std::string newCompanion = readFile(savePath("NEW.GAM.qzstate"));
    testsupport::TempFolder scratch;
    for (const Saves& saves :
         savesOfEveryKind(oldImage, std::vector<std::uint8_t>(oldCompanion.begin(), oldCompanion.end()),
                          newImage, std::vector<std::uint8_t>(newCompanion.begin(), newCompanion.end()))) {
        for (const InterruptedSave& state : interruptedSaves(saves, scratch.path())) {
            SCOPED_TRACE(state.name);
            const Expected expected = expectedAfterRecovery(saves, state.files);
            if (expected.outcome == SaveRecoveryOutcome::NotRecoverable || !expected.files.count("CAMP1.GAM"))
                continue;
            layOut(app->resourceRoot, state.files);
            listSavedGames(*app);
            EXPECT_EQ(app->saveList[0].label, u"CAMP1");
            EXPECT_EQ(app->saveList[1], SaveListEntry{});
            EXPECT_EQ(contentsOf(app->resourceRoot), expected.files);
            if (expected.outcome == SaveRecoveryOutcome::NewPairKept) {
                EXPECT_TRUE(logHas(u"Save recovered: CAMP1.GAM (new pair kept)"));
            } else if (expected.outcome == SaveRecoveryOutcome::OldPairKept) {
                EXPECT_TRUE(logHas(u"Save recovered: CAMP1.GAM (old pair kept)"));
            }

            // The load and the save recover on their own, before the list is ever read.
            layOut(app->resourceRoot, state.files);
            app->loadGame(savePath("CAMP1.GAM"));
            EXPECT_EQ(app->statusLine, u"");
            ASSERT_TRUE(app->campaign.loadedSaveImage);
            EXPECT_EQ(text(*app->campaign.loadedSaveImage), expected.files.at("CAMP1.GAM"));
            layOut(app->resourceRoot, state.files);
            EXPECT_TRUE(app->saveCampaign(savePath("CAMP1.GAM")));
            EXPECT_EQ(app->statusLine, u"");
        }
    }
}

TEST_F(AppSaveRecoveryTest, WithoutAWholePairTheRefusalsStay) {
    writeFile(savePath("CAMP1.GAM.qz-new"), std::string(900, 'x'));
    app->loadGame(savePath("CAMP1.GAM"));
    EXPECT_EQ(app->statusLine, u"Load failed: incomplete save transaction: backup needs recovery");
    EXPECT_FALSE(app->saveCampaign(savePath("CAMP1.GAM")));
    EXPECT_EQ(app->statusLine, u"Save failed: previous save temporary files need recovery");
    EXPECT_TRUE(fs::exists(savePath("CAMP1.GAM.qz-new")));
}

}  // namespace
