/*
 * Turns 32-bit ARGB pictures into PNG bytes and back, compares two pictures, and reads and writes
 * PNG files. Encoding lays out rows behind filter bytes, compresses them in one zlib call and
 * wraps the result in chunks. Decoding walks the chunks, gathers header, palette and compressed
 * data, then inflates, unfilters and converts to ARGB. The header has to come first, since its
 * size and channel count fix how many bytes inflateAll must deliver, and unfilter indexes its
 * input relying on exactly that count.
 */
#include "tests/support/png_codec.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace testsupport {
namespace {

constexpr std::array<std::uint8_t, 8> kSignature{0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
// Large enough for any golden; small enough that a damaged header cannot ask for gigabytes.
constexpr std::uint32_t kMaxSide = 16384;

// Reads four bytes without a bounds check, so the caller must have made sure they exist. The casts
// come before the shifts because a promoted byte is a signed int, and 0x89 << 24 does not fit in
// one. Bytes 00 00 01 40 give 320.
std::uint32_t readBig32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) << 24 | static_cast<std::uint32_t>(p[1]) << 16 |
           static_cast<std::uint32_t>(p[2]) << 8 | p[3];
}

void appendBig32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    out.push_back(static_cast<std::uint8_t>(value >> 24));
    out.push_back(static_cast<std::uint8_t>(value >> 16));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
    out.push_back(static_cast<std::uint8_t>(value));
}

// The CRC covers the chunk's type and data, not its length.
void appendChunk(std::vector<std::uint8_t>& out, const char (&type)[5],
                 const std::vector<std::uint8_t>& data) {
    appendBig32(out, static_cast<std::uint32_t>(data.size()));
    // Kept as an index, not a pointer, because the inserts below may reallocate the buffer.
    const std::size_t typeAt = out.size();
    // Stops after four characters to leave out the literal's terminating zero.
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    const uLong crc = crc32(0L, out.data() + typeAt, static_cast<uInt>(data.size() + 4));
    appendBig32(out, static_cast<std::uint32_t>(crc));
}

// Picks whichever of left (a), above (b) and upper left (c) lies nearest to a + b - c. The
// arithmetic is in int because that sum can be negative or exceed 255. Ties go to a, then b, and
// this order must stay, or rows filtered by other encoders decode wrongly. For a=10, b=20, c=10
// the estimate is 20, the distances are 10, 0 and 10, and b wins.
std::uint8_t paeth(std::uint8_t a, std::uint8_t b, std::uint8_t c) {
    const int p = a + b - c;
    const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    if (pa <= pb && pa <= pc)
        return a;
    return pb <= pc ? b : c;
}

struct Header {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint8_t colorType = 0;
    // Also the bytes per pixel, since decodePng accepts only 8-bit samples.
    std::size_t channels = 0;
};

// Zero marks a colour type that decodePng must refuse; it never reaches the size calculations.
std::size_t channelsOf(std::uint8_t colorType) {
    switch (colorType) {
        case 0:
            return 1;  // grey
        case 2:
            return 3;  // RGB
        case 3:
            return 1;  // palette index
        case 4:
            return 2;  // grey, alpha
        case 6:
            return 4;  // RGBA
        default:
            return 0;
    }
}

// Inflates the joined image data into a buffer of exactly the expected size and throws unless the
// stream ends there. An RGBA image of 320x200 expects (1280 + 1) * 200 = 256200 bytes, the extra
// one per row being the filter byte.
std::vector<std::uint8_t> inflateAll(const std::vector<std::uint8_t>& compressed, std::size_t expected,
                                     const std::string& name) {
    std::vector<std::uint8_t> out(expected);
    // Zeroed so that zlib finds null allocator hooks and uses its own.
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK)
        throw std::runtime_error("PNG " + name + ": cannot start zlib");
    stream.next_in = const_cast<Bytef*>(compressed.data());
    stream.avail_in = static_cast<uInt>(compressed.size());
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    // One call is enough because the whole input and all the output space are present.
    // Z_STREAM_END is returned only after zlib has also verified the stream's checksum.
    const int result = inflate(&stream, Z_FINISH);
    const std::size_t produced = out.size() - stream.avail_out;
    // Released before the results are judged, so the throws below do not leak zlib's state.
    inflateEnd(&stream);
    // Must precede the general test below, which would otherwise report that the data ends after
    // all of its expected bytes.
    if (result == Z_BUF_ERROR && produced == expected)
        throw std::runtime_error("PNG " + name + ": the image data is longer than the image");
    if (result != Z_STREAM_END) {
        if (result == Z_DATA_ERROR)
            throw std::runtime_error("PNG " + name + ": the image data is not valid zlib data");
        throw std::runtime_error("PNG " + name + ": the image data ends after " + std::to_string(produced) +
                                 " of " + std::to_string(expected) + " bytes");
    }
    // The stream ended properly but too early; more than expected is impossible here because
    // avail_out limits the output.
    if (produced != expected)
        throw std::runtime_error("PNG " + name + ": the image data holds " + std::to_string(produced) +
                                 " bytes, not " + std::to_string(expected));
    return out;
}

