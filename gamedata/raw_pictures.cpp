/*
 * Cuts single pictures out of picture files at places the caller names, without going through the
 * entry table of the decoded data. The functions ending in From work on bytes already in memory;
 * the read functions load a file and hand its bytes to them. Each check of size and dimensions
 * comes before the copying, and the result owns its pixels, so the input can be released
 * afterwards. The ending background differs from the rest: its directory is read from the
 * undecoded file and only its own slice is decoded.
 */
#include "gamedata/raw_pictures.h"

#include <algorithm>
#include <stdexcept>

#include "gamedata/game_file_bytes.h"
#include "gamedata/nibble_rle.h"

namespace {

std::uint16_t u16At(ByteSpan data, std::uint64_t offset) {
    const std::size_t at = static_cast<std::size_t>(offset);
    return static_cast<std::uint16_t>(data[at] | (data[at + 1] << 8));
}

// Run before any stride or size arithmetic, this keeps the products small and positive: at most
// 400 x 320 = 128000 bytes.
bool dimensionsFit(std::int32_t width, std::int32_t height) {
    return width >= 1 && width <= kMaxPictureWidth && height >= 1 && height <= kMaxPictureHeight;
}

// Wraps one picture in a set that has the EGA palette, as these pictures bring no colours along.
PictureSet singlePictureSet(std::uint64_t decodedSize, PicsImage picture) {
    PictureSet set = egaPictureSet();
    set.decodedSize = decodedSize;
    set.pictures.push_back(std::move(picture));
    return set;
}

// Copies rows that are already packed two pixels to a byte. It checks nothing itself: the caller
// must have verified the dimensions and that height x stride bytes exist from pixelsAt on.
PicsImage headedPicture(ByteSpan data, std::uint64_t pixelsAt, std::int32_t index, std::int32_t width,
                        std::int32_t height) {
    PicsImage picture;
    picture.index = index;
    picture.width = width;
    picture.height = height;
    picture.stride = pictureStride(width);
    const std::uint64_t count =
        static_cast<std::uint64_t>(height) * static_cast<std::uint64_t>(picture.stride);
    const auto first = data.begin() + static_cast<std::ptrdiff_t>(pixelsAt);
    picture.pixels.assign(first, first + static_cast<std::ptrdiff_t>(count));
    return picture;
}

}  // namespace

PictureSet rawPicsImageFrom(ByteSpan decoded, std::uint32_t offset, std::int32_t index) {
    const std::uint64_t size = decoded.size();
    // Widened first, so an offset near the 32-bit limit cannot wrap and slip under the size check.
    const std::uint64_t headerEnd = static_cast<std::uint64_t>(offset) + 4;
    if (size < headerEnd)
        throw std::runtime_error("raw PICS offset is out of range");
    const std::int32_t width = u16At(decoded, offset);
    // The top bit of the height word is a flag of the old file, not part of the height.
    const std::int32_t height = u16At(decoded, static_cast<std::uint64_t>(offset) + 2) & 0x7FFF;
    if (!dimensionsFit(width, height))
        throw std::runtime_error("raw PICS dimensions were not recognized");
    const std::uint64_t pixelBytes =
        static_cast<std::uint64_t>(height) * static_cast<std::uint64_t>(pictureStride(width));
    if (size < headerEnd + pixelBytes)
        throw std::runtime_error("raw PICS pixels are out of range");
    return singlePictureSet(size, headedPicture(decoded, headerEnd, index, width, height));
}

PictureSet rawPicsPixelsFrom(ByteSpan decoded, std::uint32_t offset, std::int32_t index, std::int32_t width,
                             std::int32_t height, std::uint8_t skip, std::uint8_t phase) {
    // There is no header here: the caller supplies the dimensions, so they are checked before use.
    if (!dimensionsFit(width, height))
        throw std::runtime_error("raw PICS dimensions were not recognized");
    const std::int32_t stride = pictureStride(width);
    // Skip counts units of 4 bytes, that is 8 pixels: offset 100 with skip 3 starts at 112.
    const std::uint64_t base = static_cast<std::uint64_t>(offset) + 4 * static_cast<std::uint64_t>(skip);
    const std::uint64_t pixelBytes = static_cast<std::uint64_t>(height) * static_cast<std::uint64_t>(stride);
    // One byte more than the pixels: an odd phase reaches into it.
    if (decoded.size() < base + pixelBytes + 1)
        throw std::runtime_error("raw PICS pixels are out of range");

    // Every row starts at the same nibble of its own stride of source bytes (an odd width skips the
    // nibble that would pair up its last one), so rows are copied byte-wise: straight on an even
    // phase, shifted by a nibble on an odd one. A last odd column keeps its low nibble 0.
    const bool shifted = (phase & 1u) != 0;
    const auto rowBytes = static_cast<std::size_t>(stride);
    // A width of 5 has stride 3, and the third byte holds column 4 in its high nibble alone.
    const std::uint8_t lastMask = width % 2 != 0 ? 0xF0 : 0xFF;

    PicsImage picture;
    picture.index = index;
    picture.width = width;
    picture.height = height;
    picture.stride = stride;
    picture.pixels.assign(static_cast<std::size_t>(pixelBytes), 0);
    for (std::size_t y = 0; y < static_cast<std::size_t>(height); ++y) {
        // Source and target advance by the same stride, so rows never drift against each other.
        const std::uint8_t* source = decoded.data() + static_cast<std::size_t>(base) + y * rowBytes;
        std::uint8_t* target = picture.pixels.data() + y * rowBytes;
        if (shifted) {
            // Reaches one byte past the row: the size check above leaves room for it.
            for (std::size_t b = 0; b < rowBytes; ++b)
                target[b] = static_cast<std::uint8_t>(source[b] << 4 | source[b + 1] >> 4);
        } else {
            // On an even phase the nibbles already sit where PicsImage expects them.
            std::copy(source, source + rowBytes, target);
        }
        // Clears what the copy brought into the unused nibble, so that equal pictures also compare
        // equal byte for byte.
        target[rowBytes - 1] &= lastMask;
    }
    return singlePictureSet(decoded.size(), std::move(picture));
}

