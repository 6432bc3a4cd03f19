#pragma once
// A save is two files that must always belong together: the block and its companion, which holds
// a checksum of the block. The transaction replaces both through temporaries (".qz-new") and
// backups (".qz-old") so that after any failure either the old pair or the new pair is on disk,
// never a mix, and an interrupted save leaves files that block saving and loading that path until
// they are dealt with.
#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include "gamedata/main_image.h"
#include "platform/file_system.h"

inline constexpr std::string_view kCompanionSuffix = ".qzstate";
inline constexpr std::string_view kNewFileSuffix = ".qz-new";
inline constexpr std::string_view kBackupSuffix = ".qz-old";

// The six files of a save path, in the order SaveTransactionPaths holds them.
enum class SaveTransactionFile { Save, Companion, NewSave, NewCompanion, SaveBackup, CompanionBackup };
inline constexpr std::size_t kSaveTransactionFileCount = 6;
// The files an interrupted transaction leaves, in the order they are looked for.
inline constexpr std::array<SaveTransactionFile, 4> kSaveTransactionLeftovers = {
    SaveTransactionFile::SaveBackup, SaveTransactionFile::CompanionBackup, SaveTransactionFile::NewSave,
    SaveTransactionFile::NewCompanion};

// The six files of a save path; every suffix is appended to the whole file name.
struct SaveTransactionPaths {
    std::filesystem::path save;
    std::filesystem::path companion;
    std::filesystem::path newSave;
    std::filesystem::path newCompanion;
    std::filesystem::path saveBackup;
    std::filesystem::path companionBackup;

    const std::filesystem::path& of(SaveTransactionFile file) const;
    // The paths of kSaveTransactionLeftovers, in its order.
    std::array<std::filesystem::path, 4> leftovers() const;
};
SaveTransactionPaths saveTransactionPaths(const std::filesystem::path& savePath);

// What the transaction does to files, so that tests can make any step fail.
class SaveFileOperations {
  public:
    virtual ~SaveFileOperations() = default;
    // Follows links; an entry that exists but leads nowhere (a dangling link) is Other.
    virtual platform::FileStatus status(const std::filesystem::path& path) = 0;
    // Creates or truncates the file and writes every byte. Throws "cannot write campaign save" when
    // it cannot be opened or written, "cannot finish campaign save" when it cannot be closed.
    virtual void writeFileBytes(const std::filesystem::path& path, ByteSpan bytes) = 0;
    // Puts the file's bytes on the disk; false with the system's code.
    virtual bool flushFile(const std::filesystem::path& path, std::error_code& code) = 0;
    // Puts the folder's entries (creations, renames, removals) on the disk; false with the system's
    // code.
    virtual bool flushFolder(const std::filesystem::path& folder, std::error_code& code) = 0;
    // Replaces `to` by `from`, written through to the disk; false with the system's code.
    virtual bool rename(const std::filesystem::path& from, const std::filesystem::path& to,
                        std::error_code& code) = 0;
    // Removes a file; false with the system's code. A missing file is not an error.
    virtual bool remove(const std::filesystem::path& path, std::error_code& code) = 0;
    // Empties a file that exists, creating none, and puts its new length on the disk; false with
    // the system's code.
    virtual bool truncateFile(const std::filesystem::path& path, std::error_code& code) = 0;
    // Every byte of a regular file of at most `maxBytes`; nothing when it is anything else, longer,
    // or cannot be read, with the reason in `failure`. The length is known before anything is read.
    // Reads the real file unless a test overrides it.
    virtual std::optional<std::vector<std::uint8_t>> readFileBytes(const std::filesystem::path& path,
                                                                   std::uint64_t maxBytes,
                                                                   platform::ReadFailure& failure);
};

// The real files, through the platform layer: the flushes and the written-through rename.
class PlatformSaveFileOperations final : public SaveFileOperations {
  public:
    platform::FileStatus status(const std::filesystem::path& path) override;
    void writeFileBytes(const std::filesystem::path& path, ByteSpan bytes) override;
    bool flushFile(const std::filesystem::path& path, std::error_code& code) override;
    bool flushFolder(const std::filesystem::path& folder, std::error_code& code) override;
    bool rename(const std::filesystem::path& from, const std::filesystem::path& to,
                std::error_code& code) override;
    bool remove(const std::filesystem::path& path, std::error_code& code) override;
    bool truncateFile(const std::filesystem::path& path, std::error_code& code) override;
};

// A refused query, flush, rename or removal as the error the transaction throws: the operation's
// name, the system's code (its message follows the name) and the paths. A call that gave no code
// carries io_error.
std::filesystem::filesystem_error saveFileError(const std::string& operation, std::error_code code,
                                                const std::filesystem::path& first,
                                                const std::filesystem::path& second = {});
// files.rename, throwing saveFileError("rename", ...) when it is refused.
void renameSaveFile(SaveFileOperations& files, const std::filesystem::path& from,
                    const std::filesystem::path& to);

// A save that failed and rolled back, leaving the whole new pair where the recovery of interrupted
// saves keeps it: the message is "new files kept: " and the failure's own message.
class SaveNewFilesKept : public std::runtime_error {
  public:
    explicit SaveNewFilesKept(const std::string& failure);
};

// A save that failed and whose rollback could not put the old save back at its paths: it stays whole
// where the transaction had moved it aside, and the recovery of interrupted saves puts it back once
// the folder allows it. The message is kOldSaveKeptAside; `failure` is the failure's own message and
// `keptIn` the files that hold the old save.
inline constexpr std::string_view kOldSaveKeptAside = "old save kept aside, retry";
class SaveOldPairKeptAside : public std::runtime_error {
  public:
    SaveOldPairKeptAside(std::string failureText, std::vector<std::filesystem::path> files);
    std::string failure;
    std::vector<std::filesystem::path> keptIn;
};

// The pair is checked in memory first (the companion reader's errors pass unchanged); then the
// leftovers and destinations: "previous save backup needs recovery", "previous save temporary files
// need recovery", "save destination is not a regular file", or a std::filesystem::filesystem_error
// of the failing operation ("exists", "status", "flush", "rename"). Both temporaries and their
// folder are flushed before the first rename. A failure while the files are replaced rolls back to
// the old pair as far as it can and rethrows; when what the rollback left is a whole new pair that
// recovery would keep, it throws SaveNewFilesKept instead, and when it left the old save in a backup,
// SaveOldPairKeptAside.
void runSaveTransaction(const std::filesystem::path& savePath, ByteSpan gamBytes, ByteSpan companionBytes,
                        SaveFileOperations& files);
void runSaveTransaction(const std::filesystem::path& savePath, ByteSpan gamBytes, ByteSpan companionBytes);

// True when any of the four transaction files of a save path exists (anything at all); a query
// that fails for another reason than a missing file throws the filesystem error "exists".
bool saveTransactionLeftovers(const std::filesystem::path& savePath, SaveFileOperations& files);
