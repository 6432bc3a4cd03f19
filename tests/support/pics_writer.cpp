/*
 * Turns pictures and palettes into entry bytes, gathers entries behind an offset and length table,
 * and compresses the result as nibble runs. The compression has two steps, encoding the nibble
 * sequence and packing it into bytes, so that other writers can work on the nibbles in between.
 * Pictures are drawn through one clipped nibble setter, and the invented ones depend only on their
 * arguments, so tests can rebuild them for comparison.
 */
#include "tests/support/pics_writer.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "gamedata/nibble_rle.h"
#include "tests/support/fnt_writer.h"

namespace testsupport {
namespace {

// A run's length is stored minus one in a single nibble, so 15 stands for 16 copies.
constexpr std::uint32_t kLongestRun = 16;

// Only grows the data, filling with zeros, so that a later write at a lower offset cannot cut
// anything off.
void ensureSize(ByteImage& data, std::uint64_t size) {
    if (data.size() < size)
        data.resize(static_cast<std::size_t>(size), 0);
}

}  // namespace

std::vector<std::uint8_t> encodeNibbles(std::span<const std::uint8_t> decodedNibbles) {
    std::vector<std::uint8_t> out;
    std::size_t i = 0;
    while (i < decodedNibbles.size()) {
        const std::uint8_t value = decodedNibbles[i];
        std::size_t run = 1;
        while (run < kLongestRun && i + run < decodedNibbles.size() && decodedNibbles[i + run] == value)
            ++run;
        // An escape takes three nibbles, so it saves space only from a run of four. The escape
        // value itself must use this form even when it occurs once, or it would be read as the
        // start of a run. Five 2s become the escape, 4, 2; a run of 20 is split into 16 and 4.
        if (value == kNibbleRunEscape || run >= 4) {
            out.insert(out.end(), {kNibbleRunEscape, static_cast<std::uint8_t>(run - 1), value});
        } else {
            out.insert(out.end(), run, value);
        }
        i += run;
    }
    return out;
}

// The first nibble goes into the low half of each byte, so 1, 2, 3, 4 packs to 0x21 0x43.
ByteImage packEncodedNibbles(const std::vector<std::uint8_t>& nibbles) {
    ByteImage out((nibbles.size() + 1) / 2, 0);
    for (std::size_t k = 0; k < nibbles.size(); ++k) {
        const std::uint8_t nibble = static_cast<std::uint8_t>(nibbles[k] & 0x0F);
        out[k / 2] = static_cast<std::uint8_t>(out[k / 2] | (k % 2 == 0 ? nibble : nibble << 4));
    }
    // The spare high half gets an escape with nothing behind it, which emits no output; a zero
    // there would decode as one more nibble.
    if (nibbles.size() % 2 != 0)
        out.back() = static_cast<std::uint8_t>(out.back() | kNibbleRunEscape << 4);
    return out;
}

ByteImage encodeNibbleRle(ByteSpan decoded) {
    std::vector<std::uint8_t> nibbles;
    nibbles.reserve(decoded.size() * 2);
    // Decoded bytes are split high half first, although the packed stream is filled low half
    // first.
    for (const std::uint8_t byte : decoded) {
        nibbles.push_back(static_cast<std::uint8_t>(byte >> 4));
        nibbles.push_back(static_cast<std::uint8_t>(byte & 0x0F));
    }
    return packEncodedNibbles(encodeNibbles(nibbles));
}

// The two words are swapped but each stays little-endian: 0x00012345 is stored as 01 00 45 23.
void putHighWordFirstU32(ByteImage& data, std::uint64_t offset, std::uint32_t value) {
    putLittleU16(data, offset, static_cast<std::uint16_t>(value >> 16));
    putLittleU16(data, offset + 2, static_cast<std::uint16_t>(value & 0xFFFF));
}

// The data grows as needed, so offsets past its end are allowed and the bytes skipped over become
// zero.
void putLittleU16(ByteImage& data, std::uint64_t offset, std::uint16_t value) {
    ensureSize(data, offset + 2);
    data[static_cast<std::size_t>(offset)] = static_cast<std::uint8_t>(value & 0xFF);
    data[static_cast<std::size_t>(offset) + 1] = static_cast<std::uint8_t>(value >> 8);
}

PicsImage blankPicture(std::int32_t index, std::int32_t width, std::int32_t height, std::uint8_t fill) {
    if (width < 0 || height < 0)
        throw std::invalid_argument("blank picture: negative size");
    PicsImage picture;
    picture.index = index;
    picture.width = width;
    picture.height = height;
    picture.stride = pictureStride(width);
    // The fill below covers only the visible width, so whatever the stride adds to a row stays
    // zero.
    picture.pixels.assign(static_cast<std::size_t>(height) * static_cast<std::size_t>(picture.stride), 0);
    for (std::int32_t y = 0; y < height; ++y) {
        for (std::int32_t x = 0; x < width; ++x)
            setNibble(picture, x, y, fill);
    }
    return picture;
}

// Points outside the picture are ignored, which lets labels and frames run over the edge without
// checks of their own.
void setNibble(PicsImage& picture, std::int32_t x, std::int32_t y, std::uint8_t nibble) {
    if (x < 0 || y < 0 || x >= picture.width || y >= picture.height)
        return;
    std::uint8_t& byte =
        picture.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(picture.stride) +
                       static_cast<std::size_t>(x / 2)];
    const std::uint8_t value = static_cast<std::uint8_t>(nibble & 0x0F);
    // Even columns use the high half, and the neighbour's half is kept. With 0x37 in the byte,
    // writing 5 gives 0x57 at an even column and 0x35 at an odd one.
    byte = x % 2 == 0 ? static_cast<std::uint8_t>((byte & 0x0F) | value << 4)
                      : static_cast<std::uint8_t>((byte & 0xF0) | value);
}

