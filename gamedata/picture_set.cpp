/*
 * Creates, searches and joins picture sets for the loaders and their users.
 */
#include "gamedata/picture_set.h"

#include <algorithm>
#include <iterator>

PictureSet egaPictureSet() {
    PictureSet set;
    set.palette.assign(egaPalette.begin(), egaPalette.end());
    return set;
}

const PicsImage* findPicture(const PictureSet& set, std::int32_t index) {
    // Indexes may repeat after a merge; the linear search then returns the picture that was in the
    // target first.
    const auto it = std::find_if(set.pictures.begin(), set.pictures.end(),
                                 [index](const PicsImage& picture) { return picture.index == index; });
    return it == set.pictures.end() ? nullptr : &*it;
}

void mergePictureSet(PictureSet& target, PictureSet&& source) {
    // Merging a set into itself would end with the reset below wiping it.
    if (&target == &source)
        return;
    target.decodedSize = std::max(target.decodedSize, source.decodedSize);
    if (target.palette.empty())
        target.palette = std::move(source.palette);
    target.pictures.insert(target.pictures.end(), std::make_move_iterator(source.pictures.begin()),
                           std::make_move_iterator(source.pictures.end()));
    // The moves leave hollow pictures behind, so the source is reset to a plain empty set.
    source = PictureSet{};
}
