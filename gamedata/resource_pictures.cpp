#include "gamedata/resource_pictures.h"

#include "gamedata/raw_pictures.h"

PictureSet readRawPicture(const std::filesystem::path& picsFile, const RawPictureRef& ref) {
    if (ref.ownHeader)
        return readRawPicsImage(picsFile, ref.decodedOffset, ref.index);
    return readRawPicsPixels(picsFile, ref.decodedOffset, ref.index, ref.width, ref.height, 1, ref.phase);
}
