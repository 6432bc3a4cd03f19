#pragma once
// An indexed sprite archive: the 4-bit pictures of a cockpit .BMP file, numbered from 0, for the
// damage diagram's chassis sprites and the status pictures of the battle pages.
#include <filesystem>
#include <string>
#include <vector>

#include "gamedata/picture_set.h"

struct IndexedSpriteArchive {
    bool ok = false;
    std::string status;
    std::vector<PicsImage> pictures;
};

// Never throws: ok false with "campaign_indexed_sprite_archive_empty" or the reader's message.
IndexedSpriteArchive loadIndexedSpriteArchive(const std::filesystem::path& bmpPath);
