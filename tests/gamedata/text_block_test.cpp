/*
 * Exercises two readers of text stored in a program image, and the table that says where each
 * block lies. The strict reader throws on a bad range, an unexpected byte or a line count that
 * differs from the reference; the lenient one tidies what it can and falls back to the block's key
 * when there is nothing to read at the offset. Small images with known bytes cover the edge cases.
 * A complete synthetic image then runs each table entry through both readers, which ties the
 * table's line counts to the reading rules.
 */
#include <gtest/gtest.h>

#include "tests/support/error_text.h"

#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "gamedata/text_block.h"
#include "gamedata/text_block_table.h"
#include "tests/support/main_image_builder.h"

namespace {

using Lines = std::vector<WideString>;

using testsupport::errorOf;

// A small image with the block at offset 4, between bytes that must never be read.
struct Block {
    ByteImage image;
    TextBlockRef ref;
    // A length of all ones stands for none given, and the size of the bytes is used instead. The
    // 0x80 around the text makes the strict reader throw if it strays outside the block; the
    // lenient one drops such bytes, so it would not show the mistake.
    Block(std::string_view bytes, std::uint64_t lineCount = 0, std::uint64_t length = ~std::uint64_t{0}) {
        image = {0x80, 0x80, 0x80, 0x80};
        image.insert(image.end(), bytes.begin(), bytes.end());
        image.push_back(0x80);
        ref = TextBlockRef{"qz_main.story.000004", 4, length == ~std::uint64_t{0} ? bytes.size() : length,
                           lineCount};
    }
};

TEST(TextBlock, StrictAndLenientReadsOfTheSameBytes) {
    struct Case {
        std::string bytes;
        Lines strict;
        Lines lenient;
    };
    // CR LF is one break, but LF CR is two, which leaves an empty line between A and B. A break at
    // the end starts another, empty line, and an empty block is one empty line. The lenient reader
    // also turns a tab into a space, trims line ends and leaves out lines that are just 0, - or /,
    // while 00 stays.
    const Case cases[] = {
        {"A\r\nB", {u"A", u"B"}, {u"A", u"B"}},
        {"A\n\rB", {u"A", u"", u"B"}, {u"A", u"", u"B"}},
        {"A\r\r", {u"A", u"", u""}, {u"A", u"", u""}},
        {"A\nB\n", {u"A", u"B", u""}, {u"A", u"B", u""}},
        {"", {u""}, {u""}},
        {"x\ty", {u"x\ty"}, {u"x y"}},
        {"tail  \t", {u"tail  \t"}, {u"tail"}},
        {"A\r\n0\r\n-\r\n/\r\n00\r\nB", {u"A", u"0", u"-", u"/", u"00", u"B"}, {u"A", u"00", u"B"}},
        {std::string("A\0\x80\x01", 4), {u"A"}, {u"A"}},  // NUL ends the block before bad bytes
    };
    for (const Case& c : cases) {
        const Block block(c.bytes);
        EXPECT_EQ(readTextBlock(block.image, block.ref), c.strict) << c.bytes;
        EXPECT_EQ(splitTextBlockLines(block.image, block.ref), c.lenient) << c.bytes;
    }
}

TEST(TextBlock, UnexpectedBytesFailStrictlyAndAreDroppedLeniently) {
    struct Case {
        std::string bytes;
        Lines lenient;
    };
    // Some literals are split after the escape because a hex escape takes in the hex digits that
    // follow it: \x80C would be read as one number. DEL and the control bytes 0x01 and 0x1F get
    // the same error as bytes from 0x80 up.
    const Case cases[] = {
        {"AB\x80"
         "C",
         {u"ABC"}},
        {"A\x7F", {u"A"}},
        {"A\x01\x1F"
         "B",
         {u"AB"}},
        {"A\r\xFF\nB", {u"A", u"", u"B"}},  // a dropped byte parts the CR LF pair
    };
    for (const Case& c : cases) {
        const Block block(c.bytes, 0);
        EXPECT_EQ(errorOf([&] { readTextBlock(block.image, block.ref); }),
                  "QZ_MAIN.EXE text block contains non-ASCII data: qz_main.story.000004");
        EXPECT_EQ(splitTextBlockLines(block.image, block.ref), c.lenient);
    }
}

TEST(TextBlock, LineCountIsCheckedOnlyWhenGiven) {
    const std::string sixLines = "1\r\n2\r\n3\r\n4\r\n5\r\n6";
    // A count of 0 means that none is expected; 6 matches the five breaks plus one.
    EXPECT_EQ(readTextBlock(Block(sixLines, 0).image, Block(sixLines, 0).ref).size(), 6u);
    EXPECT_EQ(readTextBlock(Block(sixLines, 6).image, Block(sixLines, 6).ref).size(), 6u);
    const Block seven(sixLines, 7);
    EXPECT_EQ(errorOf([&] { readTextBlock(seven.image, seven.ref); }),
              "QZ_MAIN.EXE text block line count mismatch: qz_main.story.000004");
    // The lenient splitter has no expectation to miss.
    EXPECT_EQ(splitTextBlockLines(seven.image, seven.ref).size(), 6u);
}

TEST(TextBlock, RangesAreCheckedWithoutWrapping) {
    const std::string range = "QZ_MAIN.EXE text block is out of range: qz_main.story.000004";
    const Block exact("ABC", 1, 3);
    EXPECT_EQ(readTextBlock(exact.image, exact.ref), Lines{u"ABC"});
    // The image is 8 bytes long, so 4 + 5 = 9 ends one byte too far.
    const Block past("ABC", 1, 5);
    EXPECT_EQ(errorOf([&] { readTextBlock(past.image, past.ref); }), range);
    Block wrapping("ABC", 1, ~std::uint64_t{0} - 2);  // offset + length wraps to 1 in 64 bits
    EXPECT_EQ(errorOf([&] { readTextBlock(wrapping.image, wrapping.ref); }), range);
    // Now the offset itself is past the end, and offset + length wraps to 0.
    wrapping.ref.offset = ~std::uint64_t{0};
    wrapping.ref.length = 1;
    EXPECT_EQ(errorOf([&] { readTextBlock(wrapping.image, wrapping.ref); }), range);

    // Leniently, a block stops at the image's end and an offset past it shows the key.
    EXPECT_EQ(splitTextBlockLines(past.image, past.ref), Lines{u"ABC"});
    EXPECT_EQ(splitTextBlockLines(wrapping.image, wrapping.ref), Lines{u"qz_main.story.000004"});
    TextBlockRef atEnd = exact.ref;
    // An offset equal to the image size has no byte to read, so it counts as past the end.
    atEnd.offset = exact.image.size();
    EXPECT_EQ(splitTextBlockLines(exact.image, atEnd), Lines{u"qz_main.story.000004"});
}

TEST(TextBlock, LenientSplitShowsTheKeyWithoutAnImage) {
    EXPECT_EQ(splitTextBlockLines({}, mainTextBlock("qz_main.story.014432")), Lines{u"qz_main.story.014432"});
}

TEST(TextBlockTable, HoldsEveryReferenceByKind) {
    std::map<std::string, int> references;
    std::set<std::string_view> keys;
    for (const TextBlockRef& ref : kMainTextBlocks) {
        const std::string_view key = ref.key;
        ASSERT_EQ(key.substr(0, 8), "qz_main.");
        const std::size_t dot = key.rfind('.');
        // The kind lies between the eight-character prefix and the last dot: in
        // qz_main.story.014432 that dot is at 13, and 13 - 8 = 5 characters give story.
        ++references[std::string(key.substr(8, dot - 8))];
        // The offset is the hexadecimal number that ends the key, in six lower-case digits.
        ASSERT_EQ(key.size() - dot - 1, 6u) << key;
        EXPECT_EQ(std::stoull(std::string(key.substr(dot + 1)), nullptr, 16), ref.offset) << key;
        // std::stoull accepts upper-case digits as well, so the case needs a check of its own.
        EXPECT_EQ(key.substr(dot + 1).find_first_of("ABCDEF"), std::string_view::npos) << key;
        EXPECT_GT(ref.lineCount, 0u) << key;
        keys.insert(key);
    }
    const std::map<std::string, int> expected = {{"story", 53}, {"news", 45},   {"headline", 15},
                                                 {"rumor", 6},  {"pm", 6},      {"endgame", 4},
                                                 {"result", 2}, {"company", 1}, {"text", 1}};
    EXPECT_EQ(references, expected);
    // The counts above add up to 133 references. One news key is used five times, and its four
    // repeats bring the distinct keys down to 129.
    EXPECT_EQ(keys.size(), 129u);
    int repeated = 0;
    for (const TextBlockRef& ref : kMainTextBlocks)
        repeated += ref.key == "qz_main.news.01c906" ? 1 : 0;
    EXPECT_EQ(repeated, 5);
}

TEST(TextBlockTable, LookupByKey) {
    struct Case {
        std::string_view key;
        std::uint64_t offset, length, lines;
    };
    const Case cases[] = {
        {"qz_main.story.013842", 0x013842, 503, 15},  {"qz_main.story.014432", 0x014432, 96, 5},
        {"qz_main.story.01d9fc", 0x01d9fc, 472, 14},  {"qz_main.news.01c906", 0x01c906, 191, 6},
        {"qz_main.news.020912", 0x020912, 405, 11},   {"qz_main.headline.0203a4", 0x0203a4, 365, 14},
        {"qz_main.rumor.01360c", 0x01360c, 562, 14},  {"qz_main.pm.018a2b", 0x018a2b, 219, 9},
        {"qz_main.endgame.020c12", 0x020c12, 271, 7}, {"qz_main.result.00a29b", 0x00a29b, 144, 6},
        {"qz_main.result.00a442", 0x00a442, 67, 4},   {"qz_main.company.00b264", 0x00b264, 26, 1},
        {"qz_main.text.01dbd8", 0x01dbd8, 131, 4},
    };
    for (const Case& c : cases) {
        const TextBlockRef& ref = mainTextBlock(c.key);
        EXPECT_EQ(ref.key, c.key);
        EXPECT_EQ(ref.offset, c.offset) << c.key;
        EXPECT_EQ(ref.length, c.length) << c.key;
        EXPECT_EQ(ref.lineCount, c.lines) << c.key;
    }
    // Evaluated at compile time, so the lookup and the table have to stay usable in constant
    // expressions.
    static_assert(mainTextBlock("qz_main.company.00b264").length == 26);
    EXPECT_THROW(mainTextBlock("qz_main.story.000000"), std::out_of_range);
}

TEST(TextBlockTable, EveryReferenceReadsFromTheSyntheticImage) {
    const ByteImage image = testsupport::completeMainImage();
    for (const TextBlockRef& ref : kMainTextBlocks) {
        const Lines lines = readTextBlock(image, ref);
        EXPECT_EQ(lines.size(), ref.lineCount) << ref.key;
        // The lenient reader can leave lines out, so equal counts also show that the synthetic
        // text has no such line.
        EXPECT_EQ(splitTextBlockLines(image, ref).size(), ref.lineCount) << ref.key;
    }
}

}  // namespace
