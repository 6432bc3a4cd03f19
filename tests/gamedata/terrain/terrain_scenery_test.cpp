/*
 * Checks how terrain scenery becomes coloured geometry. A hand-built record of four vertices goes
 * through the mesh builder, once for the base colour layer and once for the dither layer, and the
 * resulting indices, colours and a few positions are compared. The theme tables behind those
 * colours have tests of their own, so a wrong table can be told apart from a wrong mesh. The same
 * record serves the tests of index decoding and of the accepted axis orders.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "gamedata/legacy3d_parse_error.h"
#include "gamedata/terrain_scenery.h"
#include "gamedata/terrain_themes.h"

namespace {

using namespace qz::legacy3d;

// The colour goes into the third of four bytes, with different values around it, so a reader that
// takes a neighbouring byte gets another value. The list is copied into indices before it is moved
// into rawIndices; the other way round, indices would receive a moved-from list.
LegacyPrimitive primitiveOf(const std::string& kind, std::uint8_t color, std::vector<std::uint8_t> indices) {
    LegacyPrimitive primitive;
    primitive.kind = kind;
    // A degenerate primitive gets the polygon type as well, so it is the kind string, not the
    // type, that has to keep it out of the mesh.
    primitive.type = kind == "line" ? kPrimitiveTypeLine : kPrimitiveTypePolygon;
    primitive.colorBytes = {1, 2, color, 3};
    primitive.indices = indices;
    primitive.rawIndices = std::move(indices);
    return primitive;
}

// Four vertices; one part holding a quad, a line, a triangle, a degenerate and a short polygon.
LegacyModelRecord sceneryRecord() {
    LegacyModelRecord record;
    record.vertices = {{0, 0, 0}, {10, 0, 0}, {10, 20, 0}, {0, 20, 5}};
    LegacyCommand command;
    // Index 9 is past the four vertices, so the last polygon is left with two corners, too few for
    // a face.
    command.primitives = {primitiveOf("polygon", 0x10, {0, 1, 2, 3}), primitiveOf("line", 0x10, {0, 1, 2}),
                          primitiveOf("polygon_candidate", 200, {3, 2, 1}),
                          primitiveOf("degenerate", 0x10, {0, 1, 2}),
                          primitiveOf("polygon", 0x10, {0, 1, 9})};
    LegacyPart part;
    part.commands.push_back(command);
    record.parts.push_back(part);
    record.partCount = 1;
    return record;
}

// A vertex takes six floats, position first and then colour: the colour of vertex 4 starts at 4 *
// 6 + 3 = 27.
LegacyRgb vertexColor(const LegacyMesh& mesh, std::size_t vertex) {
    return {mesh.vertices[vertex * 6 + 3], mesh.vertices[vertex * 6 + 4], mesh.vertices[vertex * 6 + 5]};
}

TEST(TerrainThemes, RemapTables) {
    EXPECT_EQ(terrainThemeRemap("desert"),
              (TerrainRemapTable{0x6f, 0x84, 0x76, 0x44, 0x86, 0xe6, 0x36, 0x76, 0x86, 0x78, 0x70, 0xf6, 0x8f,
                                 0x80, 0x64, 0x7f}));
    EXPECT_EQ(terrainThemeRemap("snow"), (TerrainRemapTable{0xf7, 0x07, 0x77, 0x88, 0x8f, 0xff, 0x38, 0x7f,
                                                            0x87, 0x78, 0x70, 0xff, 0x8f, 0x37, 0x83, 0x7f}));
    const TerrainRemapTable green{0x2a, 0x12, 0xaa, 0x32, 0x82, 0xe2, 0x32, 0x72,
                                  0x82, 0x78, 0x70, 0xf2, 0x8f, 0x80, 0x62, 0x7f};
    // Names are matched exactly: Desert with a capital falls back to the green table, as the empty
    // name does.
    for (const char* other : {"green", "tropic", "", "Desert"})
        EXPECT_EQ(terrainThemeRemap(other), green) << other;
}

TEST(TerrainThemes, BaseAndDitherColours) {
    struct Case {
        const char* theme;
        std::uint8_t colorByte;
        int base, dither;
    };
    // From 16 up, the colour byte mod 16 picks a remap byte, whose low half is the base colour and
    // whose high half is the dither colour. For desert 0x11, entry 1 is 0x84: base 4, dither 8.
    // The debug and flat rows show no remapping: 0x25 mod 16 is 5 in both layers.
    const Case cases[] = {
        {"desert", 0x10, 15, 6},  // 0x6f
        {"desert", 0x11, 4, 8},   // 0x84
        {"desert", 0x07, 7, 7},   // below 16: the EGA colour itself
        {"desert", 0x16, 6, 0},   // 0x36: dither 3 has no colour of its own, black in desert
        {"desert", 0x15, 6, 14},  // 0xe6
        {"snow", 0x1d, 7, 7},     // 0x37: dither 3 repeats the base in snow
        {"snow", 0x10, 7, 15},    // 0xf7
        {"snow", 0x11, 7, 0},     // 0x07: dither 0 is black itself
        {"green", 0x13, 2, 0},    // 0x32
        {"green", 0x10, 10, 0},   // 0x2a: dither 2 is black in green
        {"tropic", 0x10, 10, 2},  // the green table, but its dither rules are green's alone
        {"tropic", 0x13, 2, 2},  {"desert", 200, 6, 8},  // 200 mod 16 = 8: 0x86
        {"debug", 0x10, 0, 0},   {"flat", 0x25, 5, 5},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(terrainThemeColor(c.colorByte, c.theme, false), egaColor(c.base))
            << c.theme << " " << int(c.colorByte);
        EXPECT_EQ(terrainThemeColor(c.colorByte, c.theme, true), egaColor(c.dither))
            << c.theme << " " << int(c.colorByte);
    }
}

TEST(TerrainThemes, CheckerStippleRows) {
    const TerrainStipple mask = makeCheckerStipple();
    for (std::size_t row = 0; row < 32; ++row) {
        // Bands of four rows alternate, and each byte has half of its eight bits set. Row 5 gives
        // 5 / 4 = 1, which is odd, hence 0xF0.
        const std::uint8_t expected = (row / 4) % 2 == 1 ? 0xF0 : 0x0F;
        for (std::size_t k = 0; k < 4; ++k)
            EXPECT_EQ(mask[row * 4 + k], expected) << row;
    }
}

TEST(TerrainScenery, BaseLayerWithLinesAndEdges) {
    LegacyMeshOptions options;
    options.edgeColor = {0.1f, 0.2f, 0.3f};
    const LegacyMesh mesh = buildTerrainSceneryMesh(sceneryRecord(), options, "desert", false);
    // Quad 4 + outline 4, line 3, triangle 3 + outline 3.
    ASSERT_EQ(mesh.vertices.size(), 17u * 6);
    // The quad is fanned from its first corner into two triangles. Outlines have vertices of their
    // own, 4 to 7 and 14 to 16, because colour is stored per vertex and an edge differs from its
    // face. An outline closes (7 back to 4), while the line primitive stays open: 8-9, 9-10.
    EXPECT_EQ(mesh.triangles, (std::vector<std::uint32_t>{0, 1, 2, 0, 2, 3, 11, 12, 13}));
    EXPECT_EQ(mesh.lines,
              (std::vector<std::uint32_t>{4, 5, 5, 6, 6, 7, 7, 4, 8, 9, 9, 10, 14, 15, 15, 16, 16, 14}));
    EXPECT_EQ(vertexColor(mesh, 0), egaColor(15));
    EXPECT_EQ(vertexColor(mesh, 4), (LegacyRgb{0.1f, 0.2f, 0.3f}));
    EXPECT_EQ(vertexColor(mesh, 8), (LegacyRgb{0.94f, 0.94f, 0.94f}));
    EXPECT_EQ(vertexColor(mesh, 11), egaColor(6));  // colour byte 200 takes remap byte 8
    EXPECT_TRUE(mesh.partTransforms.empty());
    // "xzy": the stored z is up; vertex 3 of the quad is the record's (0, 20, 5).
    EXPECT_EQ(mesh.vertices[3 * 6 + 0], 0.0f);
    EXPECT_EQ(mesh.vertices[3 * 6 + 1], 5.0f);
    EXPECT_EQ(mesh.vertices[3 * 6 + 2], 20.0f);
}

TEST(TerrainScenery, DitherLayerWithoutLines) {
    LegacyMeshOptions options;
    options.includeLines = false;
    options.includeEdges = false;
    options.axisOrder = "zyx";
    options.scale = 2.0f;
    const LegacyMesh mesh = buildTerrainSceneryMesh(sceneryRecord(), options, "desert", true);
    ASSERT_EQ(mesh.vertices.size(), 7u * 6);
    EXPECT_TRUE(mesh.lines.empty());
    EXPECT_EQ(mesh.triangles, (std::vector<std::uint32_t>{0, 1, 2, 0, 2, 3, 4, 5, 6}));
    // The remap bytes are the ones the base layer used, 0x6f and 0x86, now read for their high
    // halves, 6 and 8.
    EXPECT_EQ(vertexColor(mesh, 0), egaColor(6));
    EXPECT_EQ(vertexColor(mesh, 4), egaColor(8));
    EXPECT_EQ(mesh.vertices[3 * 6 + 0], 10.0f);  // (0, 20, 5) as (z, y, x) x 2
    EXPECT_EQ(mesh.vertices[3 * 6 + 1], 40.0f);
    EXPECT_EQ(mesh.vertices[3 * 6 + 2], 0.0f);

    // Lines need both flags; polygon outlines need only includeEdges.
    options.includeLines = true;
    const LegacyMesh noEdges = buildTerrainSceneryMesh(sceneryRecord(), options, "desert", true);
    EXPECT_TRUE(noEdges.lines.empty());
    options.includeLines = false;
    options.includeEdges = true;
    // Four quad edges and three triangle edges at two indices each make 14; the line primitive
    // would add 4.
    EXPECT_EQ(buildTerrainSceneryMesh(sceneryRecord(), options, "desert", true).lines.size(), 14u);
}

TEST(TerrainScenery, IndexModeAndAxisOrders) {
    LegacyMeshOptions options;
    options.indexMode = "minus1";
    // Stored 0 becomes -1 and is dropped: the quad keeps 3 corners, the triangle {3, 2, 1} keeps 3.
    const LegacyModelRecord record = sceneryRecord();
    EXPECT_EQ(terrainIndexList(record, record.parts[0].commands[0].primitives[0], options),
              (std::vector<std::int32_t>{0, 1, 2}));
    // {0, 1, 9} becomes -1, 0, 8: the first is negative and 8 lies past the last vertex, 3, so one
    // index remains.
    EXPECT_EQ(terrainIndexList(record, record.parts[0].commands[0].primitives[4], options),
              (std::vector<std::int32_t>{0}));

    for (const char* accepted : {"xyz", "xzy", "zyx"}) {
        options.axisOrder = accepted;
        EXPECT_NO_THROW(buildTerrainSceneryMesh(record, options, "snow", false)) << accepted;
    }
    for (const char* refused : {"yxz", "yzx", "zxy", "XZY", ""}) {
        options.axisOrder = refused;
        // The ParseError handler has to stand first: handlers are tried in order, and the
        // std::runtime_error one would also take a ParseError derived from it.
        try {
            buildTerrainSceneryMesh(record, options, "snow", false);
            ADD_FAILURE() << refused << " was accepted";
        } catch (const ParseError&) {
            ADD_FAILURE() << refused << " threw the model readers' error";
        } catch (const std::runtime_error& error) {
            EXPECT_EQ(std::string(error.what()),
                      std::string("unsupported terrain vertex swizzle: ") + refused);
        }
    }
    // The check is made per vertex: a record without vertices builds an empty mesh.
    LegacyModelRecord empty = record;
    empty.vertices.clear();
    options.axisOrder = "yxz";
    const LegacyMesh mesh = buildTerrainSceneryMesh(empty, options, "snow", false);
    EXPECT_TRUE(mesh.vertices.empty());
    EXPECT_TRUE(mesh.triangles.empty());
}

}  // namespace
