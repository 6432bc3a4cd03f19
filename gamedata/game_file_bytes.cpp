/*
 * Finds the entry on disk first, then loads that resolved path.
 */
#include "gamedata/game_file_bytes.h"

#include "platform/file_system.h"

ByteImage loadGameFileBytes(const std::filesystem::path& path) {
    return loadFileBytes(platform::resolveExisting(path));
}