// Undoes the row filters in place and returns the rows without their filter bytes.
std::vector<std::uint8_t> unfilter(const std::vector<std::uint8_t>& raw, const Header& h,
                                   const std::string& name) {
    const std::size_t bpp = h.channels;
    const std::size_t stride = h.width * bpp;
    std::vector<std::uint8_t> rows(stride * h.height);
    for (std::size_t y = 0; y < h.height; ++y) {
        // A raw row is one byte longer than a decoded one. For RGB of width 2 the stride is 6, so
        // row 1 has its filter at raw[7] and its data at raw[8] to raw[13].
        const std::uint8_t filter = raw[y * (stride + 1)];
        const std::uint8_t* in = raw.data() + y * (stride + 1) + 1;
        std::uint8_t* row = rows.data() + y * stride;
        const std::uint8_t* up = y > 0 ? row - stride : nullptr;
        for (std::size_t i = 0; i < stride; ++i) {
            // The neighbours are taken from the decoded output, not from raw, so rows must be
            // handled top to bottom and bytes left to right. Neighbours outside the image count as
            // 0.
            const std::uint8_t a = i >= bpp ? row[i - bpp] : 0;
            const std::uint8_t b = up != nullptr ? up[i] : 0;
            const std::uint8_t c = (up != nullptr && i >= bpp) ? up[i - bpp] : 0;
            std::uint8_t predicted = 0;
            switch (filter) {
                case 0:
                    predicted = 0;
                    break;
                case 1:
                    predicted = a;
                    break;
                case 2:
                    predicted = b;
                    break;
                case 3:
                    // The sum is an int, so 255 + 255 does not wrap before the halving, which
                    // rounds down.
                    predicted = static_cast<std::uint8_t>((a + b) / 2);
                    break;
                case 4:
                    predicted = paeth(a, b, c);
                    break;
                default:
                    throw std::runtime_error("PNG " + name + ": row " + std::to_string(y) +
                                             " has unknown filter " + std::to_string(filter));
            }
            // The cast keeps the sum modulo 256, as filtering requires: 10 + 250 = 260 is stored
            // as 4.
            row[i] = static_cast<std::uint8_t>(in[i] + predicted);
        }
    }
    return rows;
}

}  // namespace

std::vector<std::uint8_t> encodePng(const PngPicture& picture) {
    // The signs are tested first, so the casts to size_t below only see positive values.
    if (picture.width <= 0 || picture.height <= 0 ||
        picture.pixels.size() !=
            static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height))
        throw std::runtime_error("cannot encode PNG: the picture's size does not match its pixels");
    const std::size_t stride = static_cast<std::size_t>(picture.width) * 4;
    std::vector<std::uint8_t> raw;
    raw.reserve((stride + 1) * static_cast<std::size_t>(picture.height));
    for (std::size_t i = 0; i < picture.pixels.size(); ++i) {
        // Starts each row with its filter byte; with width 2 this happens before pixels 0, 2, 4
        // and so on.
        if (i % static_cast<std::size_t>(picture.width) == 0)
            raw.push_back(0);  // filter: none
        const std::uint32_t pixel = picture.pixels[i];
        // PNG stores red, green, blue, alpha, while the pixel has alpha on top: 0x80FF4020 becomes
        // FF 40 20 80.
        raw.push_back(static_cast<std::uint8_t>(pixel >> 16));
        raw.push_back(static_cast<std::uint8_t>(pixel >> 8));
        raw.push_back(static_cast<std::uint8_t>(pixel));
        raw.push_back(static_cast<std::uint8_t>(pixel >> 24));
    }
    // The worst-case size for a single compress2 call, which then overwrites the variable with the
    // real length; the resize below cuts off the unused tail.
    uLongf compressedSize = compressBound(static_cast<uLong>(raw.size()));
    std::vector<std::uint8_t> compressed(compressedSize);
    if (compress2(compressed.data(), &compressedSize, raw.data(), static_cast<uLong>(raw.size()), 9) != Z_OK)
        throw std::runtime_error("cannot encode PNG: zlib failed");
    compressed.resize(compressedSize);

    std::vector<std::uint8_t> header;
    appendBig32(header, static_cast<std::uint32_t>(picture.width));
    appendBig32(header, static_cast<std::uint32_t>(picture.height));
    header.insert(header.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA, deflate, filter set 0, no interlace
    std::vector<std::uint8_t> out(kSignature.begin(), kSignature.end());
    appendChunk(out, "IHDR", header);
    appendChunk(out, "IDAT", compressed);
    appendChunk(out, "IEND", {});
    return out;
}

