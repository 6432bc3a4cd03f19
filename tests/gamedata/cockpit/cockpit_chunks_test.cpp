#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "gamedata/cockpit_chunks.h"
#include "tests/gamedata/cockpit/cockpit_test_util.h"
#include "tests/support/cockpit_writer.h"

namespace {

using cockpittest::errorOf;
using testsupport::cockpitChunk;
using testsupport::cockpitContainer;
using testsupport::joinBytes;

const ByteImage kData{1, 2, 3};

TEST(CockpitChunks, KnownTagsOnly) {
    for (const std::string_view tag : kCockpitTags) {
        const ByteImage bytes = cockpitChunk(tag, {});
        EXPECT_TRUE(isCockpitTag(bytes, 0)) << tag;
    }
    const ByteImage other = cockpitChunk("XYZ:", {});
    EXPECT_FALSE(isCockpitTag(other, 0));
    const ByteImage three{'B', 'I', 'N'};
    EXPECT_FALSE(isCockpitTag(three, 0));
    const ByteImage bin = cockpitChunk("BIN:", {});
    EXPECT_FALSE(isCockpitTag(bin, 6));  // two bytes left
    EXPECT_FALSE(isCockpitTag(bin, 100));
    EXPECT_FALSE(isCockpitTag(ByteImage{'b', 'i', 'n', ':'}, 0));  // tags are exact
}

TEST(CockpitChunks, SearchOrder) {
    // Depth first: the child of an earlier container comes before a later chunk of the same tag.
    const ByteImage nested =
        joinBytes({cockpitContainer("SCR:", {cockpitChunk("EGA:", {}), cockpitChunk("BIN:", kData)}),
                   cockpitChunk("BIN:", {9})});
    TaggedChunk found = findTaggedChunk(nested, "BIN:");
    ASSERT_TRUE(found.found);
    EXPECT_EQ(found.dataOffset, 8u + 8u + 8u);
    EXPECT_EQ(found.dataLength, 3u);

    // A container whose own tag is sought is returned itself, before its children.
    const ByteImage same = cockpitContainer("BMP:", {cockpitChunk("BMP:", kData)});
    found = findTaggedChunk(same, "BMP:");
    EXPECT_TRUE(found.found);
    EXPECT_EQ(found.dataOffset, 8u);
    EXPECT_EQ(found.dataLength, 11u);

    // Data of a chunk without the container bit is never searched.
    const ByteImage flat = cockpitChunk("SCR:", cockpitChunk("BIN:", kData));
    EXPECT_FALSE(findTaggedChunk(flat, "BIN:").found);

    // An unknown tag ends its own level only: the search goes on after the container.
    const ByteImage unknown =
        joinBytes({cockpitContainer("SCR:", {cockpitChunk("ABC:", {}), cockpitChunk("INF:", kData)}),
                   cockpitChunk("PAL:", kData)});
    EXPECT_FALSE(findTaggedChunk(unknown, "INF:").found);
    EXPECT_TRUE(findTaggedChunk(unknown, "PAL:").found);
    const ByteImage stop = joinBytes({cockpitChunk("ABC:", {}), cockpitChunk("INF:", kData)});
    EXPECT_FALSE(findTaggedChunk(stop, "INF:").found);

    // 0x80000000 is an empty container; a chunk after it is found.
    const ByteImage empty =
        joinBytes({cockpitChunk("SCR:", {}, false, 0x80000000u), cockpitChunk("EGA:", kData)});
    found = findTaggedChunk(empty, "EGA:");
    EXPECT_TRUE(found.found);
    EXPECT_EQ(found.dataOffset, 16u);

    // A tag of another length never matches; fewer than 8 bytes left end the search quietly.
    EXPECT_FALSE(findTaggedChunk(nested, "BIN").found);
    ByteImage tail = cockpitChunk("EGA:", kData);
    tail.insert(tail.end(), {'B', 'I', 'N', ':', 0, 0, 0});
    EXPECT_FALSE(findTaggedChunk(tail, "BIN:").found);
}

TEST(CockpitChunks, SearchRangeAndBounds) {
    const ByteImage two = joinBytes({cockpitChunk("INF:", kData), cockpitChunk("BIN:", kData)});
    EXPECT_TRUE(findTaggedChunk(two, "BIN:", 11, two.size()).found);
    EXPECT_FALSE(findTaggedChunk(two, "INF:", 11, two.size()).found);
    EXPECT_FALSE(findTaggedChunk(two, "BIN:", 0, 18).found);  // fewer than 8 bytes of the range left
    // A chunk that ends beyond the range fails before its tag is compared.
    EXPECT_EQ(errorOf([&] { findTaggedChunk(two, "BIN:", 0, 20); }),
              "tagged cockpit resource exceeds file size");

    struct Case {
        const char* what;
        ByteImage bytes;
        const char* message;
    };
    const Case cases[] = {
        {"length beyond the file", cockpitChunk("BIN:", kData, false, 4),
         "tagged cockpit resource exceeds file size"},
        {"length 0x7FFFFFFF", cockpitChunk("BIN:", kData, true, 0xFFFFFFFFu),
         "tagged cockpit resource exceeds file size"},
        {"child beyond its container",
         cockpitChunk("SCR:", joinBytes({cockpitChunk("BIN:", kData, false, 5), ByteImage(8, 0)}), true,
                      0x8000000Bu),
         "tagged cockpit resource exceeds file size"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(errorOf([&] { findTaggedChunk(c.bytes, "PAL:"); }), c.message) << c.what;

    // A range that reaches past the file's end meets a header cut short.
    const ByteImage cut{'B', 'I', 'N', ':', 3, 0};
    EXPECT_EQ(errorOf([&] { findTaggedChunk(cut, "PAL:", 0, 8); }),
              "unexpected end of tagged cockpit resource");
}

TEST(CockpitChunks, NestingDepthIsBounded) {
    const auto nest = [](std::uint32_t levels) {
        ByteImage bytes = cockpitChunk("BIN:", kData);
        for (std::uint32_t k = 0; k < levels; ++k)
            bytes = cockpitContainer("SCR:", {bytes});
        return bytes;
    };
    const ByteImage deepest = nest(kCockpitChunkDepthLimit);
    const TaggedChunk found = findTaggedChunk(deepest, "BIN:");
    EXPECT_TRUE(found.found);
    EXPECT_EQ(found.dataOffset, 8u * (kCockpitChunkDepthLimit + 1));
    EXPECT_EQ(errorOf([&] { findTaggedChunk(nest(kCockpitChunkDepthLimit + 1), "BIN:"); }),
              "tagged cockpit resource nests containers too deeply");
    // Many containers side by side are no nesting.
    std::vector<ByteImage> siblings(200, cockpitContainer("SCR:", {cockpitChunk("EGA:", {})}));
    siblings.push_back(cockpitChunk("BIN:", kData));
    EXPECT_TRUE(findTaggedChunk(cockpitContainer("SCR:", siblings), "BIN:").found);
}

TEST(CockpitChunks, ReadsFilesInAnyLetterCase) {
    testsupport::TempFolder folder;
    const ByteImage bytes = cockpitChunk("EGA:", kData);
    cockpittest::writeBytes(folder / "Light.Scr", bytes);
    EXPECT_EQ(readCockpitFile(folder / "LIGHT.SCR", "SCR"), bytes);
    EXPECT_EQ(errorOf([&] { readCockpitFile(folder / "HEAVY.SCR", "SCR"); }),
              "could not open cockpit SCR: " + (folder / "HEAVY.SCR").string());
    EXPECT_EQ(errorOf([&] { readCockpitFile(folder.path(), "PAL"); }),
              "could not open cockpit PAL: " + folder.path().string());
}

}  // namespace
