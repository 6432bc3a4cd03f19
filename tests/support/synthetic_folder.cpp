/*
 * Builds an invented data folder in memory and writes it to disk. Helpers draw pictures as palette
 * nibbles, place texts with their pointers in the main image, and lay pictures out by their
 * position in half bytes; the writers from the support headers turn the results into file bytes.
 * syntheticFolderFiles gathers these files, sorts them by name and checks their number, and
 * writeSyntheticFolder hands the list to writeNamedFiles. The functions share no changing state:
 * they work from fixed tables, labels and seeds.
 */
#include "tests/support/synthetic_folder.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <tuple>

#include "gamedata/raw_pictures.h"
#include "gamedata/terrain_themes.h"
#include "tests/support/chassis_model_fixture.h"
#include "tests/support/cockpit_writer.h"
#include "tests/support/fnt_writer.h"
#include "tests/support/main_image_builder.h"
#include "tests/support/model_table_writer.h"
#include "tests/support/mus_writer.h"
#include "tests/support/pics_file_writer.h"
#include "tests/support/pics_writer.h"
#include "tests/support/speaker_bank_writer.h"

namespace testsupport {
namespace {

// Nibbles by the colour they show through the pictures' palette map.
constexpr std::uint8_t kShownBlack = 1;
constexpr std::uint8_t kShownWhite = 2;
constexpr std::uint8_t kShownGrey = 3;
constexpr std::uint8_t kShownDarkGrey = 4;
// Purple is nibble 0, so a zeroed picture would show purple; chassisArt therefore starts from
// kShownBlack.
constexpr std::uint8_t kShownPurple = 0;
constexpr std::uint8_t kShownMagenta = 15;

// ---- The main image ------------------------------------------------------------------------

constexpr std::uint64_t kHouseDefeatTable = 41361;
constexpr std::uint64_t kHouseVictoryTable = 41834;
// The texts lie in the data segment, behind its 16-bit pointers.
constexpr std::uint64_t kHouseTextsOffset = 42200;

std::string houseResultText(std::size_t house, bool victory) {
    const std::string name = "HOUSE " + std::to_string(house);
    if (victory)
        return name + " VICTORY\r\nTHE EMPLOYER THANKS THE UNIT\r\nA BONUS OF " + std::to_string(10 + house) +
               " IS PAID";
    return name + " DEFEAT\r\nTHE EMPLOYER WANTS A BETTER SHOWING";
}

// The texts are packed from kHouseTextsOffset, five defeats and then five victories, and each
// pointer table is placed once its texts are down. With its terminator a defeat takes 52 bytes and
// a victory 69, so the last text ends at 42200 + 260 + 345 = 42805. The ending prologue starts at
// 42807, which leaves two bytes for longer wording.
void placeHouseResultTexts(MainImageBuilder& builder) {
    std::uint64_t at = kHouseTextsOffset;
    for (const bool victory : {false, true}) {
        std::string pointers;
        for (std::size_t house = 0; house < 5; ++house) {
            std::string text = houseResultText(house, victory);
            text.push_back('\0');
            // A pointer is the offset in the image less 0x8D00. The first text gives 42200 - 36096
            // = 6104 = 0x17D8, stored low byte first as D8 17.
            const std::uint64_t pointer = at - 0x8D00;
            pointers.push_back(static_cast<char>(pointer & 0xFF));
            pointers.push_back(static_cast<char>(pointer >> 8));
            builder.placeBytes("house result text", at, text);
            at += text.size();
        }
        builder.placeBytes(victory ? "house victory texts" : "house defeat texts",
                           victory ? kHouseVictoryTable : kHouseDefeatTable, pointers);
    }
}

// The debrief's chassis names: ten pointers, then the names they lead to.
constexpr std::uint64_t kChassisNamePointers = 47984;
// Ten pointers of 2 bytes fill 47984 to 48003, so an eleventh would overlap the first name.
constexpr std::uint64_t kChassisNamesOffset = 48004;

// The size of names before each append is where the next name starts. A name takes 10 bytes with
// its terminator, so the pointers run 0x2E84, 0x2E8E and so on.
void placeChassisNames(MainImageBuilder& builder) {
    std::string pointers;
    std::string names;
    for (int type = 0; type < 10; ++type) {
        const std::uint64_t pointer = kChassisNamesOffset + names.size() - 0x8D00;
        pointers.push_back(static_cast<char>(pointer & 0xFF));
        pointers.push_back(static_cast<char>(pointer >> 8));
        names += "CHASSIS " + std::to_string(type);
        names.push_back('\0');
    }
    builder.placeBytes("chassis name pointers", kChassisNamePointers, pointers);
    builder.placeBytes("chassis names", kChassisNamesOffset, names);
}

// The ending's prologue: nine lines at its fixed place.
void placeEndingPrologue(MainImageBuilder& builder) {
    std::string text;
    // The line break goes in front of each line but the first, so the text does not end in an
    // empty line.
    for (int line = 1; line <= 9; ++line)
        text += (line > 1 ? "\r\n" : "") + std::string("PROLOGUE LINE ") + std::to_string(line) +
                " OF THE LONG PEACE";
    text.push_back('\0');
    builder.placeBytes("ending prologue", 0xA737, text);
}

MainImageBuilder syntheticImageBuilder() {
    MainImageBuilder builder;
    builder.placeAllTables().placeCampaignTables().placeNewCampaignTables();
    placeHouseResultTexts(builder);
    placeChassisNames(builder);
    placeEndingPrologue(builder);
    return builder;
}

// ---- Pictures ------------------------------------------------------------------------------

void fillBox(PicsImage& picture, std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1,
             std::uint8_t nibble) {
    // Both corners belong to the box, so columns 17 to 126 are 110 columns. A box whose x1 is
    // below x0 draws nothing.
    for (std::int32_t y = y0; y <= y1; ++y) {
        for (std::int32_t x = x0; x <= x1; ++x)
            setNibble(picture, x, y, nibble);
    }
}

void outlineBox(PicsImage& picture, std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1,
                std::uint8_t nibble) {
    for (std::int32_t x = x0; x <= x1; ++x) {
        setNibble(picture, x, y0, nibble);
        setNibble(picture, x, y1, nibble);
    }
    for (std::int32_t y = y0; y <= y1; ++y) {
        setNibble(picture, x0, y, nibble);
        setNibble(picture, x1, y, nibble);
    }
}

// A part of the walker: a grey box with its outline and an armour plate inside.
void walkerPart(PicsImage& picture, std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1,
                std::uint8_t outline, std::uint8_t armour) {
    fillBox(picture, x0, y0, x1, y1, kShownGrey);
    outlineBox(picture, x0, y0, x1, y1, outline);
    // The plate is inset by 3 pixels and reaches down to the middle row. Smaller boxes go without
    // one; at a difference of 9 both ways, the least that passes, it is 4 columns by 2 rows.
    if (x1 - x0 > 8 && y1 - y0 > 8)
        fillBox(picture, x0 + 3, y0 + 3, x1 - 3, (y0 + y1) / 2, armour);
}

// A walker of boxes filling the picture: head and torso outlined in white (the registration mask),
// arms and legs in dark grey; every part carries an armour plate.
PicsImage chassisArt(std::int32_t index, std::int32_t width, std::int32_t height) {
    PicsImage picture = blankPicture(index, width, height, kShownBlack);
    const std::int32_t shift = index % 3;
    // Part corners are percentages of the picture, rounded down. For index 7, 111 by 182 with
    // shift 1, the head spans columns 42 to 68 and rows 3 to 30. No percentage exceeds 98, so the
    // parts stay inside the picture.
    const auto at = [](std::int32_t size, std::int32_t percent) { return size * percent / 100; };
    walkerPart(picture, at(width, 38), at(height, 2), at(width, 62), at(height, 16 + shift), kShownWhite,
               kShownMagenta);
    // The top of the torso carries the same shift as the bottom of the head, which keeps a narrow
    // gap between them.
    walkerPart(picture, at(width, 24), at(height, 18 + shift), at(width, 76), at(height, 52), kShownWhite,
               kShownPurple);
    walkerPart(picture, at(width, 2), at(height, 20), at(width, 20), at(height, 60 - shift), kShownDarkGrey,
               kShownPurple);
    walkerPart(picture, at(width, 80), at(height, 20), at(width, 97), at(height, 60 - shift), kShownDarkGrey,
               kShownPurple);
    walkerPart(picture, at(width, 28), at(height, 55), at(width, 46), at(height, 98), kShownDarkGrey,
               kShownMagenta);
    walkerPart(picture, at(width, 54), at(height, 55), at(width, 72), at(height, 98), kShownDarkGrey,
               kShownMagenta);
    return picture;
}

// Place and size of one chassis picture. offset counts whole bytes of the decoded data, and phase
// is 1 when the picture starts in the low half of that byte, so its position in half bytes is 2 *
// offset + phase.
struct ChassisDescriptor {
    std::int32_t index;
    std::uint32_t offset;
    std::int32_t width;
    std::int32_t height;
    std::uint8_t phase;
};

// The distinct picture descriptors of the chassis table: the large pictures in status bitmap order,
// then the icons.
constexpr ChassisDescriptor kChassisPictureDescriptors[] = {
    {7, 172045, 111, 182, 1},  {8, 182246, 125, 165, 1},  {9, 192650, 115, 183, 1},
    {10, 203273, 119, 182, 1}, {11, 214203, 135, 187, 0}, {12, 226927, 113, 178, 1},
    {13, 237082, 121, 161, 1}, {14, 246912, 125, 181, 1},
};
constexpr ChassisDescriptor kChassisIconDescriptors[] = {
    {15, 258325, 68, 68, 0}, {16, 260646, 68, 68, 1}, {17, 262968, 68, 68, 0}, {18, 265289, 68, 68, 1},
    {19, 267611, 68, 68, 0}, {20, 269932, 68, 68, 1}, {21, 272254, 68, 68, 0}, {22, 274575, 68, 68, 0},
};

struct HouseRow {
    std::uint32_t offset;
    std::int32_t width;
    std::int32_t height;
    std::uint8_t phase;  // 0: own header
};

constexpr HouseRow kWideRows[] = {{276896, 129, 36, 0},
                                  {279245, 130, 36, 1},
                                  {281595, 129, 36, 0},
                                  {283944, 129, 36, 1},
                                  {286294, 129, 36, 0}};
constexpr HouseRow kSmallRows[] = {
    {296939, 55, 49, 1}, {298320, 55, 49, 1}, {299702, 55, 49, 0}, {301083, 55, 49, 0}, {302464, 55, 49, 0}};
constexpr HouseRow kPlanetRows[] = {
    {303845, 90, 104, 0}, {308534, 90, 104, 0}, {313223, 90, 104, 0}, {317912, 90, 104, 1},
    {322601, 90, 104, 1}, {327291, 90, 104, 0}, {331980, 90, 104, 0}, {336669, 90, 104, 1},
    {341359, 90, 104, 0}, {346048, 90, 104, 0}, {350737, 90, 104, 0}, {355426, 90, 104, 1},
    {360115, 90, 104, 1}, {364804, 90, 104, 1}, {369505, 90, 104, 1}, {374194, 90, 104, 1},
    {378884, 90, 104, 0}, {383573, 90, 104, 0}, {388262, 90, 104, 0}, {392951, 90, 104, 0},
    {397640, 91, 104, 0}, {402433, 90, 104, 1}, {407122, 91, 104, 1}, {411869, 91, 104, 1}};
// Index 14 is skipped, so the row at position 14 has index 15 and the later ones stay one ahead.
// The list must be as long as kPlanetRows, since addHouseRows reads both with one counter.
constexpr std::int32_t kPlanetIndex[] = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11,
                                         12, 13, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24};

SyntheticPicsPicture headed(std::string set, std::int32_t index, std::uint32_t offset, std::int32_t width,
                            std::int32_t height, const std::string& label) {
    return {std::move(set), inventedPicture(index, width, height, label), offset, 0, true, std::nullopt};
}

SyntheticPicsPicture bare(std::string set, std::int32_t index, std::uint32_t offset, std::int32_t width,
                          std::int32_t height, std::uint8_t phase, const std::string& label) {
    return {std::move(set), inventedPicture(index, width, height, label), offset, phase, false, std::nullopt};
}

// Adds the first count rows to a set, numbered by position when indices is null. Phase 0 means a
// header of its own only in these tables: chassis icons with phase 0 are added without one.
void addHouseRows(std::vector<SyntheticPicsPicture>& out, const std::string& set, const HouseRow* rows,
                  const std::int32_t* indices, std::size_t count, const std::string& label) {
    for (std::size_t k = 0; k < count; ++k) {
        const HouseRow& row = rows[k];
        const std::int32_t index = indices ? indices[k] : static_cast<std::int32_t>(k);
        const std::string name = label + " " + std::to_string(index);
        out.push_back(row.phase == 0 ? headed(set, index, row.offset, row.width, row.height, name)
                                     : bare(set, index, row.offset, row.width, row.height, row.phase, name));
    }
}

using Nibbles = std::vector<std::uint8_t>;

Nibbles nibblesOf(const ByteImage& bytes) {
    Nibbles out;
    for (const std::uint8_t byte : bytes) {
        out.push_back(static_cast<std::uint8_t>(byte >> 4));
        out.push_back(static_cast<std::uint8_t>(byte & 0x0F));
    }
    return out;
}

// The inverse of nibblesOf. An odd count leaves the last low half zero: A, B, C become AB C0.
ByteImage bytesOf(const Nibbles& nibbles) {
    ByteImage out((nibbles.size() + 1) / 2, 0);
    for (std::size_t k = 0; k < nibbles.size(); ++k)
        out[k / 2] = static_cast<std::uint8_t>(out[k / 2] | (k % 2 == 0 ? nibbles[k] << 4 : nibbles[k]));
    return out;
}

// One file entry per run of pictures whose spans overlap; a later picture overwrites the tail of
// the earlier one.
PicsFileLayout picsFileLayout(std::vector<SyntheticPicsPicture> placed) {
    // Sorted by start in half bytes, the runs can be found in one pass, and phase decides between
    // pictures that share a byte offset. The 2ull makes the sum 64 bits wide, so doubling an
    // offset cannot wrap.
    std::sort(placed.begin(), placed.end(), [](const auto& a, const auto& b) {
        return 2ull * a.decodedOffset + a.phase < 2ull * b.decodedOffset + b.phase;
    });
    PicsFileLayout layout;
    std::size_t k = 0;
    while (k < placed.size()) {
        const std::uint64_t start = 2ull * placed[k].decodedOffset + placed[k].phase;
        Nibbles content = nibblesOf(pictureEntryBytes(placed[k].picture, placed[k].heightWord));
        std::size_t next = k + 1;
        // The end of the run moves as content grows, so a third picture may join by overlapping
        // the second without reaching the first. A picture that starts exactly at the end opens a
        // new run.
        while (next < placed.size() &&
               2ull * placed[next].decodedOffset + placed[next].phase < start + content.size()) {
            // The position within the run may be odd, which is why content is held as half bytes.
            // A run from 276896 with phase 0 and a picture at 279245 with phase 1 would give
            // 558491 - 553792 = 4699, the low half of byte 2349.
            const std::uint64_t at = 2ull * placed[next].decodedOffset + placed[next].phase - start;
            const Nibbles more = nibblesOf(pictureEntryBytes(placed[next].picture, placed[next].heightWord));
            // Taking the larger size keeps the tail of a long picture when a short one lies wholly
            // inside it.
            content.resize(std::max<std::size_t>(content.size(), static_cast<std::size_t>(at) + more.size()));
            std::copy(more.begin(), more.end(), content.begin() + static_cast<std::ptrdiff_t>(at));
            ++next;
        }
        // The run takes the offset and phase of its first picture; the content itself is packed
        // from a high half whatever the phase.
        layout.entries.push_back({-1, bytesOf(content), placed[k].decodedOffset, placed[k].phase});
        k = next;
    }
    const PicsImage ending = syntheticEndingBackground();
    // The ending background is placed by its entry number instead of a decoded offset, and is
    // added here whatever pictures were passed in.
    layout.entries.push_back({kEndingBackgroundEntry, pictureEntryBytes(ending), std::nullopt, 0});
    return layout;
}

// ---- Picture archives ----------------------------------------------------------------------

// Entry 0 the palette, entry n the picture of index n; indices without a picture are empty slots.
ByteImage archiveFile(std::uint8_t paletteSeed, const std::vector<PicsImage>& pictures) {
    PicsArchiveLayout layout;
    layout.entries.push_back({paletteEntryBytes(inventedPalette6(paletteSeed)), {}, {}});
    std::int32_t last = 0;
    for (const PicsImage& picture : pictures)
        last = std::max(last, picture.index);
    // Slots follow the index, not the order of the list: pictures 4 and 2 give the palette, an
    // empty slot, 2, an empty slot and 4. When two pictures share an index the first is used.
    for (std::int32_t n = 1; n <= last; ++n) {
        const auto it = std::find_if(pictures.begin(), pictures.end(),
                                     [n](const PicsImage& picture) { return picture.index == n; });
        layout.entries.push_back({it == pictures.end() ? ByteImage{} : pictureEntryBytes(*it), {}, {}});
    }
    return writePicsArchive(layout);
}

// Pictures 1..count of varied sizes, with the given sizes in place of some.
std::vector<PicsImage> archivePictures(const std::string& label, std::int32_t count,
                                       const std::vector<PicsImage>& special = {}) {
    std::vector<PicsImage> out;
    // A special picture replaces the whole invented one, not just its size. Its index must lie in
    // 1 to count, or it is left out.
    for (std::int32_t n = 1; n <= count; ++n) {
        const auto it = std::find_if(special.begin(), special.end(),
                                     [n](const PicsImage& picture) { return picture.index == n; });
        if (it != special.end()) {
            out.push_back(*it);
            continue;
        }
        // Widths fall in 24 to 80 and heights are 16, 27 or 38: picture 1 is 41 by 27, picture 3
        // is 75 by 16.
        out.push_back(
            inventedPicture(n, 24 + (n * 17) % 57, 16 + (n * 11) % 33, label + " " + std::to_string(n)));
    }
    return out;
}

PicsImage framedPiece(std::int32_t index, std::int32_t width, std::int32_t height, std::uint8_t body,
                      std::uint8_t edge) {
    PicsImage picture = blankPicture(index, width, height, body);
    outlineBox(picture, 0, 0, width - 1, height - 1, edge);
    return picture;
}

// The chrome set: the screen frame, two panel styles, the button face and the lab animation.
std::vector<PicsImage> chromePictures() {
    // Each index may appear once in this list, as archivePictures takes the first match; unlisted
    // indices up to 50 get invented pictures.
    std::vector<PicsImage> special;
    PicsImage button = framedPiece(4, 144, 40, 4, 3);
    fillBox(button, 17, 15, 126, 26, 7);
    special.push_back(button);
    PicsImage top = framedPiece(12, 320, 23, 4, 3);
    drawLabel(top, 124, 9, "SYNTHETIC", 2);
    special.push_back(top);
    // The frame pieces are 23, 154 and 23 rows high, which adds up to the 200 rows of a
    // full-screen picture.
    special.push_back(framedPiece(44, 320, 23, 4, 3));
    special.push_back(framedPiece(45, 29, 154, 6, 13));
    special.push_back(framedPiece(46, 29, 154, 6, 13));
    // Both styles have the same eight shapes, at indices 18 to 25 and 36 to 43, and differ only in
    // their two colours.
    for (const auto& [first, light, dark] : {std::tuple{18, 3, 4}, std::tuple{36, 11, 10}}) {
        for (std::int32_t k = 0; k < 4; ++k)
            special.push_back(framedPiece(first + k, 8, 8, static_cast<std::uint8_t>(light),
                                          static_cast<std::uint8_t>(dark)));
        special.push_back(
            framedPiece(first + 4, 48, 8, static_cast<std::uint8_t>(light), static_cast<std::uint8_t>(dark)));
        special.push_back(
            framedPiece(first + 5, 48, 8, static_cast<std::uint8_t>(light), static_cast<std::uint8_t>(dark)));
        special.push_back(framedPiece(first + 6, 10, 24, static_cast<std::uint8_t>(light),
                                      static_cast<std::uint8_t>(dark)));
        special.push_back(framedPiece(first + 7, 10, 24, static_cast<std::uint8_t>(light),
                                      static_cast<std::uint8_t>(dark)));
    }
    for (std::int32_t k = 0; k < 4; ++k)
        special.push_back(inventedPicture(31 + k, 128, 72, "LAB " + std::to_string(k + 1)));
    return archivePictures("CHROME", 50, special);
}

std::vector<PicsImage> fullScreen(const std::vector<std::pair<std::int32_t, const char*>>& pictures) {
    std::vector<PicsImage> out;
    for (const auto& [index, label] : pictures)
        out.push_back(inventedPicture(index, 320, 200, label));
    return out;
}

std::vector<PicsImage> portraitPictures() {
    std::vector<PicsImage> special;
    // The 22 portraits share one size; 26 is a wide strip, and archivePictures invents 23 to 25.
    for (std::int32_t n = 1; n <= 22; ++n)
        special.push_back(inventedPicture(n, 96, 74, "PILOT " + std::to_string(n)));
    special.push_back(inventedPicture(26, 320, 68, "CREW"));
    return archivePictures("CREW", 26, special);
}

std::vector<PicsImage> travelPictures() {
    std::vector<PicsImage> out;
    for (std::int32_t n = 1; n <= 6; ++n)
        out.push_back(inventedPicture(n, 214, 52, "JUMP " + std::to_string(n)));
    return out;
}

// ---- Cockpit palettes ----------------------------------------------------------------------

// The terrain palettes carry their theme's remap table in bank 1.
ByteImage themePalette(std::string_view theme, std::uint8_t seed) {
    // The invented banks must come first, because the remap then replaces bank 1 alone and the
    // others stay as made from seed.
    CockpitPaletteBanks banks = inventedPaletteBanks(seed);
    banks[1] = qz::legacy3d::terrainThemeRemap(theme);
    return cockpitPalFile(banks);
}

// ---- Model tables --------------------------------------------------------------------------

// The projectile and effect table: the walker boxes, where records 2 to 7 (the impacts drawn from
// points alone) also carry a point on a vertex at their origin, a flash that grows white to light
// red and fades to red. Their boxes stay for the other readers of these records (the objective).
ModelTableSpec effectModelTableSpec() {
    struct Flash {
        std::uint16_t size;
        std::uint8_t colour;  // EGA
    };
    static constexpr Flash kFlashes[] = {{16, 15}, {24, 14}, {32, 14}, {40, 12}, {32, 12}, {24, 4}};
    ModelTableSpec table = chassisModelTableSpec();
    for (std::size_t k = 0; k < std::size(kFlashes); ++k) {
        // Entry k belongs to record 2 + k, so the table needs at least eight records for the six
        // flashes.
        ModelRecordSpec& record = table.records[2 + k];
        // Taken before the push, so it is the index of the new vertex: 8 if there were 8 vertices.
        // It has to fit in one byte.
        const auto origin = static_cast<std::uint8_t>(record.vertices.size());
        record.vertices.push_back({0, 0, 0});
        ModelCommandSpec point;
        point.type = 1;
        point.param = kFlashes[k].size;
        point.paramBytes = {origin, 0, kFlashes[k].colour, 0};
        record.parts.front().variants.front().commands.push_back(point);
    }
    return table;
}

std::vector<std::uint8_t> asVector(const ByteImage& bytes) {
    return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
}

}  // namespace

