// Construction of a battle from its launch record: the checks of the record, the objective of the
// replacement scenarios, the terrain layout, every walker from the rosters with its damage state,
// and the first snapshot.
#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>
#include <string>

#include "battle/battle_runtime.h"
#include "battle/runtime_abi.h"
#include "battle/status_utilities.h"
#include "campaign/chassis_catalog.h"
#include "campaign/mission_catalog.h"
#include "mechs/chassis_combat_tables.h"
#include "mechs/mech_presets.h"

namespace qz::battle {

namespace {

constexpr std::uint8_t kSlotCount = 8;
constexpr std::uint64_t kOppositionLimit = 4;
constexpr double kSpeedDivisor = 129.0;
constexpr double kRetrievalRadius = 250.0;
constexpr const char* kRetrievalTag = "replacement:wiki_retrieval_structure_contact_v1";
constexpr const char* kReplacementObjectivePrefix = "replacement_wiki_scenario_structure:";

// Callers rely on this not returning: code after a failed check, such as the chassis dereference
// in validateOppositionRoster, assumes the check passed.
[[noreturn]] void fail(const std::string& message) {
    throw std::runtime_error(message);
}

bool isFiniteAtLeastZero(double value) {
    return std::isfinite(value) && value >= 0.0;
}

bool allRuleSwitches(const BattleLaunchConfig& c) {
    return c.deterministicCombat && c.individualWeapons && c.featureSwitch3 && c.originalHeat &&
           c.criticalEffects;
}

const char* teamWord(std::uint8_t team) {
    switch (team) {
        case kTeamPlayer:
            return "player";
        case kTeamOpposing:
            return "opposing";
        case kTeamNeutral:
            return "neutral";
        default:
            return "unknown";
    }
}

// The negated comparisons also reject NaN and equal bounds. Masks may use the low four bits, so
// 0x0F passes and 0x10 fails, and -1 in a result code means none is set. A passive boundary may
// lack exit proof; an active one that is not passive needs proven status and both codes.
void validateBoundary(const BattlefieldBoundary& b) {
    if (!b.active)
        return;
    if (!(b.originalMinX < b.originalMaxX) || !(b.originalMinZ < b.originalMaxZ) || !(b.minX < b.maxX) ||
        !(b.minZ < b.maxZ))
        fail("battlefield boundary requires ordered original and runtime bounds");
    if ((b.playerExitMask & ~0x0Fu) != 0 || (b.opposingExitMask & ~0x0Fu) != 0)
        fail("battlefield boundary exit masks must use only four DROSK edge bits");
    if ((b.playerExitMask != 0 || b.opposingExitMask != 0) && !b.maskSemanticsProven)
        fail("battlefield boundary allowed exits require proven mask semantics");
    if ((b.ordinaryExitCode != -1 || b.allowedExitCode != -1) && !b.resultCodesProven)
        fail("battlefield boundary result codes require proven player-exit outcomes");
    if (!b.passive &&
        (!b.exitStatusProven || !b.resultCodesProven || b.ordinaryExitCode == -1 || b.allowedExitCode == -1))
        fail("active battlefield outcome evaluator requires proven exit status and result codes");
}

// Times are divided by the tick length to get tick counts, so zero, negative, NaN and infinite
// values are refused. Collision values are checked when collision is on; validateRuleSet makes
// replacement mode require that, so the structureRadius its AI reads has been through this check.
void validateTuning(const BattleLaunchConfig& c) {
    if (!(c.tickSeconds > 0.0) || !std::isfinite(c.tickSeconds))
        fail("battle fixed tick duration must be positive");
    if (c.collisionReady) {
        const bool ok = std::isfinite(c.defaultRadiusFactor) && c.defaultRadiusFactor > 0.0 &&
                        std::isfinite(c.collisionFraction) && c.collisionFraction >= 0.0 &&
                        c.collisionFraction <= 1.0 && isFiniteAtLeastZero(c.walkerSeparation) &&
                        isFiniteAtLeastZero(c.collisionEventCooldownSeconds) &&
                        std::isfinite(c.structureRadius) && c.structureRadius > 0.0;
        if (!ok)
            fail("battle collision tuning is outside its deterministic domain");
    }
    if (!isFiniteAtLeastZero(c.threatMemorySeconds) || !isFiniteAtLeastZero(c.endingDelaySeconds) ||
        !isFiniteAtLeastZero(c.commanderEndingDelaySeconds))
        fail("battle combat timing tuning is outside its deterministic domain");
}

// Judges the record as launched, before completeReplacementObjective may turn the objective
// runtime on, so an objective switched on there is not held to the proof flags demanded here.
// Modes 3 to 10 need the grid and scene on top of the switches that modes 2 to 10 need.
void validateRuleSet(const BattleLaunchConfig& c) {
    if (c.originalHeat && !(c.deterministicCombat && c.individualWeapons))
        fail("original heat runtime requires individual weapon combat runtime");
    const std::uint8_t mode = c.behaviourMode;
    if (mode >= 2 && mode <= 10 && !allRuleSwitches(c))
        fail("original combat AI requires the complete Phase 12 runtime");
    if (mode == kBehaviourReplacement && !(allRuleSwitches(c) && c.collisionReady))
        fail("replacement combat AI requires the complete Phase 12 combat and collision runtime");
    if (c.replacementRetreat && mode == kBehaviourReplacement &&
        (c.retreatDurabilityPercent < 1 || c.retreatDurabilityPercent > 99))
        fail("replacement enemy retreat durability threshold must be between 1 and 99 percent");
    if (mode >= 3 && mode <= 10) {
        const CollisionGrid& grid = c.collisionGrid;
        const bool gridOk = grid.valid && grid.width == kCollisionGridColumns &&
                            grid.height == kCollisionGridRows && grid.cells.size() == kCollisionGridCells;
        if (!gridOk || !c.sceneCatalog.valid)
            fail("original first movement update requires owned 174x94 GRD and terrain scene data");
    }
    if (c.objectiveRuntime) {
        if (!c.deterministicCombat)
            fail("battle objective runtime requires deterministic combat runtime");
        if (c.objectiveMaxDamage < 1)
            fail("battle objective runtime maximum damage must be positive");
        const MissionObjective& o = c.objective;
        if (!(o.active && o.bound && o.semanticsProven && o.activeObjectProven && o.transformProven &&
              o.damagePolicyProven && !o.damageSuppressed))
            fail("battle objective runtime requires a proven damageable bound active object");
    }
}

// Protect, destroy and retrieve scenarios of the replacement rules make their structure the
// objective they are about.
void completeReplacementObjective(MissionObjective& o, BattleLaunchConfig& c) {
    const MissionLaunchParameters& mission = c.missionParameters;
    const std::int32_t kind = mission.kind;
    // Leaves both arguments untouched for other modes, extended missions, other mission kinds, and
    // an objective that is inactive or has no proven transform.
    if (c.behaviourMode != kBehaviourReplacement || !mission.valid || mission.extended != 0 || !o.active ||
        !o.transformProven ||
        (kind != kMissionDefence && kind != kMissionRetrieval && kind != kMissionAssault))
        return;
    // Taken before the branches below switch the runtime on. The default damage at the end applies
    // when the record had it off; a record that had it on brings its own limit, already checked by
    // validateRuleSet.
    const bool runtimeWasOff = c.objectiveRuntime == 0;
    o.activeObjectProven = true;
    o.semanticsProven = true;
    o.bound = true;
    o.provenanceTag = kReplacementObjectivePrefix + o.provenanceTag;
    // Depletion of the structure loses a protect battle and wins an assault. Retrieval suppresses
    // damage and sets no depletion result; the constructor gives it a contact point instead.
    if (kind == kMissionDefence) {
        o.kindWord = "protect";
        o.semanticKind = kObjectiveIntentProtect;
        o.semanticFlag = true;
        o.damagePolicyProven = true;
        o.damageSuppressed = false;
        o.depletionPolicyProven = true;
        o.depletionWins = false;
        o.depletionLoses = true;
        o.selectorValue = 1;
        c.objectiveRuntime = 1;
    } else if (kind == kMissionAssault) {
        o.kindWord = "target";
        o.damagePolicyProven = true;
        o.damageSuppressed = false;
        o.depletionPolicyProven = true;
        o.depletionWins = true;
        o.depletionLoses = false;
        o.selectorValue = 0;
        c.objectiveRuntime = 1;
    } else {
        o.kindWord = "retrieve";
        o.semanticKind = kObjectiveIntentRetrieve;
        o.semanticFlag = true;
        o.damagePolicyProven = true;
        o.damageSuppressed = true;
        o.depletionPolicyProven = false;
        o.depletionWins = false;
        o.depletionLoses = false;
        o.selectorValue = -1;
        o.maxDamage = 0;
    }
    // The floor is 300 for a protected structure and 100 for a target, and a larger configured
    // value wins. With objectiveMaxDamage 250 the protected structure gets 300 and the target 250.
    if ((kind == kMissionDefence || kind == kMissionAssault) && runtimeWasOff && o.maxDamage == 0)
        o.maxDamage = std::max(kind == kMissionDefence ? 300 : 100, c.objectiveMaxDamage);
}

// The ordered partition of the old game's live-object slots: player 0, allies 1..3, opposition
// 4..7.
class SlotPartition {
  public:
    // A walker that brings a slot must bring the expected one, and a walker with no expected slot
    // must bring none. On success the slot is written into the identity, so the caller has to
    // claim before it creates the combatant from that identity. A second ally is expected at slot
    // 2; bringing slot 3 fails.
    void claim(RosterIdentity& identity, std::optional<std::uint8_t> expected) {
        if (identity.originalSlotKnown && (!expected || identity.originalSlot != *expected))
            fail("battle roster original live-object slot does not match its ordered partition");
        if (!expected)
            return;
        if (*expected >= kSlotCount || used_[*expected])
            fail("battle roster original live-object slot is invalid or duplicated");
        used_[*expected] = true;
        identity.originalSlot = *expected;
        identity.originalSlotKnown = true;
    }

