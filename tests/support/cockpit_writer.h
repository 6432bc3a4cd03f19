#pragma once
// Writer of the tagged cockpit files (.SCR, .BMP, .PAL, .FNT): the inverse of their readers. It
// builds chunks and containers with any tag and length word, codes BIN payloads with the cockpit
// run-length and LZW codecs (or takes hand-made code streams), and lays out INF and EGA data, so
// that every reader error can be shown by the smallest file that causes it.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "gamedata/fnt_font.h"
#include "gamedata/main_image.h"
#include "gamedata/picture_set.h"

namespace testsupport {

// Tag (as given, cut or padded with blanks to four bytes), length word, data. The length word is the
// data's length with bit 31 for a container, unless one is given.
ByteImage cockpitChunk(std::string_view tag, const ByteImage& data, bool container = false,
                       std::optional<std::uint32_t> lengthWord = std::nullopt);
// A container chunk of the children one after the other.
ByteImage cockpitContainer(std::string_view tag, const std::vector<ByteImage>& children);
ByteImage joinBytes(const std::vector<ByteImage>& parts);

// Codec 1: runs of three or more equal bytes as run controls, the rest as literals, 127 at most each.
ByteImage encodeCockpitRle(ByteSpan decoded);
// Codec 2: greedy LZW in step with the decoder's dictionary and code widths (no clear code).
ByteImage encodeCockpitLzw(ByteSpan decoded);

struct CockpitLzwCode {
    std::uint32_t code = 0;
    std::uint32_t width = 9;
};
// Codes packed least-significant bit first, each in its own width; the last byte padded with zeros.
ByteImage packCockpitLzwCodes(const std::vector<CockpitLzwCode>& codes);

// BIN data: codec byte, 32-bit little-endian decoded size, coded bytes.
ByteImage cockpitBinData(std::uint8_t codec, std::uint32_t decodedSize, const ByteImage& coded);
// BIN data of decoded bytes coded with codec 1 or 2.
ByteImage cockpitBinData(ByteSpan decoded, std::uint8_t codec);

// INF data: the count, the widths, the heights (each 16 bits, any values).
ByteImage cockpitInfData(std::uint16_t count, const std::vector<std::uint16_t>& widths,
                         const std::vector<std::uint16_t>& heights);
ByteImage cockpitInfData(const std::vector<PicsImage>& pictures);
// The pictures' pixel bytes one after the other, as a BMP's BIN decodes.
ByteImage cockpitPictureBytes(const std::vector<PicsImage>& pictures);
// "BMP:" container holding "INF:" and "BIN:".
ByteImage cockpitBmpFile(const std::vector<PicsImage>& pictures, std::uint8_t codec = 2);

// EGA data: 4 banks x 16 entries of 16 bits, the colour number in the low byte and `highByte` above.
using CockpitPaletteBanks = std::array<std::array<std::uint8_t, 16>, 4>;
ByteImage cockpitEgaData(const CockpitPaletteBanks& banks, std::uint8_t highByte = 0);
// "PAL:" container holding "EGA:".
ByteImage cockpitPalFile(const CockpitPaletteBanks& banks);

// "SCR:" container holding "BIN:" of the packed 320x200 4-bit backdrop (32000 bytes).
ByteImage cockpitScrFile(const ByteImage& packed, std::uint8_t codec = 2);
// The packed bytes of a 320 x 200 picture (its pixel rows are already in that layout).
ByteImage packedBackdrop(const PicsImage& picture);

// "FNT:" chunk holding the font's payload.
ByteImage cockpitFntFile(const FntFont& font);

// Invented content. A backdrop: frame, view window (nibble 0), instrument boxes and the label.
PicsImage inventedBackdrop(std::string_view label, std::uint8_t seed);
// Four banks of EGA colour numbers, each a permutation chosen by the seed.
CockpitPaletteBanks inventedPaletteBanks(std::uint8_t seed);
// `count` invented pictures of varied sizes near width x height, labelled "<label><n>".
std::vector<PicsImage> inventedSpriteSheet(std::string_view label, std::int32_t count, std::int32_t width,
                                           std::int32_t height);
// The retreat prompt's 112 x 27 source picture.
PicsImage inventedPromptPicture();

// A chassis picture as the large picture file would hold it: white outline (shown 15) and purple
// armour (shown 5 and 13) on a grey body, a shape chosen by the index.
PicsImage inventedChassisPicture(std::int32_t index);
// A 152 x 193 status bitmap on which the chassis picture registers exactly at (x, y): its white
// pixels are nibble 15 there, its purple ones nibble 0, and no other pixel is 15.
PicsImage statusBitmapFor(const PicsImage& chassisPicture, std::int32_t x, std::int32_t y,
                          std::string_view label);

struct CockpitFile {
    std::string name;
    ByteImage bytes;
};

// The status bitmaps in the registration's order.
inline constexpr std::array<std::string_view, 8> kStatusBitmapNames = {
    "KES.BMP", "TAL.BMP", "OST.BMP", "DRV.BMP", "TES.BMP", "MRD.BMP", "SKL.BMP", "CZT.BMP"};

// Every cockpit file of the expected-file table: the five backdrops, the sprite sheets, the status
// bitmaps, the four palettes and "6X6B.FNT". The status bitmaps fit the given chassis pictures (in
// kStatusBitmapNames order), or inventedChassisPicture(0..7) when none are given.
std::vector<CockpitFile> syntheticCockpitFiles(const std::vector<PicsImage>& chassisPictures = {});

}  // namespace testsupport