void drawLabel(PicsImage& picture, std::int32_t x, std::int32_t y, std::string_view label,
               std::uint8_t nibble, std::int32_t scale) {
    // Glyphs are three cells wide, so four cells per character leave one empty column between
    // them.
    const std::int32_t advance = 4 * scale;
    for (std::size_t c = 0; c < label.size(); ++c) {
        const std::array<std::uint8_t, 5> strokes = inventedGlyphStrokes(static_cast<std::uint8_t>(label[c]));
        const std::int32_t left = x + static_cast<std::int32_t>(c) * advance;
        for (std::int32_t row = 0; row < 5 * scale; ++row) {
            for (std::int32_t column = 0; column < 3 * scale; ++column) {
                // Each stroke byte is one row with bit 2 at the left. Dividing by the scale makes
                // one bit cover a scale by scale block.
                if ((strokes[static_cast<std::size_t>(row / scale)] >> (2 - column / scale) & 1u) != 0)
                    setNibble(picture, left + column, y + row, nibble);
            }
        }
    }
}

PicsImage inventedPicture(std::int32_t index, std::int32_t width, std::int32_t height,
                          std::string_view label) {
    // Masking off the sign bit keeps the remainder at 0 to 5 even for a negative index.
    // Backgrounds are thus 1 to 6 and shapes 8 to 13, which never match each other, the frame's 15
    // or the label's 0. Index 1 gives 2 and 9.
    const std::uint8_t background = static_cast<std::uint8_t>(1 + (index & 0x7FFFFFFF) % 6);
    const std::uint8_t shape = static_cast<std::uint8_t>(8 + (index & 0x7FFFFFFF) % 6);
    PicsImage picture = blankPicture(index, width, height, background);
    for (std::int32_t x = 0; x < width; ++x) {
        setNibble(picture, x, 0, 15);
        setNibble(picture, x, height - 1, 15);
    }
    for (std::int32_t y = 0; y < height; ++y) {
        setNibble(picture, 0, y, 15);
        setNibble(picture, width - 1, y, 15);
    }
    const std::int32_t inset = std::max(2, std::min(width, height) / 6);
    // The extra seven rows at the top keep the shape below the label. A small label ends at row 6
    // and top is at least 9; a double one ends at row 11 and needs a size that puts top at 13 or
    // lower down. If the picture is too small, the ranges are empty and no shape is drawn.
    const std::int32_t left = inset, right = width - 1 - inset, top = inset + 7, bottom = height - 1 - inset;
    const std::int64_t cx2 = left + right, cy2 = top + bottom;  // doubled centre
    const std::int64_t rx = std::max(1, (right - left) / 2), ry = std::max(1, (bottom - top) / 2);
    for (std::int32_t y = top; y <= bottom; ++y) {
        for (std::int32_t x = left; x <= right; ++x) {
            bool inside = false;
            switch ((index & 0x7FFFFFFF) % 3) {
                case 0:  // a box with a one-pixel frame
                    inside = x == left || x == right || y == top || y == bottom;
                    break;
                case 1: {  // an ellipse
                    const std::int64_t dx = 2 * x - cx2, dy = 2 * y - cy2;
                    // The ellipse equation multiplied out to avoid fractions; the 4 makes up for
                    // dx and dy being doubled. The products are taken in 64 bits because they grow
                    // with the fourth power of the size.
                    inside = dx * dx * ry * ry + dy * dy * rx * rx <= 4 * rx * rx * ry * ry;
                    break;
                }
                default:  // a cross of the two diagonals
                    // The slopes are compared by cross-multiplying, and only pixels exactly on a
                    // diagonal match, so the lines are dotted when the sides differ.
                    inside = (x - left) * (bottom - top) == (y - top) * (right - left) ||
                             (right - x) * (bottom - top) == (y - top) * (right - left);
                    break;
            }
            if (inside)
                setNibble(picture, x, y, shape);
        }
    }
    // Drawn last so that the shape and frame cannot cover it.
    drawLabel(picture, 2, 2, label, 0, width >= 160 && height >= 40 ? 2 : 1);
    return picture;
}

