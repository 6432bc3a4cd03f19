/*
 * Applies damage to walkers and mission objectives and decides when a walker is dead.
 * applySectionDamage is the detailed path: damage runs through armour and internal structure,
 * rolls criticals and moves inward. applyHitCountDamage is the simple path, which counts hits
 * against a configured limit. Both write to the same damage state and visual record, from which
 * isDestroyedOrDying and markDestroyed read the outcome. The damage methods don't stop a dead
 * walker themselves; that takes a call to markDestroyed, as applyHardLanding makes at its end.
 */
#include "battle/damage_model.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "battle/battle_runtime.h"
#include "battle/criticals.h"
#include "battle/jump_rules.h"
#include "mechs/chassis_combat_tables.h"
#include "mechs/mech_animations.h"

namespace qz::battle {

namespace {

constexpr std::size_t kInternalCentreTorso = 5;
constexpr std::uint8_t kArmourRightLeg = 2;
constexpr std::uint8_t kArmourLeftLeg = 3;
constexpr std::size_t kArmourHead = 4;
constexpr std::size_t kArmourCentreFront = 5;
constexpr std::size_t kArmourCentreRear = 6;
constexpr std::size_t kArmourRightTorso = 7;
constexpr std::size_t kArmourLeftTorso = 8;
constexpr std::size_t kArmsHitCounter = 6;  // critical record that counts arm hits
constexpr int kTransferPassLimit = 10;

constexpr const char* kSectionDamageTag = ":DROSK_4ece_4baa_4c0a_full_critical_E4C";
constexpr const char* kHardLandingTag = "DROSK_92AA_hard_landing";

// The model part that an armour section's limb names, for limb loss.
constexpr const char* kLimbPartNames[4] = {"right_arm", "left_arm", "right_leg", "left_leg"};

void addOnce(std::vector<std::int32_t>& list, std::int32_t id) {
    if (std::find(list.begin(), list.end(), id) == list.end())
        list.push_back(id);
}

// Where damage left over in an armour section goes next.
std::size_t transferSection(std::size_t armour) {
    // Limbs lead to the torso on their own side, and the head and side torsos to the centre front.
    // Centre front and centre rear lead to each other, so a walk along this table has no end of
    // its own and the caller must limit it.
    switch (armour) {
        case 0:
        case 2:
            return kArmourRightTorso;
        case 1:
        case 3:
            return kArmourLeftTorso;
        case kArmourCentreFront:
            return kArmourCentreRear;
        default:
            return kArmourCentreFront;
    }
}

// A section absorbs what it can of the remaining damage; true when the damage stops in it.
template <typename Section>
bool absorb(Section& section, std::int32_t& remaining, std::int32_t& absorbed) {
    // Damage equal to what is left counts as breaking through: 5 points on 5 empty the section and
    // return false with 0 remaining. applySectionDamage then still reaches the internal section
    // and rolls for criticals.
    if (remaining < section.current) {
        section.current = static_cast<std::uint16_t>(section.current - remaining);
        section.damageTaken += remaining;
        absorbed += remaining;
        return true;
    }
    section.damageTaken += section.current;
    absorbed += section.current;
    remaining -= section.current;
    section.current = 0;
    return false;
}

// The first model part whose name carries the limb's name loses its component.
void loseLimb(Combatant& target, std::size_t armour) {
    for (const mech3d::ComponentKillFlag& part : target.componentKillFlags) {
        // The armour index must be 0 to 3, as the name table holds just the four limbs.
        if (part.name.find(kLimbPartNames[armour]) == std::string::npos)
            continue;
        // A lost arm is marked destroyed, while a lost leg is hidden and removed, which also takes
        // it out of the ray test against the hit model.
        if (armour <= 1) {
            mech3d::markComponentDestroyed(target.visual, part.componentId);
        } else {
            mech3d::markComponentHidden(target.visual, part.componentId);
            mech3d::markComponentRemoved(target.visual, part.componentId);
        }
        return;
    }
}

// The damage-state field that counts the hits of a hit-count kind.
std::int32_t& hitCounter(DetailedMechState& damage, std::uint8_t kind) {
    // The simple rules keep their counts in fields of the detailed state. Both legs share the
    // right leg's field, and kind 1, like any unknown kind, uses the centre front.
    switch (kind) {
        case 2:
            return damage.armor[kArmourHead].damageTaken;
        case 3:
            return damage.armor[kArmourRightLeg].damageTaken;
        case 4:
            return damage.criticals[kArmsHitCounter].hits;
        case 5:
            return damage.criticals[kCriticalJumpJets].hits;
        default:
            return damage.armor[kArmourCentreFront].damageTaken;
    }
}

}  // namespace

mech3d::MechVisualDamageState projectedVisualState(const Combatant& combatant) {
    return mech3d::makeVisualDamageState(combatant.visual, combatant.componentKillFlags, "death");
}

// Also true before markDestroyed has set the status, when the core is empty or the lost parts
// amount to a kill. A core with a maximum of 0 has no structure to lose, so its current value of 0
// isn't taken as death.
bool isDestroyedOrDying(const Combatant& combatant) {
    if (combatant.status == kStatusDestroyed)
        return true;
    const InternalSectionState& core = combatant.damageState.internal[kInternalCentreTorso];
    if (combatant.damageState.valid && core.maximum > 0 && core.current == 0)
        return true;
    return projectedVisualState(combatant).killed;
}

void Combatant::markDestroyed() {
    const InternalSectionState& core = damageState.internal[kInternalCentreTorso];
    const bool destroyed = status == kStatusDestroyed || projectedVisualState(*this).killed ||
                           (damageState.valid && core.maximum != 0 && core.current == 0);
    if (!destroyed)
        return;
    status = kStatusDestroyed;
    throttle = 0.0;
    turn = 0.0;
    targetSpeed = 0.0;
    speed = 0.0;
    thrusting = false;
    thrustHold = false;
    forwardThrust = false;
    jumpImpulseLeft = 0.0;
    // Repeated calls clear the motion again but leave a running death animation alone; without
    // this test each call would set its clock back to the start.
    if (!deathAnimation) {
        deathAnimation = true;
        animationClockMs = 0;
        visual.assignName("death");
    }
}

std::uint64_t Combatant::deathAnimationTicks() const {
    std::int64_t frames = 0;
    std::int64_t duration = 0;
    switch (mech3d::classifyMechAnimation(presetId, "death")) {
        case mech3d::MechAnimationClass::ComponentFrame: {
            const mech3d::ComponentFrameAnimation animation =
                mech3d::componentFrameAnimation(presetId, "death");
            frames = animation.frameCount();
            // The first sequence sets the frame time for the whole animation, so there must be at
            // least one.
            duration = animation.sequences.front().frameDurationMs;
            break;
        }
        case mech3d::MechAnimationClass::AssemblyFrame: {
            const mech3d::AssemblyFrameAnimation animation =
                mech3d::assemblyFrameAnimation(presetId, "death");
            frames = animation.frameCount();
            duration = animation.frameDurationMs;
            break;
        }
        default:
            break;
    }
    if (frames < 2 || duration <= 0)
        return 0;
    // Counts the steps between frames, not the frames: 5 frames of 100 give 400, when the last
    // frame appears. A single frame or an unclassified animation gives 0 above.
    return static_cast<std::uint64_t>((frames - 1) * duration);
}

ModelPartGroups modelPartGroups(const Combatant& combatant) {
    ModelPartGroups groups;
    const std::int32_t cockpitId = mech3d::catalogCockpitComponentId(combatant.presetId);
    for (const mech3d::ComponentKillFlag& part : combatant.componentKillFlags) {
        const std::string& name = part.name;
        // The order of the tests decides names that fit several groups: cockpit wins over leg, leg
        // over torso, and torso over arm. The catalogue's cockpit id counts whatever the part is
        // called.
        if (part.componentId == cockpitId || name.find("cockpit") != std::string::npos) {
            addOnce(groups.cockpit, part.componentId);
        } else if (name.find("leg") != std::string::npos) {
            addOnce(groups.legs, part.componentId);
        } else if (name.find("torso") != std::string::npos) {
            addOnce(groups.torso, part.componentId);
        } else if (name.find("arm") != std::string::npos) {
            // Parts with no telling name are sorted by effect: those that kill the walker join the
            // torso, the rest the arms.
            addOnce(groups.arms, part.componentId);
        } else if (part.killsMech == 1) {
            addOnce(groups.torso, part.componentId);
        } else {
            addOnce(groups.arms, part.componentId);
        }
    }
    return groups;
}

std::vector<std::int32_t> partGroupOfKind(const Combatant& combatant, std::uint8_t kind) {
    ModelPartGroups groups = modelPartGroups(combatant);
    switch (kind) {
        case 1:
            // The move is needed to avoid a copy, since returning a member of a local doesn't move
            // it by itself.
            return std::move(groups.torso);
        case 2:
            return std::move(groups.cockpit);
        case 3:
            return std::move(groups.legs);
        case 4:
            return std::move(groups.arms);
        default:
            return {};
    }
}

// Spends the damage section by section, armour first and internal structure after it. With 5
// armour, 8 internal and 10 damage, the armour takes 5, criticals are rolled, and the structure
// takes the other 5 and keeps 3. The event must arrive with its absorbed and critical counters at
// zero, because they are added to here and decide the result code.
void BattleRuntime::applySectionDamage(DroskRng& generator, Combatant& shooter, Combatant& target,
                                       std::int32_t damage, FireEvent& event) {
    if (event.hitSection >= kArmorSectionCount)
        throw std::out_of_range("section damage armour section");
    DetailedMechState& state = target.damageState;
    const std::size_t first = event.hitSection;
    const std::size_t firstInternal = kInternalOfArmorSection[first];
    event.damageResult = 2;
    // The before and after values describe the section first hit, while the absorbed totals cover
    // every section the damage passes through.
    event.armourBefore = state.armor[first].current;
    event.internalBefore = state.internal[firstInternal].current;
    event.damageBefore = state.armor[first].damageTaken + state.internal[firstInternal].damageTaken;

    // Negative damage counts as 0. The loop is then skipped, but the attacker, the hit count and
    // the retaliation memory below are still updated.
    std::int32_t remaining = std::max(damage, 0);
    std::size_t a = first;
    int passes = 0;
    while (remaining > 0) {
        if (absorb(state.armor[a], remaining, event.armourAbsorbed))
            break;
        const std::size_t f = kInternalOfArmorSection[a];
        InternalSectionState& internal = state.internal[f];
        // A section whose structure was already gone rolls no criticals; the rest of the damage
        // passes straight through it.
        if (internal.current == 0) {
            // Nothing is left to hold damage that reaches the core.
            if (f == kInternalCentreTorso)
                break;
        } else {
            // Rolled before the structure absorbs anything, so a hit that is about to destroy the
            // section still gets its criticals.
            target.rollCriticalHits(static_cast<std::uint8_t>(f), event, generator);
            if (absorb(internal, remaining, event.internalAbsorbed))
                break;
            if (a <= 3)
                loseLimb(target, a);
            state.criticalChecks += 1;
            // Destroying the section brings one more critical. If it finds an item, the spread
            // ends and the remaining damage is dropped; only a section with nothing to hit lets it
            // move on.
            if (!target.selectCriticalWithRerollGuard(static_cast<std::uint8_t>(f), event, generator)) {
                event.criticalsApplied += 1;
                state.criticalsApplied += 1;
                break;
            }
        }
        if (remaining == 0)
            break;
        a = transferSection(a);
        // Ends the walk even if the sections keep leading to one another.
        if (++passes >= kTransferPassLimit)
            break;
    }

    // 4 means at least one critical, 3 damage to internal structure, and 2 damage that got no
    // further than armour.
    event.damageResult = event.criticalsApplied > 0 ? 4 : (event.internalAbsorbed > 0 ? 3 : 2);
    event.armourAfter = state.armor[first].current;
    event.internalAfter = state.internal[firstInternal].current;
    event.damageApplied = event.armourAbsorbed + event.internalAbsorbed;
    event.damageAfter = state.armor[first].damageTaken + state.internal[firstInternal].damageTaken;
    event.postHitFlagA = false;
    event.postHitFlagD = false;
    event.postHitValue = 0;
    state.postHitFlag = false;
    state.postHitValue = 0;
    event.provenance += kSectionDamageTag;

    target.lastAttackerId = shooter.id;
    if (shooter.identity.team != target.identity.team && config.threatMemorySeconds > 0.0) {
        const double ticks = std::ceil(config.threatMemorySeconds / config.tickSeconds);
        // The cap is tested before the cast, because converting a double too large for the integer
        // type is undefined. With 1 second of memory and ticks of 0.25 seconds, ticks is 4.
        const std::uint64_t memory = ticks < 9.0e18
                                         ? std::max<std::uint64_t>(1, static_cast<std::uint64_t>(ticks))
                                         : 9000000000000000000ull;
        ReplacementAiState& ai = target.replacementAi;
        // A walker holds on to its first attacker: another shooter takes over only when there is
        // none or the memory has run out, while the same shooter extends it.
        if (ai.retaliationTargetId == 0 || ai.retaliationUntilTick < event.tick ||
            ai.retaliationTargetId == shooter.id) {
            ai.retaliationTargetId = shooter.id;
            ai.retaliationUntilTick = event.tick + memory;
        }
    }
    shooter.lastTargetId = static_cast<std::uint32_t>(target.id);
    shooter.hitsScored += 1;
    shooter.lastHitRegion = event.hitRegion;
    // Criticals may have knocked out weapons, so their status has to be brought up to date after
    // the damage.
    refreshWeaponStatus(target);
}

void Combatant::applyObjectiveDamage(MissionObjective& objective, std::int32_t damage) {
    if (!objective.active || objective.maxDamage <= 0 || objective.depleted)
        return;
    // Summed in 64 bits so that a large hit can't overflow before the total is cut to maxDamage.
    const std::int64_t total = static_cast<std::int64_t>(objective.damage) + std::max(damage, 0);
    objective.damage = static_cast<std::int32_t>(std::min<std::int64_t>(total, objective.maxDamage));
    objective.lastAttackerId = id;
    hitsScored += 1;
    // An objective isn't a combatant, so the target and region of any earlier hit are cleared.
    lastTargetId = 0;
    lastHitRegion = 0;
    if (objective.damage >= objective.maxDamage)
        objective.depleted = true;
}

void BattleRuntime::applyHitCountDamage(Combatant& shooter, Combatant& target, std::uint8_t kind) {
    const std::int32_t limit = config.simpleCombatValue;
    std::int32_t& counter = hitCounter(target.damageState, kind);
    // Taken before the count rises, so the effect below happens once, on the hit that reaches the
    // limit. With a limit of 3 and 1 per hit, the third hit triggers it and the fourth returns
    // early.
    const bool reached = limit > 0 && counter >= limit;
    counter = static_cast<std::int32_t>(
        std::min<std::int64_t>(static_cast<std::int64_t>(counter) + config.hitDamage, limit));
    target.lastAttackerId = shooter.id;
    shooter.lastTargetId = static_cast<std::uint32_t>(target.id);
    shooter.lastHitRegion = kind;
    shooter.hitsScored += 1;
    if (reached || limit <= 0 || counter < limit)
        return;
    switch (kind) {
        case 4:
            // Losing the arms takes every part of the group off the model but leaves the walker
            // alive.
            for (const std::int32_t component : partGroupOfKind(target, kind)) {
                mech3d::markComponentHidden(target.visual, component);
                mech3d::markComponentRemoved(target.visual, component);
            }
            break;
        case 5:
            target.thrusting = false;
            target.hasJumpJets = false;
            target.jumpFuel = 0.0;
            target.maxJumpFuel = 0.0;
            target.jumpFuelReserve = 0.0;
            break;
        case 1:
        case 2:
        case 3: {
            // One destroyed part is enough to show the loss; the kill itself comes from the
            // status, so it also works when the group is empty.
            const std::vector<std::int32_t> group = partGroupOfKind(target, kind);
            if (!group.empty())
                mech3d::markComponentDestroyed(target.visual, group.front());
            target.status = kStatusDestroyed;
            break;
        }
        default:
            break;
    }
}

void BattleRuntime::applyHardLanding(Combatant& c) {
    c.posture.startFall(tick);
    c.throttle = 0.0;
    c.turn = 0.0;
    c.targetSpeed = 0.0;
    c.speed = 0.0;
    // applySectionDamage writes the ground's id over lastAttackerId, so the real attacker is kept
    // here and put back after both legs.
    const std::int32_t attacker = c.lastAttackerId;
    // The ground hits the legs with no one behind it: a shooter of id 0 on the walker's own side
    // leaves the retaliation memory alone.
    Combatant ground;
    ground.identity.team = c.identity.team;
    for (std::uint8_t leg = 0; leg < 2; ++leg) {
        // Drawn inside the loop, so the second leg's draw follows any critical draws of the first;
        // the left leg must stay first for the same results.
        const std::int32_t points = landingDamage(rng.draw(4));
        (leg == 0 ? c.posture.leftLegLandingDamage : c.posture.rightLegLandingDamage) =
            static_cast<std::uint8_t>(points);
        FireEvent event;
        // Each tick has four ids to itself: tick 10 uses 41 and 42, and tick 11 starts at 45.
        event.eventId = 4 * tick + leg + 1;
        event.tick = tick;
        event.hitSection = leg == 0 ? kArmourLeftLeg : kArmourRightLeg;
        event.provenance = kHardLandingTag;
        applySectionDamage(rng, ground, c, points, event);
    }
    c.lastAttackerId = attacker;
    // Waits for both legs, since damage that spread inward from either may have emptied the core.
    c.markDestroyed();
}

}  // namespace qz::battle
