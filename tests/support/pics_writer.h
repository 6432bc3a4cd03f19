#pragma once
// Writer of the picture archives: the inverse of parsePicsArchive. It encodes nibble run-length
// streams, lays out the decoded data (entry table, palettes, pictures) and can put any value in the
// table on purpose. The invented pictures are simple shapes with a label in the invented font's
// strokes; the invented palettes are ramps of the project's own choosing.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "gamedata/main_image.h"
#include "gamedata/picture_set.h"

namespace testsupport {

// Decoded bytes as a nibble run-length stream that decodes to exactly those bytes: runs of four or
// more become escapes, a 15 always does. The nibble count is made even with an escape nibble that
// the decoder drops at the end of its input.
ByteImage encodeNibbleRle(ByteSpan decoded);

// Decoded nibbles (high nibble of each byte first) as encoded nibbles, without packing.
std::vector<std::uint8_t> encodeNibbles(std::span<const std::uint8_t> decodedNibbles);
// Encoded nibbles packed two to a byte, the first in the low nibble; an odd count is padded with
// an escape nibble.
ByteImage packEncodedNibbles(const std::vector<std::uint8_t>& nibbles);

void putHighWordFirstU32(ByteImage& data, std::uint64_t offset, std::uint32_t value);
void putLittleU16(ByteImage& data, std::uint64_t offset, std::uint16_t value);

// A picture of the given size, every nibble `fill`, the padding nibble of odd rows 0.
PicsImage blankPicture(std::int32_t index, std::int32_t width, std::int32_t height, std::uint8_t fill = 0);
void setNibble(PicsImage& picture, std::int32_t x, std::int32_t y, std::uint8_t nibble);
// The label in the invented strokes with its top-left corner at (x, y), clipped to the picture.
void drawLabel(PicsImage& picture, std::int32_t x, std::int32_t y, std::string_view label,
               std::uint8_t nibble, std::int32_t scale = 1);
// A background of one nibble, a border, one of three shapes (a box, an ellipse, a cross, by index)
// and the label near the top-left corner.
PicsImage inventedPicture(std::int32_t index, std::int32_t width, std::int32_t height,
                          std::string_view label);

// The entry of a picture: 16-bit width, 16-bit height, then its pixel bytes. The height word may be
// given in place of the picture's height (its top bit set, for instance).
ByteImage pictureEntryBytes(const PicsImage& picture, std::optional<std::uint16_t> heightWord = std::nullopt);
// A 48-byte palette entry from 16 colours of 6-bit components (written as given, even above 63).
ByteImage paletteEntryBytes(const std::array<RgbColor, 16>& sixBitColours);
std::array<RgbColor, 16> inventedPalette6(std::uint8_t seed);

struct PicsArchiveEntry {
    ByteImage bytes;                      // the entry's data; empty for an unused slot (offset and length 0)
    std::optional<std::uint32_t> offset;  // a table value in place of the true one
    std::optional<std::uint16_t> length;
};

struct PicsArchiveLayout {
    std::vector<PicsArchiveEntry> entries;
    std::optional<std::uint32_t> tableSize;  // the first value in place of 6 x entries
};

// The decoded data: the table of 6 bytes per entry, then the entries' bytes in order.
ByteImage picsArchiveData(const PicsArchiveLayout& layout);
// The archive file: the decoded data encoded.
ByteImage writePicsArchive(const PicsArchiveLayout& layout);

// A palette entry (index 0) followed by `pictures` invented pictures of varied sizes labelled
// "<label> <n>" (indices 1..pictures).
PicsArchiveLayout inventedArchive(std::string_view label, std::int32_t pictures, std::uint8_t paletteSeed);

}  // namespace testsupport
