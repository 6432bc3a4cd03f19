/*
 * Lays out a collision set in memory and also returns where each piece went. The image starts with
 * a table of 4-byte pointers, followed by the records, each with its subrecords, edge tables and
 * planes, and ends with the quads. Positions inside a record are stored as 16-bit offsets from its
 * segment's base, and a value the checking helpers cannot fit raises std::length_error instead of
 * wrapping. The footprint functions produce subrecords for such a set from corner points.
 */
#include "tests/support/terpck_writer.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

#include "tests/support/byte_poke.h"

namespace testsupport {
namespace {

using qz::legacy3d::TerpckEdge;

constexpr std::uint32_t kPoolStart = 1328;
constexpr std::uint32_t kSliceTableEnd = 120;

// A value already on a step stays as it is: 120 with step 16 gives 128, and 128 stays 128.
std::uint32_t alignUp(std::uint32_t value, std::uint32_t step) {
    return (value + step - 1) / step * step;
}

std::uint16_t offsetFrom(std::uint32_t base, std::uint32_t position) {
    if (position < base || position - base > 0xFFFF)
        throw std::length_error("TERPCK offset does not fit 16 bits");
    return static_cast<std::uint16_t>(position - base);
}

std::int16_t fitInt16(std::int32_t value) {
    if (value < std::numeric_limits<std::int16_t>::min() ||
        value > std::numeric_limits<std::int16_t>::max()) {
        throw std::length_error("TERPCK value does not fit 16 bits");
    }
    return static_cast<std::int16_t>(value);
}

// cos(k x 11.25 degrees) x 1000 for k = 0..8; the other directions follow by symmetry.
constexpr std::int32_t kQuarterCos[9] = {1000, 981, 924, 831, 707, 556, 383, 195, 0};

// Only the first quarter is in the table; the sine is the cosine read backwards, and each further
// quarter turns the pair by 90 degrees. For k = 10, quadrant 1 and step 2 give c = 924 and s =
// 383, so the result is (-383, 924).
std::array<std::int32_t, 2> direction32(std::uint32_t k) {
    k %= 32;
    const std::uint32_t quadrant = k / 8;
    const std::uint32_t step = k % 8;
    const std::int32_t c = kQuarterCos[step];
    const std::int32_t s = kQuarterCos[8 - step];
    switch (quadrant) {
        case 0:
            return {c, s};
        case 1:
            return {-s, c};
        case 2:
            return {-c, -s};
        default:
            return {s, -c};
    }
}

// Bytes from `size` on are zero; the image grows as needed.
void ensureSize(std::vector<std::uint8_t>& bytes, std::size_t size) {
    if (bytes.size() < size)
        bytes.resize(size, 0);
}

}  // namespace

TerpckImage writeTerpckPayload(const TerpckSpec& recipe) {
    TerpckImage image;
    // One entry more than there are records; the last one stays zero.
    const std::uint32_t pointerBytes = static_cast<std::uint32_t>(4 * (recipe.records.size() + 1));
    std::uint32_t cursor = alignUp(std::max(pointerBytes, kSliceTableEnd), 16);
    std::vector<std::uint8_t>& bytes = image.payload;
    ensureSize(bytes, cursor);

    for (std::size_t r = 0; r < recipe.records.size(); ++r) {
        const TerpckRecordSpec& record = recipe.records[r];
        const std::uint16_t segment = record.segment.value_or(0);
        const std::uint32_t base = static_cast<std::uint32_t>(segment) * 16;
        TerpckRecordLayout layout;
        layout.pointer = static_cast<std::uint32_t>(4 * r);
        // A record cannot start before its segment's base, as its offset would be negative.
        // Segment 0x100 therefore moves it to 4096 or later, and the gap is filled with zeros.
        layout.position = alignUp(std::max(cursor, base), 16);
        layout.subrecordTable = layout.position + 10;
        std::uint32_t next =
            layout.subrecordTable + 16 * static_cast<std::uint32_t>(record.subrecords.size());
        // All positions are settled before anything is written, since header and subrecords point
        // forward. A first record at 128 with one four-edged subrecord has its table at 138, edges
        // at 154 and plane at 186, ends at 194, and the next record starts at 208.
        for (const TerpckSubrecordSpec& sub : record.subrecords) {
            layout.edgeTables.push_back(next);
            next += 8 * static_cast<std::uint32_t>(sub.edges.size());
            layout.planes.push_back(next);
            next += 8;
        }
        ensureSize(bytes, next);

        pokeU16(bytes, layout.pointer, offsetFrom(base, layout.position));
        pokeU16(bytes, layout.pointer + 2, segment);
        pokeU16(bytes, layout.position, static_cast<std::uint16_t>(record.halfX));
        pokeU16(bytes, layout.position + 2, static_cast<std::uint16_t>(record.halfZ));
        pokeU8(bytes, layout.position + 4, record.solidBox);
        pokeU8(bytes, layout.position + 5, record.byte5);
        pokeU8(bytes, layout.position + 6, record.byte6);
        pokeU8(bytes, layout.position + 7, static_cast<std::uint8_t>(record.subrecords.size()));
        pokeU16(bytes, layout.position + 8, offsetFrom(base, layout.subrecordTable));
        for (std::size_t i = 0; i < record.subrecords.size(); ++i) {
            const TerpckSubrecordSpec& sub = record.subrecords[i];
            const std::uint32_t at = layout.subrecordTable + 16 * static_cast<std::uint32_t>(i);
            pokeU16(bytes, at, sub.word0);
            pokeU16(bytes, at + 2, sub.word2);
            pokeU16(bytes, at + 4, sub.word4);
            pokeU8(bytes, at + 6, sub.heightScale);
            pokeU8(bytes, at + 7, sub.slope);
            pokeU8(bytes, at + 8, sub.slopeDirection);
            pokeU8(bytes, at + 9, static_cast<std::uint8_t>(sub.edges.size()));
            pokeU16(bytes, at + 10, offsetFrom(base, layout.edgeTables[i]));
            pokeU16(bytes, at + 12, sub.baseHeight);
            pokeU16(bytes, at + 14, offsetFrom(base, layout.planes[i]));
            for (std::size_t e = 0; e < sub.edges.size(); ++e) {
                const TerpckEdge& edge = sub.edges[e];
                const std::uint32_t edgeAt = layout.edgeTables[i] + 8 * static_cast<std::uint32_t>(e);
                pokeU16(bytes, edgeAt, static_cast<std::uint16_t>(edge.nx));
                pokeU16(bytes, edgeAt + 2, static_cast<std::uint16_t>(edge.nz));
                pokeU16(bytes, edgeAt + 4, static_cast<std::uint16_t>(edge.px));
                pokeU16(bytes, edgeAt + 6, static_cast<std::uint16_t>(edge.pz));
            }
            pokeU16(bytes, layout.planes[i], static_cast<std::uint16_t>(sub.plane.a));
            pokeU16(bytes, layout.planes[i] + 2, static_cast<std::uint16_t>(sub.plane.b));
            pokeU16(bytes, layout.planes[i] + 4, static_cast<std::uint16_t>(sub.plane.px));
            pokeU16(bytes, layout.planes[i] + 6, static_cast<std::uint16_t>(sub.plane.pz));
        }
        // The layout is moved away here, so it must not be used after this line.
        image.records.push_back(std::move(layout));
        cursor = alignUp(next, 16);
    }

    // The quads start at 1328 or, when the records reach further, at the next multiple of 8.
    // Growing the image to exactly this size makes the appended words begin at quadStart.
    image.quadStart = std::max(alignUp(static_cast<std::uint32_t>(bytes.size()), 8), kPoolStart);
    ensureSize(bytes, image.quadStart);
    for (const qz::legacy3d::TerpckQuad& quad : recipe.quads) {
        for (const std::uint16_t word : quad.words)
            appendU16(bytes, word);
    }
    return image;
}

TerpckSubrecordSpec convexFootprint(const std::vector<std::array<std::int16_t, 2>>& corners,
                                    std::uint16_t baseHeight) {
    TerpckSubrecordSpec sub;
    sub.baseHeight = baseHeight;
    for (std::size_t i = 0; i < corners.size(); ++i) {
        const auto& from = corners[i];
        const auto& to = corners[(i + 1) % corners.size()];
        const std::int32_t dx = static_cast<std::int32_t>(to[0]) - from[0];
        const std::int32_t dz = static_cast<std::int32_t>(to[1]) - from[1];
        // (dz, -dx) points outwards when the corners run from +x towards +z. The edge from (-300,
        // -300) to (300, -300) gives (0, -600). The normal keeps the edge's length, so an edge
        // spanning more than 16 bits throws.
        sub.edges.push_back(TerpckEdge{fitInt16(dz), fitInt16(-dx), from[0], from[1]});
    }
    return sub;
}

// Expects x0 < x1 and z0 < z1; swapping just one pair reverses the corner order and turns the
// normals inwards.
TerpckSubrecordSpec rectangleFootprint(std::int16_t x0, std::int16_t z0, std::int16_t x1, std::int16_t z1,
                                       std::uint16_t baseHeight) {
    return convexFootprint({{x0, z0}, {x1, z0}, {x1, z1}, {x0, z1}}, baseHeight);
}

TerpckSubrecordSpec regularFootprint(std::uint32_t corners, std::int16_t radius, std::uint16_t baseHeight) {
    // Leaves 4, 8, 16 and 32. The zero test must come first, because the remainder would divide by
    // it.
    if (corners == 0 || 32 % corners != 0 || corners < 4)
        throw std::length_error("regular footprint corner count");
    std::vector<std::array<std::int16_t, 2>> points;
    for (std::uint32_t k = 0; k < corners; ++k) {
        const std::array<std::int32_t, 2> d = direction32(k * (32 / corners));
        // Division cuts towards zero, so corners never fall outside the nominal position: for 8
        // corners and radius 260 the second is 707 * 260 / 1000 = 183 on both axes.
        points.push_back({fitInt16(d[0] * radius / 1000), fitInt16(d[1] * radius / 1000)});
    }
    return convexFootprint(points, baseHeight);
}

}  // namespace testsupport
