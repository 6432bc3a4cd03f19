/*
 * Follows a table entry to its text in the image, measures the text up to its NUL and hands that
 * range to the text block reader.
 */
#include "gamedata/house_result_texts.h"

#include <algorithm>
#include <stdexcept>

#include "gamedata/text_block.h"
#include "gamedata/text_block_table.h"

std::vector<WideString> readHouseResultText(ByteSpan image, std::uint64_t tableOffset, std::size_t house) {
    const std::uint16_t pointer = readImageU16(image, tableOffset + 2 * static_cast<std::uint64_t>(house));
    const std::uint64_t start = dataSegmentOffset(pointer);
    // Tested before the iterator is formed, since advancing it past the end of the image would be
    // undefined.
    if (start >= image.size())
        throw std::out_of_range("house result text has no terminating NUL");
    const auto first = image.begin() + static_cast<std::ptrdiff_t>(start);
    const auto nul = std::find(first, image.end(), std::uint8_t{0});
    if (nul == image.end())
        throw std::out_of_range("house result text has no terminating NUL");
    // The length leaves out the NUL itself.
    const TextBlockRef ref{kHouseResultTextKey, start, static_cast<std::uint64_t>(nul - first), 0};
    return readTextBlock(image, ref);
}
