#include "campaign/save_recovery.h"

#include <exception>
#include <optional>
#include <set>
#include <system_error>

#include "campaign/gam_image.h"
#include "campaign/mech_state_companion.h"
#include "campaign/save_list.h"

namespace {

using std::filesystem::path;

// One of the six files of a save path: whether something is there and, when it is whole for its
// role, its bytes (a .GAM of exactly one block, a companion within the reader's bound).
struct Candidate {
    const path* where = nullptr;
    const char* role = "";
    bool present = false;
    std::optional<std::vector<std::uint8_t>> bytes;
};

struct Layout {
    Candidate save, companion, newSave, newCompanion, saveBackup, companionBackup;
};

struct Choice {
    const Candidate* gam = nullptr;
    const Candidate* companion = nullptr;  // none: a save that had no companion
    bool isNew = false;
};

// One change the recovery makes, in order.
struct Step {
    bool rename = false;  // else a removal of `from`
    const path* from = nullptr;
    const path* to = nullptr;
};

struct Plan {
    SaveRecoveryOutcome outcome = SaveRecoveryOutcome::NothingToRecover;
    std::string reason;  // for NotRecoverable
    std::vector<Step> steps;
};

Plan refused(std::string reason) {
    return {SaveRecoveryOutcome::NotRecoverable, std::move(reason), {}};
}

// Nothing, with the reason in `reason`, when a file is anything but a regular file or its query or
// read fails: that keeps the refusals. A file too long for its role is simply not whole.
std::optional<Layout> readLayout(const SaveTransactionPaths& paths, SaveFileOperations& files,
                                 std::string& reason) {
    Layout layout;
    layout.save.where = &paths.save;
    layout.save.role = "the save";
    layout.companion.where = &paths.companion;
    layout.companion.role = "the companion";
    layout.newSave.where = &paths.newSave;
    layout.newSave.role = "the new save";
    layout.newCompanion.where = &paths.newCompanion;
    layout.newCompanion.role = "the new companion";
    layout.saveBackup.where = &paths.saveBackup;
    layout.saveBackup.role = "the save backup";
    layout.companionBackup.where = &paths.companionBackup;
    layout.companionBackup.role = "the companion backup";
    for (Candidate* candidate : {&layout.save, &layout.companion, &layout.newSave, &layout.newCompanion,
                                 &layout.saveBackup, &layout.companionBackup}) {
        const platform::FileStatus status = files.status(*candidate->where);
        if (status.kind == platform::FileKind::Error) {
            reason =
                std::string("the status of ") + candidate->role + " cannot be read: " + status.code.message();
            return std::nullopt;
        }
        if (status.kind != platform::FileKind::Missing && status.kind != platform::FileKind::Regular) {
            reason = std::string(candidate->role) + " is not a regular file";
            return std::nullopt;
        }
        candidate->present = status.kind == platform::FileKind::Regular;
    }
    const auto read = [&](Candidate& candidate, std::uint64_t maxBytes) {
        if (!candidate.present)
            return true;
        platform::ReadFailure failure = platform::ReadFailure::None;
        candidate.bytes = files.readFileBytes(*candidate.where, maxBytes, failure);
        if (!candidate.bytes && failure != platform::ReadFailure::TooLarge) {
            reason = std::string(candidate.role) + " cannot be read";
            return false;
        }
        return true;
    };
    for (Candidate* gam : {&layout.save, &layout.newSave, &layout.saveBackup}) {
        if (!read(*gam, kGamImageSize))
            return std::nullopt;
        if (gam->bytes && gam->bytes->size() != kGamImageSize)
            gam->bytes.reset();
    }
    for (Candidate* companion : {&layout.companion, &layout.newCompanion, &layout.companionBackup}) {
        if (!read(*companion, kCompanionMaxSize))
            return std::nullopt;
    }
    return layout;
}

bool whole(const Candidate& gam, const Candidate* companion) {
    if (!gam.bytes)
        return false;
    if (companion == nullptr)
        return true;
    if (!companion->bytes)
        return false;
    try {
        readMechStateCompanion(*gam.bytes, *companion->bytes);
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
    const bool movedAside = layout.saveBackup.present || layout.companionBackup.present;
    const Choice choices[] = {
        {&layout.newSave, &layout.newCompanion, true},  {&layout.save, &layout.newCompanion, true},
        {&layout.save, &layout.companion, movedAside},  {&layout.saveBackup, &layout.companionBackup, false},
        {&layout.save, &layout.companionBackup, false}, {&layout.saveBackup, &layout.companion, false},
    };
    for (const Choice& choice : choices) {
        if (whole(*choice.gam, choice.companion))
            return choice;
    }
    // A new pair always has a companion; an old save may have had none. A file where an old companion
    // would be may be a damaged one, and is never counted as absent.
    if (!layout.companion.present && !layout.companionBackup.present) {
        for (const Candidate* gam : {&layout.saveBackup, &layout.save}) {
            if (whole(*gam, nullptr))
                return Choice{gam, nullptr, false};
        }
    }
    return std::nullopt;
}

Step renameStep(const path& from, const path& to) {
    return {true, &from, &to};
}

Step removeStep(const path& where) {
    return {false, &where, nullptr};
}

// Each step leaves a layout that the transaction itself could have left, so that a recovery that
// stops part-way is taken up by the next one.
Plan keepNewPair(const SaveTransactionPaths& paths, const Layout& layout, const Choice& choice) {
    const bool moveSave = choice.gam->where != &paths.save;
    const bool moveCompanion = choice.companion->where != &paths.companion;
    // What stands at the save's paths goes aside under a free backup name, never overwritten before
    // the new pair stands; a backup name already taken leaves nowhere to put it.
    if ((moveSave && layout.save.present && layout.saveBackup.present) ||
        (moveCompanion && layout.companion.present && layout.companionBackup.present))
        return refused("no free backup name for what stands at the save's paths");
    Plan plan{SaveRecoveryOutcome::NewPairKept, "", {}};
    if (moveSave && layout.save.present)
        plan.steps.push_back(renameStep(paths.save, paths.saveBackup));
    if (moveCompanion && layout.companion.present)
        plan.steps.push_back(renameStep(paths.companion, paths.companionBackup));
    if (moveSave)
        plan.steps.push_back(renameStep(*choice.gam->where, paths.save));
    if (moveCompanion)
        plan.steps.push_back(renameStep(*choice.companion->where, paths.companion));
    // The whole new pair stands at the save's paths: the old one may go.
    for (const path* leftover :
         {&paths.saveBackup, &paths.companionBackup, &paths.newSave, &paths.newCompanion})
        plan.steps.push_back(removeStep(*leftover));
    return plan;
}

Plan keepOldPair(const SaveTransactionPaths& paths, const Layout& layout, const Choice& choice) {
    const bool moveSave = choice.gam->where != &paths.save;
    const bool moveCompanion = choice.companion != nullptr && choice.companion->where != &paths.companion;
    const SaveRecoveryOutcome kept = choice.companion == nullptr
                                         ? SaveRecoveryOutcome::SaveKeptWithoutCompanion
                                         : SaveRecoveryOutcome::OldPairKept;
    // A backup that is not the one kept may be old data, and so may a file at the companion's path
    // that the kept one would replace: a transaction leaves neither beside an old pair that is not
    // whole elsewhere.
    if ((layout.saveBackup.present && choice.gam->where != &paths.saveBackup) ||
        (layout.companionBackup.present &&
         (choice.companion == nullptr || choice.companion->where != &paths.companionBackup)) ||
        (moveCompanion && layout.companion.present) ||
        (moveSave && layout.save.present && layout.companion.present))
        return refused("a file stands beside the old pair that no save leaves");
    Plan plan{kept, "", {}};
    const std::vector<Step> removeTemporaries = {removeStep(paths.newSave), removeStep(paths.newCompanion)};
    // The old pair stands whole in the backups and nothing at the companion's path: the file at the
    // save's path is then the new one, which did not reach the disk whole with its companion. The
    // temporaries go first, so that no step leaves a new pair that looks whole; the rename replaces
    // that file, and the old pair is back.
    const bool temporariesFirst = moveSave && layout.save.present;
    if (temporariesFirst)
        plan.steps = removeTemporaries;
    if (moveSave)
        plan.steps.push_back(renameStep(*choice.gam->where, paths.save));
    if (moveCompanion)
        plan.steps.push_back(renameStep(*choice.companion->where, paths.companion));
    if (!temporariesFirst)
        plan.steps.insert(plan.steps.end(), removeTemporaries.begin(), removeTemporaries.end());
    return plan;
}

Plan planRecovery(const SaveTransactionPaths& paths, SaveFileOperations& files) {
    bool anyLeftover = false;
    for (const path* leftover :
         {&paths.saveBackup, &paths.companionBackup, &paths.newSave, &paths.newCompanion})
        anyLeftover = anyLeftover || files.status(*leftover).kind != platform::FileKind::Missing;
    if (!anyLeftover)
        return {};
    std::string reason;
    const std::optional<Layout> layout = readLayout(paths, files, reason);
    if (!layout)
        return refused(reason);
    if (const std::optional<Choice> choice = choosePair(*layout))
        return choice->isNew ? keepNewPair(paths, *layout, *choice) : keepOldPair(paths, *layout, *choice);
    // A first save cut off while it wrote: nothing old to protect, and the name is freed.
    if (!layout->save.present && !layout->companion.present && !layout->saveBackup.present &&
        !layout->companionBackup.present)
        return {SaveRecoveryOutcome::TemporariesRemoved,
                "",
                {removeStep(paths.newSave), removeStep(paths.newCompanion)}};
    return refused("no whole pair can be formed");
}

void carryOut(SaveFileOperations& files, const Plan& plan) {
    for (const Step& step : plan.steps) {
        if (step.rename) {
            renameSaveFile(files, *step.from, *step.to);
            continue;
        }
        std::error_code code;
        if (!files.remove(*step.from, code))
            throw saveFileError("remove", code, *step.from);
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

SaveRecoveryOutcome recoverInterruptedSave(const path& savePath, SaveFileOperations& files) {
    const SaveTransactionPaths paths = saveTransactionPaths(savePath);
    const Plan plan = planRecovery(paths, files);
    carryOut(files, plan);
    return plan.outcome;
}

SaveRecoveryOutcome decideInterruptedSave(const path& savePath, SaveFileOperations& files) {
    return planRecovery(saveTransactionPaths(savePath), files).outcome;
}

SaveRecoveryResult recoverInterruptedSaveReporting(const path& savePath, SaveFileOperations& files) {
    SaveRecoveryResult result;
    result.savePath = savePath;
    const SaveTransactionPaths paths = saveTransactionPaths(savePath);
    const Plan plan = planRecovery(paths, files);
    result.outcome = plan.outcome;
    result.reason = plan.reason;
    try {
        carryOut(files, plan);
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