ByteImage syntheticMainImage() {
    return syntheticImageBuilder().image();
}

// The main image with one byte outside its tables set to 0x5A, so the tables read the same in both
// images.
ByteImage syntheticAlternateMainImage() {
    const MainImageBuilder builder = syntheticImageBuilder();
    ByteImage image = builder.image();
    // The first byte that no table uses.
    std::uint64_t free = 0;
    // free follows the end of the used area until a gap appears, which relies on ranges ordered by
    // begin: 0 to 10, 10 to 20 and 25 to 30 give 20. The max keeps it from moving back when one
    // range lies inside another.
    for (const MainImageBuilder::Range& range : builder.ranges()) {
        if (range.begin > free)
            break;
        free = std::max(free, range.end);
    }
    // Without a gap the scan ends behind the last range, which may be the end of the image.
    if (free >= image.size())
        throw std::logic_error("synthetic main image: no free byte");
    image[static_cast<std::size_t>(free)] = 0x5A;
    return image;
}

std::vector<PicsImage> syntheticChassisPictures() {
    std::vector<PicsImage> out;
    // The order matters: syntheticPicsPictures pairs these pictures with the descriptors by
    // position.
    for (const ChassisDescriptor& d : kChassisPictureDescriptors)
        out.push_back(chassisArt(d.index, d.width, d.height));
    return out;
}