PictureSet endingBackgroundFrom(ByteSpan fileBytes) {
    // The directory keeps 4-byte offsets from the start of the file and 2-byte lengths in a
    // separate run, so one entry is looked up in two places.
    const std::uint64_t offsetSlot = 4 * static_cast<std::uint64_t>(kEndingBackgroundEntry);
    const std::uint64_t lengthSlot =
        kPicsDirectoryLengthsOffset + 2 * static_cast<std::uint64_t>(kEndingBackgroundEntry);
    const std::uint64_t length = readImageU16(fileBytes, lengthSlot);
    // High word first, as in the decoded archives: words 0x0001 and 0x0200 make 0x00010200.
    const std::uint64_t offset = static_cast<std::uint64_t>(readImageU16(fileBytes, offsetSlot)) << 16 |
                                 readImageU16(fileBytes, offsetSlot + 2);
    // Must come before subspan, which does not check its range. The 64-bit sum cannot wrap.
    if (offset + length > fileBytes.size())
        throw std::runtime_error("ending background out of range");
    const std::vector<std::uint8_t> decoded = decodeNibbleRle(
        fileBytes.subspan(static_cast<std::size_t>(offset), static_cast<std::size_t>(length)));
    const std::uint64_t pixelBytes = static_cast<std::uint64_t>(kEndingBackgroundHeight) *
                                     static_cast<std::uint64_t>(pictureStride(kEndingBackgroundWidth));
    // The size test stands first so that the two header reads are only made when those bytes
    // exist. Unlike in rawPicsImageFrom, the height word is compared whole, with no bit masked
    // off.
    if (decoded.size() < 4 + pixelBytes || u16At(decoded, 0) != kEndingBackgroundWidth ||
        u16At(decoded, 2) != kEndingBackgroundHeight) {
        throw std::runtime_error("invalid ending background");
    }
    // The set's decodedSize is left at 0 here, so in a merge it never replaces the size of another
    // set.
    return singlePictureSet(0, headedPicture(decoded, 4, kEndingBackgroundEntry, kEndingBackgroundWidth,
                                             kEndingBackgroundHeight));
}

// Keeps both forms of the file, so that several pictures can be cut from one load: decoded suits
// the two raw functions, fileBytes the ending background.
PicsFileContents readPicsFileContents(const std::filesystem::path& path) {
    PicsFileContents contents;
    contents.fileBytes = loadGameFileBytes(path);
    contents.decoded = decodeNibbleRle(contents.fileBytes);
    return contents;
}

// The offset counts in the decoded data. Each call loads and decodes the whole file again, so for
// several pictures of one file readPicsFileContents saves work.
PictureSet readRawPicsImage(const std::filesystem::path& path, std::uint32_t offset, std::int32_t index) {
    const std::vector<std::uint8_t> decoded = decodeNibbleRle(loadGameFileBytes(path));
    return rawPicsImageFrom(decoded, offset, index);
}

PictureSet readRawPicsPixels(const std::filesystem::path& path, std::uint32_t offset, std::int32_t index,
                             std::int32_t width, std::int32_t height, std::uint8_t skip, std::uint8_t phase) {
    const std::vector<std::uint8_t> decoded = decodeNibbleRle(loadGameFileBytes(path));
    return rawPicsPixelsFrom(decoded, offset, index, width, height, skip, phase);
}

PictureSet readEndingBackground(const std::filesystem::path& path) {
    // Passed on undecoded, because endingBackgroundFrom does its own decoding of the one entry.
    const ByteImage bytes = loadGameFileBytes(path);
    return endingBackgroundFrom(bytes);
}
