#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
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
// stopped there leaves half its bytes when `stopMidWrite`), and every later change is refused. When
// `readOnly`, every rename and removal is refused, of a missing file too, as a read-only file system
// refuses them; removals of missing files are counted.
class StoppingFiles final : public SaveFileOperations {
  public:
    int failAt = -1;
    int stopAt = -1;
    bool stopMidWrite = false;
    bool readOnly = false;
    int count = 0;
    int removalsOfMissingFiles = 0;

    platform::FileStatus status(const fs::path& path) override { return real.status(path); }
    std::optional<std::vector<std::uint8_t>> readFileBytes(const fs::path& path, std::uint64_t maxBytes,
                                                           platform::ReadFailure& failure) override {
        return real.readFileBytes(path, maxBytes, failure);
    }
    // A kill loses nothing that was written, so the flushes need not reach the disk.
    bool flushFile(const fs::path&, std::error_code&) override { return true; }
    bool flushFolder(const fs::path&, std::error_code&) override { return true; }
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
    bool rename(const fs::path& from, const fs::path& to, std::error_code& code) override {
        if (changeRefused(code))
            return false;
        return real.rename(from, to, code);
    }
    bool remove(const fs::path& path, std::error_code& code) override {
        if (real.status(path).kind == platform::FileKind::Missing)
            ++removalsOfMissingFiles;
        if (changeRefused(code))
            return false;
        return real.remove(path, code);
    }
    bool truncateFile(const fs::path& path, std::error_code& code) override {
        if (changeRefused(code))
            return false;
        return real.truncateFile(path, code);
    }

