/*
 * Turns a sprite archive into separate pictures. The INF chunk is parsed first because its sizes
 * are the only guide to where each picture begins in the decoded BIN bytes, which carry no
 * separators. Colouring is a separate step over the finished 4-bit records, so the same pictures
 * can be used raw or with a palette. The file readers are thin wrappers around the byte-level
 * parser.
 */
#include "gamedata/cockpit_bitmap.h"

#include <stdexcept>

#include "gamedata/cockpit_chunks.h"
#include "gamedata/cockpit_palette.h"
#include "gamedata/cockpit_scr_codec.h"
#include "gamedata/legacy3d_files.h"

namespace {

// Little-endian, low byte first: 0x40 0x01 reads as 320. There is no bounds check, so the caller
// must know that offset + 1 lies inside the data.
std::int32_t wordAt(ByteSpan data, std::uint64_t offset) {
    const std::size_t at = static_cast<std::size_t>(offset);
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(data[at]) |
                                     static_cast<std::uint32_t>(data[at + 1]) << 8);
}

}  // namespace

CockpitBmpInf parseCockpitBmpInf(ByteSpan infData) {
    // Six bytes are the smallest table: the count, one width and one height. This also makes the
    // read of the count below valid.
    if (infData.size() < 6 || infData.size() % 2 != 0)
        throw std::runtime_error("cockpit BMP INF payload has invalid size");
    const std::uint64_t count = static_cast<std::uint64_t>(wordAt(infData, 0));
    // Two bytes of count and four for each picture: three pictures need exactly 14 bytes. The
    // equality keeps every word read in the loop inside the payload.
    if (count == 0 || infData.size() != 4 * count + 2)
        throw std::runtime_error("cockpit BMP INF dimensions do not match record count");
    CockpitBmpInf inf;
    inf.widths.reserve(static_cast<std::size_t>(count));
    inf.heights.reserve(static_cast<std::size_t>(count));
    for (std::uint64_t i = 0; i < count; ++i) {
        const std::int32_t width = wordAt(infData, 2 + 2 * i);
        // The heights follow the whole block of widths: with three pictures the widths lie at 2, 4
        // and 6, the heights at 8, 10 and 12.
        const std::int32_t height = wordAt(infData, 2 + 2 * count + 2 * i);
        if (width < 1 || width > kMaxPictureWidth || height < 1 || height > kMaxPictureHeight)
            throw std::runtime_error("cockpit BMP INF contains invalid dimensions");
        inf.widths.push_back(width);
        inf.heights.push_back(height);
    }
    return inf;
}

std::vector<PicsImage> parseCockpitBmp(ByteSpan fileBytes, const std::filesystem::path& path) {
    const TaggedChunk infChunk = findTaggedChunk(fileBytes, "INF:");
    if (!infChunk.found)
        throw std::runtime_error("cockpit BMP has no INF chunk: " + qz::legacy3d::narrowPathText(path));
    const CockpitBmpInf inf = parseCockpitBmpInf(taggedChunkData(fileBytes, infChunk));
    // Both searches start from the beginning of the file, so the two chunks may stand in either
    // order.
    const TaggedChunk binChunk = findTaggedChunk(fileBytes, "BIN:");
    if (!binChunk.found)
        throw std::runtime_error("cockpit BMP has no BIN chunk: " + qz::legacy3d::narrowPathText(path));
    const ByteImage decoded = decodeCockpitBinPayload(taggedChunkData(fileBytes, binChunk)).bytes;

    std::vector<PicsImage> pictures;
    pictures.reserve(inf.widths.size());
    std::uint64_t position = 0;
    for (std::size_t i = 0; i < inf.widths.size(); ++i) {
        PicsImage picture;
        picture.index = static_cast<std::int32_t>(i);
        picture.width = inf.widths[i];
        picture.height = inf.heights[i];
        picture.stride = pictureStride(picture.width);
        // Rows are padded to whole bytes: a picture 5 wide and 4 high has a stride of 3 and takes
        // 12 bytes.
        const std::uint64_t bytes =
            static_cast<std::uint64_t>(picture.stride) * static_cast<std::uint64_t>(picture.height);
        // position never passes the decoded size, so the subtraction cannot wrap; the test must
        // come before the copy, which would otherwise read past the end.
        if (decoded.size() - position < bytes)
            throw std::runtime_error("cockpit BMP decoded data is shorter than INF dimensions require");
        picture.pixels.assign(decoded.begin() + static_cast<std::ptrdiff_t>(position),
                              decoded.begin() + static_cast<std::ptrdiff_t>(position + bytes));
        position += bytes;
        pictures.push_back(std::move(picture));
    }
    // Leftover bytes mean that the sizes and the data disagree, so the whole archive is refused
    // instead of returning pictures cut at doubtful places.
    if (position != decoded.size())
        throw std::runtime_error("cockpit BMP decoded data has trailing bytes");
    return pictures;
}

std::vector<PicsImage> readCockpitBmp(const std::filesystem::path& path) {
    // The parser sees these bytes only through a span, so they are held in a local until it
    // returns; the pictures own copies of their pixels.
    const ByteImage bytes = readCockpitFile(path, "BMP");
    return parseCockpitBmp(bytes, path);
}

std::vector<RgbaPicture> colourCockpitPictures(const std::vector<PicsImage>& pictures,
                                               const std::array<RgbColor, 16>& palette) {
    std::vector<RgbaPicture> coloured;
    coloured.reserve(pictures.size());
    for (const PicsImage& picture : pictures) {
        RgbaPicture out;
        out.index = picture.index;
        out.width = picture.width;
        out.height = picture.height;
        out.pixels.reserve(static_cast<std::size_t>(picture.width) *
                           static_cast<std::size_t>(picture.height) * 4);
        for (std::int32_t y = 0; y < picture.height; ++y) {
            for (std::int32_t x = 0; x < picture.width; ++x) {
                const std::uint8_t n = picture.nibbleAt(x, y);
                const RgbColor& c = palette[n];
                // Index 0 is the transparent one: it keeps its red, green and blue and gets alpha
                // 0.
                out.pixels.insert(out.pixels.end(),
                                  {c.red, c.green, c.blue, n == 0 ? std::uint8_t{0} : std::uint8_t{255}});
            }
        }
        coloured.push_back(std::move(out));
    }
    return coloured;
}

std::vector<RgbaPicture> readCockpitBmpRgba(const std::filesystem::path& bmpPath,
                                            const std::filesystem::path& palPath) {
    // The sprites are read before the palette, so when both files are bad the error names the
    // sprite file's problem.
    const std::vector<PicsImage> pictures = readCockpitBmp(bmpPath);
    return colourCockpitPictures(pictures, readCockpitPalette(palPath));
}
