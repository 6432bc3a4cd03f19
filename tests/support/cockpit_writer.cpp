/*
 * Builds tagged cockpit files in memory and fills them with drawn test content. Data goes from a
 * picture, palette or font into a BIN, INF, EGA or font body, BIN bodies passing through a codec,
 * and ends in cockpitChunk, which puts the tag and length in front. The lower functions write
 * counts, sizes and length words as they are told, so a test can make them disagree with the data,
 * while the higher ones derive them from the pictures. The drawing functions depend on their index
 * or seed alone, so syntheticCockpitFiles gives the same set for the same input.
 */
#include "tests/support/cockpit_writer.h"

#include <algorithm>
#include <map>
#include <stdexcept>
#include <string>
#include <utility>

#include "tests/support/fnt_writer.h"
#include "tests/support/pics_writer.h"

namespace testsupport {
namespace {

// Set in the length word of a chunk whose data is itself a series of chunks; the lower 31 bits
// stay the byte length.
constexpr std::uint32_t kContainerBit = 0x80000000u;

void appendU16(ByteImage& out, std::uint16_t value) {
    out.push_back(static_cast<std::uint8_t>(value & 0xFF));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}

void appendU32(ByteImage& out, std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<std::uint8_t>((value >> shift) & 0xFF));
}

// Nibble values that the drawing shows as these palette entries (through nibblePaletteMap).
constexpr std::uint8_t kShownBlack = 1;     // entry 0
constexpr std::uint8_t kShownPurple = 0;    // entry 5
constexpr std::uint8_t kShownMagenta = 15;  // entry 13
constexpr std::uint8_t kShownGrey = 3;      // entry 7
constexpr std::uint8_t kShownWhite = 2;     // entry 15

// Nothing is clipped here, so the caller keeps the box inside the picture. A width or height of
// zero draws nothing.
void fillBox(PicsImage& picture, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h,
             std::uint8_t nibble) {
    for (std::int32_t row = y; row < y + h; ++row) {
        for (std::int32_t column = x; column < x + w; ++column)
            setNibble(picture, column, row, nibble);
    }
}

// The one-pixel frame lies inside the box: its last row is y + h - 1 and its last column x + w -
// 1.
void outlineBox(PicsImage& picture, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h,
                std::uint8_t nibble) {
    fillBox(picture, x, y, w, 1, nibble);
    fillBox(picture, x, y + h - 1, w, 1, nibble);
    fillBox(picture, x, y, 1, h, nibble);
    fillBox(picture, x + w - 1, y, 1, h, nibble);
}

}  // namespace

