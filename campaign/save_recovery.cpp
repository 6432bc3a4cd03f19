#include "campaign/save_recovery.h"

#include <array>
#include <exception>
#include <optional>
#include <set>
#include <system_error>

#include "campaign/gam_image.h"
#include "campaign/mech_state_companion.h"
#include "campaign/save_list.h"

namespace {

using std::filesystem::path;

using File = SaveTransactionFile;

const char* roleOf(File file) {
    switch (file) {
        case File::Save:
            return "the save";
        case File::Companion:
            return "the companion";
        case File::NewSave:
            return "the new save";
        case File::NewCompanion:
            return "the new companion";
        case File::SaveBackup:
            return "the save backup";
        case File::CompanionBackup:
            break;
    }
    return "the companion backup";
}

// One of the six files of a save path: whether something is there and, when it is whole for its
// role, its bytes (a .GAM of exactly one block, a companion within the reader's bound).
struct Candidate {
    bool present = false;
    std::optional<std::vector<std::uint8_t>> bytes;
};

struct Layout {
    std::array<Candidate, kSaveTransactionFileCount> candidates;

    Candidate& operator[](File file) { return candidates[static_cast<std::size_t>(file)]; }
    const Candidate& operator[](File file) const { return candidates[static_cast<std::size_t>(file)]; }
    bool present(File file) const { return (*this)[file].present; }
};

struct Choice {
    File gam = File::Save;
    std::optional<File> companion;  // none: a save that had no companion
    bool isNew = false;
};

// One change the recovery makes, in order.
struct Step {
    bool rename = false;  // else a removal of `from`
    File from = File::Save;
    File to = File::Save;
};

struct Plan {
    SaveRecoveryOutcome outcome = SaveRecoveryOutcome::NothingToRecover;
    std::string reason;  // for NotRecoverable
    std::vector<Step> steps;
    // Which files are there once the steps so far are made. A removal of a file that is not there
    // is left out: a read-only file system refuses even that, and the refusal would name a file that
    // does not exist.
    std::array<bool, kSaveTransactionFileCount> present{};

