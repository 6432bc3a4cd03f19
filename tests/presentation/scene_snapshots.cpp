/*
 * Builds small battle snapshots in memory, so that presentation tests can run without a battle.
 * baseSnapshot assembles the whole state from combatant and weapon, and a test then changes single
 * fields through player and enemy. Those two go by position in the combatant list, so they hold
 * only while the player stays first and the opponent second.
 */
#include "tests/presentation/scene_snapshots.h"

namespace scenetest {

using qz::battle::BattleSnapshot;
using qz::battle::CombatantSnapshot;

qz::battle::CombatantWeapon weapon(std::int32_t id, const std::string& key, const std::string& location) {
    qz::battle::CombatantWeapon w;
    w.id = id;
    // Slots count from 0 and ids from 1: weapon 3 sits in slot 2. An id of 0 would wrap round to
    // slot 255.
    w.slot = static_cast<std::uint8_t>(id - 1);
    w.weaponId = key;
    w.location = location;
    return w;
}

CombatantSnapshot combatant(std::int32_t id, const std::string& chassis, std::uint8_t team,
                            const std::string& entityKey) {
    CombatantSnapshot c;
    c.id = id;
    c.presetId = chassis;
    c.identity.team = team;
    c.identity.entityId = entityKey;
    c.maxForwardSpeed = 100.0;
    c.maxReverseSpeed = 50.0;
    c.animationName = "idle";
    return c;
}

BattleSnapshot baseSnapshot() {
    BattleSnapshot s;
    s.tick = kTick;
    // One tick stands for 100 ms here, so tick 20 gives 2000 ms.
    s.elapsedMs = kTick * 100;
    s.terrain.active = true;
    s.terrain.scenarioIndex = 2;
    s.terrain.tileNames = {"A1", "A2", "B1", "B2"};
    s.terrain.maxX = 86500.0;
    s.terrain.maxZ = 46500.0;

    CombatantSnapshot p = combatant(kPlayerId, "kestrin", 0, "player:0");
    p.isPlayer = true;
    p.position = {43500.0, 0.0, 23500.0};
    p.weapons = {weapon(1, "medium_laser", "CT"), weapon(2, "machine_gun", "RA"),
                 weapon(3, "machine_gun", "LA")};
    s.combatants.push_back(p);

    CombatantSnapshot e = combatant(kEnemyId, "castovane", 1, "opposing:0");
    e.position = {43500.0, 0.0, 33500.0};
    e.heading = 3.0;
    e.weapons = {weapon(1, "large_laser", "LA"), weapon(2, "machine_gun", "RA")};
    s.combatants.push_back(e);

    s.eye.valid = true;
    s.eye.entityId = kPlayerId;
    s.eye.x = 43500.0;
    s.eye.y = 180.0;
    s.eye.z = 23550.0;
    s.eye.forwardOffset = 50.0;
    s.eye.height = 180.0;
    return s;
}

// The reference points into the combatants vector; adding a combatant afterwards may leave it
// dangling.
CombatantSnapshot& player(BattleSnapshot& snapshot) {
    return snapshot.combatants[0];
}

CombatantSnapshot& enemy(BattleSnapshot& snapshot) {
    return snapshot.combatants[1];
}

qz::battle::FireEvent discharge(std::uint64_t eventId, std::uint64_t tick, std::int32_t shooter,
                                std::uint32_t weaponId) {
    qz::battle::FireEvent e;
    e.valid = true;
    e.eventId = eventId;
    e.tick = tick;
    e.shooterId = static_cast<std::uint32_t>(shooter);
    e.weaponId = weaponId;
    e.outcome = 2;  // a miss
    // The ray starts at the eye of baseSnapshot, whoever the shooter is.
    e.rayOrigin = {43500.0, 180.0, 23550.0};
    e.rayDirection = {0.0, 0.0, 1.0};
    e.weaponRange = 300.0;
    return e;
}

}  // namespace scenetest
