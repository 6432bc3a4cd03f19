/*
 * Turns the bitmap reader's outcome into a value: a std::exception becomes status text and an
 * empty result counts as failure, so a caller can test ok alone.
 */
#include "gamedata/sprite_archive.h"

#include <exception>

#include "gamedata/cockpit_bitmap.h"

IndexedSpriteArchive loadIndexedSpriteArchive(const std::filesystem::path& bmpPath) {
    IndexedSpriteArchive archive;
    try {
        archive.pictures = readCockpitBmp(bmpPath);
        archive.ok = !archive.pictures.empty();
        if (!archive.ok)
            archive.status = "campaign_indexed_sprite_archive_empty";
    } catch (const std::exception& error) {
        archive.pictures.clear();
        archive.status = error.what();
    }
    return archive;
}
