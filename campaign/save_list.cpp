/*
 * Builds the restore list in three steps that the caller runs in order: find the candidates, sort
 * them, then cut them to the list size. The last step keeps the order it is given, so without the
 * sort it would not pick the newest saves.
 */
#include "campaign/save_list.h"

#include <algorithm>
#include <system_error>

#include "platform/file_system.h"

namespace {

// Changes ASCII letters only, so the result does not depend on the locale.
char16_t upper(char16_t c) {
    return (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - u'a' + u'A') : c;
}

}  // namespace

bool hasSaveExtension(const std::filesystem::path& file) {
    WideString extension = platform::wideFromPath(file.extension());
    std::transform(extension.begin(), extension.end(), extension.begin(), upper);
    return extension == u".GAM";
}

std::vector<SaveListCandidate> findSaveCandidates(const std::filesystem::path& folder) {
    std::vector<SaveListCandidate> candidates;
    std::error_code code;
    std::filesystem::directory_iterator it(folder, code);
    if (code)
        return candidates;
    for (const std::filesystem::directory_iterator end; it != end; ++it) {
        const std::filesystem::path file = it->path();
        if (platform::fileStatus(file).kind != platform::FileKind::Regular || !hasSaveExtension(file))
            continue;
        std::error_code timeCode;
        const std::filesystem::file_time_type written = std::filesystem::last_write_time(file, timeCode);
        // A file whose time cannot be read, for instance because it has just been deleted, is
        // skipped without ending the scan.
        if (timeCode)
            continue;
        candidates.push_back({file, static_cast<std::int64_t>(written.time_since_epoch().count())});
    }
    return candidates;
}

void sortSaveListByTime(std::vector<SaveListCandidate>& candidates) {
    std::sort(
        candidates.begin(), candidates.end(),
        [](const SaveListCandidate& a, const SaveListCandidate& b) { return a.writeTime > b.writeTime; });
}

SaveList saveListFromCandidates(const std::vector<SaveListCandidate>& candidates) {
    SaveList list{};
    for (std::size_t i = 0; i < std::min(candidates.size(), kSaveListSize); ++i) {
        WideString label = platform::wideFromPath(candidates[i].path.stem());
        // Two saves can end up with the same label, as LONGNAME1 and LONGNAME2 do, so the path is
        // what tells them apart.
        if (label.size() > kSaveLabelLength)
            label.resize(kSaveLabelLength);
        list[i] = SaveListEntry{candidates[i].path, std::move(label), true};
    }
    return list;
}
