#pragma once
// Battles of the replacement scenario AI: the complete rule set with the box hit model, a mission
// of the given scenario kind, walkers that cool while they fight, and an objective whose intent and
// proofs match the mission catalog.
#include <cstdint>
#include <string>

#include "battle/battle_launch_config.h"
#include "campaign/mission_catalog.h"
#include "tests/support/battle_launch_builder.h"

namespace scenariofixture {

// A walker with ten working heat sinks.
inline qz::battle::LaunchRosterEntry walker(const std::string& chassis, std::uint8_t team, double x, double z,
                                            double heading = 0.0) {
    qz::battle::LaunchRosterEntry e = testsupport::rosterEntry(chassis, team, x, z, heading);
    e.entryState.heatSinksCurrent = 10;
    e.entryState.heatSinksMaximum = 10;
    return e;
}

// The player's kestrin at (40000, 20000) facing north.
inline qz::battle::BattleLaunchConfig scenario(std::int32_t kind, std::uint16_t seed) {
    qz::battle::BattleLaunchConfig c;
    testsupport::enableCompleteRules(c);
    c.behaviourMode = qz::battle::kBehaviourReplacement;
    c.missionParameters.valid = true;
    c.missionParameters.missionId = 7;
    c.missionParameters.kind = kind;
    c.missionParameters.title = "Invented Title";
    c.droskState.words[3] = seed;
    c.commanderEntry = walker("kestrin", qz::battle::kTeamPlayer, 40000.0, 20000.0);
    c.projectileProfiles = testsupport::syntheticProjectileProfiles();
    testsupport::addBoxHitProfiles(c, {"talvek", "kestrin", "ostrevan"});
    return c;
}

// A proven, bound objective at the point with the structure the catalog names for the intent.
inline void placeObjective(qz::battle::BattleLaunchConfig& c, std::uint8_t intent, double x, double z) {
    for (std::uint8_t id = 0; id < 40; ++id) {
        const MissionSemantics semantics = missionObjectiveSemantics(id);
        if (semantics.valid && semantics.intentType == intent) {
            c.missionParameters.missionId = id;
            c.objective.structureName = semantics.structureName;
            c.objective.semanticTag = semantics.semanticsTag;
            break;
        }
    }
    c.objectiveRuntime = 1;
    c.placement.valid = 1;
    c.placement.dedicatedTransform.present = 1;
    c.placement.dedicatedTransform.pose = {x, 0.0, z, 0.0};
    qz::battle::MissionObjective& o = c.objective;
    o.active = true;
    o.kindWord = intent == qz::battle::kObjectiveIntentProtect    ? "protect"
                 : intent == qz::battle::kObjectiveIntentRetrieve ? "retrieve"
                                                                  : "target";
    o.semanticKind = intent;
    o.semanticFlag = true;
    o.bound = true;
    o.transformProven = true;
    o.activeObjectProven = true;
    o.semanticsProven = true;
    o.damagePolicyProven = true;
    o.position = {x, 0.0, z, 0.0};
}

}  // namespace scenariofixture