    void rename(File from, File to) {
        steps.push_back({true, from, to});
        present[static_cast<std::size_t>(to)] = present[static_cast<std::size_t>(from)];
        present[static_cast<std::size_t>(from)] = false;
    }
    void remove(File file) {
        if (!present[static_cast<std::size_t>(file)])
            return;
        steps.push_back({false, file, file});
        present[static_cast<std::size_t>(file)] = false;
    }
    void removeTemporaries() {
        remove(File::NewSave);
        remove(File::NewCompanion);
    }
};

Plan refused(std::string reason) {
    return {SaveRecoveryOutcome::NotRecoverable, std::move(reason), {}, {}};
}

using Statuses = std::array<platform::FileStatus, kSaveTransactionFileCount>;

// Nothing, with the reason in `reason`, when a file is anything but a regular file or its query or
// read failed: that keeps the refusals. A file too long for its role is simply not whole.
std::optional<Layout> readLayout(const SaveTransactionPaths& paths, const Statuses& statuses,
                                 SaveFileOperations& files, std::string& reason) {
    Layout layout;
    for (std::size_t i = 0; i < kSaveTransactionFileCount; ++i) {
        const platform::FileStatus& status = statuses[i];
        const char* role = roleOf(static_cast<File>(i));
        if (status.kind == platform::FileKind::Error) {
            reason = std::string("the status of ") + role + " cannot be read: " + status.code.message();
            return std::nullopt;
        }
        if (status.kind != platform::FileKind::Missing && status.kind != platform::FileKind::Regular) {
            reason = std::string(role) + " is not a regular file";
            return std::nullopt;
        }
        layout.candidates[i].present = status.kind == platform::FileKind::Regular;
    }
    const auto read = [&](File file, std::uint64_t maxBytes) {
        Candidate& candidate = layout[file];
        if (!candidate.present)
            return true;
        platform::ReadFailure failure = platform::ReadFailure::None;
        candidate.bytes = files.readFileBytes(paths.of(file), maxBytes, failure);
        if (!candidate.bytes && failure != platform::ReadFailure::TooLarge) {
            reason = std::string(roleOf(file)) + " cannot be read";
            return false;
        }
        return true;
    };
    for (const File gam : {File::Save, File::NewSave, File::SaveBackup}) {
        if (!read(gam, kGamImageSize))
            return std::nullopt;
        std::optional<std::vector<std::uint8_t>>& bytes = layout[gam].bytes;
        if (bytes && bytes->size() != kGamImageSize)
            bytes.reset();
    }
    for (const File companion : {File::Companion, File::NewCompanion, File::CompanionBackup}) {
        if (!read(companion, kCompanionMaxSize))
            return std::nullopt;
    }
    return layout;
}

bool whole(const Layout& layout, const Choice& choice) {
    const Candidate& gam = layout[choice.gam];
    if (!gam.bytes)
        return false;
    if (!choice.companion)
        return true;
    const Candidate& companion = layout[*choice.companion];
    if (!companion.bytes)
        return false;
    try {
        readMechStateCompanion(*gam.bytes, *companion.bytes);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// The pairs in the order the transaction leaves them, the new pair's places first: both
// temporaries; the new save moved into place; both in place. The companion binds itself to its
// block by a checksum, so a pair of an old and a new file never passes.
std::optional<Choice> choosePair(const Layout& layout) {
    // At the save's paths stands the new pair once a backup shows that the old one was moved aside
    // (while a backup is there, the file at its path is the new one or nothing).
    const bool movedAside = layout.present(File::SaveBackup) || layout.present(File::CompanionBackup);
    const Choice choices[] = {
        {File::NewSave, File::NewCompanion, true},  {File::Save, File::NewCompanion, true},
        {File::Save, File::Companion, movedAside},  {File::SaveBackup, File::CompanionBackup, false},
        {File::Save, File::CompanionBackup, false}, {File::SaveBackup, File::Companion, false},
    };
    for (const Choice& choice : choices) {
        if (whole(layout, choice))
            return choice;
    }
    // A new pair always has a companion; an old save may have had none. A file where an old companion
    // would be may be a damaged one, and is never counted as absent.
    if (!layout.present(File::Companion) && !layout.present(File::CompanionBackup)) {
        for (const File gam : {File::SaveBackup, File::Save}) {
            const Choice alone{gam, std::nullopt, false};
            if (whole(layout, alone))
                return alone;
        }
    }
    return std::nullopt;
}

// No step yet, on the files the layout found.
Plan planOn(const Layout& layout, SaveRecoveryOutcome outcome) {
    Plan plan{outcome, "", {}, {}};
    for (std::size_t i = 0; i < kSaveTransactionFileCount; ++i)
        plan.present[i] = layout.candidates[i].present;
    return plan;
}

// Each step leaves a layout that the transaction itself could have left, so that a recovery that
// stops part-way is taken up by the next one.
Plan keepNewPair(const Layout& layout, const Choice& choice) {
    const File companion = choice.companion.value_or(File::Companion);
    const bool moveSave = choice.gam != File::Save;
    const bool moveCompanion = companion != File::Companion;
    // What stands at the save's paths goes aside under a free backup name, never overwritten before
    // the new pair stands; a backup name already taken leaves nowhere to put it.
    if ((moveSave && layout.present(File::Save) && layout.present(File::SaveBackup)) ||
        (moveCompanion && layout.present(File::Companion) && layout.present(File::CompanionBackup)))
        return refused("no free backup name for what stands at the save's paths");
    Plan plan = planOn(layout, SaveRecoveryOutcome::NewPairKept);
    if (moveSave && layout.present(File::Save))
        plan.rename(File::Save, File::SaveBackup);
    if (moveCompanion && layout.present(File::Companion))
        plan.rename(File::Companion, File::CompanionBackup);
    if (moveSave)
        plan.rename(choice.gam, File::Save);
    if (moveCompanion)
        plan.rename(companion, File::Companion);
    // The whole new pair stands at the save's paths: the old one may go.
    for (const File leftover : kSaveTransactionLeftovers)
        plan.remove(leftover);
    return plan;
}

Plan keepOldPair(const Layout& layout, const Choice& choice) {
    const bool moveSave = choice.gam != File::Save;
    const bool moveCompanion = choice.companion && *choice.companion != File::Companion;
    const SaveRecoveryOutcome kept =
        choice.companion ? SaveRecoveryOutcome::OldPairKept : SaveRecoveryOutcome::SaveKeptWithoutCompanion;
    // A backup that is not the one kept may be old data, and so may a file at the companion's path
    // that the kept one would replace: a transaction leaves neither beside an old pair that is not
    // whole elsewhere.
    if ((layout.present(File::SaveBackup) && choice.gam != File::SaveBackup) ||
        (layout.present(File::CompanionBackup) && choice.companion != File::CompanionBackup) ||
        (moveCompanion && layout.present(File::Companion)) ||
        (moveSave && layout.present(File::Save) && layout.present(File::Companion)))
        return refused("a file stands beside the old pair that no save leaves");
    Plan plan = planOn(layout, kept);
    // The old pair stands whole in the backups and nothing at the companion's path: the file at the
    // save's path is then the new one, which did not reach the disk whole with its companion. The
    // temporaries go first, so that no step leaves a new pair that looks whole; the rename replaces
    // that file, and the old pair is back.
    const bool temporariesFirst = moveSave && layout.present(File::Save);
    if (temporariesFirst)
        plan.removeTemporaries();
    if (moveSave)
        plan.rename(choice.gam, File::Save);
    if (moveCompanion)
        plan.rename(*choice.companion, File::Companion);
    if (!temporariesFirst)
        plan.removeTemporaries();
    return plan;
}

// Each file's status is queried once: the leftovers' first, and the save's and the companion's only
// when a leftover is there.
Plan planRecovery(const SaveTransactionPaths& paths, SaveFileOperations& files) {
    Statuses statuses;
    bool anyLeftover = false;
    for (const File leftover : kSaveTransactionLeftovers) {
        platform::FileStatus& status = statuses[static_cast<std::size_t>(leftover)];
        status = files.status(paths.of(leftover));
        anyLeftover = anyLeftover || status.kind != platform::FileKind::Missing;
    }
    if (!anyLeftover)
        return {};
    for (const File file : {File::Save, File::Companion})
        statuses[static_cast<std::size_t>(file)] = files.status(paths.of(file));
    std::string reason;
    const std::optional<Layout> layout = readLayout(paths, statuses, files, reason);
    if (!layout)
        return refused(reason);
    if (const std::optional<Choice> choice = choosePair(*layout))
        return choice->isNew ? keepNewPair(*layout, *choice) : keepOldPair(*layout, *choice);
    // A first save cut off while it wrote: nothing old to protect, and the name is freed.
    if (!layout->present(File::Save) && !layout->present(File::Companion) &&
        !layout->present(File::SaveBackup) && !layout->present(File::CompanionBackup)) {
        Plan plan = planOn(*layout, SaveRecoveryOutcome::TemporariesRemoved);
        plan.removeTemporaries();
        return plan;
    }
    return refused("no whole pair can be formed");
}

void carryOut(SaveFileOperations& files, const SaveTransactionPaths& paths, const Plan& plan) {
    for (const Step& step : plan.steps) {
        if (step.rename) {
            renameSaveFile(files, paths.of(step.from), paths.of(step.to));
            continue;
        }
        std::error_code code;
        if (!files.remove(paths.of(step.from), code))
            throw saveFileError("remove", code, paths.of(step.from));
    }
}

// In the file system's own characters, so that no name is converted on the way.
using NativeName = path::string_type;

bool cutSuffix(NativeName& name, std::string_view suffixText) {
    const NativeName suffix = path(std::string(suffixText)).native();
    if (name.size() < suffix.size() || name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
        return false;
    name.resize(name.size() - suffix.size());
    return true;
}

// The save a transaction file belongs to, when the name is one.
std::optional<path> saveOfTransactionFile(const path& file) {
    NativeName name = file.filename().native();
    if (!cutSuffix(name, kNewFileSuffix) && !cutSuffix(name, kBackupSuffix))
        return std::nullopt;
    cutSuffix(name, kCompanionSuffix);
    const path save = file.parent_path() / name;
    if (name.empty() || !hasSaveExtension(save))
        return std::nullopt;
    return save;
}

}  // namespace

SaveRecoveryOutcome recoverInterruptedSave(const path& savePath, SaveFileOperations& files,
                                           std::string& reason) {
    const SaveTransactionPaths paths = saveTransactionPaths(savePath);
    const Plan plan = planRecovery(paths, files);
    reason = plan.reason;
    carryOut(files, paths, plan);
    return plan.outcome;
}

SaveRecoveryOutcome recoverInterruptedSave(const path& savePath, SaveFileOperations& files) {
    std::string reason;
    return recoverInterruptedSave(savePath, files, reason);
}

SaveRecoveryOutcome decideInterruptedSave(const path& savePath, SaveFileOperations& files) {
    return planRecovery(saveTransactionPaths(savePath), files).outcome;
}

SaveRecoveryResult recoverInterruptedSaveReporting(const path& savePath, SaveFileOperations& files) {
    SaveRecoveryResult result;
    result.savePath = savePath;
    try {
        result.outcome = recoverInterruptedSave(savePath, files, result.reason);
    } catch (const std::filesystem::filesystem_error& error) {
        result.outcome = SaveRecoveryOutcome::NotRecoverable;
        result.error = error.what();
    }
    return result;
}

std::vector<SaveRecoveryResult> recoverInterruptedSaves(const path& folder, SaveFileOperations& files) {
    std::set<path> saves;
    std::error_code code;
    std::filesystem::directory_iterator it(folder, code);
    for (const std::filesystem::directory_iterator end; !code && it != end; it.increment(code)) {
        if (std::optional<path> save = saveOfTransactionFile(it->path()))
            saves.insert(std::move(*save));
    }
    std::vector<SaveRecoveryResult> results;
    for (const path& save : saves)
        results.push_back(recoverInterruptedSaveReporting(save, files));
    return results;
}
