#include "gamedata/picture_set.h"

#include <algorithm>
#include <iterator>

std::uint8_t PicsImage::nibbleAt(std::int32_t x, std::int32_t y) const {
    if (x < 0 || y < 0 || x >= width || y >= height || stride <= 0)
        return 0;
    const std::uint64_t at = static_cast<std::uint64_t>(y) * static_cast<std::uint64_t>(stride) +
                             static_cast<std::uint64_t>(x) / 2;
    if (at >= pixels.size())
        return 0;
    const std::uint8_t byte = pixels[static_cast<std::size_t>(at)];
    return static_cast<std::uint8_t>(x % 2 == 0 ? byte >> 4 : byte & 0x0F);
}

PictureSet egaPictureSet() {
    PictureSet set;
    set.palette.assign(egaPalette.begin(), egaPalette.end());
    return set;
}

const PicsImage* findPicture(const PictureSet& set, std::int32_t index) {
    const auto it = std::find_if(set.pictures.begin(), set.pictures.end(),
                                 [index](const PicsImage& picture) { return picture.index == index; });
    return it == set.pictures.end() ? nullptr : &*it;
}

void mergePictureSet(PictureSet& target, PictureSet&& source) {
    if (&target == &source)
        return;
    target.decodedSize = std::max(target.decodedSize, source.decodedSize);
    if (target.palette.empty())
        target.palette = std::move(source.palette);
    target.pictures.insert(target.pictures.end(), std::make_move_iterator(source.pictures.begin()),
                           std::make_move_iterator(source.pictures.end()));
    source = PictureSet{};
}