// A given length word replaces the computed one whole, container bit included, so a caller who
// wants a wrong length on a container must set bit 31 too. Without one, a container of 10 data
// bytes gets 0x8000000A, stored as 0A 00 00 80.
ByteImage cockpitChunk(std::string_view tag, const ByteImage& data, bool container,
                       std::optional<std::uint32_t> lengthWord) {
    ByteImage out;
    for (std::size_t k = 0; k < 4; ++k)
        out.push_back(static_cast<std::uint8_t>(k < tag.size() ? tag[k] : ' '));
    const auto length = static_cast<std::uint32_t>(data.size());
    appendU32(out, lengthWord.value_or(container ? (length | kContainerBit) : length));
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

ByteImage joinBytes(const std::vector<ByteImage>& parts) {
    ByteImage out;
    for (const ByteImage& part : parts)
        out.insert(out.end(), part.begin(), part.end());
    return out;
}

ByteImage cockpitContainer(std::string_view tag, const std::vector<ByteImage>& children) {
    return cockpitChunk(tag, joinBytes(children), true);
}

// Bytes between literalStart and p are waiting to go out as literals. A control byte with bit 7
// set repeats the next byte, one without it announces that many plain bytes; seven bits are left
// for the count, hence the limit of 127. For example A A A B C becomes 83 A 02 B C.
ByteImage encodeCockpitRle(ByteSpan decoded) {
    ByteImage out;
    std::size_t p = 0;
    std::size_t literalStart = 0;
    // A long stretch is cut into blocks: 300 literals go out as 127, 127 and 46. With nothing
    // waiting, no control byte is written.
    const auto flushLiterals = [&](std::size_t end) {
        while (literalStart < end) {
            const std::size_t n = std::min<std::size_t>(127, end - literalStart);
            out.push_back(static_cast<std::uint8_t>(n));
            out.insert(out.end(), decoded.begin() + static_cast<std::ptrdiff_t>(literalStart),
                       decoded.begin() + static_cast<std::ptrdiff_t>(literalStart + n));
            literalStart += n;
        }
    };
    while (p < decoded.size()) {
        std::size_t run = 1;
        while (p + run < decoded.size() && run < 127 && decoded[p + run] == decoded[p])
            ++run;
        // A pair saves nothing as a run, since control and value also take two bytes, and it would
        // split the literals around it. Waiting literals must be flushed before the run control,
        // or the decoded bytes would change order.
        if (run >= 3) {
            flushLiterals(p);
            out.push_back(static_cast<std::uint8_t>(0x80 | run));
            out.push_back(decoded[p]);
            p += run;
            literalStart = p;
        } else {
            p += run;
        }
    }
    flushLiterals(decoded.size());
    return out;
}

// Strings are kept as pairs of a prefix code and one more byte. Codes 0 to 255 are the single
// bytes and strings start at 257, so 256 is never sent. Four bytes of 65 give the codes 65, 257,
// 65: here 257 is sent before the decoder has stored it, so the decoder must build it from the
// previous string and that string's first byte.
ByteImage encodeCockpitLzw(ByteSpan decoded) {
    std::vector<CockpitLzwCode> codes;
    if (decoded.empty())
        return {};
    std::map<std::pair<std::uint32_t, std::uint8_t>, std::uint32_t> dictionary;
    std::uint32_t nextEntry = 257;    // the encoder's next string, one ahead of the decoder's
    std::uint64_t decoderNext = 257;  // the decoder's next free code when it reads the coming code
    std::uint32_t width = 9;
    const auto emit = [&](std::uint32_t code) {
        codes.push_back({code, width});
        // The decoder can store nothing on the first code, having no previous string, and stores
        // one string on each later code. The width must follow its count, not the encoder's: after
        // 256 codes decoderNext is 512, so the first 256 codes take 9 bits and the next takes 10.
        // Growth ends at 12 bits.
        if (codes.size() >= 2) {
            ++decoderNext;
            if (decoderNext >= (1u << width) && width < 12)
                ++width;
        }
    };
    std::uint32_t current = decoded[0];
    for (std::size_t k = 1; k < decoded.size(); ++k) {
        const std::uint8_t byte = decoded[k];
        const auto found = dictionary.find({current, byte});
        if (found != dictionary.end()) {
            current = found->second;
            continue;
        }
        emit(current);
        // Code 4095 is the last that fits in 12 bits. After that the dictionary is frozen and
        // coding goes on with the strings it has.
        if (nextEntry < 4096)
            dictionary[{current, byte}] = nextEntry++;
        // The byte that broke the match was not part of the emitted string, so it begins the next
        // one.
        current = byte;
    }
    // The loop emits a string only when a match breaks, so the last one is still waiting here.
    emit(current);
    return packCockpitLzwCodes(codes);
}

// Codes cross byte borders freely. Two codes of value 1 at 9 bits set bits 0 and 9, which gives 01
// 02 00. Bits of a code above its width are dropped, and a width must not exceed 32, the size of
// the code being shifted.
ByteImage packCockpitLzwCodes(const std::vector<CockpitLzwCode>& codes) {
    ByteImage out;
    std::uint64_t bit = 0;
    for (const CockpitLzwCode& code : codes) {
        for (std::uint32_t k = 0; k < code.width; ++k, ++bit) {
            if (bit / 8 >= out.size())
                out.push_back(0);
            if ((code.code >> k & 1u) != 0)
                out[static_cast<std::size_t>(bit / 8)] |= static_cast<std::uint8_t>(1u << (bit & 7));
        }
    }
    return out;
}

// Neither the codec number nor the decoded size is compared with the coded bytes, which lets a
// test pair a valid stream with a wrong header.
ByteImage cockpitBinData(std::uint8_t codec, std::uint32_t decodedSize, const ByteImage& coded) {
    ByteImage out{codec};
    appendU32(out, decodedSize);
    out.insert(out.end(), coded.begin(), coded.end());
    return out;
}

// The size field holds the length before coding. Other codec numbers are refused because there is
// no encoder for them; use the overload above to write one.
ByteImage cockpitBinData(ByteSpan decoded, std::uint8_t codec) {
    if (codec != 1 && codec != 2)
        throw std::invalid_argument("cockpit BIN codec must be 1 or 2");
    return cockpitBinData(codec, static_cast<std::uint32_t>(decoded.size()),
                          codec == 1 ? encodeCockpitRle(decoded) : encodeCockpitLzw(decoded));
}

// All widths come before the first height. Pictures of 5 x 7 and 6 x 8 give the 16-bit values 2,
// 5, 6, 7, 8. The count is independent of both lists, so it can be made to disagree with them.
ByteImage cockpitInfData(std::uint16_t count, const std::vector<std::uint16_t>& widths,
                         const std::vector<std::uint16_t>& heights) {
    ByteImage out;
    appendU16(out, count);
    for (const std::uint16_t w : widths)
        appendU16(out, w);
    for (const std::uint16_t h : heights)
        appendU16(out, h);
    return out;
}

ByteImage cockpitInfData(const std::vector<PicsImage>& pictures) {
    std::vector<std::uint16_t> widths, heights;
    for (const PicsImage& picture : pictures) {
        widths.push_back(static_cast<std::uint16_t>(picture.width));
        heights.push_back(static_cast<std::uint16_t>(picture.height));
    }
    return cockpitInfData(static_cast<std::uint16_t>(pictures.size()), widths, heights);
}

// There is no separator or padding between pictures, so their borders can be found only from the
// sizes in INF. The order must therefore match that of cockpitInfData.
ByteImage cockpitPictureBytes(const std::vector<PicsImage>& pictures) {
    ByteImage out;
    for (const PicsImage& picture : pictures)
        out.insert(out.end(), picture.pixels.begin(), picture.pixels.end());
    return out;
}

ByteImage cockpitBmpFile(const std::vector<PicsImage>& pictures, std::uint8_t codec) {
    return cockpitContainer("BMP:",
                            {cockpitChunk("INF:", cockpitInfData(pictures)),
                             cockpitChunk("BIN:", cockpitBinData(cockpitPictureBytes(pictures), codec))});
}

// The result is 128 bytes: 4 banks of 16 entries, two bytes each, bank after bank.
ByteImage cockpitEgaData(const CockpitPaletteBanks& banks, std::uint8_t highByte) {
    ByteImage out;
    for (const auto& bank : banks) {
        for (const std::uint8_t colour : bank) {
            out.push_back(colour);
            out.push_back(highByte);
        }
    }
    return out;
}

ByteImage cockpitPalFile(const CockpitPaletteBanks& banks) {
    return cockpitContainer("PAL:", {cockpitChunk("EGA:", cockpitEgaData(banks))});
}

ByteImage cockpitScrFile(const ByteImage& packed, std::uint8_t codec) {
    return cockpitContainer("SCR:", {cockpitChunk("BIN:", cockpitBinData(packed, codec))});
}

// Two pixels share a byte, so 160 bytes a row over 200 rows give the 32000 bytes of a backdrop; a
// picture of another size would break that layout.
ByteImage packedBackdrop(const PicsImage& picture) {
    if (picture.width != 320 || picture.height != 200)
        throw std::invalid_argument("a backdrop is 320 x 200");
    return picture.pixels;
}

ByteImage cockpitFntFile(const FntFont& font) {
    return cockpitChunk("FNT:", fntPayload(font));
}

// The seed varies the body colour from 8 to 11 and the size of the view window. The window moves
// right by 4 and narrows by 8 per step of seed % 3, so it stays centred: seed 1 gives columns 16
// to 303.
PicsImage inventedBackdrop(std::string_view label, std::uint8_t seed) {
    const auto body = static_cast<std::uint8_t>(8 + seed % 4);
    PicsImage picture = blankPicture(0, 320, 200, body);
    outlineBox(picture, 0, 0, 320, 200, 7);
    outlineBox(picture, 2, 2, 316, 196, 15);
    // The window onto the 3D view, then the instrument bays of the lower panel.
    fillBox(picture, 12 + seed % 3 * 4, 8, 296 - seed % 3 * 8, 100 - seed % 2 * 8, 0);
    // The filling starts two pixels inside the frame, which leaves a one-pixel ring of body colour
    // between them.
    outlineBox(picture, 118, 115, 76, 71, 14);
    fillBox(picture, 120, 117, 72, 67, 2);
    for (std::int32_t k = 0; k < 3; ++k) {
        // The bays start at columns 12, 64 and 206, two to the left of the centre instrument and
        // one to its right. Their fill runs from 1 to 6, so it differs from the window's 0 and the
        // frame's 15.
        const std::int32_t x = k < 2 ? 12 + k * 52 : 206;
        fillBox(picture, x, 120, 46, 60, static_cast<std::uint8_t>(1 + (seed + k) % 6));
        outlineBox(picture, x, 120, 46, 60, 15);
    }
    // A 4 x 4 grid of swatches puts each of the sixteen nibble values into the picture, so a
    // decoder that mixes up any of them shows it.
    for (std::int32_t k = 0; k < 16; ++k)
        fillBox(picture, 256 + (k % 4) * 14, 122 + (k / 4) * 14, 10, 10, static_cast<std::uint8_t>(k));
    drawLabel(picture, 210, 186, label, 15);
    return picture;
}

CockpitPaletteBanks inventedPaletteBanks(std::uint8_t seed) {
    CockpitPaletteBanks banks{};
    for (std::size_t b = 0; b < banks.size(); ++b) {
        // An odd step visits all sixteen colours.
        const std::uint32_t step = 1 + 2 * ((seed + b) % 8);
        // An odd step shares no factor with 16, so no colour repeats within a bank, and adding the
        // seed just rotates the order. Seed 1 in bank 0 has step 3 and gives 1, 4, 7, 10, 13, 0
        // and so on.
        for (std::uint32_t i = 0; i < 16; ++i)
            banks[b][i] = static_cast<std::uint8_t>((i * step + seed) & 15u);
    }
    return banks;
}

// Widths cycle through three values and heights through two, so neighbours differ in size and a
// reader that applies the first picture's size to the whole sheet goes wrong.
std::vector<PicsImage> inventedSpriteSheet(std::string_view label, std::int32_t count, std::int32_t width,
                                           std::int32_t height) {
    std::vector<PicsImage> pictures;
    for (std::int32_t n = 0; n < count; ++n) {
        pictures.push_back(
            inventedPicture(n, width + n % 3, height + n % 2, std::string(label) + std::to_string(n)));
    }
    return pictures;
}

// The frame fills columns 0 to 106. The five columns after it hold nibble 12, which appears
// nowhere else in the picture, so a crop that is too wide is easy to detect.
PicsImage inventedPromptPicture() {
    PicsImage picture = blankPicture(0, 112, 27, 1);
    outlineBox(picture, 0, 0, 107, 27, 15);
    outlineBox(picture, 2, 2, 103, 23, 9);
    fillBox(picture, 107, 0, 5, 27, 12);  // beyond the kept columns
    return picture;
}

// Indices 0 to 7 all give different sizes, from 44 x 70 for 0 to 62 x 78 for 7. Even indices are
// boxes, odd ones ellipses whose corners keep the black background.
PicsImage inventedChassisPicture(std::int32_t index) {
    const std::int32_t width = 44 + 6 * (index % 4);
    const std::int32_t height = 70 + 8 * (index % 3);
    PicsImage picture = blankPicture(100 + index, width, height, kShownBlack);
    const bool rounded = index % 2 == 1;
    // Coordinates are doubled because an even width puts the centre between two pixels. Dividing
    // by the squared radii is avoided by multiplying through, which makes the limit 4 * rx * rx *
    // ry * ry. At width 50, rx is 24 and column 0 has dx = -49; since 49 * 49 exceeds 4 * 24 * 24,
    // that column stays outside.
    const std::int64_t cx2 = width - 1, cy2 = height - 1;
    const std::int64_t rx = (width - 1) / 2, ry = (height - 1) / 2;
    for (std::int32_t y = 0; y < height; ++y) {
        for (std::int32_t x = 0; x < width; ++x) {
            const std::int64_t dx = 2 * x - cx2, dy = 2 * y - cy2;
            const std::int64_t reach = rounded ? dx * dx * ry * ry + dy * dy * rx * rx : 0;
            const std::int64_t limit = 4 * rx * rx * ry * ry;
            if (rounded && reach > limit)
                continue;
            // On an ellipse the white band is where the squared distance exceeds 70 percent of the
            // limit, roughly the outer sixth of the radius. A box gets a one-pixel border.
            const bool edge =
                rounded ? reach > limit * 7 / 10 : (x == 0 || y == 0 || x == width - 1 || y == height - 1);
            if (edge)
                setNibble(picture, x, y, kShownWhite);
            else
                setNibble(picture, x, y, kShownGrey);
        }
    }
    // Armour plates: a chest plate, two leg plates of the other purple, one arm plate.
    fillBox(picture, width / 2 - 6, height / 4, 12, 10, kShownPurple);
    // The plates come after the body because they replace what they cover. The two leg plates
    // mirror each other about the middle.
    fillBox(picture, width / 2 - 10, height * 3 / 5, 6, 12, kShownMagenta);
    fillBox(picture, width / 2 + 4, height * 3 / 5, 6, 12, kShownMagenta);
    // This plate is on one side only and grows with the index, so the picture differs from its
    // mirror image.
    fillBox(picture, 6, height / 3, 5, 8 + index, kShownPurple);
    return picture;
}

// The picture must lie wholly inside 152 x 193. Touching the border is allowed, since x + width
// may equal 152.
PicsImage statusBitmapFor(const PicsImage& chassisPicture, std::int32_t x, std::int32_t y,
                          std::string_view label) {
    if (x < 0 || y < 0 || x + chassisPicture.width > 152 || y + chassisPicture.height > 193)
        throw std::invalid_argument("the chassis picture does not fit the status bitmap there");
    // Background, frame and label use 7, 8 and 9, never 15 or 0, so those two values can come only
    // from the chassis. They are drawn first because a label drawn later could overwrite chassis
    // pixels.
    PicsImage status = blankPicture(0, 152, 193, 7);
    outlineBox(status, 0, 0, 152, 193, 8);
    drawLabel(status, 4, 4, label, 9);
    for (std::int32_t row = 0; row < chassisPicture.height; ++row) {
        for (std::int32_t column = 0; column < chassisPicture.width; ++column) {
            // Colours are compared as shown, not as stored. Stored nibble 2 shows as 15 and
            // becomes 15 here, while stored 15 shows as 13 and becomes 0. Black pixels are
            // skipped, so the status background remains around the shape.
            const std::uint8_t shown = nibblePaletteMap[chassisPicture.nibbleAt(column, row)];
            std::uint8_t nibble = 8;  // the body: any colour but white
            if (shown == 15)
                nibble = 15;
            else if (shown == 5 || shown == 13)
                nibble = 0;
            else if (shown == 0)
                continue;
            setNibble(status, x + column, y + row, nibble);
        }
    }
    return status;
}

// Pass either no pictures or exactly one for each name in kStatusBitmapNames; the position in the
// list decides which file a picture goes to.
std::vector<CockpitFile> syntheticCockpitFiles(const std::vector<PicsImage>& chassisPictures) {
    if (!chassisPictures.empty() && chassisPictures.size() != kStatusBitmapNames.size())
        throw std::invalid_argument("one chassis picture per status bitmap");
    std::vector<CockpitFile> files;
    const std::pair<const char*, const char*> backdrops[] = {{"LIGHT.SCR", "LIGHT"},
                                                             {"MEDIUM.SCR", "MEDIUM"},
                                                             {"HEAVY.SCR", "HEAVY"},
                                                             {"MAP.SCR", "MAP"},
                                                             {"STATUS.SCR", "STATUS"}};
    std::uint8_t seed = 0;
    for (const auto& [name, label] : backdrops) {
        // Both codecs appear among the backdrops.
        files.push_back({name, cockpitScrFile(packedBackdrop(inventedBackdrop(label, seed)),
                                              seed % 2 == 0 ? std::uint8_t{2} : std::uint8_t{1})});
        ++seed;
    }
    struct Sheet {
        const char* name;
        const char* label;
        std::int32_t count, width, height;
    };
    // An empty label leaves the picture number alone as the text. These sheets use the default
    // codec 2; the prompt below uses codec 1, so BMP files also cover both.
    const Sheet sheets[] = {{"STRUTS.BMP", "S", 12, 32, 30}, {"COCKPIT.BMP", "C", 8, 24, 16},
                            {"HUD_NUMS.BMP", "", 12, 5, 7},  {"HUD_CYAN.BMP", "", 12, 5, 7},
                            {"DIGITS.BMP", "", 10, 6, 8},    {"DOTS.BMP", "", 4, 3, 3},
                            {"POINT.BMP", "", 2, 7, 7},      {"SM_MECHS.BMP", "M", 10, 40, 48}};
    for (const Sheet& sheet : sheets) {
        files.push_back({sheet.name, cockpitBmpFile(inventedSpriteSheet(sheet.label, sheet.count, sheet.width,
                                                                        sheet.height))});
    }
    files.push_back({"PROMPT.BMP", cockpitBmpFile({inventedPromptPicture()}, 1)});
    for (std::size_t k = 0; k < kStatusBitmapNames.size(); ++k) {
        const PicsImage chassis = chassisPictures.empty()
                                      ? inventedChassisPicture(static_cast<std::int32_t>(k))
                                      : chassisPictures[k];
        // The chassis is centred across and starts at row 14, or higher if it would run off the
        // bottom: a height of 185 gives row 8. A picture too large for the bitmap still reaches
        // statusBitmapFor, which throws.
        const std::int32_t x = (152 - chassis.width) / 2;
        const std::int32_t y = std::max<std::int32_t>(0, std::min<std::int32_t>(14, 193 - chassis.height));
        const std::string name(kStatusBitmapNames[k]);
        files.push_back({name, cockpitBmpFile({statusBitmapFor(chassis, x, y, name.substr(0, 3))})});
    }
    const char* palettes[] = {"ARCTIC.PAL", "DESERT.PAL", "DMGPAL.PAL", "TROPIC.PAL"};
    seed = 0;
    for (const char* name : palettes)
        files.push_back({name, cockpitPalFile(inventedPaletteBanks(seed++))});
    files.push_back({"6X6B.FNT", cockpitFntFile(inventedFont(6, 6, 32, 96))});
    return files;
}

}  // namespace testsupport
