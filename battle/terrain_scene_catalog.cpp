/*
 * Builds the catalog of scene objects for the old-rule contact and tests single objects against a
 * point. The build joins three sources: collision records, one scale shift per record from the
 * model table, and the entries of the four world files. Objects keep file and row order, and a
 * second list holds the indices of those that can be queried. querySceneObject takes such an
 * index, finds the object's record and shift by its record id, and reports both its effort and any
 * parse failure through the caller's query.
 */
#include <stdexcept>

#include "battle/terrain_scene_query.h"
#include "gamedata/legacy3d_parse_error.h"
#include "gamedata/legacy_model_table.h"
#include "gamedata/terrain_collision.h"
#include "gamedata/terrain_world.h"

namespace qz::battle {

TerrainSceneCatalog buildTerrainSceneCatalog(const std::filesystem::path& collisionSet,
                                             const std::filesystem::path& terrainModelTable,
                                             const std::vector<std::filesystem::path>& worldPaths) {
    if (worldPaths.size() != 4)
        throw std::runtime_error("original battle terrain scene requires exactly four WLD resources");
    qz::legacy3d::TerpckCollisionSet set = qz::legacy3d::readTerpckCollision(collisionSet);
    const std::vector<qz::legacy3d::LegacyModelRecord> models =
        qz::legacy3d::parseLegacyModelTable(terrainModelTable);
    // Must come before the loop that reads models[i] for each record. The table may be longer than
    // the record list; the extra models are ignored.
    if (models.size() < set.records.size())
        throw std::runtime_error("TERPCK.TBL does not cover every TERPCK.GI collision record");

    TerrainSceneCatalog catalog;
    catalog.worldFileCount = worldPaths.size();
    catalog.records = std::move(set.records);
    catalog.recordScaleShift.reserve(catalog.records.size());
    // Keeps recordScaleShift parallel to records: the same id indexes both, and queryTerrainScene
    // refuses a catalog where their sizes differ.
    for (std::size_t i = 0; i < catalog.records.size(); ++i)
        catalog.recordScaleShift.push_back(models[i].prefixByte1);
    for (std::size_t slot = 0; slot < worldPaths.size(); ++slot) {
        const qz::legacy3d::TerrainWorldFile world = qz::legacy3d::readTerrainWorldFile(worldPaths[slot]);
        for (std::size_t row = 0; row < world.entries.size(); ++row) {
            const qz::legacy3d::TerrainWorldEntry& entry = world.entries[row];
            TerrainSceneObject object;
            object.worldSlot = slot;
            object.worldRow = row;
            object.recordId = entry.kind;
            object.oldX = entry.x;
            object.oldZ = entry.z;
            object.oldThird = entry.extra;
            // Read as signed, so a kind of 0xFFFF becomes -1 and is not queried. The entry still
            // goes into objects, so indices there keep matching the world rows.
            const std::int16_t signedKind = static_cast<std::int16_t>(entry.kind);
            if (signedKind >= 0 && static_cast<std::uint64_t>(signedKind) < catalog.records.size())
                catalog.queryObjects.push_back(catalog.objects.size());
            catalog.objects.push_back(object);
        }
    }
    catalog.valid = true;
    return catalog;
}

std::optional<qz::legacy3d::TerrainCollisionQuery> querySceneObject(const TerrainSceneCatalog& catalog,
                                                                    std::int32_t x, std::int32_t z,
                                                                    TerrainQuery& query,
                                                                    std::uint64_t objectIndex,
                                                                    std::uint16_t cachedSubrecord) {
    if (objectIndex >= catalog.objects.size())
        return std::nullopt;
    const TerrainSceneObject& object = catalog.objects[objectIndex];
    if (object.recordId >= catalog.records.size() || object.recordId >= catalog.recordScaleShift.size())
        return std::nullopt;
    // Counted before the test runs, so misses and parse errors count as well, while an index or id
    // out of range does not.
    ++query.queriesMade;
    std::optional<std::uint8_t> cached;
    // 0x0105 offers subrecord 5 as the cached one; 0x0005 has an empty high byte and offers none.
    if ((cachedSubrecord >> 8) != 0)
        cached = static_cast<std::uint8_t>(cachedSubrecord & 0xFF);
    try {
        qz::legacy3d::TerrainCollisionQuery contact = qz::legacy3d::queryTerrainCollision(
            catalog.records[object.recordId], x, z, object.oldX, object.oldZ,
            catalog.recordScaleShift[object.recordId], cached);
        if (!contact.hit)
            return std::nullopt;
        return contact;
    } catch (const qz::legacy3d::ParseError&) {
        // The return value is the same as for a plain miss, so the caller has to look at
        // query.valid after each call to tell the two apart.
        query.valid = false;
        query.catalogPresent = false;
        return std::nullopt;
    }
}

}  // namespace qz::battle
