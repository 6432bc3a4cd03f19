#pragma once
// The whole state of one battle: a deterministic fixed-tick simulation of walkers on the old
// game's terrain, built once from a launch record, advanced tick by tick and read out as
// snapshots. It owns no thread, no file and no lock; every random draw comes from its one
// generator state.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "battle/battle_launch_config.h"
#include "battle/battle_outcome.h"
#include "battle/battle_snapshot.h"
#include "battle/collision_event.h"
#include "battle/combatant.h"
#include "battle/fire_event.h"
#include "battle/input_command.h"
#include "battle/mission_objective.h"
#include "battle/path_planner.h"
#include "battle/projectile.h"
#include "battle/radar_state.h"
#include "battle/steering_records.h"
#include "battle/terrain_layout.h"
#include "campaign/drosk_rng.h"

namespace qz::battle {

class BattleRuntime {
  public:
    // Builds the battle or throws std::runtime_error with the first rule the record breaks; the
    // build tag must be the one compiled into the runtime.
    BattleRuntime(const BattleLaunchConfig& launch, std::uint64_t buildTag);

    // One fixed tick.
    void step();

    std::uint64_t tickCount() const { return tick; }
    std::int32_t playerCombatantId() const { return playerId; }
    const BattleSnapshot& initialSnapshot() const { return initialSnapshotState; }
    double tickSeconds() const { return config.tickSeconds; }
    // llround(tick seconds x 1000); throws "battle fixed tick duration must be positive" for a
    // tick that is not a positive finite length.
    std::uint64_t tickMilliseconds() const;
    // Present once the battle has its committed terminal outcome.
    std::optional<BattleOutcome> finalOutcome() const { return finalOutcomeState; }
    // A valid outcome must be terminal (1..4); it clears the pending ending and ends the battle.
    // An outcome that is not valid changes nothing.
    void commitOutcome(const BattleOutcome& outcome);

    // A fresh snapshot of the current state; the runtime does not change.
    BattleSnapshot exportSnapshot() const;

    // Creates one walker, appends it and returns its id.
    std::int32_t addCombatant(const std::string& presetId, bool isPlayerWalker, double x, double y, double z,
                              double heading, const RosterIdentity& identity);
    static void validateMissionHandoff(const BattleLaunchConfig& launch);

    // The damage state, heat block and weapon list a walker enters the battle with. Throws
    // "invalid exact campaign mech damage: " + chassis when its exact damage does not validate.
    void initDamageState(Combatant& combatant);
    // A hit of `damage` points on the event's armour section, with the overflow into structure,
    // criticals and the transfer inward; the results go into the event and both walkers' counters.
    void applySectionDamage(DroskRng& generator, Combatant& shooter, Combatant& target, std::int32_t damage,
                            FireEvent& event);
    // One hit of the simple combat on a part group: 1 torso, 2 cockpit, 3 legs, 4 arms, 5 jump jets.
    void applyHitCountDamage(Combatant& shooter, Combatant& target, std::uint8_t kind);
    // Weapon statuses from the damage state, heat, critical effects, cooldowns and ammunition.
    void refreshWeaponStatus(Combatant& combatant);
    void updateCriticalSystemStates();
    void updateVerticalPosition(Combatant& combatant, bool raiseOnly);

    // Who may still act and who should withdraw.
    bool canAct(const Combatant& combatant) const;
    bool isRetreatDue(const Combatant& combatant) const;

    // The ending rules: the objective's own outcome, the side counts, the battlefield edges, the
    // pending ending with its delay and its commitment.
    std::optional<BattleOutcome> evaluateObjectiveDepletion() const;
    void evaluateEndConditions(const std::optional<BattleOutcome>& objectiveCandidate);
    void evaluateBoundaryExit();
    void beginMissionEnding(const BattleOutcome& candidate, bool upgradeToVictory);
    void commitPendingEnding(bool endNow);
    void updateObjectives();
    // Keeps or drops the player's target lock after the walkers have moved.
    void updateTargetLock();

    // Applies the queued commands of the current tick and drops every command whose tick has come.
    void applyInputCommands();
    void applyOrder(const InputCommand& command);
    void applyCommand(Combatant& combatant, const InputCommand& command);
    void applyAim(Combatant& combatant, const InputCommand& command);
    void applyJump(Combatant& combatant, const InputCommand& command);