  private:
    std::array<bool, kSlotCount> used_{};
};

}  // namespace

// Checks the counts, the ordered slots and, once spawned, the launch entries against one another,
// so the three views name the same mechs. An absent roster passes unchecked. The last loop indexes
// the slots by the length of opposingRoster, so the sizes must be compared before it.
void validateOppositionRoster(const OppositionRoster& roster,
                              const std::vector<LaunchRosterEntry>& opposingRoster) {
    if (!roster.present)
        return;
    std::uint64_t total = 0;
    for (const OppositionRosterEntry& entry : roster.entries) {
        const std::optional<ChassisCatalogEntry> chassis = chassisCatalogEntry(entry.droskTypeId);
        if (!chassis)
            fail("battle opposition roster contains an unknown DROSK mech type id");
        if (chassis->identifier != entry.presetId)
            fail("battle opposition roster DROSK type id does not match its mech preset");
        if (entry.count == 0)
            fail("battle opposition roster entries require a positive count");
        // Both the entry and the running sum are capped at 5, one past the limit, so a huge count
        // cannot wrap round to a small total. Counts 3 and 9 add up as 3 + 5 = 8, are capped to 5
        // and fail; 2 and 2 pass.
        total = std::min(total + std::min(entry.count, kOppositionLimit + 1), kOppositionLimit + 1);
    }
    if (total > kOppositionLimit)
        fail("battle opposition roster exceeds the proven four-object DROSK limit");
    if ((roster.proven || roster.ordered) && roster.slots.size() != total)
        fail("proven battle opposition roster requires one ordered slot per combatant");
    // Position i must hold index i, ordinal i and live-object slot i + 4, the same slots the
    // constructor later expects for the opposing walkers.
    for (std::size_t i = 0; i < roster.slots.size(); ++i) {
        const OppositionRosterSlot& slot = roster.slots[i];
        const std::optional<ChassisCatalogEntry> chassis = chassisCatalogEntry(slot.droskTypeId);
        if (!chassis || chassis->identifier != slot.presetId)
            fail("battle opposition ordered slot has an invalid DROSK type/preset mapping");
        if (slot.index != i || slot.originalSlot != i + 4 || slot.ordinal != i)
            fail("battle opposition ordered slots changed their proven DROSK mapping");
    }
    if (!roster.slots.empty()) {
        // Each entry is compared with the number of slots of its type. Two entries of one type
        // with counts 1 and 1 against two slots therefore fail, as each is compared with 2.
        for (const OppositionRosterEntry& entry : roster.entries) {
            const auto ofType = static_cast<std::uint64_t>(std::count_if(
                roster.slots.begin(), roster.slots.end(),
                [&](const OppositionRosterSlot& slot) { return slot.droskTypeId == entry.droskTypeId; }));
            if (ofType != entry.count)
                fail("battle opposition ordered slots do not match aggregate roster counts");
        }
    }
    if (roster.spawned) {
        if (!roster.proven || !roster.ordered || opposingRoster.size() != roster.slots.size())
            fail("spawned battle opposition requires the complete proven ordered roster");
        for (std::size_t i = 0; i < opposingRoster.size(); ++i) {
            const LaunchRosterEntry& entry = opposingRoster[i];
            const OppositionRosterSlot& slot = roster.slots[i];
            // The name test applies to the opposing team alone. There an empty name fails too,
            // although the constructor could have filled it in.
            const bool nameOk =
                entry.team != kTeamOpposing || entry.entityId == "opposing:" + std::to_string(slot.ordinal);
            if (entry.chassisId != slot.presetId || !nameOk)
                fail("spawned battle opposition launch states do not match ordered roster slots");
        }
    }
}

// Compares the mission from the briefing with the battlefield placement and the objective. A block
// runs when its part is present, so a record without a known catalog id skips the selector checks.
// It has to run before completeReplacementObjective, which can set semanticFlag and bound itself;
// afterwards the comparisons would judge those values instead of the record's.
void BattleRuntime::validateMissionHandoff(const BattleLaunchConfig& launch) {
    const PlacementDiagnostic& placement = launch.placement;
    const MissionLaunchParameters& mission = launch.missionParameters;
    if (placement.valid && placement.catalogIdKnown) {
        if (!mission.valid || mission.missionId != placement.catalogId)
            fail("battle mission id must match the original setup briefing id");
        // An id beyond the catalog has no old mission number, so no selector can match it.
        std::uint64_t number = 0;
        try {
            number = catalogIdToMissionNumber(mission.missionId);
        } catch (const std::out_of_range&) {
            fail("battle mission handoff selector contract is inconsistent");
        }
        // The mission number counts from 1 and the row from 0: number 4 requires missionNumber 5
        // and missionRow 4.
        if (placement.missionNumber != number + 1 || placement.missionRow != number)
            fail("battle mission handoff selector contract is inconsistent");
        // Exactly one of the extended and direct rows must be nonzero; equal truth values mean
        // both or neither.
        if ((placement.extendedRow != 0) == (placement.directRow != 0))
            fail("battle placement selector resolution state is inconsistent");
        if (placement.directRow != 0 && placement.directSelector != placement.missionRow)
            fail("direct battle placement selector changed after handoff");
    }
    const MissionObjective& objective = launch.objective;
    if (objective.semanticFlag) {
        if (!mission.valid)
            fail("proven battle objective intent requires mission briefing ownership");
        const MissionSemantics semantics = missionObjectiveSemantics(mission.missionId);
        if (!semantics.valid || semantics.intentType != objective.semanticKind ||
            semantics.structureName != objective.structureName ||
            semantics.semanticsTag != objective.semanticTag)
            fail("battle objective intent conflicts with the mission briefing catalog");
    }
    if (objective.bound && (!placement.valid || !placement.dedicatedTransform.present ||
                            objective.boundEntity != placement.objectiveOwner))
        fail("bound battle objective intent requires matching dedicated setup metadata");
}

// Creates a walker from its preset and the config's tuning and returns its id, not a pointer, so
// callers look it up again. The checks come before push_back, so a failed one leaves the list
// unchanged, though the id may already be spent.
std::int32_t BattleRuntime::addCombatant(const std::string& presetId, bool isPlayerWalker, double x, double y,
                                         double z, double heading, const RosterIdentity& identity) {
    if (presetId.empty())
        fail("battle combatant requires a mech preset id");
    Combatant c;
    c.id = nextEntityId;
    // Unsigned arithmetic makes the step past the largest id wrap, where a signed addition would
    // overflow with undefined behaviour.
    nextEntityId = static_cast<std::int32_t>(static_cast<std::uint32_t>(nextEntityId) + 1u);
    c.presetId = presetId;
    c.isPlayer = isPlayerWalker;
    c.identity = identity;
    c.position = Point3{x, y, z};
    c.heading = heading;

    const mech3d::MechMobilityPreset mobility = mech3d::mechMobilityPreset(presetId);
    if (mobility.originalMaxSpeed <= 0)
        fail("battle combatant requires a positive original maximum speed");
    c.originalMaxSpeed = mobility.originalMaxSpeed;
    // A maximum of 258 gives 258 / 129 = 2, which the forward and reverse factors then scale
    // separately.
    const double s = static_cast<double>(mobility.originalMaxSpeed) / kSpeedDivisor;
    c.maxForwardSpeed = s * config.forwardSpeedFactor;
    c.maxReverseSpeed = s * config.reverseSpeedFactor;

    if (config.collisionReady) {
        // A radius listed for the preset replaces the default, and the first match wins. The check
        // after the loop covers both sources, since validateTuning looks at neither the list nor
        // cellSize.
        double radius = config.defaultRadiusFactor * config.cellSize;
        for (const ChassisCollisionRadius& listed : config.collisionRadii) {
            if (listed.presetId == presetId) {
                radius = listed.radius;
                break;
            }
        }
        if (!(radius > 0.0) || !std::isfinite(radius))
            fail("battle combatant collision radius is invalid");
        c.collisionRadius = radius;
    }

    c.hasJumpJets = mobility.jumpRange > 0;
    c.jumpRange = mobility.jumpRange;
    c.jumpRating = mobility.jumpRating;
    if (c.hasJumpJets) {
        c.jumpFuel = config.jumpFuelSeconds;
        c.maxJumpFuel = config.jumpFuelSeconds;
        c.jumpFuelReserve = config.jumpFuelReserve;
    } else {
        c.jumpFuel = 0.0;
        c.maxJumpFuel = 0.0;
        c.jumpFuelReserve = 0.0;
    }
    // The player's walker is left out, and the test uses jumpCapacity where hasJumpJets uses
    // jumpRange, so the two flags can differ.
    c.aiFlight =
        !isPlayerWalker && mobility.jumpCapacity > 0 && config.behaviourMode == kBehaviourReplacement;
    c.visual.assignName("walk");
    c.componentKillFlags = mech3d::chassisComponentKillFlags(presetId);
    initDamageState(c);
    combatants.push_back(std::move(c));
    return combatants.back().id;
}

namespace {

// What a roster entry carries into its combatant after creation.
void applyEntry(BattleRuntime& runtime, Combatant& c, const LaunchRosterEntry& entry,
                bool keepActiveOverrides) {
    // Active status is forced for player-team entries flagged keepActive. Entries of the opposing
    // list are passed false and keep their launch status even with the flag.
    c.keepActive = entry.carriedFlagA != 0;
    c.carriedFlagB = entry.carriedFlagB;
    c.status = (keepActiveOverrides && c.keepActive) ? kStatusActive
                                                     : static_cast<std::uint32_t>(entry.initialStatus);
    c.entryState = entry.entryState;
    c.ammunitionTracked = entry.ammunition.has_value();
    c.ammunition = entry.ammunition.value_or(std::array<std::int32_t, kAmmunitionCounts>{});
    // Built a second time because addCombatant ran it before the status, entry state and
    // ammunition were set. The destroyed components are marked after it.
    runtime.initDamageState(c);
    for (const std::int32_t component : entry.carriedList)
        mech3d::markComponentDestroyed(c.visual, component);
}

}  // namespace

BattleRuntime::BattleRuntime(const BattleLaunchConfig& launch, std::uint64_t buildTag) {
    // Checked before the record is copied, because a caller built against another layout could
    // pass a record whose fields lie elsewhere.
    if (buildTag != battleRuntimeAbiTag())
        fail("battle runtime ABI mismatch; perform a clean rebuild");
    config = launch;
    rng = launch.droskState;

    config.objective.validate();
    validateMissionHandoff(config);
    validateBoundary(config.boundary);
    validateOppositionRoster(config.oppositionRoster, config.opposingRoster);
    validateTuning(config);
    validateRuleSet(config);

    // The completed objective goes back into config so the two copies agree, and it is validated
    // again because its fields may have changed since the first check. The terrain is laid out
    // afterwards and so sees the final version.
    objective = config.objective;
    completeReplacementObjective(objective, config);
    if (config.objectiveRuntime && objective.maxDamage == 0) {
        if (config.objectiveMaxDamage < 1)
            fail("replacement mission objective maximum damage must be positive");
        objective.maxDamage = config.objectiveMaxDamage;
    }
    config.objective = objective;
    config.objective.validate();

    terrainLayout = buildTerrainLayout(config);

    SlotPartition slots;
    const LaunchRosterEntry* commander = config.commanderEntry ? &*config.commanderEntry : nullptr;
    RosterIdentity playerIdentity = commander ? rosterIdentityOf(*commander) : config.playerIdentity();
    if (playerIdentity.team != kTeamPlayer)
        fail("battle player roster entry must belong to the player team");
    slots.claim(playerIdentity, std::uint8_t{0});
    if (commander) {
        playerId = addCombatant(commander->chassisId, true, commander->x, commander->y, commander->z,
                                commander->heading, playerIdentity);
        Combatant* player = findCombatant(playerId);
        if (!player)
            fail("battle player entity was not created");
        // Without a commander entry this step is left out and the player keeps what addCombatant
        // set up.
        applyEntry(*this, *player, *commander, true);
    } else {
        playerId = addCombatant(config.playerChassisId, true, config.playerX, config.playerY, config.playerZ,
                                config.playerHeading, playerIdentity);
    }

    for (std::size_t i = 0; i < config.alliedRoster.size(); ++i) {
        const LaunchRosterEntry& entry = config.alliedRoster[i];
        if (entry.team != kTeamPlayer)
            fail("battle allied launch roster entry must belong to the player team");
        RosterIdentity identity = rosterIdentityOf(entry);
        if (identity.entityId.empty())
            identity.entityId = "player:" + std::to_string(i + 1);
        // The first three allies get slots 1 to 3. A later ally gets no slot, and claim refuses it
        // if its entry brings one.
        std::optional<std::uint8_t> expected;
        if (i < 3)
            expected = static_cast<std::uint8_t>(i + 1);
        slots.claim(identity, expected);
        const std::int32_t id =
            addCombatant(entry.chassisId, false, entry.x, entry.y, entry.z, entry.heading, identity);
        Combatant* ally = findCombatant(id);
        if (!ally)
            fail("battle allied player entity was not created");
        applyEntry(*this, *ally, entry, true);
    }

    // Counts opposing entries apart from the list index, so neutrals in between use up no slots.
    // For opposing, neutral, opposing the slots are 4, none and 5, while the generated names are
    // opposing:0, neutral:1 and opposing:2.
    std::size_t opposingCount = 0;
    for (std::size_t k = 0; k < config.opposingRoster.size(); ++k) {
        const LaunchRosterEntry& entry = config.opposingRoster[k];
        if (entry.team == kTeamPlayer)
            fail("battle non-player launch roster entry cannot belong to the player team");
        RosterIdentity identity = rosterIdentityOf(entry);
        if (identity.entityId.empty())
            identity.entityId = std::string(teamWord(entry.team)) + ":" + std::to_string(k);
        std::optional<std::uint8_t> expected;
        if (entry.team == kTeamOpposing) {
            if (opposingCount < 4)
                expected = static_cast<std::uint8_t>(opposingCount + 4);
            ++opposingCount;
        }
        slots.claim(identity, expected);
        const std::int32_t id =
            addCombatant(entry.chassisId, false, entry.x, entry.y, entry.z, entry.heading, identity);
        Combatant* walker = findCombatant(id);
        if (!walker)
            fail("battle non-player entity was not created");
        applyEntry(*this, *walker, entry, false);
    }

    // The detailed entry state has the last word over the status applyEntry set. Destroyed wins
    // even for a walker flagged keepActive, while disabled gives way to that flag.
    for (Combatant& c : combatants) {
        if (!c.entryState.detailed)
            continue;
        if (c.entryState.detailed->destroyed) {
            c.status = kStatusDestroyed;
        } else if (c.entryState.detailed->disabled && !c.keepActive) {
            c.status = kStatusDisabled;
        }
    }

    placeCompanionsFromOriginalSlots(*this);

    // completeReplacementObjective supplies the retrieve intent tested here when the record did
    // not. The contact point copies the structure's position and gets a radius of 250.
    const MissionLaunchParameters& mission = config.missionParameters;
    if (config.behaviourMode == kBehaviourReplacement && mission.valid && mission.kind == kMissionRetrieval &&
        objective.active && objective.transformProven && objective.semanticFlag &&
        objective.semanticKind == kObjectiveIntentRetrieve) {
        retrievalContact.active = true;
        retrievalContact.phase = 1;
        retrievalContact.tag = kRetrievalTag;
        retrievalContact.point = objective.position;
        retrievalContact.radius = kRetrievalRadius;
    }

    // The snapshot comes last so it records the state after the critical systems and the player's
    // vertical position have been brought up to date.
    updateCriticalSystemStates();
    if (Combatant* player = findCombatant(playerId))
        updateVerticalPosition(*player, true);
    initialSnapshotState = exportSnapshot();
}

}  // namespace qz::battle
