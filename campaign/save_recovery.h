#pragma once
// A save transaction that stopped part-way (the program killed, the machine off) leaves its
// temporaries (".qz-new"), its backups (".qz-old") and new or old files at the save's own paths.
// Recovery puts a whole pair back at the save's paths and removes the rest, so that the save is
// listed, loads and can be saved again. It keeps the new pair when that was completely written, else
// the old one, and tells them apart by checking each possible pair's bytes, not by which names
// exist (a save that had no companion and an interrupted rollback leave patterns that look alike).
// No file that holds the old save or its companion is removed or overwritten unless the whole new
// pair stands at the save's paths, so a recovery that is itself interrupted loses nothing either;
// each of its steps leaves a layout that the next recovery finishes the same way.
#include <filesystem>
#include <string>
#include <vector>

#include "campaign/save_transaction.h"

enum class SaveRecoveryOutcome {
    NothingToRecover,  // no transaction file is there
    NewPairKept,
    OldPairKept,
    SaveKeptWithoutCompanion,  // a .GAM with no companion anywhere: an old one, or a first save's
    TemporariesRemoved,        // a first save's temporaries that form no whole pair; the name is free
    // A file is not a regular file or cannot be queried or read, no whole pair can be formed beside
    // old data, or the files are in no order a save of this program leaves: nothing was changed,
    // and the refusals stay.
    NotRecoverable,
};

// Decides from the six files of the save path (the .GAM read only up to 1816 bytes, a companion
// only up to kCompanionMaxSize) and carries the decision out, removing only files that are there (as
// the six files were found). A rename or removal that fails throws
// its std::filesystem::filesystem_error ("rename", "remove"); the files are then left in a state that
// a later recovery takes up, with nothing of the old pair lost.
SaveRecoveryOutcome recoverInterruptedSave(const std::filesystem::path& savePath, SaveFileOperations& files);
// The same, with why a layout is left as it is (NotRecoverable) in `reason`, else "".
SaveRecoveryOutcome recoverInterruptedSave(const std::filesystem::path& savePath, SaveFileOperations& files,
                                           std::string& reason);

// What recoverInterruptedSave would do with the files as they are, changing nothing.
SaveRecoveryOutcome decideInterruptedSave(const std::filesystem::path& savePath, SaveFileOperations& files);

struct SaveRecoveryResult {
    std::filesystem::path savePath;
    SaveRecoveryOutcome outcome = SaveRecoveryOutcome::NothingToRecover;
    std::string error;   // the failed rename's or removal's text; the outcome is then NotRecoverable
    std::string reason;  // why a layout is left as it is, for NotRecoverable without an error
};

// recoverInterruptedSave with a failed rename or removal given as the result's error.
SaveRecoveryResult recoverInterruptedSaveReporting(const std::filesystem::path& savePath,
                                                   SaveFileOperations& files);

// recoverInterruptedSaveReporting for every save of the folder (not its sub-folders) that has a temporary or
// a backup of its own or of its companion, including a save whose .GAM is only there as a backup; one
// result for each, in path order. A folder that cannot be read gives none.
std::vector<SaveRecoveryResult> recoverInterruptedSaves(const std::filesystem::path& folder,
                                                        SaveFileOperations& files);