    // The stages of the tick; each is called from the step at its fixed place.
    // Falls from lost legs and the stand-up rolls of every walker but the player's.
    void rollStatuses();
    // The AI of the launch's behaviour mode. The simple AI throws "battle enemy activation and
    // attack ranges must be non-negative", "battle enemy activation range must not be smaller than
    // attack range" and "battle enemy retreat damage threshold must be positive".
    void dispatchAi();
    // The target and status a command-map order gives a companion of the player under the
    // replacement AI; true when it made a decision.
    bool acquireAiTarget(Combatant& combatant, Combatant*& target, bool& objectiveTarget);
    // Posture, AI flight, speed, heading, position, edges and bounds, vertical motion and the walk
    // animation of one walker. Throws "battle movement acceleration/deceleration must be positive"
    // and "battle movement max speeds must be positive".
    void moveCombatant(Combatant& combatant);
    // Pushes walkers out of footprints, the objective structure and each other, with one previous
    // pose per walker; throws "battle collision previous-transform count changed".
    void resolveCollisions(const std::vector<Pose4>& previousTransforms);
    // The combat of the rule set: the per-weapon combat or the simple combat of hit counts. Throws
    // "battle deterministic combat parameters are invalid" and "battle deterministic objective
    // parameters are invalid".
    void fireControl();
    // Cooldowns, the AI's fire decisions, projectiles, the requested discharges and the heat.
    void updateWeapons();
    // One trigger pull of one weapon of the shooter.
    void fireWeapon(Combatant& shooter, CombatantWeapon& weapon);
    void updateProjectiles();
    // Heat from movement, jump thrust and a damaged engine, less the heat sinks, in 0.1 s steps.
    void updateHeat();
    // The old rules' stand-and-shoot AI of behaviour mode 2, run from the weapons update.
    void runStationaryAi();
    // The replacement AI's fire decisions of behaviour mode 11.
    void executeAiFirePlans();
    // The short-lived effects of this tick's beam, machine-gun, terrain and airburst hits.
    void recordImpactEffects();
    // The target-scan key: locks the next walker in range in id order, then the objective.
    void cycleTarget();
    // The player's stand-up command with its roll.
    void standUp(Combatant& combatant);

    // The AI flight of a walker that has it, in 0.1 s sub-steps; true when it moved the walker this
    // tick, so that the movement step leaves it alone.
    bool updateJumpJets(Combatant& combatant);
    // Impulse, thrust, fuel, gravity and the landing of a walker the AI flight did not move.
    void updateVerticalMotion(Combatant& combatant);
    // The damage and fall of the player's hard landing.
    void applyHardLanding(Combatant& combatant);
    // The sprint scenario's loss: an opponent on its escape run reached its destination.
    void checkSprintEscape();

    Combatant* findCombatant(std::int32_t id);
    const Combatant* findCombatant(std::int32_t id) const;
    // The first valid hit profile of the chassis in the launch record, or none.
    const VorraskHitProfile* findChassis(const std::string& chassisId) const;

    // The battle's state, in this order.
    BattleLaunchConfig config;
    DroskRng rng;
    TerrainLayout terrainLayout;
    MissionObjective objective;
    RetrievalContactState retrievalContact;
    std::vector<Combatant> combatants;  // creation order; a walker's place never changes
    std::vector<InputCommand> inputQueue;
    BattleSnapshot initialSnapshotState;
    BattleResult terminalResult = kResultInProgress;
    std::optional<BattleOutcome> finalOutcomeState;
    PendingEnding pendingEnding;
    std::int32_t playerId = 0;
    std::int32_t nextEntityId = 1;
    std::uint64_t tick = 0;
    std::uint64_t clockMs = 0;
    std::uint64_t fireEventCounter = 0;
    FireEvent lastFireEvent;
    std::vector<FireEvent> fireEvents;
    std::vector<ImpactEffect> impactEffects;
    std::int32_t nextProjectileId = 1;
    std::vector<Projectile> projectiles;
    std::uint64_t collisionEventCounter = 0;
    CollisionEvent lastCollisionEvent;
    RadarState radar;
    TargetScanState targetScan;
    // Scratch buffers of the replacement AI's path plans, kept so that planning stops allocating
    // once they have grown; no part of the battle's state.
    PlannerWorkspace plannerWorkspace;
};

// Validates, clamps and appends one command; an invalid one is dropped without a message.
void queueInputCommand(BattleRuntime& runtime, InputCommand command);

// The ground under the player's walker as the old game finds it, from the walker's pose in old-game
// units; the empty contact for any other walker or without a scene catalog.
TerrainQuery oldGameCoordinates(const BattleRuntime& runtime, const Combatant& combatant);
// A contact on the ground layer with a plain surface, whose height and pitch the walker takes.
bool isUsableTerrainContact(const TerrainQuery& contact);

// The old rules' companion and opposing pipelines of behaviour modes 3 to 10.
void runOriginalCompanionAi(BattleRuntime& runtime);
// The replacement scenario AI of behaviour mode 11.
void runReplacementScenarioAi(BattleRuntime& runtime);

// The player's walker has lost its cockpit or its life support.
bool isPlayerCommanderLost(const BattleRuntime& runtime);

// With the spawned flag set, the opposing launch roster must match the plan's ordered slots.
void validateOppositionRoster(const OppositionRoster& roster,
                              const std::vector<LaunchRosterEntry>& opposingRoster);

}  // namespace qz::battle
