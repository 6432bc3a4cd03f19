#include "campaign/save_transaction.h"

#include <fstream>
#include <stdexcept>
#include <system_error>
#include <utility>
#include <vector>

#include "campaign/mech_state_companion.h"
#include "campaign/save_recovery.h"

namespace {

using std::filesystem::path;

path withSuffix(const path& base, std::string_view suffix) {
    path result = base;
    result += std::string(suffix);
    return result;
}

// Whether anything at all is at the path.
bool existsAsAnything(SaveFileOperations& files, const path& where) {
    const platform::FileStatus status = files.status(where);
    if (status.kind == platform::FileKind::Error)
        throw saveFileError("exists", status.code, where);
    return status.kind != platform::FileKind::Missing;
}

struct Progress {
    bool saveBackedUp = false;
    bool companionBackedUp = false;
    bool newSaveInPlace = false;
    bool newCompanionInPlace = false;
};

// A new file that the rollback takes away is emptied on the disk first, so that a removal that a
// power cut undoes (Windows offers no flush of a folder's entries) brings back nothing whole that the
// next recovery would keep over the old save. Only a file that is there is touched.
void discardNewFile(SaveFileOperations& files, const path& where) {
    const platform::FileKind kind = files.status(where).kind;
    if (kind == platform::FileKind::Missing)
        return;
    std::error_code ignored;
    if (kind == platform::FileKind::Regular)
        files.truncateFile(where, ignored);
    files.remove(where, ignored);
}

// A new file already at a save's path goes back under its temporary's name in a rename that is
// written through, so that no power cut brings it back at the save's path; refused, it is removed.
void moveBack(SaveFileOperations& files, const path& placed, const path& temporary) {
    std::error_code ignored;
    if (!files.rename(placed, temporary, ignored) && files.status(placed).kind != platform::FileKind::Missing)
        files.remove(placed, ignored);
}

// Each step ignores its own failure: the rollback restores what it can.
void rollBack(SaveFileOperations& files, const SaveTransactionPaths& paths, const Progress& progress) {
    if (progress.newSaveInPlace)
        moveBack(files, paths.save, paths.newSave);
    if (progress.newCompanionInPlace)
        moveBack(files, paths.companion, paths.newCompanion);
    std::error_code ignored;
    if (progress.saveBackedUp)
        files.rename(paths.saveBackup, paths.save, ignored);
    if (progress.companionBackedUp)
        files.rename(paths.companionBackup, paths.companion, ignored);
    discardNewFile(files, paths.newSave);
    discardNewFile(files, paths.newCompanion);
    // So that a power cut cannot bring back what the player was told is gone.
    files.flushFolder(paths.save.parent_path(), ignored);
}

// The files that hold the old save after a rollback that left some of it in a backup: each one the
// transaction moved aside, in its backup while that is still there, else back at its own path.
// Nothing when none stayed aside.
std::optional<std::vector<path>> oldSaveKeptAside(SaveFileOperations& files,
                                                  const SaveTransactionPaths& paths,
                                                  const Progress& progress) {
    std::vector<path> kept;
    bool aside = false;
    const auto add = [&](bool movedAside, const path& backup, const path& own) {
        if (!movedAside)
            return;
        const bool inBackup = files.status(backup).kind != platform::FileKind::Missing;
        kept.push_back(inBackup ? backup : own);
        aside = aside || inBackup;
    };
    add(progress.saveBackedUp, paths.saveBackup, paths.save);
    add(progress.companionBackedUp, paths.companionBackup, paths.companion);
    if (!aside)
        return std::nullopt;
    return kept;
}

void flushOrThrow(SaveFileOperations& files, const path& where, bool folder) {
    std::error_code code;
    if (!(folder ? files.flushFolder(where, code) : files.flushFile(where, code)))
        throw saveFileError("flush", code, where);
}

// A destination that does not exist is fine; one that exists must be a regular file.
bool destinationExists(SaveFileOperations& files, const path& where) {
    const platform::FileStatus status = files.status(where);
    switch (status.kind) {
        case platform::FileKind::Missing:
            return false;
        case platform::FileKind::Regular:
            return true;
        case platform::FileKind::Error:
            throw saveFileError("status", status.code, where);
        default:
            throw std::runtime_error("save destination is not a regular file");
    }
}

}  // namespace

