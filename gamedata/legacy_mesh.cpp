/*
 * Builds a drawable mesh from a model record. All vertices are scaled and reordered first; then
 * each primitive's indices are filtered, its colour is chosen, and the builder appends its
 * vertices and the triangles or lines that refer to them. Polygons may add a second set of
 * vertices for their outline, because colour is stored per vertex. The builder writes straight
 * into the mesh that is returned.
 */
#include "gamedata/legacy_mesh.h"

#include <string_view>

#include "gamedata/legacy3d_parse_error.h"

namespace qz::legacy3d {
namespace {

constexpr LegacyRgb kLineGrey{0.94f, 0.94f, 0.94f};

// Symmetric, so it reads the same in row-major and column-major order.
constexpr LegacyMatrix kIdentity{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

bool isAxisOrder(const std::string& text) {
    for (const std::string_view order : {"xyz", "xzy", "yxz", "yzx", "zxy", "zyx"}) {
        if (text == order)
            return true;
    }
    return false;
}

// The slot comes from file data, so it is checked before it indexes the 32-entry array; slot 31 is
// the last accepted.
std::uint8_t slotColor(const LegacyMeshOptions& options, std::uint8_t slot) {
    if (slot >= kLegacyPaletteSlots)
        throw ParseError("original EGA primitive color exceeds 32-color palette");
    return options.slotColors[slot];
}

// Descriptor byte 3 (the outline and line slot) and byte 4 (the fill slot).
LegacyRgb outlineSlotColor(const LegacyPrimitive& primitive, const LegacyMeshOptions& options) {
    return egaColor(slotColor(options, primitive.colorBytes[2]) & 0x0F);
}

LegacyRgb fillSlotColor(const LegacyPrimitive& primitive, const LegacyMeshOptions& options) {
    const std::uint8_t value = slotColor(options, primitive.colorBytes[3]);
    // For a slot byte of 0x4E the high nibble selects colour 4 and the low nibble colour 14.
    return egaColor(options.egaHighNibble ? (value >> 4) : (value & 0x0F));
}

// Appends primitives to a mesh it refers to but does not own; the mesh must outlive it. Each
// append takes the vertex count before adding vertices, since that count is the index of its first
// new vertex.
class MeshBuilder {
  public:
    explicit MeshBuilder(LegacyMesh& mesh) : mesh_(mesh) {}

    // Six floats make one vertex, so 18 floats mean 3 vertices.
    std::uint32_t vertexCount() const { return static_cast<std::uint32_t>(mesh_.vertices.size() / 6); }

    void appendVertices(const std::vector<LegacyVec3>& positions, const std::vector<std::int32_t>& list,
                        const LegacyRgb& color) {
        for (const std::int32_t index : list) {
            // Indices are used unchecked here: the lists come from legacyIndexList, which has
            // dropped negative and too large ones.
            const LegacyVec3& p = positions[static_cast<std::size_t>(index)];
            mesh_.vertices.insert(mesh_.vertices.end(), {p[0], p[1], p[2], color[0], color[1], color[2]});
        }
    }

    void appendPolyline(const std::vector<LegacyVec3>& positions, const std::vector<std::int32_t>& list,
                        const LegacyRgb& color, bool closed) {
        const std::uint32_t first = vertexCount();
        const std::uint32_t n = static_cast<std::uint32_t>(list.size());
        appendVertices(positions, list, color);
        // Written as k + 1 < n because n - 1 would wrap for an empty unsigned count.
        for (std::uint32_t k = 0; k + 1 < n; ++k)
            mesh_.lines.insert(mesh_.lines.end(), {first + k, first + k + 1});
        // Joins the last vertex back to the first. This needs a non-empty list; the one closed
        // call passes at least three.
        if (closed)
            mesh_.lines.insert(mesh_.lines.end(), {first + n - 1, first});
    }

    void appendFan(const std::vector<LegacyVec3>& positions, const std::vector<std::int32_t>& list,
                   const LegacyRgb& color) {
        const std::uint32_t first = vertexCount();
        const std::uint32_t n = static_cast<std::uint32_t>(list.size());
        appendVertices(positions, list, color);
        // Every triangle shares the first vertex, so n vertices give n - 2 triangles. Five give
        // (0,1,2), (0,2,3) and (0,3,4), counted from first.
        for (std::uint32_t k = 1; k + 1 < n; ++k) {
            mesh_.triangles.insert(mesh_.triangles.end(), {first, first + k, first + k + 1});
        }
    }

  private:
    LegacyMesh& mesh_;
};

// The cross product of the edges p0 to p1 and p0 to p2. Swapping p1 and p2 would flip its
// direction, so the stored vertex order decides which way a face points.
LegacyVec3 faceNormal(const LegacyVec3& p0, const LegacyVec3& p1, const LegacyVec3& p2) {
    const LegacyVec3 a{p1[0] - p0[0], p1[1] - p0[1], p1[2] - p0[2]};
    const LegacyVec3 b{p2[0] - p0[0], p2[1] - p0[1], p2[2] - p0[2]};
    return safeNormalize(a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]);
}

}  // namespace

LegacyVec3 swizzleVertex(const LegacyVertex& vertex, float scale, const std::string& axisOrder) {
    // Must come before the loop, which takes any letter other than x and y as z and reads three
    // letters without a length test.
    if (!isAxisOrder(axisOrder))
        throw ParseError("unsupported vertex swizzle: " + axisOrder);
    const float x = static_cast<float>(vertex.x) * scale;
    const float y = static_cast<float>(vertex.y) * scale;
    const float z = static_cast<float>(vertex.z) * scale;
    LegacyVec3 out{};
    // With order "xzy" and scale 1, the point (1, 2, 3) becomes (1, 3, 2).
    for (std::size_t k = 0; k < 3; ++k)
        out[k] = axisOrder[k] == 'x' ? x : (axisOrder[k] == 'y' ? y : z);
    return out;
}

std::vector<std::int32_t> legacyIndexList(const LegacyModelRecord& record, const LegacyPrimitive& primitive,
                                          const LegacyMeshOptions& options) {
    const std::int32_t shift = options.indexMode == "minus1" ? 1 : 0;
    const std::int32_t count = static_cast<std::int32_t>(record.vertices.size());
    std::vector<std::int32_t> list;
    list.reserve(primitive.indices.size());
    for (const std::uint8_t stored : primitive.indices) {
        // Signed arithmetic lets a stored 0 under "minus1" become -1, which the range test then
        // drops. The remaining indices close up, so the neighbours of a dropped one become
        // adjacent in the outline.
        const std::int32_t index = static_cast<std::int32_t>(stored) - shift;
        if (index >= 0 && index < count)
            list.push_back(index);
    }
    return list;
}

LegacyMesh buildLegacyMesh(const LegacyModelRecord& record, const LegacyMeshOptions& options) {
    std::vector<LegacyVec3> positions;
    positions.reserve(record.vertices.size());
    // Converted once for the whole record, so primitives can share the results. An unsupported
    // axis order throws here, provided the record has at least one vertex.
    for (const LegacyVertex& vertex : record.vertices) {
        positions.push_back(swizzleVertex(vertex, options.scale, options.axisOrder));
    }

    LegacyMesh mesh;
    // Every index gives at most two vertices (fill and outline), one triangle and two line ends.
    std::size_t indexCount = 0;
    for (const LegacyPart& part : record.parts) {
        for (const LegacyCommand& command : part.commands) {
            for (const LegacyPrimitive& primitive : command.primitives)
                indexCount += primitive.indices.size();
        }
    }
    // Twelve is two vertices of six floats. Filtering can only shorten a list, so these totals are
    // upper bounds.
    mesh.vertices.reserve(12 * indexCount);
    mesh.triangles.reserve(3 * indexCount);
    mesh.lines.reserve(2 * indexCount);
    MeshBuilder builder(mesh);
    for (const LegacyPart& part : record.parts) {
        for (const LegacyCommand& command : part.commands) {
            for (const LegacyPrimitive& primitive : command.primitives) {
                const std::vector<std::int32_t> list = legacyIndexList(record, primitive, options);
                // Tested on the filtered list: a primitive whose valid indices fall below two is
                // skipped without an error.
                if (list.size() < 2)
                    continue;
                if (primitive.kind == "line") {
                    if (!options.includeLines || !options.includeEdges)
                        continue;
                    const LegacyRgb color =
                        options.useSlotColors ? outlineSlotColor(primitive, options) : kLineGrey;
                    builder.appendPolyline(positions, list, color, false);
                } else if (primitive.kind.starts_with("polygon") && list.size() >= 3) {
                    // The first three vertices stand for the whole face. They are already in
                    // output axis order, so the normal is too.
                    const LegacyVec3 normal = faceNormal(positions[static_cast<std::size_t>(list[0])],
                                                         positions[static_cast<std::size_t>(list[1])],
                                                         positions[static_cast<std::size_t>(list[2])]);
                    const LegacyRgb fill = options.useSlotColors
                                               ? fillSlotColor(primitive, options)
                                               : primitiveShade(primitive, normal, options.shadeMode);
                    builder.appendFan(positions, list, fill);
                    if (options.includeEdges) {
                        const LegacyRgb edge =
                            options.useSlotColors ? outlineSlotColor(primitive, options) : options.edgeColor;
                        // Appends the same positions again in the edge colour; reusing the fill's
                        // vertices would give the outline the fill colour.
                        builder.appendPolyline(positions, list, edge, true);
                    }
                }
            }
        }
    }
    // Keys run from 0 to partCount - 1, taken from the record's own count and not from the size of
    // its part list.
    for (std::int32_t part = 0; part < static_cast<std::int32_t>(record.partCount); ++part) {
        mesh.partTransforms.emplace(part, kIdentity);
    }
    return mesh;
}

}  // namespace qz::legacy3d
