#include "gamedata/game_file_bytes.h"

#include <exception>

#include "platform/file_system.h"

ByteImage loadGameFileBytes(const std::filesystem::path& path) {
    std::filesystem::path found = path;
    if (path.has_filename() && platform::fileStatus(path).kind == platform::FileKind::Missing) {
        try {
            found = platform::findFile(path.parent_path(), path.filename().string());
        } catch (const std::exception&) {
            // a name the narrow code page cannot spell: only the exact name can match
        }
    }
    return loadFileBytes(found);
}
