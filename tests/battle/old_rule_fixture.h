#pragma once
// Battles for the old-rule AI: walkers placed on the old game's slots at old-game coordinates, an
// empty 174 x 94 collision grid and a scene catalog of one ground object covering the field.
#include <cstdint>
#include <vector>

#include "battle/battle_launch_config.h"
#include "battle/old_rule_integers.h"
#include "tests/support/battle_launch_builder.h"

namespace oldrule {

struct OldSpot {
    std::int32_t x = 0;  // old-game units
    std::int32_t z = 0;
    double heading = 0.0;  // runtime radians
};

inline qz::battle::CollisionGrid flatGrid() {
    qz::battle::CollisionGrid g;
    g.valid = true;
    g.cellSize = 500.0;
    g.cells.assign(qz::battle::kCollisionGridCells, 0);
    return g;
}

inline void raiseCell(qz::battle::CollisionGrid& g, std::int32_t column, std::int32_t row,
                      std::uint8_t value) {
    g.cells[static_cast<std::size_t>(column) * qz::battle::kCollisionGridRows +
            static_cast<std::size_t>(row)] = value;
}

// One solid ground object of the given base height over the whole field, at the field's centre.
inline qz::battle::TerrainSceneCatalog groundCatalog(std::uint16_t baseHeight, std::uint8_t slope = 0,
                                                     std::uint8_t slopeDirection = 0) {
    qz::legacy3d::TerpckCollisionRecord record;
    record.halfX = 32000;
    record.halfZ = 32000;
    record.solidBox = 1;
    record.subrecordCount = 1;
    qz::legacy3d::TerpckSubrecord face;
    face.baseHeight = baseHeight;
    face.slope = slope;
    face.slopeDirection = slopeDirection;
    record.subrecords.push_back(face);
    qz::battle::TerrainSceneCatalog catalog;
    catalog.valid = true;
    catalog.worldFileCount = 4;
    catalog.records.push_back(record);
    catalog.recordScaleShift.push_back(1);  // model units are half the old units
    qz::battle::TerrainSceneObject object;
    object.recordId = 0;
    catalog.objects.push_back(object);
    catalog.queryObjects.push_back(0);
    return catalog;
}

inline qz::battle::PlacementSlot slotAt(const OldSpot& spot, double cellSize) {
    qz::battle::PlacementSlot s;
    s.valid = 1;
    s.rawValid = 1;
    s.rawX = spot.x;
    s.rawY = spot.z;
    s.pose = {qz::battle::worldXFromOld(spot.x, cellSize), 0.0, qz::battle::worldZFromOld(spot.z, cellSize),
              spot.heading};
    return s;
}

// The player at the first spot, allies and opponents at theirs; each side's placement slot lists
// hold the same spots, with the given mode words.
inline qz::battle::BattleLaunchConfig oldRuleBattle(std::uint8_t mode, const OldSpot& player,
                                                    const std::vector<OldSpot>& allies,
                                                    const std::vector<OldSpot>& opponents,
                                                    std::int32_t playerWord = 0,
                                                    std::int32_t opposingWord = 0,
                                                    const char* chassis = "talvek") {
    qz::battle::BattleLaunchConfig c;
    c.behaviourMode = mode;
    testsupport::enableCompleteRules(c);
    c.collisionGrid = flatGrid();
    c.sceneCatalog = groundCatalog(0);
    c.droskState.words[3] = 0x1357;
    const double cell = c.cellSize;
    c.playerChassisId = chassis;
    c.playerX = qz::battle::worldXFromOld(player.x, cell);
    c.playerZ = qz::battle::worldZFromOld(player.z, cell);
    c.playerHeading = player.heading;
    c.placement.valid = 1;
    c.placement.playerMode = playerWord;
    c.placement.opposingMode = opposingWord;
    c.placement.playerSlots.push_back(slotAt(player, cell));
    for (const OldSpot& a : allies) {
        c.alliedRoster.push_back(testsupport::rosterEntry(chassis, qz::battle::kTeamPlayer,
                                                          qz::battle::worldXFromOld(a.x, cell),
                                                          qz::battle::worldZFromOld(a.z, cell), a.heading));
        c.placement.playerSlots.push_back(slotAt(a, cell));
    }
    for (const OldSpot& o : opponents) {
        c.opposingRoster.push_back(testsupport::rosterEntry(chassis, qz::battle::kTeamOpposing,
                                                            qz::battle::worldXFromOld(o.x, cell),
                                                            qz::battle::worldZFromOld(o.z, cell), o.heading));
        c.placement.opposingSlots.push_back(slotAt(o, cell));
    }
    return c;
}

}  // namespace oldrule
