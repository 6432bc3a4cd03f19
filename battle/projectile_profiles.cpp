/*
 * Builds the triangle meshes that stand for projectile models in collision tests, from a legacy
 * model table. The table is parsed once, then each wanted record has its polygons cut into
 * triangles, and every triangle corner is mixed into a digest as it is added. A profile's record
 * id is its position in the table, and the launch code finds it by that id.
 */
#include <stdexcept>
#include <string>

#include "battle/terrain_collision_data.h"
#include "gamedata/fnv_digest.h"
#include "gamedata/legacy_model_table.h"

namespace qz::battle {

namespace {

// Records 0 and 1, which the launch code treats as the shell and the missile.
constexpr std::uint16_t kProjectileProfileRecords = 2;
constexpr std::uint8_t kProjectileSection = 5;

mech3d::Vec3d profileVertex(const qz::legacy3d::LegacyVertex& v) {
    // The stored (a, b, c) is taken as the point (a, c, b).
    return mech3d::Vec3d{static_cast<double>(v.x), static_cast<double>(v.z), static_cast<double>(v.y)};
}

// The digest takes the record id first, then the corners in the order the triangles are made, so
// reordering these loops changes it even when the shape stays the same.
ProjectileCollisionProfile buildProfile(const qz::legacy3d::LegacyModelRecord& record,
                                        std::uint16_t recordId) {
    ProjectileCollisionProfile profile;
    profile.recordId = recordId;
    profile.tag = "OTHPCK.TBL:record_" + std::to_string(recordId) + ":raw_polygon_triangles_xzy";
    qz::FnvDigest digest;
    digest.mixValue(static_cast<std::uint64_t>(recordId));
    for (const qz::legacy3d::LegacyPart& part : record.parts) {
        for (const qz::legacy3d::LegacyCommand& command : part.commands) {
            for (const qz::legacy3d::LegacyPrimitive& primitive : command.primitives) {
                if (!primitive.kind.starts_with("polygon"))
                    continue;
                std::vector<std::size_t> kept;
                // Indices beyond the vertex list are dropped and the polygon closes over the rest:
                // 0, 1, 200, 2 in a model of 50 vertices becomes the triangle 0, 1, 2.
                for (const std::uint8_t index : primitive.indices)
                    if (index < record.vertices.size())
                        kept.push_back(index);
                // A fan around the first kept vertex: five vertices give (0,1,2), (0,2,3) and
                // (0,3,4). Fewer than three give nothing, and writing k + 1 on the left avoids an
                // unsigned underflow when the list is empty.
                for (std::size_t k = 1; k + 1 < kept.size(); ++k) {
                    VorraskHitTriangle triangle;
                    triangle.vertices = {profileVertex(record.vertices[kept[0]]),
                                         profileVertex(record.vertices[kept[k]]),
                                         profileVertex(record.vertices[kept[k + 1]])};
                    triangle.componentId = -1;
                    triangle.section = kProjectileSection;
                    for (const mech3d::Vec3d& vertex : triangle.vertices) {
                        digest.mixValue(static_cast<std::int64_t>(vertex.x));
                        digest.mixValue(static_cast<std::int64_t>(vertex.y));
                        digest.mixValue(static_cast<std::int64_t>(vertex.z));
                    }
                    profile.triangles.push_back(triangle);
                }
            }
        }
    }
    profile.digest = digest.value();
    // A digest of 0 counts as no profile. An invalid profile is still returned, but
    // projectileCollisionProfile skips it.
    profile.valid = !profile.triangles.empty() && profile.digest != 0;
    return profile;
}

}  // namespace

std::vector<ProjectileCollisionProfile> buildProjectileCollisionProfiles(
    const std::filesystem::path& projectileModelTable) {
    const std::vector<qz::legacy3d::LegacyModelRecord> records =
        qz::legacy3d::parseLegacyModelTable(projectileModelTable);
    std::vector<ProjectileCollisionProfile> profiles;
    for (std::uint16_t id = 0; id < kProjectileProfileRecords; ++id) {
        // A table that is too short throws, while a record without usable polygons only yields an
        // invalid profile.
        if (id >= records.size())
            throw std::runtime_error("projectile collision profile record is out of range");
        profiles.push_back(buildProfile(records[id], id));
    }
    return profiles;
}

}  // namespace qz::battle
