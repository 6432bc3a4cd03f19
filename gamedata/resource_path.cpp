/*
 * Looks for a file by its bare name directly under the root, then falls back to its sub-folder
 * path, returned without checking that it exists.
 */
#include "gamedata/resource_path.h"

#include "platform/file_system.h"

std::filesystem::path resolveResourcePath(const std::filesystem::path& root,
                                          const std::filesystem::path& relative) {
    if (root.empty() || relative.empty())
        return {};
    const std::filesystem::path candidate = platform::resolveExisting(root / relative.filename());
    if (platform::fileStatus(candidate).kind == platform::FileKind::Regular)
        return candidate;
    return root / relative;
}
