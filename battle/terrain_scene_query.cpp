// The old-rule terrain scene query over the whole catalog.
#include "battle/terrain_scene_query.h"

#include "gamedata/terrain_collision_query.h"

namespace qz::battle {

namespace {

// A contact with the object that gave it; record is an index into the catalog's objects, not a
// collision record id.
struct Found {
    std::uint64_t record = 0;
    qz::legacy3d::TerrainCollisionQuery contact;
};

}  // namespace

// Tries the hinted object first and walks the queryable objects only if that gives no contact. The
// first hit in catalog order wins, not the nearest. A miss returns with valid set and found clear,
// while a parse error returns with valid clear.
TerrainQuery queryTerrainScene(const TerrainSceneCatalog& catalog, std::int32_t x, std::int32_t z,
                               std::uint8_t pitchByte, std::uint8_t rollByte, std::uint8_t headingByte,
                               const SceneHint& hint, std::uint16_t checkWord) {
    TerrainQuery q;
    // The high byte must be exactly 1 with a hint and 0 without, so 0x0203 is refused even when a
    // hint is present.
    if (!catalog.valid || catalog.recordScaleShift.size() != catalog.records.size() ||
        (checkWord >> 8) != (hint.present ? 1u : 0u))
        return q;
    q.valid = true;
    q.catalogPresent = true;
    std::optional<Found> found;
    if (hint.present) {
        // A fresh result is returned because q already has its valid and catalog flags set.
        if (hint.record >= catalog.objects.size() ||
            catalog.objects[hint.record].recordId >= catalog.records.size())
            return TerrainQuery{};
        q.hintTried = true;
        if (kSceneObjectLayer == 0) {
            // The check word's high byte is known to be 1 here, so its low byte always passes as
            // the cached face: 0x0103 tries face 3.
            const auto contact = querySceneObject(catalog, x, z, q, hint.record, checkWord);
            if (!q.valid)
                return q;
            if (contact) {
                q.hintHit = true;
                found = Found{hint.record, *contact};
            }
        } else {
            q.hintSkipped = true;
        }
    }
    if (!found) {
        // A hinted object that missed is not left out of this walk, so it can be queried and
        // counted a second time.
        for (const std::uint64_t index : catalog.queryObjects) {
            if (index >= catalog.objects.size())
                continue;
            const TerrainSceneObject& object = catalog.objects[index];
            if ((object.flags & kSceneObjectContactFlag) == 0 || !kSceneObjectCollidable)
                continue;
            // Most objects lie far from the point along x; each still counts as a query made, as
            // the whole query of it would count.
            if (object.recordId < catalog.records.size() &&
                !qz::legacy3d::insideCollisionHalfX(catalog.records[object.recordId], x, object.oldX,
                                                    catalog.recordScaleShift[object.recordId])) {
                ++q.queriesMade;
                continue;
            }
            // Zero has an empty high byte, so these objects are queried without a cached face.
            const auto contact = querySceneObject(catalog, x, z, q, index, 0);
            if (!q.valid)
                return q;
            if (contact) {
                // Every object is on the ground layer, so the first hit ends the search.
                found = Found{index, *contact};
                break;
            }
        }
    }
    if (!found)
        return q;
    // Both lookups need no check, since querySceneObject gives a contact only after testing the
    // object index and the record id.
    const TerrainSceneObject& object = catalog.objects[found->record];
    const qz::legacy3d::TerpckCollisionRecord& record = catalog.records[object.recordId];
    const std::uint64_t face = found->contact.hit.value_or(0);
    // The face must exist in the record and also fit the single byte of faceIndex; 256 would be
    // stored as 0.
    if (face >= record.subrecords.size() || face >= 256) {
        q.valid = false;
        return q;
    }
    q.found = true;
    q.recordIndex = found->record;
    q.objectIndex = object.recordId;
    q.layer = kSceneObjectLayer;
    q.surfaceClass = kSceneSurfaceClass;
    q.faceIndex = static_cast<std::uint8_t>(face);
    q.localX = found->contact.localX;
    q.localZ = found->contact.localZ;
    if (q.layer == 0) {
        const qz::legacy3d::TerpckSubrecord& sub = record.subrecords[face];
        const std::uint16_t height = qz::legacy3d::terrainPlaneHeight(
            sub, static_cast<std::int16_t>(q.localX), static_cast<std::int16_t>(q.localZ));
        q.groundHeight = height;
        // The plane height is in the record's own scale; the record's shift and the object's third
        // value bring it to old units. Both heights are kept.
        q.scaledGround =
            qz::legacy3d::scaleCoordinate(height, catalog.recordScaleShift[object.recordId], object.oldThird);
        const qz::legacy3d::TerrainSlope slope =
            qz::legacy3d::terrainSlopeBytes(sub, pitchByte, rollByte, headingByte);
        q.slope = static_cast<std::int8_t>(slope.along);
        q.slopeWord = static_cast<std::int16_t>(slope.alongSign);
    }
    return q;
}

}  // namespace qz::battle
