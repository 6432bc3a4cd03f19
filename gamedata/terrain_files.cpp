/*
 * Turns a terrain file name into a path, trying the root before one fallback folder; the grid and
 * world lookups add only the suffix and the folder.
 */
#include "gamedata/terrain_files.h"

#include "platform/file_system.h"

namespace qz::legacy3d {

std::filesystem::path findTerrainFile(const std::filesystem::path& root, std::string_view fileName,
                                      std::string_view fallbackFolder) {
    if (root.empty() || fileName.empty())
        return {};
    const std::filesystem::path direct = platform::findFile(root, fileName);
    // Asking for a regular file keeps a folder of the same name from hiding the fallback.
    if (platform::fileStatus(direct).kind == platform::FileKind::Regular)
        return direct;
    return platform::findFile(platform::findFile(root, fallbackFolder), fileName);
}

std::filesystem::path findTerrainGridFile(const std::filesystem::path& root, const std::string& tileStem) {
    return findTerrainFile(root, tileStem + ".GRD", kGridFolder);
}

std::filesystem::path findTerrainWorldFile(const std::filesystem::path& root, const std::string& tileStem) {
    return findTerrainFile(root, tileStem + ".WLD", kWorldFolder);
}

}  // namespace qz::legacy3d
