/*
 * Reads one candidate planet id of a story location from the main image; the draw counts bytes
 * from the start of that location's list, beginning at 0.
 */
#include "campaign/story_locations.h"

#include <stdexcept>

std::uint8_t storyLocationCandidate(ByteSpan image, std::size_t location, std::uint16_t draw) {
    if (location < 1 || location > kStoryLocationCount)
        throw std::out_of_range("story location number");
    const std::uint64_t offset = dataSegmentOffset(kStoryLocationListOffsets[location - 1]) + draw;
    if (offset >= image.size())
        throw std::out_of_range("story location list is out of range");
    return image[static_cast<std::size_t>(offset)];
}
