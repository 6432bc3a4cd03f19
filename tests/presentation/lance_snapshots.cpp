/*
 * Builds the battle that tests of the command map's orders start from. orderSnapshot sets up
 * mission, areas and objective and adds five walkers made by walker, which takes its undamaged
 * sections from damageState; byId then lets a test change one of them in place. Every call returns
 * a fresh value, so tests cannot disturb each other.
 */
#include "tests/presentation/lance_snapshots.h"

#include <stdexcept>

#include "battle/battle_launch_config.h"
#include "campaign/mission_catalog.h"

namespace lancetest {

using qz::battle::BattleSnapshot;
using qz::battle::CombatantSnapshot;

CombatantSnapshot walker(std::int32_t id, const std::string& chassis, std::uint8_t team,
                         const std::string& entityKey, double x, double z) {
    CombatantSnapshot c;
    c.id = id;
    c.presetId = chassis;
    c.identity.team = team;
    c.identity.entityId = entityKey;
    c.position = {x, 0.0, z};
    c.maxForwardSpeed = 100.0;
    c.maxReverseSpeed = 50.0;
    c.damageState = damageState(20, 20);
    return c;
}

DetailedMechState damageState(std::uint16_t current, std::uint16_t maximum) {
    DetailedMechState d;
    d.valid = true;
    for (ArmorSectionState& a : d.armor) {
        a.current = current;
        a.maximum = maximum;
    }
    for (InternalSectionState& i : d.internal) {
        i.current = current;
        i.maximum = maximum;
    }
    return d;
}

BattleSnapshot orderSnapshot() {
    BattleSnapshot s;
    s.tick = kTick;
    s.behaviourMode = qz::battle::kBehaviourReplacement;
    s.missionLaunch.valid = true;
    s.missionLaunch.kind = kMissionAssault;
    s.boundary.active = 1;
    s.boundary.minX = 0.0;
    s.boundary.maxX = 98000.0;
    s.boundary.minZ = 0.0;
    s.boundary.maxZ = 53000.0;
    s.terrain.active = true;
    // The terrain is smaller than the battle area, so a map centred on the terrain instead of the
    // boundary would be noticed: its centre would be x 43250, not 49000.
    s.terrain.maxX = 86500.0;
    s.terrain.maxZ = 46500.0;

    CombatantSnapshot player = walker(kPlayer, "kestrin", 0, "player:0", kCentreX, kCentreZ);
    player.isPlayer = true;
    s.combatants.push_back(player);
    // By the header's formula this mate stands in cell (-8 + 98, -13 + 53) = (90, 40).
    s.combatants.push_back(walker(kMateA, "ostrevan", 0, "player:2", 45000.0, 20000.0));
    s.combatants.push_back(walker(kMateB, "kestrin", 0, "player:1", 52000.0, 30000.0));
    s.combatants.push_back(walker(kEnemyA, "castovane", 1, "opposing:1", 60000.0, 30000.0));
    s.combatants.push_back(walker(kEnemyB, "mordakel", 1, "opposing:0", 40000.0, 35000.0));

    qz::battle::MissionObjective& o = s.objective;
    o.active = true;
    o.transformProven = true;
    o.damagePolicyProven = true;
    o.position = {70000.0, 0.0, 10000.0, 0.0};
    return s;
}

// The reference points into the snapshot's vector, so adding a walker may invalidate it. An
// unknown id throws, which ends the test at the mistake.
CombatantSnapshot& byId(BattleSnapshot& snapshot, std::int32_t id) {
    for (CombatantSnapshot& c : snapshot.combatants)
        if (c.id == id)
            return c;
    throw std::logic_error("no walker " + std::to_string(id));
}

}  // namespace lancetest
