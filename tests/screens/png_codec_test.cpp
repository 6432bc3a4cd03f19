// The project's PNG codec: what it writes reads back exactly, it reads files that other writers
// make (every row filter, the image data split over several chunks, RGB without alpha), and a
// damaged file fails with a message that names the fault.
#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/support/png_codec.h"

namespace {

using testsupport::PngPicture;

// Gives neighbouring pixels different values in all channels, packed as alpha, red, green, blue
// from the top byte down. Opaque, x 1 and y 2 give v = 239 and the pixel 0xFFEF1D02. RGB files
// need the opaque form, since they cannot carry alpha and read back as 0xFF.
PngPicture patterned(std::int32_t width, std::int32_t height, bool opaque) {
    PngPicture picture{width, height, {}};
    for (std::int32_t y = 0; y < height; ++y) {
        for (std::int32_t x = 0; x < width; ++x) {
            const auto v = static_cast<std::uint32_t>(x * 37 + y * 101);
            const std::uint32_t alpha = opaque ? 0xFFu : (v * 7) & 0xFFu;
            picture.pixels.push_back(alpha << 24 | (v & 0xFF) << 16 | ((v >> 3) & 0xFF) << 8 |
                                     ((x * y) & 0xFF));
        }
    }
    return picture;
}

// PNG stores its integers with the highest byte first: 320 becomes 00 00 01 40.
void appendBig32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<std::uint8_t>(value >> shift));
}

// The length counts the data alone, while the CRC covers type and data but not the length, which
// is why the two are joined in one buffer first. A chunk is thus 12 bytes longer than its data.
void appendChunk(std::vector<std::uint8_t>& out, const std::string& type,
                 const std::vector<std::uint8_t>& data) {
    appendBig32(out, static_cast<std::uint32_t>(data.size()));
    std::vector<std::uint8_t> body(type.begin(), type.end());
    body.insert(body.end(), data.begin(), data.end());
    out.insert(out.end(), body.begin(), body.end());
    appendBig32(out, static_cast<std::uint32_t>(crc32(0L, body.data(), static_cast<uInt>(body.size()))));
}

// Picks the neighbour closest to a + b - c, and on a tie prefers a, then b. With a = 12, b = 6, c
// = 10 the estimate is 8; b and c are both 2 away, so b is returned. Another tie order would not
// match what a PNG reader undoes.
std::uint8_t paeth(int a, int b, int c) {
    const int p = a + b - c;
    const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    return static_cast<std::uint8_t>(pa <= pb && pa <= pc ? a : (pb <= pc ? b : c));
}

