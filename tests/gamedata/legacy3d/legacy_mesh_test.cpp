/*
 * Builds small model records by hand, turns them into meshes and checks positions, triangles, line
 * pairs and colours. A mesh keeps its vertices as one flat list of floats, six to a vertex, and
 * the triangle and line lists hold vertex numbers into it. Each drawn primitive adds vertices of
 * its own, and a polygon's outline adds a second set, because colours are stored per vertex and
 * the outline has a different one. The shading tests mostly call primitiveShade directly, then
 * confirm through a full build that the normal comes from the reordered positions.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gamedata/legacy_mesh.h"
#include "tests/gamedata/legacy3d/parse_error_text.h"

namespace {

using namespace qz::legacy3d;
using legacy3dtest::parseErrorText;

// Every kind except "line" gets the polygon type, even "degenerate", so tests can tell that
// drawing is decided by kind.
LegacyPrimitive primitive(const std::string& kind, std::vector<std::uint8_t> indices,
                          std::array<std::uint8_t, 4> colorBytes = {}, std::uint32_t part = 0) {
    LegacyPrimitive p;
    p.kind = kind;
    p.type = kind == "line" ? kPrimitiveTypeLine : kPrimitiveTypePolygon;
    p.indices = std::move(indices);
    p.colorBytes = colorBytes;
    p.partIndex = part;
    return p;
}

// A record whose first part draws the given primitives over five vertices.
LegacyModelRecord recordOf(std::vector<LegacyPrimitive> primitives, std::uint16_t partCount = 1) {
    LegacyModelRecord record;
    // A square of side 10 and one point above its corner. Valid indices are 0 to 4, and tests use
    // 5 and up as out of range.
    record.vertices = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}, {0, 0, 10}};
    record.partCount = partCount;
    // Must come before the access to parts[0], and partCount must be at least 1.
    record.parts.resize(partCount);
    LegacyCommand command;
    command.primitives = std::move(primitives);
    record.parts[0].commands.push_back(command);
    return record;
}

// A vertex is x, y, z and then red, green, blue, so its colour starts three floats in: vertex 7
// has it at 45 to 47.
LegacyRgb colorOfVertex(const LegacyMesh& mesh, std::size_t vertex) {
    return {mesh.vertices[6 * vertex + 3], mesh.vertices[6 * vertex + 4], mesh.vertices[6 * vertex + 5]};
}

// Divides as double and then narrows, so that the result can be compared for exact equality with
// the mesh colours.
LegacyRgb grey(int level) {
    const float v = static_cast<float>(level / 255.0);
    return {v, v, v};
}

TEST(LegacyMesh, PolygonIsAFanInStoredWindingWithAClosedOutline) {
    // The third primitive has only two indices and must leave no trace in the counts below.
    LegacyModelRecord record = recordOf(
        {primitive("line", {4, 0, 1}), primitive("polygon", {1, 2, 3, 4}), primitive("polygon", {0, 1})});
    const LegacyMesh mesh = buildLegacyMesh(record, LegacyMeshOptions{});
    // The line takes vertices 0..2, the polygon 3..6 and its outline 7..10.
    ASSERT_EQ(mesh.vertices.size(), 11u * 6);
    // Each triangle starts at the polygon's first vertex, so four corners give two triangles and
    // keep the stored winding.
    EXPECT_EQ(mesh.triangles, (std::vector<std::uint32_t>{3, 4, 5, 3, 5, 6}));
    // The line is an open strip, 0-1 and 1-2. The outline also joins its last vertex to its first,
    // 10-7.
    EXPECT_EQ(mesh.lines, (std::vector<std::uint32_t>{0, 1, 1, 2, 7, 8, 8, 9, 9, 10, 10, 7}));
    // Default axis order "xzy": stored (10, 0, 0) of index 1 then (10, 10, 0) -> (10, 0, 10).
    EXPECT_EQ(std::vector<float>(mesh.vertices.begin() + 18, mesh.vertices.begin() + 21),
              (std::vector<float>{10, 0, 0}));
    EXPECT_EQ(std::vector<float>(mesh.vertices.begin() + 24, mesh.vertices.begin() + 27),
              (std::vector<float>{10, 0, 10}));
    // Lines have a fixed light colour of their own when no slot colours are in use.
    EXPECT_EQ(colorOfVertex(mesh, 0), (LegacyRgb{0.94f, 0.94f, 0.94f}));
    EXPECT_EQ(colorOfVertex(mesh, 3), grey(58));                          // stored shade of bytes 0, 0, 0, 0
    EXPECT_EQ(colorOfVertex(mesh, 7), (LegacyRgb{0.02f, 0.02f, 0.02f}));  // edge colour

    LegacyMeshOptions noEdges;
    noEdges.includeEdges = false;
    const LegacyMesh filled = buildLegacyMesh(record, noEdges);
    EXPECT_EQ(filled.vertices.size(), 4u * 6);  // lines need both flags
    EXPECT_EQ(filled.triangles, (std::vector<std::uint32_t>{0, 1, 2, 0, 2, 3}));
    EXPECT_TRUE(filled.lines.empty());
    LegacyMeshOptions noLines;
    noLines.includeLines = false;
    // Without the line the polygon moves up to vertices 0 to 3 and its outline to 4 to 7.
    EXPECT_EQ(buildLegacyMesh(record, noLines).lines, (std::vector<std::uint32_t>{4, 5, 5, 6, 6, 7, 7, 4}));
}

TEST(LegacyMesh, IndicesOutsideTheVertexTableAreDroppedAndShortPrimitivesSkipped) {
    LegacyMeshOptions raw;
    LegacyMeshOptions minus1;
    minus1.indexMode = "minus1";
    LegacyMeshOptions other;
    other.indexMode = "Minus1";
    const LegacyModelRecord record = recordOf({});
    const LegacyPrimitive p = primitive("polygon", {0, 1, 1, 5, 255, 4});
    // The table has five vertices, so 5 and 255 go, while the repeated 1 stays.
    EXPECT_EQ(legacyIndexList(record, p, raw), (std::vector<std::int32_t>{0, 1, 1, 4}));
    // One is subtracted before the range check: 0 becomes -1 and is dropped, whereas 5 becomes 4
    // and is now valid.
    EXPECT_EQ(legacyIndexList(record, p, minus1), (std::vector<std::int32_t>{0, 0, 4, 3}));
    // Mode names are matched with their letter case, and an unknown one acts like the default.
    EXPECT_EQ(legacyIndexList(record, p, other), legacyIndexList(record, p, raw));

    // A polygon left with two vertices is not drawn (and does not become a line); a line needs two.
    const LegacyMesh mesh = buildLegacyMesh(
        recordOf({primitive("polygon", {0, 1, 9}), primitive("line", {2, 7}),
                  primitive("degenerate", {0, 1, 2}), primitive("polygon_candidate", {0, 1, 2})}),
        raw);
    // Only "polygon_candidate" is left, with three vertices for the fill and three for the
    // outline. The "degenerate" one is skipped although all its indices are valid.
    EXPECT_EQ(mesh.triangles, (std::vector<std::uint32_t>{0, 1, 2}));
    EXPECT_EQ(mesh.vertices.size(), 6u * 6);
}

TEST(LegacyMesh, PartTransformsAreIdentitiesForEveryDeclaredPart) {
    // The transforms follow the declared number of parts, not what was drawn: one index draws
    // nothing, yet three entries are expected.
    const LegacyMesh mesh = buildLegacyMesh(recordOf({primitive("degenerate", {1})}, 3), LegacyMeshOptions{});
    EXPECT_TRUE(mesh.vertices.empty());
    EXPECT_TRUE(mesh.triangles.empty());
    EXPECT_TRUE(mesh.lines.empty());
    ASSERT_EQ(mesh.partTransforms.size(), 3u);
    const LegacyMatrix identity{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    for (std::int32_t part = 0; part < 3; ++part)
        EXPECT_EQ(mesh.partTransforms.at(part), identity);
    EXPECT_TRUE(buildLegacyMesh(LegacyModelRecord{}, LegacyMeshOptions{}).partTransforms.empty());
}

TEST(LegacyMesh, SwizzlesOrderTheScaledAxes) {
    // Each letter names the input axis that goes to that output place. From (2, 4, 6), "yzx" takes
    // y, z and x, giving (4, 6, 2).
    const std::vector<std::pair<std::string, LegacyVec3>> cases = {
        {"xyz", {2, 4, 6}}, {"xzy", {2, 6, 4}}, {"yxz", {4, 2, 6}},
        {"yzx", {4, 6, 2}}, {"zxy", {6, 2, 4}}, {"zyx", {6, 4, 2}},
    };
    for (const auto& [order, expected] : cases)
        EXPECT_EQ(swizzleVertex({1, 2, 3}, 2.0f, order), expected) << order;
    // The ends of the signed 16-bit range. Scaling is done in floating point, or the half in
    // 16383.5 would be lost.
    EXPECT_EQ(swizzleVertex({-32768, 0, 32767}, 0.5f, "xyz"), (LegacyVec3{-16384.0f, 0.0f, 16383.5f}));
    // All three axes must appear once each, in lower case.
    for (const std::string bad : {"XZY", "xz", "xyzz", "xxy", ""}) {
        EXPECT_EQ(parseErrorText([&] { swizzleVertex({}, 1.0f, bad); }),
                  "unsupported vertex swizzle: " + bad);
    }
    LegacyMeshOptions options;
    options.axisOrder = "XZY";
    // This record has vertices but no primitives, so the order is checked even when nothing is
    // drawn. With no vertices, as in the next check, a bad order goes unnoticed.
    EXPECT_EQ(parseErrorText([&] { buildLegacyMesh(recordOf({}), options); }),
              "unsupported vertex swizzle: XZY");
    EXPECT_EQ(parseErrorText([&] { buildLegacyMesh(LegacyModelRecord{}, options); }), "<no error>");
}

TEST(LegacyShading, StoredLevelsFromTheMeanOfTheColourBytes) {
    struct Case {
        std::array<std::uint8_t, 4> bytes;
        std::uint8_t flags;
        int level;
    };
    // A mean of 0 gives 58 and a mean of 2.5 gives 86. Flag bit 0x80 adds 10, and the other seven
    // bits change nothing. With that bit set, a mean of 15 gives the same 240 as a mean of 60, so
    // the scale is already at its top there.
    const std::vector<Case> cases = {
        {{0, 0, 0, 0}, 0, 58},         {{60, 60, 60, 60}, 0, 230}, {{0, 0, 0, 0}, 0x80, 68},
        {{60, 60, 60, 60}, 0x80, 240}, {{1, 2, 3, 4}, 0, 86},      {{1, 2, 3, 4}, 0x7F, 86},
        {{15, 15, 15, 15}, 0xFF, 240},
    };
    for (const Case& c : cases) {
        LegacyPrimitive p = primitive("polygon", {}, c.bytes);
        p.flags = c.flags;
        EXPECT_EQ(primitiveShade(p, {0, 0, 1}, "stored"), grey(c.level))
            << int(c.bytes[0]) << " " << int(c.flags);
    }
}

TEST(LegacyShading, EgaModeUsesTheRoundedMeanAndTheSixteenColours) {
    const float third = static_cast<float>(1.0 / 3.0), twoThirds = static_cast<float>(2.0 / 3.0);
    // The mean 2.5 is rounded up to colour 3, cyan; rounding halves to the even number would give
    // 2.
    EXPECT_EQ(primitiveShade(primitive("polygon", {}, {1, 2, 3, 4}), {0, 0, 1}, "ega"),
              (LegacyRgb{0, twoThirds, twoThirds}));
    // 61 / 4 is 15.25, which rounds to 15. A mean of 16 in the next check wraps round to colour 0,
    // black.
    EXPECT_EQ(primitiveShade(primitive("polygon", {}, {15, 15, 15, 16}), {0, 0, 1}, "ega"),
              (LegacyRgb{1, 1, 1}));
    EXPECT_EQ(primitiveShade(primitive("polygon", {}, {16, 16, 16, 16}), {0, 0, 1}, "ega"),
              (LegacyRgb{0, 0, 0}));
    EXPECT_EQ(egaColor(6), (LegacyRgb{twoThirds, third, 0}));
    EXPECT_EQ(egaColor(9), (LegacyRgb{third, third, 1}));
    // Numbers outside 0 to 15 wrap round, including negative ones.
    EXPECT_EQ(egaColor(17), egaColor(1));
    EXPECT_EQ(egaColor(-1), egaColor(15));
}

TEST(LegacyShading, DirectionalLightByNormalAndPartNumber) {
    struct Case {
        LegacyVec3 normal;
        std::uint32_t part;
        int level;
    };
    // A normal along one axis picks out that part of the light direction: 0.7896 for z and 0.5403
    // for y. The absolute value is used, so a face is lit the same from both sides. The same
    // normal gives 182 for part 0 and 194 for part 5, so the part number shifts the level.
    const std::vector<Case> cases = {
        {{0, 0, 1}, 0, 182},                        // |N . L| = 0.7896
        {{0, 0, 1}, 5, 194},                        // part 5 counts as part 1
        {safeNormalize(0.65f, -0.35f, 0), 3, 137},  // perpendicular: the 0.18 floor
        {{0, 1, 0}, 2, 173},                        // |N . L| = 0.5403
    };
    for (const Case& c : cases) {
        EXPECT_EQ(primitiveShade(primitive("polygon", {}, {}, c.part), c.normal, "lit"), grey(c.level))
            << c.level;
    }
    // A vector without length gets a fixed direction, which avoids a division by zero.
    EXPECT_EQ(safeNormalize(0, 0, 0), (LegacyVec3{0, 0, 1}));
    EXPECT_EQ(safeNormalize(0, 3, 4), (LegacyVec3{0, 0.6f, 0.8f}));

    // The normal comes from the first three positions after the swizzle: a face in the stored x-z
    // plane faces the output y axis under "xyz" and the output z axis under "xzy".
    LegacyModelRecord record;
    // Under the default "xzy" the third corner moves from (0, 0, 1) to (0, 1, 0), so the normal
    // lies along z and gives 182, as for part 0 above. Under "xyz" it lies along y.
    record.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}};
    record.partCount = 1;
    record.parts.resize(1);
    record.parts[0].commands.resize(1);
    record.parts[0].commands[0].primitives = {primitive("polygon", {0, 1, 2})};
    LegacyMeshOptions options;
    options.shadeMode = "directional";
    EXPECT_EQ(colorOfVertex(buildLegacyMesh(record, options), 0), grey(182));
    options.axisOrder = "xyz";
    EXPECT_EQ(colorOfVertex(buildLegacyMesh(record, options), 0), grey(149));
    // Three collinear first vertices give the normal (0, 0, 1).
    record.vertices = {{0, 0, 0}, {1, 1, 1}, {2, 2, 2}};
    // The cross product of these edges is zero, so safeNormalize supplies its fixed direction.
    EXPECT_EQ(colorOfVertex(buildLegacyMesh(record, options), 0), grey(182));
}

TEST(LegacyMesh, SlotColoursComeFromThePaletteTable) {
    LegacyMeshOptions options;
    options.useSlotColors = true;
    options.slotColors[31] = 0x4C;  // dither 4, base 12
    options.slotColors[2] = 0x79;
    // The polygon takes its fill from slot 31 and its outline from slot 2. The line takes slot 31
    // from its third byte; its fourth, 40, is beyond the table but is never used.
    const LegacyModelRecord record =
        recordOf({primitive("polygon", {0, 1, 2}, {0, 0, 2, 31}), primitive("line", {3, 4}, {0, 0, 31, 40})});
    const LegacyMesh mesh = buildLegacyMesh(record, options);
    // Three vertices for the fill, three for the outline and two for the line.
    ASSERT_EQ(mesh.vertices.size(), 8u * 6);
    EXPECT_EQ(colorOfVertex(mesh, 0), egaColor(12));  // fill: slot of byte 4, low nibble
    EXPECT_EQ(colorOfVertex(mesh, 3), egaColor(9));   // outline: slot of byte 3, low nibble
    EXPECT_EQ(colorOfVertex(mesh, 6), egaColor(12));  // line: slot of byte 3
    options.egaHighNibble = true;
    const LegacyMesh dither = buildLegacyMesh(record, options);
    // The high nibble of 0x4C is 4. The outline's 0x79 would give 7 if the option applied to it.
    EXPECT_EQ(colorOfVertex(dither, 0), egaColor(4));
    EXPECT_EQ(colorOfVertex(dither, 3), egaColor(9));  // outlines keep the low nibble

    // Slots run from 0 to 31, so 32 is the first to fail, both as a fill and as a line colour.
    const std::string tooHigh = "original EGA primitive color exceeds 32-color palette";
    EXPECT_EQ(parseErrorText([&] {
                  buildLegacyMesh(recordOf({primitive("polygon", {0, 1, 2}, {0, 0, 0, 32})}), options);
              }),
              tooHigh);
    EXPECT_EQ(parseErrorText([&] {
                  buildLegacyMesh(recordOf({primitive("line", {0, 1}, {0, 0, 32, 0})}), options);
              }),
              tooHigh);
    // Slots are only read where a colour is taken from them.
    options.includeEdges = false;
    EXPECT_EQ(parseErrorText([&] {
                  buildLegacyMesh(recordOf({primitive("polygon", {0, 1, 2}, {0, 0, 200, 1})}), options);
              }),
              "<no error>");
    EXPECT_EQ(parseErrorText([&] {
                  buildLegacyMesh(recordOf({primitive("line", {0, 1}, {0, 0, 32, 0})}), options);
              }),
              "<no error>");
    // The same bytes are now only brightness values, so 99 is fine even with outlines on.
    options.useSlotColors = false;
    options.includeEdges = true;
    EXPECT_EQ(parseErrorText([&] {
                  buildLegacyMesh(recordOf({primitive("polygon", {0, 1, 2}, {0, 0, 99, 99})}), options);
              }),
              "<no error>");
}

}  // namespace
