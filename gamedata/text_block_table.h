/*
 * Maps a fixed text key to the place of its bytes in the main image and the number of lines they
 * must yield. Control starts at mainTextBlock, which searches the table and returns a reference to
 * an entry; that entry then goes with the image bytes to readTextBlock or splitTextBlockLines.
 * Nothing here touches the image, so a wrong offset or length shows only when a block is read.
 * Table and lookup are both constexpr, which lets callers settle a key while building.
 */
#pragma once
// The built-in references to the campaign's texts in the main image: one flat table of every
// reference, in the order story, news, headline, rumor, pm, endgame, result, company, text. The
// texts themselves come only from the player's file; the system holds none of them. One news text
// is referenced five times (it is listed on five successive years), so 133 references name 129
// blocks. The pilots' name and quote references are in pilot_descriptors.h.
#include <array>
#include <cstddef>
#include <stdexcept>
#include <string_view>

#include "gamedata/text_block.h"

// Fields follow TextBlockRef's order: key, offset, length, line count. The key's hex digits repeat
// the offset, so the two must be changed together. Every line count here is non-zero, so
// readTextBlock checks each of these blocks: story.014432 starts at byte 82994, spans 96 bytes up
// to 83090 and must give exactly 5 lines. The last endgame block reaches furthest, to byte 134714,
// and a shorter image fails its range check. The array size is written out: an extra entry without
// raising 133 does not compile, while a removed one leaves a zeroed entry at the end.
inline constexpr std::array<TextBlockRef, 133> kMainTextBlocks = {
    // story
    TextBlockRef{"qz_main.story.013842", 0x013842, 503, 15},
    TextBlockRef{"qz_main.story.013a3d", 0x013a3d, 44, 2},
    TextBlockRef{"qz_main.story.013a6d", 0x013a6d, 177, 5},
    TextBlockRef{"qz_main.story.013b22", 0x013b22, 277, 7},
    TextBlockRef{"qz_main.story.013c3b", 0x013c3b, 287, 8},
    TextBlockRef{"qz_main.story.013d5e", 0x013d5e, 537, 16},
    TextBlockRef{"qz_main.story.013f7c", 0x013f7c, 522, 16},
    TextBlockRef{"qz_main.story.01418b", 0x01418b, 371, 12},
    TextBlockRef{"qz_main.story.014302", 0x014302, 300, 8},
    TextBlockRef{"qz_main.story.014432", 0x014432, 96, 5},
    TextBlockRef{"qz_main.story.014496", 0x014496, 696, 18},
    TextBlockRef{"qz_main.story.014750", 0x014750, 496, 14},
    TextBlockRef{"qz_main.story.014944", 0x014944, 201, 5},
    TextBlockRef{"qz_main.story.014a11", 0x014a11, 448, 12},
    TextBlockRef{"qz_main.story.014be5", 0x014be5, 364, 9},
    TextBlockRef{"qz_main.story.014d52", 0x014d52, 427, 13},
    TextBlockRef{"qz_main.story.014eff", 0x014eff, 40, 2},
    TextBlockRef{"qz_main.story.014f2c", 0x014f2c, 806, 23},
    TextBlockRef{"qz_main.story.015256", 0x015256, 301, 8},
    TextBlockRef{"qz_main.story.0153eb", 0x0153eb, 443, 11},
    TextBlockRef{"qz_main.story.0155ac", 0x0155ac, 412, 13},
    TextBlockRef{"qz_main.story.01574c", 0x01574c, 159, 4},
    TextBlockRef{"qz_main.story.0157ef", 0x0157ef, 959, 25},
    TextBlockRef{"qz_main.story.015bb3", 0x015bb3, 103, 5},
    TextBlockRef{"qz_main.story.015c1f", 0x015c1f, 688, 21},
    TextBlockRef{"qz_main.story.015ed3", 0x015ed3, 66, 2},
    TextBlockRef{"qz_main.story.015f18", 0x015f18, 285, 11},
    TextBlockRef{"qz_main.story.016039", 0x016039, 649, 16},
    TextBlockRef{"qz_main.story.0162c6", 0x0162c6, 182, 5},
    TextBlockRef{"qz_main.story.0163e4", 0x0163e4, 498, 12},
    TextBlockRef{"qz_main.story.01663f", 0x01663f, 557, 14},
    TextBlockRef{"qz_main.story.01686f", 0x01686f, 845, 21},
    TextBlockRef{"qz_main.story.016bbf", 0x016bbf, 747, 19},
    TextBlockRef{"qz_main.story.016eae", 0x016eae, 602, 17},
    TextBlockRef{"qz_main.story.01710c", 0x01710c, 706, 18},
    TextBlockRef{"qz_main.story.0173d2", 0x0173d2, 474, 12},
    TextBlockRef{"qz_main.story.017614", 0x017614, 659, 16},
    TextBlockRef{"qz_main.story.0178aa", 0x0178aa, 705, 17},
    TextBlockRef{"qz_main.story.017b6c", 0x017b6c, 514, 14},
    TextBlockRef{"qz_main.story.017d85", 0x017d85, 705, 17},
    TextBlockRef{"qz_main.story.01804a", 0x01804a, 892, 24},
    TextBlockRef{"qz_main.story.01c9c7", 0x01c9c7, 367, 11},
    TextBlockRef{"qz_main.story.01cb37", 0x01cb37, 524, 14},
    TextBlockRef{"qz_main.story.01cd45", 0x01cd45, 398, 11},
    TextBlockRef{"qz_main.story.01ced7", 0x01ced7, 96, 5},
    TextBlockRef{"qz_main.story.01cf3b", 0x01cf3b, 131, 4},
    TextBlockRef{"qz_main.story.01cfc3", 0x01cfc3, 634, 18},
    TextBlockRef{"qz_main.story.01d240", 0x01d240, 296, 11},
    TextBlockRef{"qz_main.story.01d36c", 0x01d36c, 62, 2},
    TextBlockRef{"qz_main.story.01d3ae", 0x01d3ae, 570, 14},
    TextBlockRef{"qz_main.story.01d5ec", 0x01d5ec, 555, 16},
    TextBlockRef{"qz_main.story.01d81c", 0x01d81c, 475, 14},
    TextBlockRef{"qz_main.story.01d9fc", 0x01d9fc, 472, 14},
    // news
    TextBlockRef{"qz_main.news.018c4e", 0x018c4e, 773, 21},
    TextBlockRef{"qz_main.news.018f57", 0x018f57, 168, 5},
    TextBlockRef{"qz_main.news.019003", 0x019003, 736, 19},
    TextBlockRef{"qz_main.news.0192e6", 0x0192e6, 567, 14},
    TextBlockRef{"qz_main.news.019520", 0x019520, 817, 21},
    TextBlockRef{"qz_main.news.019854", 0x019854, 435, 11},
    TextBlockRef{"qz_main.news.019a0c", 0x019a0c, 944, 25},
    TextBlockRef{"qz_main.news.019dc0", 0x019dc0, 205, 7},
    TextBlockRef{"qz_main.news.019e8f", 0x019e8f, 145, 5},
    TextBlockRef{"qz_main.news.019f24", 0x019f24, 618, 18},
    TextBlockRef{"qz_main.news.01a192", 0x01a192, 374, 12},
    TextBlockRef{"qz_main.news.01a30c", 0x01a30c, 491, 15},
    TextBlockRef{"qz_main.news.01a4fb", 0x01a4fb, 423, 15},
    TextBlockRef{"qz_main.news.01a6a6", 0x01a6a6, 421, 14},
    TextBlockRef{"qz_main.news.01a84d", 0x01a84d, 415, 14},
    TextBlockRef{"qz_main.news.01a9f0", 0x01a9f0, 550, 17},
    TextBlockRef{"qz_main.news.01ac1a", 0x01ac1a, 351, 12},
    TextBlockRef{"qz_main.news.01ad7d", 0x01ad7d, 596, 18},
    TextBlockRef{"qz_main.news.01afd5", 0x01afd5, 571, 17},
    TextBlockRef{"qz_main.news.01b214", 0x01b214, 430, 14},
    TextBlockRef{"qz_main.news.01b3c6", 0x01b3c6, 669, 19},
    TextBlockRef{"qz_main.news.01b667", 0x01b667, 774, 21},
    TextBlockRef{"qz_main.news.01b971", 0x01b971, 698, 20},
    TextBlockRef{"qz_main.news.01bc2f", 0x01bc2f, 699, 20},
    TextBlockRef{"qz_main.news.01beee", 0x01beee, 450, 14},
    TextBlockRef{"qz_main.news.01c0b4", 0x01c0b4, 587, 17},
    TextBlockRef{"qz_main.news.01c303", 0x01c303, 273, 8},
    TextBlockRef{"qz_main.news.01c418", 0x01c418, 494, 15},
    TextBlockRef{"qz_main.news.01c60a", 0x01c60a, 760, 21},
    TextBlockRef{"qz_main.news.01c906", 0x01c906, 191, 6},
    TextBlockRef{"qz_main.news.01c906", 0x01c906, 191, 6},
    TextBlockRef{"qz_main.news.01c906", 0x01c906, 191, 6},
    TextBlockRef{"qz_main.news.01c906", 0x01c906, 191, 6},
    TextBlockRef{"qz_main.news.01c906", 0x01c906, 191, 6},
    TextBlockRef{"qz_main.news.01e383", 0x01e383, 737, 20},
    TextBlockRef{"qz_main.news.01e668", 0x01e668, 647, 18},
    TextBlockRef{"qz_main.news.01e8f3", 0x01e8f3, 421, 13},
    TextBlockRef{"qz_main.news.01ea9c", 0x01ea9c, 652, 18},
    TextBlockRef{"qz_main.news.01ed2c", 0x01ed2c, 751, 21},
    TextBlockRef{"qz_main.news.01f01f", 0x01f01f, 623, 17},
    TextBlockRef{"qz_main.news.01f292", 0x01f292, 687, 19},
    TextBlockRef{"qz_main.news.01f545", 0x01f545, 741, 20},
    TextBlockRef{"qz_main.news.020515", 0x020515, 406, 11},
    TextBlockRef{"qz_main.news.0206af", 0x0206af, 607, 16},
    TextBlockRef{"qz_main.news.020912", 0x020912, 405, 11},
    // headline
    TextBlockRef{"qz_main.headline.01f82e", 0x01f82e, 170, 5},
    TextBlockRef{"qz_main.headline.01f8dc", 0x01f8dc, 141, 4},
    TextBlockRef{"qz_main.headline.01f96d", 0x01f96d, 141, 4},
    TextBlockRef{"qz_main.headline.01f9fe", 0x01f9fe, 139, 4},
    TextBlockRef{"qz_main.headline.01fa8d", 0x01fa8d, 141, 4},
    TextBlockRef{"qz_main.headline.01fb1e", 0x01fb1e, 293, 11},
    TextBlockRef{"qz_main.headline.01fc47", 0x01fc47, 175, 5},
    TextBlockRef{"qz_main.headline.01fcfa", 0x01fcfa, 133, 4},
    TextBlockRef{"qz_main.headline.01fd83", 0x01fd83, 289, 10},
    TextBlockRef{"qz_main.headline.01fea8", 0x01fea8, 268, 11},
    TextBlockRef{"qz_main.headline.01ffb8", 0x01ffb8, 406, 14},
    TextBlockRef{"qz_main.headline.020152", 0x020152, 124, 4},
    TextBlockRef{"qz_main.headline.0201d2", 0x0201d2, 338, 11},
    TextBlockRef{"qz_main.headline.020328", 0x020328, 120, 4},
    TextBlockRef{"qz_main.headline.0203a4", 0x0203a4, 365, 14},
    // rumor
    TextBlockRef{"qz_main.rumor.012f40", 0x012f40, 273, 7},
    TextBlockRef{"qz_main.rumor.013055", 0x013055, 219, 6},
    TextBlockRef{"qz_main.rumor.013134", 0x013134, 250, 7},
    TextBlockRef{"qz_main.rumor.013232", 0x013232, 425, 11},
    TextBlockRef{"qz_main.rumor.0133f2", 0x0133f2, 534, 14},
    TextBlockRef{"qz_main.rumor.01360c", 0x01360c, 562, 14},
    // pm
    TextBlockRef{"qz_main.pm.0183ca", 0x0183ca, 376, 15},
    TextBlockRef{"qz_main.pm.018545", 0x018545, 406, 11},
    TextBlockRef{"qz_main.pm.0186de", 0x0186de, 345, 12},
    TextBlockRef{"qz_main.pm.01883a", 0x01883a, 496, 15},
    TextBlockRef{"qz_main.pm.018a2b", 0x018a2b, 219, 9},
    TextBlockRef{"qz_main.pm.018b08", 0x018b08, 320, 9},
    // endgame
    TextBlockRef{"qz_main.endgame.020aab", 0x020aab, 53, 2},
    TextBlockRef{"qz_main.endgame.020ae5", 0x020ae5, 110, 6},
    TextBlockRef{"qz_main.endgame.020c12", 0x020c12, 271, 7},
    TextBlockRef{"qz_main.endgame.020d25", 0x020d25, 277, 7},
    // result
    TextBlockRef{"qz_main.result.00a29b", 0x00a29b, 144, 6},
    TextBlockRef{"qz_main.result.00a442", 0x00a442, 67, 4},
    // company
    TextBlockRef{"qz_main.company.00b264", 0x00b264, 26, 1},
    // text
    TextBlockRef{"qz_main.text.01dbd8", 0x01dbd8, 131, 4},
};

