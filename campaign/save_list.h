#pragma once
// The saves the restore screen offers: the ".GAM" files of one folder (any letter case), newest
// first, at most twelve, each with a label of at most eight characters.
#include <array>
#include <cstdint>
#include <filesystem>
#include <vector>

#include "platform/wide_string.h"

inline constexpr std::size_t kSaveListSize = 12;
inline constexpr std::size_t kSaveLabelLength = 8;

// The path is kept as the file system gives it, never as text: on Linux a name is bytes that need
// not be UTF-8, and a path turned into wide text and back would name a file that does not exist.
struct SaveListEntry {
    std::filesystem::path path;
    WideString label;  // each byte of the name that is not UTF-8 shows as U+FFFD
    bool loadable = false;
    bool operator==(const SaveListEntry&) const = default;
};

struct SaveListCandidate {
    std::filesystem::path path;
    std::int64_t writeTime = 0;  // last-write time in the file clock's units
};

using SaveList = std::array<SaveListEntry, kSaveListSize>;

// Whether the file name's extension reads ".GAM" in upper case.
bool hasSaveExtension(const std::filesystem::path& file);
// The regular files of the folder (not its sub-folders) whose extension reads ".GAM" in upper case
// and whose last-write time can be read. A folder that cannot be opened gives none; a failure to
// advance to the next entry throws the listing's std::filesystem::filesystem_error.
std::vector<SaveListCandidate> findSaveCandidates(const std::filesystem::path& folder);
// Newest first; equal times in no particular order.
void sortSaveListByTime(std::vector<SaveListCandidate>& candidates);
// The first twelve candidates as loadable entries labelled with their file name without its
// extension, cut to eight characters; the rest of the list empty.
SaveList saveListFromCandidates(const std::vector<SaveListCandidate>& candidates);