PicsImage syntheticEndingBackground() {
    return inventedPicture(kEndingBackgroundEntry, kEndingBackgroundWidth, kEndingBackgroundHeight,
                           "THE END");
}

// An index is unique only within its set: menuBackdrops and barBackdrop both have a 2. The order
// of the list does not decide the place in the file, since picsFileLayout sorts by offset and
// phase.
std::vector<SyntheticPicsPicture> syntheticPicsPictures() {
    std::vector<SyntheticPicsPicture> out;
    out.push_back(headed("menuBackdrops", 1, 640, 320, 200, "MENU 1"));
    out.push_back(headed("menuBackdrops", 2, 32649, 320, 200, "MENU 2"));
    out.push_back(headed("menuBackdrops", 3, 64658, 320, 200, "MENU 3"));
    out.push_back(bare("barBackdrop", 2, 96667, 320, 200, 1, "BAR"));
    out.push_back(headed("messageBackdrop", 4, 128677, 320, 200, "MESSAGE"));
    out.push_back(bare("barPictures", 5, 160686, 161, 70, 1, "BAR 5"));
    out.push_back(headed("barPictures", 6, 166366, 100, 100, "BAR 6"));
    const std::vector<PicsImage> chassis = syntheticChassisPictures();
    for (std::size_t k = 0; k < chassis.size(); ++k) {
        const ChassisDescriptor& d = kChassisPictureDescriptors[k];
        // Put together here instead of by bare because the art is already drawn. The header flag
        // is false even for index 11, whose phase is 0.
        out.push_back({"chassisPictures", chassis[k], d.offset, d.phase, false, std::nullopt});
    }
    for (const ChassisDescriptor& d : kChassisIconDescriptors)
        out.push_back(bare("chassisIcons", d.index, d.offset, d.width, d.height, d.phase,
                           "ICON " + std::to_string(d.index)));
    addHouseRows(out, "houseWidePictures", kWideRows, nullptr, 5, "WIDE");
    out.push_back(headed("houseEmblems", 0, 288643, 60, 55, "EMBLEM 0"));
    out.push_back(headed("houseEmblems", 1, 290302, 60, 55, "EMBLEM 1"));
    out.push_back(bare("houseEmblems", 2, 291961, 60, 55, 1, "EMBLEM 2"));
    out.push_back(headed("houseEmblems", 3, 293621, 60, 55, "EMBLEM 3"));
    out.push_back(bare("houseEmblems", 4, 295280, 60, 55, 1, "EMBLEM 4"));
    addHouseRows(out, "houseSmallPictures", kSmallRows, nullptr, 5, "SMALL");
    addHouseRows(out, "housePlanetPictures", kPlanetRows, kPlanetIndex, 24, "WORLD");
    out.push_back(bare("debriefPictures", 0, 416662, 149, 127, 1, "DEBRIEF 0"));
    out.push_back(headed("travelBackdrop", 63, 426197, 320, 200, "TRAVEL"));
    out.push_back(headed("debriefPictures", 1, 458228, 320, 190, "DEBRIEF 1"));
    out.push_back(headed("debriefPictures", 2, 489212, 320, 200, "DEBRIEF 2"));
    return out;
}

