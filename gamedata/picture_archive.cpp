/*
 * Turns a compressed picture archive into a PictureSet. The whole file is run-length decoded
 * first, so the table's offsets count from the start of the decoded data, not of the file. A table
 * that cannot be right ends the parse with an exception, while a single bad entry is passed over,
 * so a set can come back with few pictures or none.
 */
#include "gamedata/picture_archive.h"

#include <stdexcept>

#include "gamedata/game_file_bytes.h"
#include "gamedata/nibble_rle.h"

namespace {

std::uint16_t u16At(ByteSpan data, std::uint64_t offset) {
    const std::size_t at = static_cast<std::size_t>(offset);
    return static_cast<std::uint16_t>(data[at] | (data[at + 1] << 8));
}

std::vector<RgbColor> paletteAt(ByteSpan data, std::uint64_t offset) {
    std::vector<RgbColor> palette(16);
    for (std::size_t i = 0; i < palette.size(); ++i) {
        const std::size_t at = static_cast<std::size_t>(offset) + 3 * i;
        palette[i] = {colorFrom6Bit(data[at]), colorFrom6Bit(data[at + 1]), colorFrom6Bit(data[at + 2])};
    }
    return palette;
}

}  // namespace

std::uint32_t readHighWordFirstU32(ByteSpan data, std::uint64_t offset) {
    // The bytes 01 00 00 02 give the words 0x0001 and 0x0200, hence 0x00010200 = 66048.
    return static_cast<std::uint32_t>(u16At(data, offset)) << 16 | u16At(data, offset + 2);
}

PictureSet parsePicsArchive(ByteSpan fileBytes) {
    const std::vector<std::uint8_t> decoded = decodeNibbleRle(fileBytes);
    const ByteSpan data(decoded);
    const std::uint64_t size = data.size();
    if (size < 8)
        throw std::runtime_error("PICS archive decoded data is too small");
    // The first value has two uses: it is entry 0's offset and, as that data starts right behind
    // the table, also the table's size.
    const std::uint64_t tableSize = readHighWordFirstU32(data, 0);
    if (tableSize == 0 || tableSize > size || tableSize % 6 != 0)
        throw std::runtime_error("PICS archive header was not recognized");
    // Each entry takes 4 offset bytes and 2 length bytes. A table of 12 bytes has 2 entries, with
    // offsets at 0 and 4 and lengths at 8 and 10.
    const std::uint64_t count = tableSize / 6;
    if (count > kMaxPicsArchiveEntries)
        throw std::runtime_error("PICS archive entry table is out of range");

    PictureSet set = egaPictureSet();
    set.decodedSize = size;
    for (std::uint64_t i = 0; i < count; ++i) {
        // The table lies inside the data: 4 x count + 2 x count = tableSize <= size.
        const std::uint64_t offset = readHighWordFirstU32(data, 4 * i);
        const std::uint64_t length = u16At(data, 4 * count + 2 * i);
        if ((offset == 0 && length == 0) || offset < tableSize || offset + length > size)
            continue;
        // The length alone marks a palette: 16 colours of 3 bytes.
        if (length == kPicsPaletteEntryLength) {
            set.palette = paletteAt(data, offset);  // a later palette replaces an earlier one
            continue;
        }
        if (length <= 8)
            continue;
        const std::int32_t width = u16At(data, offset);
        const std::int32_t height = u16At(data, offset + 2);
        if (width < 1 || width > kMaxPictureWidth || height < 1 || height > kMaxPictureHeight)
            continue;
        const std::int32_t stride = pictureStride(width);
        const std::uint64_t pixelBytes =
            static_cast<std::uint64_t>(height) * static_cast<std::uint64_t>(stride);
        // Surplus bytes are ignored. A 5 x 2 picture has stride 3 and needs 4 + 6 = 10 bytes.
        if (length < 4 + pixelBytes)
            continue;
        PicsImage picture;
        // The index is the table position, so palettes and skipped entries leave gaps in the
        // numbering.
        picture.index = static_cast<std::int32_t>(i);
        picture.width = width;
        picture.height = height;
        picture.stride = stride;
        const auto first = decoded.begin() + static_cast<std::ptrdiff_t>(offset + 4);
        picture.pixels.assign(first, first + static_cast<std::ptrdiff_t>(pixelBytes));
        set.pictures.push_back(std::move(picture));
    }
    return set;
}

PictureSet readPicsArchive(const std::filesystem::path& path) {
    const ByteImage bytes = loadGameFileBytes(path);
    return parsePicsArchive(bytes);
}