  private:
    int next() {
        const int op = count++;
        if (op == stopAt)
            stopped = true;
        return op;
    }
    bool changeRefused(std::error_code& code) {
        const int op = next();
        if (stopped)
            throw Stopped{};
        if (op == failAt) {
            code = std::make_error_code(std::errc::device_or_resource_busy);
            return true;
        }
        if (readOnly) {
            code = std::make_error_code(std::errc::read_only_file_system);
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

// What the player was told of a save: nothing when the program stopped; a plain failure tells that the
// old save stands.
enum class SaveReport { Stopped, Saved, Failed, NewFilesKept };

// The new pair saved at `save` through `files`, which may stop it (Stopped) or refuse an operation.
SaveReport saveNewPairUntilStopped(const Saves& saves, const fs::path& save, SaveFileOperations& files) {
    try {
        runSaveTransaction(
            save,
            ByteSpan(reinterpret_cast<const std::uint8_t*>(saves.newImage.data()), saves.newImage.size()),
            ByteSpan(reinterpret_cast<const std::uint8_t*>(saves.newCompanion.data()),
                     saves.newCompanion.size()),
            files);
    } catch (const Stopped&) {
        return SaveReport::Stopped;
    } catch (const SaveNewFilesKept&) {
        return SaveReport::NewFilesKept;
    } catch (const std::exception&) {
        return SaveReport::Failed;
    }
    return SaveReport::Saved;
}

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
        saveNewPairUntilStopped(saves, save, files);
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

// The old save put back, when there was one.
std::optional<Expected> oldSaveBack(const Saves& saves) {
    switch (saves.before) {
        case Saves::Before::Pair:
            return Expected{SaveRecoveryOutcome::OldPairKept, saves.oldFolder()};
        case Saves::Before::SaveAlone:
            return Expected{SaveRecoveryOutcome::SaveKeptWithoutCompanion, saves.oldFolder()};
        case Saves::Before::Nothing:
            break;
    }
    return std::nullopt;
}

Expected expectedAfterRecovery(const Saves& saves, const Folder& state) {
    if (!hasLeftover(state))
        return {SaveRecoveryOutcome::NothingToRecover, state};
    if (holds(state, saves.newImage) && holds(state, saves.newCompanion))
        return {SaveRecoveryOutcome::NewPairKept, saves.newFolder()};
    if (std::optional<Expected> old = oldSaveBack(saves))
        return *old;
    // A first save: its new .GAM in place alone is kept; else its temporaries go.
    if (state.count("CAMP1.GAM") && state.at("CAMP1.GAM") == saves.newImage)
        return {SaveRecoveryOutcome::SaveKeptWithoutCompanion, {{"CAMP1.GAM", saves.newImage}}};
    return {SaveRecoveryOutcome::TemporariesRemoved, {}};
}

// After a save that failed and said nothing of new files, whatever a power cut then leaves: the old
// save, as the player was told.
Expected expectedAfterPlainFailure(const Saves& saves, const Folder& state) {
    if (!hasLeftover(state))
        return {SaveRecoveryOutcome::NothingToRecover, saves.oldFolder()};
    if (std::optional<Expected> old = oldSaveBack(saves))
        return *old;
    return {SaveRecoveryOutcome::TemporariesRemoved, {}};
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
            // Without the flushes, which a kill does not need and which only slow the test down.
            StoppingFiles files;
            runSaveTransaction(save, image, writeMechStateCompanion(image, {}), files);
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
    std::size_t recoveredNew = 0, recoveredOld = 0, temporariesRemoved = 0;
    for (const Saves& saves : kinds) {
        for (const InterruptedSave& state : interruptedSaves(saves, scratch.path())) {
            SCOPED_TRACE(state.name);
            ASSERT_TRUE(saves.nothingOldLost(state.files));
            const Expected expected = expectedAfterRecovery(saves, state.files);
            layOut(folder.path(), state.files);
            StoppingFiles counting;
            EXPECT_EQ(recover(counting), expected.outcome);
            EXPECT_EQ(contentsOf(folder.path()), expected.files);
            EXPECT_EQ(counting.removalsOfMissingFiles, 0);
            recoveredNew += expected.outcome == SaveRecoveryOutcome::NewPairKept;
            recoveredOld += expected.outcome == SaveRecoveryOutcome::OldPairKept;
            temporariesRemoved += expected.outcome == SaveRecoveryOutcome::TemporariesRemoved;
            EXPECT_EQ(errorOfNextSave(), "");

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
    EXPECT_GT(temporariesRemoved, 0u);
}

// One folder of files in memory, as a disk with a cache sees it: the bytes of a file reach the disk
// only when it is flushed, and a creation, rename or removal only when its folder is flushed (a
// rename writes itself and all before it through, as the platform's does). At `stopAt` the power
// goes: that operation and every later one throw Stopped. At `failAt` one fails (a write leaves
// half its bytes). `cutLayouts` then gives every layout the disk may hold. Without `folderFlushes`
// a flush of the folder succeeds and does nothing, as on Windows, and only a rename writes the
// folder's changes through.
class PowerCutFiles final : public SaveFileOperations {
  public:
    int failAt = -1;
    int stopAt = -1;
    int count = 0;

    PowerCutFiles(const Folder& onDisk, bool flushesFolders) : folderFlushes(flushesFolders) {
        for (const auto& [name, bytes] : onDisk) {
            entries[name] = static_cast<int>(files.size());
            files.push_back({bytes, true});
        }
        durable = entries;
    }

    platform::FileStatus status(const fs::path& path) override {
        return {entries.count(name(path)) ? platform::FileKind::Regular : platform::FileKind::Missing, {}};
    }
    std::optional<std::vector<std::uint8_t>> readFileBytes(const fs::path& path, std::uint64_t maxBytes,
                                                           platform::ReadFailure& failure) override {
        const auto found = entries.find(name(path));
        if (found == entries.end()) {
            failure = platform::ReadFailure::Open;
            return std::nullopt;
        }
        const std::string& bytes = files[static_cast<std::size_t>(found->second)].bytes;
        if (bytes.size() > maxBytes) {
            failure = platform::ReadFailure::TooLarge;
            return std::nullopt;
        }
        return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
    }
    void writeFileBytes(const fs::path& path, ByteSpan bytes) override {
        const bool fails = next();
        std::string written(reinterpret_cast<const char*>(bytes.data()),
                            fails ? bytes.size() / 2 : bytes.size());
        files.push_back({written, false});
        change({Change::Create, name(path), "", static_cast<int>(files.size()) - 1});
        if (fails)
            throw std::runtime_error("cannot write campaign save");
    }
    bool flushFile(const fs::path& path, std::error_code& code) override {
        if (refused(code))
            return false;
        files[static_cast<std::size_t>(entries.at(name(path)))].flushed = true;
        return true;
    }
    bool flushFolder(const fs::path&, std::error_code& code) override {
        if (refused(code))
            return false;
        if (!folderFlushes)
            return true;
        durable = entries;
        unflushed.clear();
        return true;
    }
    bool rename(const fs::path& from, const fs::path& to, std::error_code& code) override {
        if (refused(code))
            return false;
        if (!entries.count(name(from))) {
            code = std::make_error_code(std::errc::no_such_file_or_directory);
            return false;
        }
        change({Change::Rename, name(from), name(to), 0});
        durable = entries;
        unflushed.clear();
        return true;
    }
    bool remove(const fs::path& path, std::error_code& code) override {
        if (refused(code))
            return false;
        if (entries.count(name(path)))
            change({Change::Remove, name(path), "", 0});
        return true;
    }
    // Emptied and flushed in one operation, as the platform's truncation is: a cut before it leaves
    // the bytes as they were, and either is a cut between its two halves.
    bool truncateFile(const fs::path& path, std::error_code& code) override {
        if (refused(code))
            return false;
        const auto found = entries.find(name(path));
        if (found == entries.end()) {
            code = std::make_error_code(std::errc::no_such_file_or_directory);
            return false;
        }
        files[static_cast<std::size_t>(found->second)] = {"", true};
        return true;
    }

    // Every layout the disk may hold after the power went now: each change since the folder's last
    // flush kept or undone, and each file whose bytes were not flushed empty, half written or whole.
    std::set<Folder> cutLayouts() const {
        std::set<Folder> layouts;
        for (std::size_t kept = 0; kept < (std::size_t{1} << unflushed.size()); ++kept) {
            std::map<std::string, int> names = durable;
            for (std::size_t i = 0; i < unflushed.size(); ++i) {
                if (kept & (std::size_t{1} << i))
                    apply(names, unflushed[i]);
            }
            std::vector<const std::pair<const std::string, int>*> cached;
            for (const auto& entry : names) {
                if (!files[static_cast<std::size_t>(entry.second)].flushed)
                    cached.push_back(&entry);
            }
            std::size_t variants = 1;
            for (std::size_t i = 0; i < cached.size(); ++i)
                variants *= 3;
            for (std::size_t variant = 0; variant < variants; ++variant) {
                Folder layout;
                for (const auto& [entryName, index] : names)
                    layout[entryName] = files[static_cast<std::size_t>(index)].bytes;
                std::size_t digits = variant;
                for (const auto* entry : cached) {
                    const std::string& bytes = files[static_cast<std::size_t>(entry->second)].bytes;
                    const std::size_t length[] = {0, bytes.size() / 2, bytes.size()};
                    layout[entry->first] = bytes.substr(0, length[digits % 3]);
                    digits /= 3;
                }
                layouts.insert(std::move(layout));
            }
        }
        return layouts;
    }
    Folder contents() const {
        Folder found;
        for (const auto& [entryName, index] : entries)
            found[entryName] = files[static_cast<std::size_t>(index)].bytes;
        return found;
    }

  private:
    struct File {
        std::string bytes;
        bool flushed = false;
    };
    struct Change {
        enum Kind { Create, Rename, Remove } kind = Create;
        std::string from, to;
        int file = 0;
    };
    static std::string name(const fs::path& path) { return path.filename().string(); }
    static void apply(std::map<std::string, int>& names, const Change& change) {
        switch (change.kind) {
            case Change::Create:
                names[change.from] = change.file;
                break;
            case Change::Rename:
                if (names.count(change.from)) {
                    names[change.to] = names[change.from];
                    names.erase(change.from);
                }
                break;
            case Change::Remove:
                names.erase(change.from);
                break;
        }
    }
    void change(const Change& made) {
        apply(entries, made);
        unflushed.push_back(made);
    }
    // Whether this operation is the one that fails; throws Stopped once the power is gone.
    bool next() {
        const int op = count++;
        if (stopAt >= 0 && op >= stopAt)
            throw Stopped{};
        return op == failAt;
    }
    bool refused(std::error_code& code) {
        if (!next())
            return false;
        code = std::make_error_code(std::errc::device_or_resource_busy);
        return true;
    }

    bool folderFlushes = true;
    std::vector<File> files;
    std::map<std::string, int> entries, durable;
    std::vector<Change> unflushed;
};

// Every layout a power cut leaves: during a save at each of its operations, during the rollback of
// each failed operation at each of its own, and after either ended; with each, whether the save had
// reported a plain failure before the cut, telling the player that the old save stands.
std::map<Folder, bool> powerCutSaves(const Saves& saves, const fs::path& save, bool folderFlushes) {
    std::map<Folder, bool> layouts;
    PowerCutFiles whole(saves.oldFolder(), folderFlushes);
    saveNewPairUntilStopped(saves, save, whole);
    const int operations = whole.count;
    for (int fail = -1; fail < operations; ++fail) {
        PowerCutFiles failing(saves.oldFolder(), folderFlushes);
        failing.failAt = fail;
        saveNewPairUntilStopped(saves, save, failing);
        const int withRollback = failing.count;
        for (int stop = fail + 1; stop <= withRollback; ++stop) {
            PowerCutFiles files(saves.oldFolder(), folderFlushes);
            files.failAt = fail;
            files.stopAt = stop;
            const bool toldOld = saveNewPairUntilStopped(saves, save, files) == SaveReport::Failed;
            for (const Folder& cut : files.cutLayouts())
                layouts[cut] = layouts[cut] || toldOld;
        }
    }
    return layouts;
}

// `layout`'s recovery cut by power at each of its `operations`, and every layout a cut leaves
// recovered to `expected`; where that recovery puts back an old pair, it is itself cut the same way,
// `depth` more times.
void cutEachRecovery(const Saves& saves, const fs::path& save, const Folder& layout, int operations,
                     const Expected& expected, bool folderFlushes, int depth) {
    for (int stop = 0; stop < operations; ++stop) {
        SCOPED_TRACE("recovery cut at " + std::to_string(stop) + ", " + std::to_string(depth) + " cuts more");
        PowerCutFiles stopping(layout, folderFlushes);
        stopping.stopAt = stop;
        EXPECT_THROW(recoverInterruptedSave(save, stopping), Stopped);
        for (const Folder& cut : stopping.cutLayouts()) {
            ASSERT_TRUE(saves.nothingOldLost(cut));
            PowerCutFiles again(cut, folderFlushes);
            const SaveRecoveryOutcome outcome = recoverInterruptedSave(save, again);
            EXPECT_TRUE(outcome == expected.outcome || outcome == SaveRecoveryOutcome::NothingToRecover);
            ASSERT_EQ(again.contents(), expected.files);
            const bool putBack = outcome == SaveRecoveryOutcome::OldPairKept ||
                                 outcome == SaveRecoveryOutcome::SaveKeptWithoutCompanion;
            if (depth > 0 && putBack)
                cutEachRecovery(saves, save, cut, again.count, expected, folderFlushes, depth - 1);
        }
    }
}

// Every layout a power cut leaves during a save or its rollback, with the folder's flushes and
// without them (as on Windows), recovered with the rules of a kill, but to the old save wherever the
// save had already reported a plain failure; each recovery cut by power at each of its own
// operations, then recovered again, and each layout a cut put-back of an old pair leaves cut again.
TEST_F(SaveRecoveryTest, EveryPowerCutSaveIsRecoveredAndSavesAgain) {
    std::map<SaveRecoveryOutcome, std::size_t> reached;
    std::size_t afterPlainFailure = 0;
    for (const bool folderFlushes : {true, false}) {
        for (const Saves& saves : kinds) {
            for (const auto& [layout, toldOld] : powerCutSaves(saves, save, folderFlushes)) {
                SCOPED_TRACE(std::string(folderFlushes ? "" : "no folder flushes, ") + saves.beforeName() +
                             ", " + (toldOld ? "after a plain failure, " : "") +
                             ::testing::PrintToString(layout));
                ASSERT_TRUE(saves.nothingOldLost(layout));
                const Expected expected =
                    toldOld ? expectedAfterPlainFailure(saves, layout) : expectedAfterRecovery(saves, layout);
                PowerCutFiles files(layout, folderFlushes);
                ASSERT_EQ(recover(files), expected.outcome);
                ASSERT_EQ(files.contents(), expected.files);
                ++reached[expected.outcome];
                afterPlainFailure += toldOld;
                const int recoveryOperations = files.count;
                const std::vector<std::uint8_t> image = testsupport::GamWriter().u16(73, 333).bytes();
                EXPECT_NO_THROW(runSaveTransaction(save, image, writeMechStateCompanion(image, {}), files));
                cutEachRecovery(saves, save, layout, recoveryOperations, expected, folderFlushes, 1);
            }
        }
    }
    // The ways out a power cut reaches.
    EXPECT_GT(reached[SaveRecoveryOutcome::NewPairKept], 0u);
    EXPECT_GT(reached[SaveRecoveryOutcome::OldPairKept], 0u);
    EXPECT_GT(reached[SaveRecoveryOutcome::SaveKeptWithoutCompanion], 0u);
    EXPECT_GT(reached[SaveRecoveryOutcome::TemporariesRemoved], 0u);
    EXPECT_GT(afterPlainFailure, 0u);
}

// What a power cut left when the temporaries reached the disk only inside their renames: the new
// .GAM in place, the old save in the backups, the new companion's temporary empty, half written or
// gone. The old save is put back, and the name saves again.
TEST_F(SaveRecoveryTest, ANewSaveInPlaceWithoutItsCompanionGivesBackTheOldSave) {
    for (const Saves& saves : {kinds[1], kinds[2]}) {
        for (const std::size_t companionLength :
             {std::size_t{0}, saves.newCompanion.size() / 2, std::string::npos}) {
            SCOPED_TRACE(saves.beforeName() + ", new companion of " + std::to_string(companionLength));
            Folder layout = {{"CAMP1.GAM", saves.newImage}, {"CAMP1.GAM.qz-old", saves.oldImage}};
            if (saves.before == Saves::Before::Pair)
                layout["CAMP1.GAM.qzstate.qz-old"] = saves.oldCompanion;
            if (companionLength != std::string::npos)
                layout["CAMP1.GAM.qzstate.qz-new"] = saves.newCompanion.substr(0, companionLength);
            layOut(folder.path(), layout);
            EXPECT_EQ(recover(realFiles), saves.before == Saves::Before::Pair
                                              ? SaveRecoveryOutcome::OldPairKept
                                              : SaveRecoveryOutcome::SaveKeptWithoutCompanion);
            EXPECT_EQ(contentsOf(folder.path()), saves.oldFolder());
            EXPECT_EQ(errorOfNextSave(), "");
        }
    }
}

// Why a layout is left alone is told with the result.
TEST_F(SaveRecoveryTest, ARefusalGivesItsReason) {
    const Saves& pair = kinds[2];
    layOut(folder.path(), {{"CAMP1.GAM", pair.oldImage.substr(0, 900)}, {"CAMP1.GAM.qz-new", pair.newImage}});
    SaveRecoveryResult result = recoverInterruptedSaveReporting(save, realFiles);
    EXPECT_EQ(result.outcome, SaveRecoveryOutcome::NotRecoverable);
    EXPECT_EQ(result.reason, "no whole pair can be formed");
    EXPECT_EQ(result.error, "");
    fs::create_directory(folder / "CAMP1.GAM.qzstate.qz-old");
    result = recoverInterruptedSaveReporting(save, realFiles);
    EXPECT_EQ(result.reason, "the companion backup is not a regular file");
    // The decision alone changes nothing.
    fs::remove(folder / "CAMP1.GAM.qzstate.qz-old");
    writeFile(folder / "CAMP1.GAM.qzstate.qz-new", pair.newCompanion);
    const Folder before = contentsOf(folder.path());
    EXPECT_EQ(decideInterruptedSave(save, realFiles), SaveRecoveryOutcome::NewPairKept);
    EXPECT_EQ(contentsOf(folder.path()), before);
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
        {"a partial save at its path beside a new save alone",
         {{"CAMP1.GAM", pair.oldImage.substr(0, 900)}, {"CAMP1.GAM.qz-new", pair.newImage}}},
        {"a companion at its path beside the old pair in the backups",
         {{"CAMP1.GAM", pair.newImage},
          {"CAMP1.GAM.qzstate", pair.newCompanion.substr(0, 10)},
          {"CAMP1.GAM.qz-old", pair.oldImage},
          {"CAMP1.GAM.qzstate.qz-old", pair.oldCompanion}}},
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
        bool flushFile(const fs::path& path, std::error_code& code) override {
            return real.flushFile(path, code);
        }
        bool flushFolder(const fs::path& folder, std::error_code& code) override {
            return real.flushFolder(folder, code);
        }
        bool rename(const fs::path& from, const fs::path& to, std::error_code& code) override {
            return real.rename(from, to, code);
        }
        bool remove(const fs::path& path, std::error_code& code) override { return real.remove(path, code); }
        bool truncateFile(const fs::path& path, std::error_code& code) override {
            return real.truncateFile(path, code);
        }
        std::optional<std::vector<std::uint8_t>> readFileBytes(const fs::path& path, std::uint64_t maxBytes,
                                                               platform::ReadFailure& failure) override {
            bounds[path.filename().string()] = maxBytes;
            return real.readFileBytes(path, maxBytes, failure);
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

// A rename refused part-way (a file held open) or every change refused (a read-only folder) is
// reported with the save, and the next recovery takes up what is left. No removal of a file that is
// not there is tried: a read-only file system refuses that too, and would be reported instead.
TEST_F(SaveRecoveryTest, ARefusedRenameIsReportedAndTakenUpLater) {
    const Saves& pair = kinds[2];
    const Folder interrupted = {{"CAMP1.GAM.qz-old", pair.oldImage},
                                {"CAMP1.GAM.qzstate.qz-old", pair.oldCompanion},
                                {"CAMP1.GAM.qzstate.qz-new", pair.newCompanion}};
    struct Case {
        const char* name;
        Folder files;
        int refused;  // the change refused; -1: every one, the folder read-only
    };
    const Case cases[] = {
        {"the first rename refused", interrupted, 0},
        {"the second rename refused", interrupted, 1},
        {"a read-only folder, the new save in place and no temporary left",
         {{"CAMP1.GAM", pair.newImage},
          {"CAMP1.GAM.qz-old", pair.oldImage},
          {"CAMP1.GAM.qzstate.qz-old", pair.oldCompanion}},
         -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        layOut(folder.path(), c.files);
        StoppingFiles files;
        files.failAt = c.refused;
        files.readOnly = c.refused < 0;
        const std::vector<SaveRecoveryResult> results = recoverInterruptedSaves(folder.path(), files);
        ASSERT_EQ(results.size(), 1u);
        EXPECT_EQ(results[0].outcome, SaveRecoveryOutcome::NotRecoverable);
        EXPECT_EQ(results[0].error.rfind("filesystem error: rename: ", 0), 0u) << results[0].error;
        EXPECT_EQ(files.removalsOfMissingFiles, 0);
        if (files.readOnly) {
            EXPECT_EQ(contentsOf(folder.path()), c.files);
        }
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
            } else if (expected.outcome == SaveRecoveryOutcome::SaveKeptWithoutCompanion) {
                EXPECT_TRUE(logHas(u"Save recovered: CAMP1.GAM (kept without a companion)"));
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

TEST_F(AppSaveRecoveryTest, WithoutAWholePairTheRefusalsStayAndSayWhy) {
    openLog();
    writeFile(savePath("CAMP1.GAM"), std::string(900, 'x'));
    writeFile(savePath("CAMP1.GAM.qz-new"), std::string(900, 'x'));
    app->loadGame(savePath("CAMP1.GAM"));
    EXPECT_EQ(app->statusLine, u"Load failed: incomplete save transaction: backup needs recovery");
    EXPECT_FALSE(app->saveCampaign(savePath("CAMP1.GAM")));
    EXPECT_EQ(app->statusLine, u"Save failed: previous save temporary files need recovery");
    EXPECT_TRUE(fs::exists(savePath("CAMP1.GAM.qz-new")));
    // Each time recovery meets the layout.
    const auto& lines = app->debugLog.recentLines();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const WideString& line) {
                                return line.find(
                                           u"Save recovery: CAMP1.GAM left as it is: no whole pair can be "
                                           u"formed") != WideString::npos;
                            }),
              2);
}

// A save whose recovery the folder refuses is left out of the restore list, and the list's line says
// so; a later list that recovers it takes the line away, as a load or a save that succeeds does.
TEST_F(AppSaveRecoveryTest, ARestoreListThatCannotRecoverASaveSaysSo) {
    openLog();
    buildCampaign();
    const std::string oldImage = text(saved("OLD.GAM"));
    const std::string oldCompanion = readFile(savePath("OLD.GAM.qzstate"));
    struct Case {
        const char* name;
        std::function<void()> then;
    };
    const Case cases[] = {
        {"a list that recovers it", [&] { listSavedGames(*app); }},
        {"a load", [&] { app->loadGame(savePath("CAMP1.GAM")); }},
        {"a save", [&] { EXPECT_TRUE(app->saveCampaign(savePath("CAMP1.GAM"))); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        layOut(app->resourceRoot,
               {{"CAMP1.GAM.qz-old", oldImage}, {"CAMP1.GAM.qzstate.qz-old", oldCompanion}});
        StoppingFiles refusing;
        refusing.failAt = 0;
        listSavedGames(*app, refusing);
        EXPECT_EQ(app->statusLine, u"Save recovery failed: CAMP1.GAM");
        EXPECT_EQ(app->saveList[0], SaveListEntry{});
        EXPECT_TRUE(logHas(u"Save recovery failed: CAMP1.GAM: filesystem error: rename: "));
        c.then();
        EXPECT_EQ(app->statusLine, u"");
        EXPECT_FALSE(fs::exists(savePath("CAMP1.GAM.qz-old")));
    }
}

TEST_F(AppSaveRecoveryTest, AFirstSavesUnfinishedFilesFreeTheName) {
    openLog();
    buildCampaign();
    writeFile(savePath("CAMP1.GAM.qz-new"), std::string(900, 'x'));
    writeFile(savePath("CAMP1.GAM.qzstate.qz-new"), "");
    EXPECT_TRUE(app->saveCampaign(savePath("CAMP1.GAM")));
    EXPECT_TRUE(logHas(u"Save recovered: CAMP1.GAM (unfinished new files removed)"));
    EXPECT_FALSE(fs::exists(savePath("CAMP1.GAM.qz-new")));
}

}  // namespace
