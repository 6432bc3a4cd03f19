// Fingerprints of the terrain collision data, taken when the layout is built and mixed into every
// snapshot digest through the layout.
#include "battle/terrain_collision_data.h"
#include "gamedata/fnv_digest.h"

namespace qz::battle {

namespace {

// Serves both footprints and surfaces, which share these nine field names. The order of the calls
// is part of the fingerprint: moving a line or adding a field changes the digests, so two digests
// can be compared only if both were mixed in the same way.
template <typename Placed>
void mixPlacement(qz::FnvDigest& digest, const Placed& placed) {
    digest.mixValue(static_cast<std::uint32_t>(placed.ordinal));
    digest.mixValue(placed.recordId);
    digest.mixValue(placed.worldSlot);
    digest.mixValue(placed.worldRow);
    digest.mixReal(placed.centerX);
    digest.mixReal(placed.centerZ);
    digest.mixReal(placed.halfExtentX);
    digest.mixReal(placed.halfExtentZ);
    digest.mixReal(placed.height);
}

// Signed 16-bit fields of the collision records are mixed as their unsigned bit patterns.
void mixU16(qz::FnvDigest& digest, std::int16_t value) {
    // A value of -1 is mixed as 65535.
    digest.mixValue(static_cast<std::uint16_t>(value));
}

void mixSubrecord(qz::FnvDigest& digest, const qz::legacy3d::TerpckSubrecord& sub) {
    digest.mixValue(sub.position);
    digest.mixValue(sub.word0);
    digest.mixValue(sub.word2);
    digest.mixValue(sub.word4);
    digest.mixValue(sub.heightScale);
    digest.mixValue(sub.slope);
    digest.mixValue(sub.slopeDirection);
    digest.mixValue(sub.edgeCount);
    digest.mixValue(sub.edgeTableOffset);
    digest.mixValue(sub.edgeTablePosition);
    digest.mixValue(sub.baseHeight);
    digest.mixValue(sub.planeOffset);
    digest.mixValue(sub.planePosition);
    mixU16(digest, sub.plane.a);
    mixU16(digest, sub.plane.b);
    mixU16(digest, sub.plane.px);
    mixU16(digest, sub.plane.pz);
    // The length goes in ahead of the edges, so the end of this list is fixed in the mixed data
    // and its last edge cannot pass for the start of the next subrecord.
    digest.mixValue(static_cast<std::uint64_t>(sub.edges.size()));
    for (const qz::legacy3d::TerpckEdge& edge : sub.edges) {
        mixU16(digest, edge.nx);
        mixU16(digest, edge.nz);
        mixU16(digest, edge.px);
        mixU16(digest, edge.pz);
    }
}

void mixRecord(qz::FnvDigest& digest, const qz::legacy3d::TerpckCollisionRecord& record) {
    digest.mixValue(record.index);
    digest.mixValue(record.offset);
    digest.mixValue(record.segment);
    digest.mixValue(record.position);
    mixU16(digest, record.halfX);
    mixU16(digest, record.halfZ);
    digest.mixValue(record.solidBox);
    digest.mixValue(record.byte5);
    digest.mixValue(record.byte6);
    digest.mixValue(record.subrecordCount);
    digest.mixValue(record.subrecordTableOffset);
    digest.mixValue(record.subrecordTablePosition);
    // Mixed in addition to the record's own subrecordCount field, so a list whose length differs
    // from that field still shows in the digest.
    digest.mixValue(static_cast<std::uint64_t>(record.subrecords.size()));
    for (const qz::legacy3d::TerpckSubrecord& sub : record.subrecords)
        mixSubrecord(digest, sub);
}

}  // namespace

// Hull points are mixed in stored order, so the same polygon begun at another corner gives another
// digest. The valid flag and the tag are not part of it, and an empty list gives the digest's
// starting value.
std::uint64_t TerrainObjectCollision::footprintDigest() const {
    qz::FnvDigest digest;
    for (const ConvexFootprint& footprint : footprints) {
        mixPlacement(digest, footprint);
        digest.mixValue(static_cast<std::uint64_t>(footprint.hull.size()));
        for (const Point2& point : footprint.hull) {
            digest.mixReal(point.x);
            digest.mixReal(point.z);
        }
    }
    return digest.value();
}

// Covers the placement fields only: two surfaces that differ just in kind give the same digest.
// The number of surfaces is not mixed either; buildTerrainLayout stores it beside the digest.
std::uint64_t TerrainObjectCollision::surfaceDigest() const {
    qz::FnvDigest digest;
    for (const TypedSurface& surface : surfaces)
        mixPlacement(digest, surface);
    return digest.value();
}

// Each of the four lists is preceded by its length, so an item moved from the end of one list to
// the start of the next changes the data mixed. The valid flag and the tag stay out;
// buildTerrainLayout copies the tag separately.
std::uint64_t TerrainSceneCatalog::digest() const {
    qz::FnvDigest digest;
    digest.mixValue(worldFileCount);
    digest.mixValue(static_cast<std::uint64_t>(records.size()));
    for (const qz::legacy3d::TerpckCollisionRecord& record : records)
        mixRecord(digest, record);
    digest.mixValue(static_cast<std::uint64_t>(recordScaleShift.size()));
    for (const std::uint8_t shift : recordScaleShift)
        digest.mixValue(shift);
    digest.mixValue(static_cast<std::uint64_t>(objects.size()));
    for (const TerrainSceneObject& object : objects) {
        digest.mixValue(object.worldSlot);
        digest.mixValue(object.worldRow);
        digest.mixValue(object.recordId);
        digest.mixValue(object.flags);
        // Old coordinates may be negative; the cast keeps their bits, so -1 is mixed as
        // 4294967295.
        digest.mixValue(static_cast<std::uint32_t>(object.oldX));
        digest.mixValue(static_cast<std::uint32_t>(object.oldZ));
        digest.mixValue(static_cast<std::uint32_t>(object.oldThird));
    }
    digest.mixValue(static_cast<std::uint64_t>(queryObjects.size()));
    // These are positions in the objects list, so reordering the objects changes the digest both
    // through that list and through the indices that follow them.
    for (const std::uint64_t index : queryObjects)
        digest.mixValue(index);
    return digest.value();
}

}  // namespace qz::battle
