/*
 * Turns a model record into one flat mesh: coloured triangle fans for polygons, and index pairs
 * for outlines and single lines. buildTerrainSceneryMesh first converts the vertex table to
 * positions, then walks parts, commands and primitives, resolves each primitive to vertex numbers
 * and hands them to SceneryBuilder, which appends to the mesh. The dither flag reaches only the
 * fill colour, so two calls that differ in nothing else give matching geometry for the two layers.
 */
#include "gamedata/terrain_scenery.h"

#include <stdexcept>
#include <string>

#include "gamedata/terrain_themes.h"

namespace qz::legacy3d {
namespace {

constexpr LegacyRgb kLineGrey{0.94f, 0.94f, 0.94f};

bool isTerrainAxisOrder(const std::string& text) {
    return text == "xyz" || text == "xzy" || text == "zyx";
}

// Holds references only, so the mesh and the positions must outlive it.
class SceneryBuilder {
  public:
    SceneryBuilder(LegacyMesh& mesh, const std::vector<LegacyVec3>& positions)
        : mesh_(mesh), positions_(positions) {}

    // A closed list must not be empty, since the closing pair runs from first + n - 1 back to
    // first. Four vertices give three pairs, and a fourth when closed.
    void polyline(const std::vector<std::int32_t>& list, const LegacyRgb& color, bool closed) {
        const std::uint32_t first = appendVertices(list, color);
        const std::uint32_t n = static_cast<std::uint32_t>(list.size());
        for (std::uint32_t k = 0; k + 1 < n; ++k)
            mesh_.lines.insert(mesh_.lines.end(), {first + k, first + k + 1});
        if (closed)
            mesh_.lines.insert(mesh_.lines.end(), {first + n - 1, first});
    }

    void fan(const std::vector<std::int32_t>& list, const LegacyRgb& color) {
        const std::uint32_t first = appendVertices(list, color);
        const std::uint32_t n = static_cast<std::uint32_t>(list.size());
        // Four vertices with first = 8 give the triangles (8, 9, 10) and (8, 10, 11).
        for (std::uint32_t k = 1; k + 1 < n; ++k) {
            mesh_.triangles.insert(mesh_.triangles.end(), {first, first + k, first + k + 1});
        }
    }

  private:
    std::uint32_t appendVertices(const std::vector<std::int32_t>& list, const LegacyRgb& color) {
        // A vertex is six floats, position then colour, so 48 floats stored make the next vertex
        // number 8. Fill and outline append separate copies because the colour sits in the vertex.
        const std::uint32_t first = static_cast<std::uint32_t>(mesh_.vertices.size() / 6);
        for (const std::int32_t index : list) {
            // There is no range check here: terrainIndexList must have dropped the numbers outside
            // the table, and positions keeps the record's vertex order.
            const LegacyVec3& p = positions_[static_cast<std::size_t>(index)];
            mesh_.vertices.insert(mesh_.vertices.end(), {p[0], p[1], p[2], color[0], color[1], color[2]});
        }
        return first;
    }

    LegacyMesh& mesh_;
    const std::vector<LegacyVec3>& positions_;
};

}  // namespace

std::vector<std::int32_t> terrainIndexList(const LegacyModelRecord& record, const LegacyPrimitive& primitive,
                                           const LegacyMeshOptions& options) {
    return legacyIndexList(record, primitive, options);
}

LegacyMesh buildTerrainSceneryMesh(const LegacyModelRecord& record, const LegacyMeshOptions& options,
                                   std::string_view theme, bool ditherLayer) {
    std::vector<LegacyVec3> positions;
    positions.reserve(record.vertices.size());
    for (const LegacyVertex& vertex : record.vertices) {
        if (!isTerrainAxisOrder(options.axisOrder)) {
            throw std::runtime_error("unsupported terrain vertex swizzle: " + options.axisOrder);
        }
        positions.push_back(swizzleVertex(vertex, options.scale, options.axisOrder));
    }

    LegacyMesh mesh;
    SceneryBuilder builder(mesh, positions);
    for (const LegacyPart& part : record.parts) {
        for (const LegacyCommand& command : part.commands) {
            for (const LegacyPrimitive& primitive : command.primitives) {
                const std::vector<std::int32_t> list = terrainIndexList(record, primitive, options);
                if (list.size() < 2)
                    continue;
                if (primitive.kind == "line") {
                    // A line primitive needs both switches, while a polygon's outline below
                    // depends on includeEdges alone.
                    if (options.includeLines && options.includeEdges)
                        builder.polyline(list, kLineGrey, false);
                } else if (primitive.kind.starts_with("polygon") && list.size() >= 3) {
                    builder.fan(list, terrainThemeColor(primitive.colorBytes[2], theme, ditherLayer));
                    if (options.includeEdges)
                        builder.polyline(list, options.edgeColor, true);
                }
            }
        }
    }
    return mesh;
}

}  // namespace qz::legacy3d