PngPicture decodePng(std::span<const std::uint8_t> bytes, const std::string& name) {
    if (bytes.size() < kSignature.size() || !std::equal(kSignature.begin(), kSignature.end(), bytes.begin()))
        throw std::runtime_error("PNG " + name + ": not a PNG file (no PNG signature)");
    Header h;
    bool haveHeader = false, ended = false;
    std::vector<std::uint8_t> palette;  // RGBA per entry
    std::vector<std::uint8_t> compressed;
    std::size_t at = kSignature.size();
    while (!ended) {
        // Length, type and CRC take 12 bytes even in an empty chunk. The subtraction cannot wrap:
        // at starts within the file, and the length check below keeps each advance inside it.
        if (bytes.size() - at < 12)
            throw std::runtime_error("PNG " + name + ": truncated at byte " + std::to_string(at) +
                                     " (no IEND chunk)");
        const std::uint32_t length = readBig32(bytes.data() + at);
        // Compared by subtracting from what remains, so a huge claimed length cannot overflow a
        // sum. It must pass before the data and the CRC behind it are read.
        if (length > bytes.size() - at - 12)
            throw std::runtime_error("PNG " + name + ": the chunk at byte " + std::to_string(at) +
                                     " claims " + std::to_string(length) +
                                     " bytes, more than the file holds");
        const std::uint8_t* type = bytes.data() + at + 4;
        const std::uint8_t* data = type + 4;
        const std::string typeName(reinterpret_cast<const char*>(type), 4);
        const std::uint32_t stored = readBig32(data + length);
        const auto computed = static_cast<std::uint32_t>(crc32(0L, type, length + 4));
        if (stored != computed)
            throw std::runtime_error("PNG " + name + ": CRC mismatch in the " + typeName + " chunk at byte " +
                                     std::to_string(at));
        if (!haveHeader && typeName != "IHDR")
            throw std::runtime_error("PNG " + name + ": the first chunk is " + typeName + ", not IHDR");
        if (typeName == "IHDR") {
            // The exact length also guarantees that data[0] to data[12] below belong to this
            // chunk.
            if (haveHeader || length != 13)
                throw std::runtime_error("PNG " + name + ": bad IHDR chunk");
            h.width = readBig32(data);
            h.height = readBig32(data + 4);
            const std::uint8_t depth = data[8];
            h.colorType = data[9];
            h.channels = channelsOf(h.colorType);
            // With both sides at most 16384, the largest RGBA image inflates to 65537 * 16384 =
            // 1073758208 bytes, which still fits zlib's 32-bit output counter.
            if (h.width == 0 || h.height == 0 || h.width > kMaxSide || h.height > kMaxSide)
                throw std::runtime_error("PNG " + name + ": unsupported size " + std::to_string(h.width) +
                                         "x" + std::to_string(h.height));
            if (depth != 8 || h.channels == 0)
                throw std::runtime_error("PNG " + name + ": only 8-bit images are read (bit depth " +
                                         std::to_string(depth) + ", colour type " +
                                         std::to_string(h.colorType) + ")");
            if (data[10] != 0 || data[11] != 0)
                throw std::runtime_error("PNG " + name + ": unknown compression or filter method");
            if (data[12] != 0)
                throw std::runtime_error("PNG " + name + ": interlaced images are not read");
            haveHeader = true;
        } else if (typeName == "PLTE") {
            // 768 is 256 entries of three bytes, all that an 8-bit index can reach.
            if (length % 3 != 0 || length > 768)
                throw std::runtime_error("PNG " + name + ": bad PLTE chunk");
            palette.clear();
            for (std::uint32_t i = 0; i < length; i += 3)
                palette.insert(palette.end(), {data[i], data[i + 1], data[i + 2], 255});
        } else if (typeName == "tRNS" && h.colorType == 3) {
            // Replaces the opaque alpha set by PLTE, so it takes effect only on entries already
            // loaded. Entries beyond the chunk's length stay opaque, and surplus values are
            // ignored: two entries fill 8 bytes, so i = 2 would need byte 11 and the loop stops.
            for (std::uint32_t i = 0; i < length && i * 4 + 3 < palette.size(); ++i)
                palette[i * 4 + 3] = data[i];
        } else if (typeName == "IDAT") {
            // Consecutive data chunks are pieces of one zlib stream, so they are joined here and
            // inflated only after the loop.
            compressed.insert(compressed.end(), data, data + length);
        } else if (typeName == "IEND") {
            ended = true;
        } else if ((type[0] & 0x20) == 0) {
            throw std::runtime_error("PNG " + name + ": unknown critical chunk " + typeName);
        }
        at += 12 + length;
    }
    if (compressed.empty())
        throw std::runtime_error("PNG " + name + ": no IDAT chunk");
    if (h.colorType == 3 && palette.empty())
        throw std::runtime_error("PNG " + name + ": palette image without PLTE");

    const std::size_t stride = static_cast<std::size_t>(h.width) * h.channels;
    const std::vector<std::uint8_t> rows =
        unfilter(inflateAll(compressed, (stride + 1) * h.height, name), h, name);
    PngPicture picture;
    picture.width = static_cast<std::int32_t>(h.width);
    picture.height = static_cast<std::int32_t>(h.height);
    picture.pixels.resize(static_cast<std::size_t>(h.width) * h.height);
    auto argb = [](std::uint32_t r, std::uint32_t g, std::uint32_t b, std::uint32_t a) {
        return a << 24 | r << 16 | g << 8 | b;
    };
    for (std::size_t i = 0; i < picture.pixels.size(); ++i) {
        // The filter bytes are gone by now, so pixels lie back to back.
        const std::uint8_t* p = rows.data() + i * h.channels;
        switch (h.colorType) {
            case 0:
                picture.pixels[i] = argb(p[0], p[0], p[0], 255);
                break;
            case 2:
                picture.pixels[i] = argb(p[0], p[1], p[2], 255);
                break;
            case 3: {
                const std::size_t entry = static_cast<std::size_t>(p[0]) * 4;
                // A palette of 16 colours holds 64 bytes, so index 15 starts at 60 and passes,
                // while index 16 starts at 64 and is refused.
                if (entry >= palette.size())
                    throw std::runtime_error("PNG " + name + ": palette index " + std::to_string(p[0]) +
                                             " out of range");
                picture.pixels[i] =
                    argb(palette[entry], palette[entry + 1], palette[entry + 2], palette[entry + 3]);
                break;
            }
            case 4:
                picture.pixels[i] = argb(p[0], p[0], p[0], p[1]);
                break;
            // Only colour type 6 gets here, as channelsOf returned 0 for the unlisted ones.
            default:
                picture.pixels[i] = argb(p[0], p[1], p[2], p[3]);
                break;
        }
    }
    return picture;
}

