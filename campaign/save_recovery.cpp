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

// Nothing when a file is anything but a regular file or its query fails: that keeps the refusals.
std::optional<Layout> readLayout(const SaveTransactionPaths& paths, SaveFileOperations& files) {
    Layout layout;
    layout.save.where = &paths.save;
    layout.companion.where = &paths.companion;
    layout.newSave.where = &paths.newSave;
    layout.newCompanion.where = &paths.newCompanion;
    layout.saveBackup.where = &paths.saveBackup;
    layout.companionBackup.where = &paths.companionBackup;
    for (Candidate* candidate : {&layout.save, &layout.companion, &layout.newSave, &layout.newCompanion,
                                 &layout.saveBackup, &layout.companionBackup}) {
        const platform::FileKind kind = files.status(*candidate->where).kind;
        if (kind != platform::FileKind::Missing && kind != platform::FileKind::Regular)
            return std::nullopt;
        candidate->present = kind == platform::FileKind::Regular;
    }
    for (Candidate* gam : {&layout.save, &layout.newSave, &layout.saveBackup}) {
        if (gam->present)
            gam->bytes = files.readFileBytes(*gam->where, kGamImageSize);
        if (gam->bytes && gam->bytes->size() != kGamImageSize)
            gam->bytes.reset();
    }
    for (Candidate* companion : {&layout.companion, &layout.newCompanion, &layout.companionBackup}) {
        if (companion->present)
            companion->bytes = files.readFileBytes(*companion->where, kCompanionMaxSize);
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

void removeOrThrow(SaveFileOperations& files, const path& where) {
    std::string errorText;
    if (!files.remove(where, errorText))
        throw saveFileError("remove", errorText, where);
}

// Each step leaves a layout that the transaction itself could have left, so that a recovery that
// stops part-way is taken up by the next one.
SaveRecoveryOutcome keepNewPair(SaveFileOperations& files, const SaveTransactionPaths& paths,
                                const Layout& layout, const Choice& choice) {
    const bool moveSave = choice.gam->where != &paths.save;
    const bool moveCompanion = choice.companion->where != &paths.companion;
    // What stands at the save's paths goes aside under a free backup name, never overwritten before
    // the new pair stands; a backup name already taken leaves nowhere to put it.
    if ((moveSave && layout.save.present && layout.saveBackup.present) ||
        (moveCompanion && layout.companion.present && layout.companionBackup.present))
        return SaveRecoveryOutcome::NotRecoverable;
    if (moveSave && layout.save.present)
        renameSaveFile(files, paths.save, paths.saveBackup);
    if (moveCompanion && layout.companion.present)
        renameSaveFile(files, paths.companion, paths.companionBackup);
    if (moveSave)
        renameSaveFile(files, *choice.gam->where, paths.save);
    if (moveCompanion)
        renameSaveFile(files, *choice.companion->where, paths.companion);
    // The whole new pair stands at the save's paths: the old one may go.
    for (const path* leftover :
         {&paths.saveBackup, &paths.companionBackup, &paths.newSave, &paths.newCompanion})
        removeOrThrow(files, *leftover);
    return SaveRecoveryOutcome::NewPairKept;
}

SaveRecoveryOutcome keepOldPair(SaveFileOperations& files, const SaveTransactionPaths& paths,
                                const Layout& layout, const Choice& choice) {
    const bool moveSave = choice.gam->where != &paths.save;
    const bool moveCompanion = choice.companion != nullptr && choice.companion->where != &paths.companion;
    // A backup that is not the one kept may be old data, and so may a file that the kept one would
    // replace: a transaction leaves neither beside an old pair that is not whole elsewhere.
    if ((layout.saveBackup.present && choice.gam->where != &paths.saveBackup) ||
        (layout.companionBackup.present &&
         (choice.companion == nullptr || choice.companion->where != &paths.companionBackup)) ||
        (moveSave && layout.save.present) || (moveCompanion && layout.companion.present))
        return SaveRecoveryOutcome::NotRecoverable;
    if (moveSave)
        renameSaveFile(files, *choice.gam->where, paths.save);
    if (moveCompanion)
        renameSaveFile(files, *choice.companion->where, paths.companion);
    removeOrThrow(files, paths.newSave);
    removeOrThrow(files, paths.newCompanion);
    return SaveRecoveryOutcome::OldPairKept;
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
    bool anyLeftover = false;
    for (const path* leftover :
         {&paths.saveBackup, &paths.companionBackup, &paths.newSave, &paths.newCompanion})
        anyLeftover = anyLeftover || files.status(*leftover).kind != platform::FileKind::Missing;
    if (!anyLeftover)
        return SaveRecoveryOutcome::NothingToRecover;
    const std::optional<Layout> layout = readLayout(paths, files);
    if (!layout)
        return SaveRecoveryOutcome::NotRecoverable;
    const std::optional<Choice> choice = choosePair(*layout);
    if (!choice)
        return SaveRecoveryOutcome::NotRecoverable;
    return choice->isNew ? keepNewPair(files, paths, *layout, *choice)
                         : keepOldPair(files, paths, *layout, *choice);
}

SaveRecoveryResult recoverInterruptedSaveReporting(const path& savePath, SaveFileOperations& files) {
    SaveRecoveryResult result;
    result.savePath = savePath;
    try {
        result.outcome = recoverInterruptedSave(savePath, files);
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