// The reference with this key. Usable in constant expressions, where an unknown key fails the build:
//   constexpr TextBlockRef kDeathDebrief = mainTextBlock("qz_main.story.014432");
constexpr const TextBlockRef& mainTextBlock(std::string_view key) {
    // A linear scan, because the table is not sorted as a whole: offsets rise within a group, but
    // the result group at 0x00a29b comes after the endgame group at 0x020aab. A binary search by
    // offset or key would need another order, which would break the grouping that users of the
    // flat table may walk by position. A lookup compares at most 133 keys, and one settled in a
    // constant expression costs nothing at run time.
    for (const TextBlockRef& ref : kMainTextBlocks) {
        // Compares the characters, not the pointers, so a key built at run time matches too,
        // provided prefix, group and lower-case hex digits agree exactly. The first match wins.
        // For news.01c906 that is the first of five entries with the same fields, so the text
        // found is the same, but the reference cannot tell which of the five positions was meant.
        // The result refers into the table itself, which has static storage, so callers may keep
        // it.
        if (ref.key == key)
            return ref;
    }
    // Reaching a throw makes a constant expression invalid, which is how a mistyped key stops the
    // build. With a key known only at run time the exception is really thrown; it is a
    // std::logic_error, so a handler for the std::runtime_error of readTextBlock does not catch
    // it. The message does not hold the key, so a caller that wants to report it must add it.
    // kHouseResultTextKey below has no entry in the table, and looking it up ends here as well.
    throw std::out_of_range("unknown main image text block");
}

// The key of the per-house result texts, whose offsets and lengths come from the image at run time.
inline constexpr std::string_view kHouseResultTextKey = "qz_main.house_result";