// A PNG as another writer might make it: row y uses filter y mod 5, and the compressed data is cut
// into `chunks` IDAT chunks.
std::vector<std::uint8_t> foreignPng(const PngPicture& picture, bool withAlpha, int chunks) {
    const std::size_t bpp = withAlpha ? 4 : 3;
    const auto width = static_cast<std::size_t>(picture.width);
    const std::size_t stride = width * bpp;
    std::vector<std::uint8_t> plain;
    for (std::uint32_t pixel : picture.pixels) {
        // The file wants red, green, blue and then alpha, while the pixel holds alpha in its top
        // byte.
        plain.insert(plain.end(), {static_cast<std::uint8_t>(pixel >> 16),
                                   static_cast<std::uint8_t>(pixel >> 8), static_cast<std::uint8_t>(pixel)});
        if (withAlpha)
            plain.push_back(static_cast<std::uint8_t>(pixel >> 24));
    }
    std::vector<std::uint8_t> filtered;
    for (std::size_t y = 0; y < static_cast<std::size_t>(picture.height); ++y) {
        const std::uint8_t filter = static_cast<std::uint8_t>(y % 5);
        // Each row begins with its filter number, so a row takes stride + 1 bytes.
        filtered.push_back(filter);
        for (std::size_t i = 0; i < stride; ++i) {
            const int x = plain[y * stride + i];
            // The left neighbour is the same channel of the previous pixel, hence bpp bytes back.
            // Neighbours come from the unfiltered bytes, which a reader has restored by then, and
            // count as 0 outside the image.
            const int a = i >= bpp ? plain[y * stride + i - bpp] : 0;
            const int b = y > 0 ? plain[(y - 1) * stride + i] : 0;
            const int c = (y > 0 && i >= bpp) ? plain[(y - 1) * stride + i - bpp] : 0;
            const int predicted = filter == 1   ? a
                                  : filter == 2 ? b
                                  : filter == 3 ? (a + b) / 2
                                  : filter == 4 ? paeth(a, b, c)
                                                : 0;
            // The difference wraps modulo 256: 3 - 10 is stored as 249, and adding 10 again gives
            // 3.
            filtered.push_back(static_cast<std::uint8_t>(x - predicted));
        }
    }
    // Room for the worst case; compress2 then puts the real length into size, and the buffer is
    // cut to it.
    uLongf size = compressBound(static_cast<uLong>(filtered.size()));
    std::vector<std::uint8_t> compressed(size);
    // An EXPECT rather than an ASSERT, because ASSERT macros only work in functions that return
    // void.
    EXPECT_EQ(compress2(compressed.data(), &size, filtered.data(), static_cast<uLong>(filtered.size()), 6),
              Z_OK);
    compressed.resize(size);

    std::vector<std::uint8_t> out{0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    std::vector<std::uint8_t> header;
    appendBig32(header, static_cast<std::uint32_t>(picture.width));
    appendBig32(header, static_cast<std::uint32_t>(picture.height));
    // Bit depth 8, colour type 6 (RGBA) or 2 (RGB), then compression, filter method and no
    // interlacing.
    header.insert(header.end(), {8, static_cast<std::uint8_t>(withAlpha ? 6 : 2), 0, 0, 0});
    appendChunk(out, "IHDR", header);
    appendChunk(out, "tEXt", {'a', 0, 'b'});  // an ancillary chunk is skipped
    // The added 1 makes up for the division's remainder, so there are never more than `chunks`
    // pieces: 100 bytes in 3 are cut into 34, 34 and 32.
    const std::size_t piece = compressed.size() / static_cast<std::size_t>(chunks) + 1;
    for (std::size_t at = 0; at < compressed.size(); at += piece) {
        const std::size_t end = std::min(compressed.size(), at + piece);
        appendChunk(out, "IDAT",
                    std::vector<std::uint8_t>(compressed.begin() + static_cast<std::ptrdiff_t>(at),
                                              compressed.begin() + static_cast<std::ptrdiff_t>(end)));
    }
    appendChunk(out, "IEND", {});
    return out;
}

TEST(PngCodec, WhatItWritesReadsBackExactlyWithAlpha) {
    const PngPicture picture = patterned(320, 200, false);
    const std::vector<std::uint8_t> bytes = testsupport::encodePng(picture);
    const PngPicture back = testsupport::decodePng(bytes, "round trip");
    EXPECT_EQ(back.width, 320);
    EXPECT_EQ(back.height, 200);
    EXPECT_EQ(testsupport::pictureDifference(picture, back), "");
    // 8-bit RGBA, not interlaced.
    EXPECT_EQ(bytes[24], 8);
    // The header's data starts at byte 16, after the signature, length and type. Width and height
    // fill 8 bytes, which puts the depth at 24, the colour type at 25 and the interlace flag at
    // 28.
    EXPECT_EQ(bytes[25], 6);
    EXPECT_EQ(bytes[28], 0);
}

// Eleven rows use each of the five filters at least twice, for both pixel sizes.
TEST(PngCodec, ReadsEveryRowFilterAndSplitImageData) {
    for (const bool withAlpha : {true, false}) {
        const PngPicture picture = patterned(23, 11, !withAlpha);
        const PngPicture back = testsupport::decodePng(foreignPng(picture, withAlpha, 3), "foreign");
        EXPECT_EQ(testsupport::pictureDifference(picture, back), "") << (withAlpha ? "RGBA" : "RGB");
    }
}

TEST(PngCodec, DamagedFilesFailNamingTheFault) {
    const std::vector<std::uint8_t> good = foreignPng(patterned(16, 8, true), true, 2);
    // IHDR is 12 + 13 bytes and the text chunk 12 + 3, so the first IDAT starts at byte 48.
    // Changing the chunks that foreignPng writes before it moves this offset.
    const std::size_t firstIdat = 8 + 25 + 15;  // signature, IHDR, tEXt
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        const char* message;
    };
    std::vector<Case> cases;
    {
        std::vector<std::uint8_t> b = good;
        b[1] = 'Q';
        cases.push_back({"signature", b, "no PNG signature"});
    }
    {
        std::vector<std::uint8_t> b = good;
        // Skips the 8 bytes of length and type. The stored CRC stays as it was and no longer fits
        // the data.
        b[firstIdat + 9] ^= 0x40;  // a byte of the first image data
        cases.push_back({"flipped data byte", b, "CRC mismatch in the IDAT chunk"});
    }
    {
        std::vector<std::uint8_t> b = good;
        b[firstIdat] = 0x7F;  // the length's top byte
        cases.push_back({"chunk longer than the file", b, "more than the file holds"});
    }
    // The empty IEND chunk is exactly the last 12 bytes.
    cases.push_back(
        {"cut before IEND", std::vector<std::uint8_t>(good.begin(), good.end() - 12), "no IEND chunk"});
    {
        // Keeps only the signature and adds a correct header with depth 16. There is no image data
        // at all, so the depth must be reported ahead of that.
        std::vector<std::uint8_t> b(good.begin(), good.begin() + 8);
        std::vector<std::uint8_t> header;
        appendBig32(header, 4);
        appendBig32(header, 4);
        header.insert(header.end(), {16, 6, 0, 0, 0});
        appendChunk(b, "IHDR", header);
        appendChunk(b, "IEND", {});
        cases.push_back({"16-bit", b, "only 8-bit images"});
    }
    {
        // Image data of the right chunks but too short for the image.
        PngPicture small = patterned(16, 8, true);
        std::vector<std::uint8_t> b = foreignPng(small, true, 1);
        std::vector<std::uint8_t> header;
        appendBig32(header, 16);
        appendBig32(header, 9);  // one row more than the data holds
        header.insert(header.end(), {8, 6, 0, 0, 0});
        std::vector<std::uint8_t> replaced(b.begin(), b.begin() + 8);
        // Written as a new chunk so that its CRC is right; patching the height in place would be
        // reported as a CRC mismatch instead.
        appendChunk(replaced, "IHDR", header);
        // The old signature and header take 8 + 25 = 33 bytes; everything after them is kept.
        replaced.insert(replaced.end(), b.begin() + 33, b.end());
        // A row is 1 + 16 x 4 = 65 bytes, so 8 rows give 520 and the 9 announced need 585.
        cases.push_back({"data too short", replaced, "the image data holds 520 bytes, not 585"});
    }
    for (const Case& c : cases) {
        try {
            testsupport::decodePng(c.bytes, "damaged.png");
            // Reached only if decoding did not throw. The failure is not fatal, so the remaining
            // cases still run.
            ADD_FAILURE() << c.what << ": no error";
        } catch (const std::runtime_error& error) {
            const std::string message = error.what();
            EXPECT_NE(message.find("damaged.png"), std::string::npos) << c.what << ": " << message;
            EXPECT_NE(message.find(c.message), std::string::npos) << c.what << ": " << message;
        }
    }
}

}  // namespace