std::filesystem::filesystem_error saveFileError(const std::string& operation, std::error_code code,
                                                const path& first, const path& second) {
    // The error's text is "filesystem error: OPERATION: SYSTEM MESSAGE [first] [second]".
    if (!code)
        code = std::make_error_code(std::errc::io_error);
    if (second.empty())
        return std::filesystem::filesystem_error(operation, first, code);
    return std::filesystem::filesystem_error(operation, first, second, code);
}

void renameSaveFile(SaveFileOperations& files, const path& from, const path& to) {
    std::error_code code;
    if (!files.rename(from, to, code))
        throw saveFileError("rename", code, from, to);
}

SaveNewFilesKept::SaveNewFilesKept(const std::string& failure)
    : std::runtime_error("new files kept: " + failure) {}

SaveOldPairKeptAside::SaveOldPairKeptAside(std::string failureText, std::vector<path> files)
    : std::runtime_error(std::string(kOldSaveKeptAside)),
      failure(std::move(failureText)),
      keptIn(std::move(files)) {}

SaveTransactionPaths saveTransactionPaths(const path& savePath) {
    SaveTransactionPaths paths;
    paths.save = savePath;
    paths.companion = withSuffix(savePath, kCompanionSuffix);
    paths.newSave = withSuffix(paths.save, kNewFileSuffix);
    paths.newCompanion = withSuffix(paths.companion, kNewFileSuffix);
    paths.saveBackup = withSuffix(paths.save, kBackupSuffix);
    paths.companionBackup = withSuffix(paths.companion, kBackupSuffix);
    return paths;
}

const path& SaveTransactionPaths::of(SaveTransactionFile file) const {
    switch (file) {
        case SaveTransactionFile::Save:
            return save;
        case SaveTransactionFile::Companion:
            return companion;
        case SaveTransactionFile::NewSave:
            return newSave;
        case SaveTransactionFile::NewCompanion:
            return newCompanion;
        case SaveTransactionFile::SaveBackup:
            return saveBackup;
        case SaveTransactionFile::CompanionBackup:
            break;
    }
    return companionBackup;
}

std::array<path, 4> SaveTransactionPaths::leftovers() const {
    std::array<path, 4> found;
    for (std::size_t i = 0; i < found.size(); ++i)
        found[i] = of(kSaveTransactionLeftovers[i]);
    return found;
}

platform::FileStatus PlatformSaveFileOperations::status(const path& where) {
    platform::FileStatus status = platform::fileStatus(where);
    if (status.kind == platform::FileKind::Missing) {
        // A link that leads nowhere still occupies the name.
        std::error_code code;
        if (std::filesystem::exists(std::filesystem::symlink_status(where, code)))
            status.kind = platform::FileKind::Other;
    }
    return status;
}

void PlatformSaveFileOperations::writeFileBytes(const path& where, ByteSpan bytes) {
    std::ofstream file(where, std::ios::out | std::ios::binary | std::ios::trunc);
    if (!file.is_open())
        throw std::runtime_error("cannot write campaign save");
    if (!bytes.empty() &&
        !file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size())))
        throw std::runtime_error("cannot write campaign save");
    file.flush();
    file.close();
    if (file.fail())
        throw std::runtime_error("cannot finish campaign save");
}

bool PlatformSaveFileOperations::flushFile(const path& where, std::error_code& code) {
    return platform::flushFile(where, code);
}

bool PlatformSaveFileOperations::flushFolder(const path& folder, std::error_code& code) {
    return platform::flushFolder(folder, code);
}

