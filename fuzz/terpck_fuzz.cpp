// The terrain collision reader (with the container in front) on any input, then every query on
// every record it accepts, at points and headings taken from the input.
#include <cstdint>
#include <optional>
#include <vector>

#include "fuzz/terrain_seeds.h"
#include "gamedata/legacy3d_parse_error.h"
#include "gamedata/terrain_collision.h"
#include "gamedata/terrain_collision_query.h"
#include "tests/support/byte_poke.h"
#include "tests/support/container_writer.h"
#include "tests/support/synthetic_terrain.h"
#include "tests/support/terpck_writer.h"

namespace {

using namespace qz::legacy3d;

// The same payload goes in plain, LZW packed and RLE packed, so both the container step and the
// reader behind it start from good input. The broken seeds each start from the good payload again
// and carry one change.
void writeSeeds(terrainfuzz::SeedFolder& seeds) {
    const testsupport::TerpckImage image =
        testsupport::writeTerpckPayload(testsupport::syntheticCollisionSpec());
    seeds.add(image.payload);
    seeds.add(testsupport::lzwContainer(image.payload));
    seeds.add(testsupport::rleContainer(image.payload));
    std::vector<std::uint8_t> broken = image.payload;
    testsupport::pokeU8(broken, image.records[3].subrecordTable + 9, 33);  // too many edges
    seeds.add(broken);
    broken = image.payload;
    testsupport::pokeU16(broken, 6, 40);  // a non-zero segment before the (0, 0) entry
    seeds.add(broken);
    broken = image.payload;
    broken.resize(1320);
    seeds.add(broken);
    // 1328 bytes make 332 steps of four, each with the word 8 first and zero after it.
    std::vector<std::uint8_t> endless(1328);
    for (std::size_t p = 0; p < endless.size(); p += 4)
        testsupport::pokeU16(endless, p, 8);
    seeds.add(endless);
    // 31 records, of which the first 29 keep their defaults. The last is a filled record copied
    // from the synthetic set and moved to segment 2000.
    testsupport::TerpckSpec many;
    many.records.resize(31);
    many.records[29].segment = 1207;
    many.records[30] = testsupport::syntheticCollisionSpec().records[7];
    many.records[30].segment = 2000;
    seeds.add(testsupport::writeTerpckPayload(many).payload);
}

// Reads four bytes, lowest first, at a place wrapped into the input. With 10 bytes, place 12
// becomes 12 % 7 = 5 and reads bytes 5 to 8; the highest start, 6, ends on the last byte. Inputs
// under four bytes give 0, which also keeps size - 3 from reaching zero or wrapping.
std::int32_t inputWord(const std::uint8_t* data, std::size_t size, std::size_t at) {
    if (size < 4)
        return 0;
    const std::size_t p = at % (size - 3);
    return static_cast<std::int32_t>(
        static_cast<std::uint32_t>(data[p]) | (static_cast<std::uint32_t>(data[p + 1]) << 8) |
        (static_cast<std::uint32_t>(data[p + 2]) << 16) | (static_cast<std::uint32_t>(data[p + 3]) << 24));
}

// The salt is the record's number, so records are asked at different places of the input: record 0
// takes x at 1 and z at 5, record 1 at 8 and 12, before wrapping.
void exerciseQueries(const TerpckCollisionRecord& record, const std::uint8_t* data, std::size_t size,
                     std::size_t salt) {
    const std::int32_t x = inputWord(data, size, salt * 7 + 1);
    const std::int32_t z = inputWord(data, size, salt * 7 + 5);
    const std::uint8_t shift = static_cast<std::uint8_t>(inputWord(data, size, salt * 3));
    const std::uint8_t heading = static_cast<std::uint8_t>(x >> 8);
    // Each record is asked without a cached subrecord, with the first one, and with a number from
    // the input that may lie past the end.
    for (const std::optional<std::uint8_t> cached :
         {std::optional<std::uint8_t>{}, std::optional<std::uint8_t>{0},
          std::optional<std::uint8_t>{heading}}) {
        try {
            const TerrainCollisionQuery q = queryTerrainCollision(record, x, z, z, x, shift, cached);
            // A hit that is not solid names a subrecord, so it must be a valid index into the
            // list.
            if (q.hit && !q.solid && *q.hit >= record.subrecords.size())
                std::abort();
            if (q.tests > record.subrecords.size() + 1)
                std::abort();
        } catch (const ParseError&) {
            // Only a cached number past the end may be refused. With four subrecords a cached 4
            // may throw, but 3 or no cached number may not; with none, even 0 may.
            if (!cached || *cached < record.subrecords.size())
                std::abort();
        }
    }
    // The results are dropped; the calls are made to run the arithmetic on any coordinates, cut to
    // 16 or 8 bits. Note that the height and the slope take z before x.
    for (const TerpckSubrecord& sub : record.subrecords) {
        (void)isInsideConvexEdges(sub, static_cast<std::int16_t>(x), static_cast<std::int16_t>(z));
        const std::uint16_t height =
            terrainPlaneHeight(sub, static_cast<std::int16_t>(z), static_cast<std::int16_t>(x));
        (void)scaleCoordinate(height, shift, x);
        (void)terrainSlopeBytes(sub, static_cast<std::uint8_t>(z), static_cast<std::uint8_t>(x), heading);
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    terrainfuzz::writeSeedsWhenAsked(writeSeeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        const TerpckCollisionSet set = parseTerpckCollision(ByteSpan(data, size), "FUZZ.GI");
        if (set.slices.size() != kTerpckSliceCount || set.records.empty())
            std::abort();
        // Counted from the decoded size, not the input size, because a container can unpack to
        // another length. A quad takes 8 bytes and a rest is dropped: 20 bytes after the pool
        // start give 2 quads.
        if (set.quads.size() != (set.decodedBytes - kTerpckQuadPoolStart) / 8)
            std::abort();
        // At most 64 records are queried, which bounds the time one input can take.
        for (std::size_t i = 0; i < set.records.size() && i < 64; ++i)
            exerciseQueries(set.records[i], data, size, i);
    } catch (const ParseError&) {
    }
    return 0;
}
