/*
 * Holds the fixed data of the campaign's chassis and converts between type numbers, raw words and
 * identifiers. Two constant arrays share one index, the chassis type: the rows with names,
 * pictures and equipment, and the identifiers, with a null where a type has none. The conversions
 * only read these arrays and keep no state. Separately, thirty chassis bytes are copied out of a
 * main image that the caller supplies.
 */
#include "campaign/chassis_table.h"

#include <stdexcept>

namespace {

using W = ChassisWeaponEntry;

// Types 0 and 1 share this icon and kPicture7, and types 4 and 5 share kIcon18 and kPicture10, so
// a change here shows on both chassis of a pair.
constexpr PictureDescriptor kIcon15{15, 258325, 68, 68, 0};
constexpr PictureDescriptor kPicture7{7, 172045, 111, 182, 1};
constexpr PictureDescriptor kIcon18{18, 265289, 68, 68, 1};
constexpr PictureDescriptor kPicture10{10, 203273, 119, 182, 1};

// A row's position equals its type field, and the order must match kChassisIds. Weapon entries not
// listed stay empty: KESTRIN fills three of its ten.
constexpr std::array<ChassisRow, kChassisTypeCount> kChassisTable = {{
    {0,
     u"KESTRIN",
     kIcon15,
     kPicture7,
     20,
     129,
     0,
     10,
     0,
     {W{u"M LAS", u"CT"}, W{u"MG", u"RA"}, W{u"MG", u"LA"}}},
    {1, u"BRENLET", kIcon15, kPicture7, 20, 95, 180, 10, 6, {W{u"M LAS", u"RA"}, W{u"QEN2", u"LT"}}},
    {2,
     u"TALVEK",
     {16, 260646, 68, 68, 1},
     {8, 182246, 125, 165, 1},
     35,
     118,
     150,
     10,
     3,
     {W{u"QEN4", u"CT"}, W{u"M LAS", u"RA"}, W{u"M LAS", u"RA"}, W{u"M LAS", u"LA"}, W{u"M LAS", u"LA"}}},
    {3,
     u"OSTREVAN",
     {17, 262968, 68, 68, 0},
     {9, 192650, 115, 183, 1},
     45,
     97,
     180,
     10,
     6,
     {W{u"L LAS", u"RA"}, W{u"M LAS", u"RA"}, W{u"M LAS", u"LA"}, W{u"MG", u"LA"}, W{u"MG", u"RA"}}},
    {4,
     u"DRAVELIN",
     kIcon18,
     kPicture10,
     55,
     86,
     90,
     12,
     3,
     {W{u"YW/5", u"LT"}, W{u"TAV5", u"RT"}, W{u"QEN2", u"HD"}, W{u"M LAS", u"RA"}}},
    {5,
     u"GRATHMOOR",
     kIcon18,
     kPicture10,
     55,
     86,
     150,
     12,
     5,
     {W{u"YW/5", u"RA"}, W{u"QEN6", u"LT"}, W{u"M LAS", u"HD"}}},
    {6,
     u"TESSARIN",
     {19, 267611, 68, 68, 0},
     {11, 214203, 135, 187, 0},
     60,
     64,
     0,
     10,
     0,
     {W{u"L LAS", u"RA"}, W{u"L LAS", u"LA"}, W{u"YW/5", u"RA"}, W{u"YW/5", u"LA"}, W{u"M LAS", u"RT"},
      W{u"M LAS", u"LT"}}},
    {7,
     u"MORDAKEL",
     {20, 269932, 68, 68, 1},
     {12, 226927, 113, 178, 1},
     70,
     64,
     0,
     18,
     0,
     {W{u"QOR", u"RA"}, W{u"QOR", u"LA"}, W{u"QEN6", u"RT"}, W{u"M LAS", u"RT"}, W{u"M LAS", u"LT"},
      W{u"S LAS", u"RT"}, W{u"S LAS", u"LT"}, W{u"MG", u"RT"}, W{u"MG", u"LT"}}},
    {8,
     u"SKELLION",
     {21, 272254, 68, 68, 0},
     {13, 237082, 121, 161, 1},
     75,
     64,
     0,
     16,
     0,
     {W{u"QOR", u"RA"}, W{u"QOR", u"LA"}, W{u"M LAS", u"RA"}, W{u"M LAS", u"LA"}, W{u"YW/5", u"RT"}}},
    {9,
     u"CASTOVANE",
     {22, 274575, 68, 68, 0},
     {14, 246912, 125, 181, 1},
     85,
     64,
     0,
     18,
     0,
     {W{u"QOR", u"RA"}, W{u"M LAS", u"RT"}, W{u"M LAS", u"RT"}, W{u"M LAS", u"RT"}, W{u"MG", u"LA"},
      W{u"MG", u"LA"}, W{u"QEN6", u"LT"}, W{u"M LAS", u"LT"}, W{u"M LAS", u"LT"}, W{u"M LAS", u"LT"}}},
}};

// Null marks types 1 and 5, which have no identifier; both lookups below test for it before they
// touch the text.
constexpr std::array<const char*, kChassisTypeCount> kChassisIds = {
    "kestrin", nullptr,    "talvek",   "ostrevan", "dravelin",
    nullptr,   "tessarin", "mordakel", "skellion", "castovane"};

}  // namespace

const std::array<ChassisRow, kChassisTypeCount>& chassisTable() {
    return kChassisTable;
}

// The type is unsigned, so a negative number converted to it arrives as a huge value and also
// becomes 2.
ChassisType normaliseChassisType(ChassisType type) {
    return type == 0 || type == 1 || (type >= 3 && type <= 9) ? type : 2;
}

std::optional<ChassisType> isValidChassisType(std::uint16_t word) {
    if (word >= kChassisTypeCount)
        return std::nullopt;
    // Type 0 comes back as a filled optional holding 0, so callers must test the optional, not the
    // number.
    return ChassisType{word};
}

std::optional<std::string> chassisIdFromIndex(ChassisType type) {
    if (type >= kChassisTypeCount || kChassisIds[type] == nullptr)
        return std::nullopt;
    return std::string(kChassisIds[type]);
}

std::optional<ChassisType> chassisIndexFromId(std::string_view id) {
    for (ChassisType type = 0; type < kChassisTypeCount; ++type) {
        // The null test must stay first: comparing a string view with a null pointer is undefined.
        // An empty identifier matches no row.
        if (kChassisIds[type] != nullptr && id == kChassisIds[type])
            return type;
    }
    return std::nullopt;
}

std::array<std::uint8_t, 30> chassisOriginalBytes(ByteSpan image) {
    // One test covers both copies, because the third row lies behind the first two. The last byte
    // read is 47128 + 9 = 47137, so an image of 47138 bytes is the shortest accepted.
    if (image.size() <= kChassisOriginalBytesThird + 9)
        throw std::out_of_range("chassis bytes lie beyond the end of the main image");
    std::array<std::uint8_t, 30> bytes{};
    // The first two rows are adjacent in the image, so a single run of twenty bytes takes both.
    for (std::size_t i = 0; i < 20; ++i)
        bytes[i] = image[kChassisOriginalBytesFirst + i];
    for (std::size_t i = 0; i < 10; ++i)
        bytes[20 + i] = image[kChassisOriginalBytesThird + i];
    return bytes;
}
