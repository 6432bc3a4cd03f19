#pragma once
// Loading a file of the player's folder by a path whose name may differ in letter case from the
// name on disk (Windows ignores it, so the old game's files are named either way).
#include <filesystem>

#include "gamedata/main_image.h"

// loadFileBytes of the path, or of the entry of its folder that matches its name ignoring case when
// the exact name does not exist.
ByteImage loadGameFileBytes(const std::filesystem::path& path);