// A given height word replaces only the header field; the pixel rows are still written in full, so
// the two can disagree on purpose.
ByteImage pictureEntryBytes(const PicsImage& picture, std::optional<std::uint16_t> heightWord) {
    ByteImage out;
    putLittleU16(out, 0, static_cast<std::uint16_t>(picture.width));
    putLittleU16(out, 2, heightWord.value_or(static_cast<std::uint16_t>(picture.height)));
    out.insert(out.end(), picture.pixels.begin(), picture.pixels.end());
    return out;
}

ByteImage paletteEntryBytes(const std::array<RgbColor, 16>& sixBitColours) {
    ByteImage out;
    for (const RgbColor& colour : sixBitColours)
        out.insert(out.end(), {colour.red, colour.green, colour.blue});
    return out;
}

std::array<RgbColor, 16> inventedPalette6(std::uint8_t seed) {
    std::array<RgbColor, 16> palette{};
    for (std::uint32_t i = 0; i < palette.size(); ++i) {
        // The remainders keep each part within six bits. With i at most 15, 63 - i * 4 stays at 3
        // or more and cannot wrap; seed 0 gives entry 15 the colour 60, 3, 59.
        palette[i] = {static_cast<std::uint8_t>((i * 4 + seed) % 64),
                      static_cast<std::uint8_t>((63 - i * 4 + seed * 3) % 64),
                      static_cast<std::uint8_t>((i * 21 + seed * 7) % 64)};
    }
    return palette;
}

ByteImage picsArchiveData(const PicsArchiveLayout& layout) {
    const std::uint64_t count = layout.entries.size();
    // Four bytes of offset per entry, then two bytes of length per entry: three entries make 18
    // bytes, with the lengths from byte 12 and entry 0 at byte 18.
    const std::uint32_t tableSize = static_cast<std::uint32_t>(6 * count);
    ByteImage data(static_cast<std::size_t>(tableSize), 0);
    for (std::uint64_t i = 0; i < count; ++i) {
        const PicsArchiveEntry& entry = layout.entries[static_cast<std::size_t>(i)];
        if (!entry.length && entry.bytes.size() > 0xFFFF)
            throw std::invalid_argument("archive entry longer than its 16-bit length");
        // Empty entries get offset 0, except entry 0, whose offset must still give the table size.
        const std::uint32_t offset =
            entry.bytes.empty() && i != 0 ? 0 : static_cast<std::uint32_t>(data.size());
        data.insert(data.end(), entry.bytes.begin(), entry.bytes.end());
        // Given offsets and lengths change only the table; the entry's bytes stay where they were
        // appended.
        putHighWordFirstU32(data, 4 * i, entry.offset.value_or(offset));
        putLittleU16(data, 4 * count + 2 * i,
                     entry.length.value_or(static_cast<std::uint16_t>(entry.bytes.size())));
    }
    // The table size is also entry 0's offset: the two share bytes 0..3, and a given size wins.
    if (layout.tableSize || count == 0)
        putHighWordFirstU32(data, 0, layout.tableSize.value_or(tableSize));
    return data;
}

ByteImage writePicsArchive(const PicsArchiveLayout& layout) {
    return encodeNibbleRle(picsArchiveData(layout));
}

PicsArchiveLayout inventedArchive(std::string_view label, std::int32_t pictures, std::uint8_t paletteSeed) {
    PicsArchiveLayout layout;
    // Entry 0 is the palette, so picture n is entry n.
    layout.entries.push_back({paletteEntryBytes(inventedPalette6(paletteSeed)), {}, {}});
    for (std::int32_t n = 1; n <= pictures; ++n) {
        // Widths stay within 16 to 64 and heights within 12 to 40, both odd and even; picture 1 is
        // 29 by 19.
        const std::int32_t width = 16 + (n * 13) % 49;
        const std::int32_t height = 12 + (n * 7) % 29;
        const std::string name = std::string(label) + " " + std::to_string(n);
        layout.entries.push_back({pictureEntryBytes(inventedPicture(n, width, height, name)), {}, {}});
    }
    return layout;
}

}  // namespace testsupport
