/*
 * Passes a picture reference to the reader for its kind, working on bytes already decoded, so no
 * file is opened here.
 */
#include "gamedata/resource_pictures.h"

#include "gamedata/raw_pictures.h"

PictureSet rawPictureFrom(const PicsFileContents& picsFile, const RawPictureRef& ref) {
    if (ref.ownHeader)
        return rawPicsImageFrom(picsFile.decoded, ref.decodedOffset, ref.index);
    return rawPicsPixelsFrom(picsFile.decoded, ref.decodedOffset, ref.index, ref.width, ref.height, 1,
                             ref.phase);
}