bool PlatformSaveFileOperations::rename(const path& from, const path& to, std::error_code& code) {
    // The platform's replacing rename flushes the new file and writes the rename through.
    return platform::replaceFile(from, to, code);
}

bool PlatformSaveFileOperations::remove(const path& where, std::error_code& code) {
    std::filesystem::remove(where, code);
    return !code;
}

bool PlatformSaveFileOperations::truncateFile(const path& where, std::error_code& code) {
    return platform::truncateFile(where, code);
}

std::optional<std::vector<std::uint8_t>> SaveFileOperations::readFileBytes(const path& where,
                                                                           std::uint64_t maxBytes,
                                                                           platform::ReadFailure& failure) {
    return platform::readFileBytes(where, failure, maxBytes);
}

bool saveTransactionLeftovers(const path& savePath, SaveFileOperations& files) {
    for (const path& leftover : saveTransactionPaths(savePath).leftovers()) {
        if (existsAsAnything(files, leftover))
            return true;
    }
    return false;
}

void runSaveTransaction(const path& savePath, ByteSpan gamBytes, ByteSpan companionBytes,
                        SaveFileOperations& files) {
    readMechStateCompanion(gamBytes, companionBytes);

    const SaveTransactionPaths paths = saveTransactionPaths(savePath);
    if (existsAsAnything(files, paths.saveBackup) || existsAsAnything(files, paths.companionBackup))
        throw std::runtime_error("previous save backup needs recovery");
    if (existsAsAnything(files, paths.newSave) || existsAsAnything(files, paths.newCompanion))
        throw std::runtime_error("previous save temporary files need recovery");
    const bool saveExists = destinationExists(files, paths.save);
    destinationExists(files, paths.companion);

    Progress progress;
    try {
        files.writeFileBytes(paths.newSave, gamBytes);
        files.writeFileBytes(paths.newCompanion, companionBytes);
        // Both temporaries and the entries naming them are on the disk before any rename, so that a
        // power cut never finds a new file in place whose partner did not reach the disk.
        flushOrThrow(files, paths.newSave, false);
        flushOrThrow(files, paths.newCompanion, false);
        flushOrThrow(files, paths.save.parent_path(), true);
        if (saveExists) {
            renameSaveFile(files, paths.save, paths.saveBackup);
            progress.saveBackedUp = true;
        }
        if (existsAsAnything(files, paths.companion)) {
            renameSaveFile(files, paths.companion, paths.companionBackup);
            progress.companionBackedUp = true;
        }
        renameSaveFile(files, paths.newSave, paths.save);
        progress.newSaveInPlace = true;
        renameSaveFile(files, paths.newCompanion, paths.companion);
        progress.newCompanionInPlace = true;
    } catch (const std::exception& failure) {
        rollBack(files, paths, progress);
        // A rollback refused part-way may leave the whole new pair, which the next recovery keeps,
        // or the old save still aside, which it puts back.
        const SaveRecoveryOutcome next = decideInterruptedSave(savePath, files);
        if (next == SaveRecoveryOutcome::NewPairKept)
            throw SaveNewFilesKept(failure.what());
        if (next == SaveRecoveryOutcome::OldPairKept ||
            next == SaveRecoveryOutcome::SaveKeptWithoutCompanion) {
            if (std::optional<std::vector<path>> keptIn = oldSaveKeptAside(files, paths, progress))
                throw SaveOldPairKeptAside(failure.what(), std::move(*keptIn));
        }
        throw;
    } catch (...) {
        rollBack(files, paths, progress);
        throw;
    }

    std::error_code ignored;
    if (progress.saveBackedUp)
        files.remove(paths.saveBackup, ignored);
    if (progress.companionBackedUp)
        files.remove(paths.companionBackup, ignored);
}

void runSaveTransaction(const path& savePath, ByteSpan gamBytes, ByteSpan companionBytes) {
    PlatformSaveFileOperations files;
    runSaveTransaction(savePath, gamBytes, companionBytes, files);
}