std::string pictureDifference(const PngPicture& expected, const PngPicture& actual) {
    auto size = [](const PngPicture& p) { return std::to_string(p.width) + "x" + std::to_string(p.height); };
    if (expected.width != actual.width || expected.height != actual.height)
        return "the sizes differ: expected " + size(expected) + ", actual " + size(actual);
    std::size_t differing = 0, first = 0;
    for (std::size_t i = 0; i < expected.pixels.size() && i < actual.pixels.size(); ++i) {
        // The counter is raised only for a differing pixel, and its old value is 0 just once, so
        // first keeps the earliest index.
        if (expected.pixels[i] != actual.pixels[i] && differing++ == 0)
            first = i;
    }
    if (differing == 0)
        return {};
    auto hex = [](std::uint32_t value) {
        // Room for "0x", eight digits and the terminating zero.
        char text[11];
        std::snprintf(text, sizeof text, "0x%08X", static_cast<unsigned>(value));
        return std::string(text);
    };
    const auto width = static_cast<std::size_t>(expected.width);
    // Turns the index back into column and row: with width 320, index 645 is (5, 2).
    return std::to_string(differing) + " pixels differ; the first at (" + std::to_string(first % width) +
           ", " + std::to_string(first / width) + "): expected " + hex(expected.pixels[first]) + ", actual " +
           hex(actual.pixels[first]);
}

void writePngFile(const PngPicture& picture, const std::filesystem::path& path) {
    // Encoded before the file is opened, so a picture that encodePng refuses does not truncate an
    // existing file.
    const std::vector<std::uint8_t> bytes = encodePng(picture);
    std::ofstream file(path, std::ios::out | std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffered bytes, so a late write error shows up in the check below.
    file.close();
    if (!file)
        throw std::runtime_error("cannot write PNG " + path.string());
}

PngPicture readPngFile(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::in | std::ios::binary);
    if (!file)
        throw std::runtime_error("cannot read PNG " + path.string());
    // The extra parentheses keep this from being parsed as a function declaration.
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)),
                                          std::istreambuf_iterator<char>());
    return decodePng(bytes, path.string());
}

}  // namespace testsupport