ByteImage syntheticPicsFile() {
    return picsFileOf(syntheticPicsPictures());
}

ByteImage picsFileOf(const std::vector<SyntheticPicsPicture>& pictures) {
    return writePicsFile(picsFileLayout(pictures)).bytes;
}

std::vector<NamedBytes> syntheticFolderFiles() {
    std::vector<NamedBytes> files;
    const auto add = [&](std::string name, const ByteImage& bytes) {
        files.push_back({std::move(name), asVector(bytes)});
    };

    add("QZ_MAIN.EXE", syntheticMainImage());
    add("QZ_PICS.BIN", syntheticPicsFile());
    // Each archive has its own palette seed, 1 to 7. Full-screen pictures replace the invented
    // ones of their index, so of the 16 PANEL pictures number 2 is 320 by 200.
    add("QZ_1PICS.BIN", archiveFile(1, archivePictures("PANEL", 16, fullScreen({{2, "MECH LAB"}}))));
    add("QZ_APICS.BIN", archiveFile(2, archivePictures("OPENING", 4, fullScreen({{1, "SPLASH"}}))));
    add("QZ_TPICS.BIN",
        archiveFile(3, archivePictures("TITLE", 3, fullScreen({{1, "TITLE"}, {2, "STORY"}}))));
    add("QZ_GPICS.BIN", archiveFile(4, chromePictures()));
    add("QZ_CPICS.BIN", archiveFile(5, portraitPictures()));
    add("QZ_2PICS.BIN", archiveFile(6, travelPictures()));
    add("QZ_FPICS.BIN", archiveFile(7, archivePictures("ENDING", 12)));

    // Two fonts in their chunk, one as the bare payload the reader also accepts.
    add("6X6.FNT", fntChunk(fntPayload(inventedFont(6, 6, 32, 95))));
    add("8X8B.FNT", fntChunk(fntPayload(inventedFont(8, 8, 32, 96))));
    add("FOX88.FNT", fntPayload(inventedFont(8, 8, 32, 96)));

    for (const CockpitFile& file : syntheticCockpitFiles(syntheticChassisPictures())) {
        // These three are added below with their theme's remap table; keeping them here too would
        // put two files of one name in the list.
        if (file.name == "DESERT.PAL" || file.name == "ARCTIC.PAL" || file.name == "TROPIC.PAL")
            continue;
        add(file.name, file.bytes);
    }
    add("DESERT.PAL", themePalette(qz::legacy3d::kDesertTheme, 11));
    add("ARCTIC.PAL", themePalette(qz::legacy3d::kSnowTheme, 12));
    add("TROPIC.PAL", themePalette(qz::legacy3d::kGreenTheme, 13));

    for (const char* name : {"CZTPCK.TBL", "DRVPCK.TBL", "KESPCK.TBL", "MRDPCK.TBL", "OSTPCK.TBL",
                             "SKLPCK.TBL", "TALPCK.TBL", "TESPCK.TBL"}) {
        files.push_back({name, writeModelTable(chassisModelTableSpec()).bytes});
    }
    files.push_back({"OTHPCK.TBL", writeModelTable(effectModelTableSpec()).bytes});

    int variant = 0;
    // The songs are numbered from 0 for MECH.MUS to 4 for VICTORY.MUS, so a name inserted in
    // between changes the songs behind it.
    for (const char* name : {"MECH.MUS", "MECHBAR.MUS", "LAUNCH.MUS", "DEATH.MUS", "VICTORY.MUS"})
        files.push_back({name, inventedMusSong(variant++)});
    files.push_back({"DROSKSND.SND", writeSpeakerBank(inventedSpeakerBank())});

    for (NamedBytes& file : syntheticTerrainFiles())
        files.push_back(std::move(file));

    std::sort(files.begin(), files.end(),
              [](const NamedBytes& a, const NamedBytes& b) { return a.name < b.name; });
    // A file added or dropped above needs the same change in kSyntheticFolderFileCount, or the
    // call throws with the number found.
    if (files.size() != kSyntheticFolderFileCount)
        throw std::logic_error("synthetic folder: " + std::to_string(files.size()) + " files");
    return files;
}

void writeSyntheticFolder(const std::filesystem::path& folder) {
    writeNamedFiles(folder, syntheticFolderFiles());
}

void writeNamedFiles(const std::filesystem::path& folder, const std::vector<NamedBytes>& files) {
    std::filesystem::create_directories(folder);
    for (const NamedBytes& file : files) {
        // Binary mode prevents newline translation on Windows, and trunc replaces an older file of
        // the same name.
        std::ofstream out(folder / file.name, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(file.bytes.data()),
                  static_cast<std::streamsize>(file.bytes.size()));
        // A failed open or write leaves the stream in a failed state, so this one test covers
        // both, and the flush brings out errors of buffered bytes. Files written before the
        // failure stay on disk.
        if (!out.flush())
            throw std::runtime_error("synthetic folder: could not write " + file.name);
    }
}

}  // namespace testsupport
