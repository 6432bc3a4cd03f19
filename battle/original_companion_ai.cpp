// The old rules' companion and opposing pipelines of behaviour modes 3 to 10: once a tenth of a
// second each eligible walker sums up its strength, picks a target with the old scorer (or heads
// for a fixed point), takes one integer steering step and writes the pose back.
#include <array>
#include <optional>

#include "battle/ai_command_table.h"
#include "battle/battle_runtime.h"
#include "battle/fixed_angles.h"
#include "battle/live_object_status.h"
#include "battle/old_rule_integers.h"
#include "battle/original_command_record.h"
#include "battle/original_companion_ai.h"
#include "battle/steering_step.h"
#include "battle/target_scoring.h"
#include "battle/travel_probes.h"
#include "mechs/chassis_combat_tables.h"

namespace qz::battle {

namespace {

constexpr double kCadenceSeconds = 0.1;
constexpr std::int32_t kFixedPointY = 543518057;
// Both markers lie outside the walker slots 0 to 7, so a recorded target slot tells a walker, the
// objective and no target apart.
constexpr std::uint8_t kObjectiveTargetSlot = 8;
constexpr std::uint8_t kNoSlot = 255;

struct OldPosition {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t z = 0;
};

// State shared by the walkers handled in one call. It is built afresh each time, so the chosen
// counts start at zero and a later slot sees the choices of the earlier ones. The pointers refer
// to elements of the runtime's combatant list, which must not be resized while they are in use.
struct CallState {
    std::array<Combatant*, 8> slots{};
    std::array<std::int16_t, 8> chosen{};
    int liveOpposing = 0;
    Combatant* singleOpposing = nullptr;
};

// Covers the target pipeline only. The objective pipeline, which serves modes 8 and 10, asks for
// the zeroed pose words itself, so mode 3 is the one mode that leaves them alone.
bool isZeroPoseMode(std::uint8_t mode) {
    return mode == 4 || mode == 5 || mode == 6 || mode == 7 || mode == 9;
}

// Modes 3 to 5 take word 0, modes 6 and 7 take words 0 to 2, and anything higher takes word 3; of
// those, just mode 9 comes through here.
bool commandFits(std::uint8_t mode, std::int16_t word) {
    if (mode <= 5)
        return word == 0;
    if (mode <= 7)
        return word >= 0 && word <= 2;
    return word == 3;
}

// With word 76 already zero, the comparison of bytes 76 and 80 amounts to requiring byte 80 to be
// zero as well. These are the bytes writeBack clears.
bool poseWordsClear(const LiveObjectImage& image) {
    return imageWord(image, 76) == 0 && image[76] == image[80] && imageWord(image, 81) == 0 &&
           imageWord(image, 83) == 0;
}

// The live object wins because it follows the walker's moves; the placement is only the start
// position. Its rawY is the ground axis and so becomes z, while the height is the fixed start
// value. Slot 5 reads index 1 of the opposing list.
std::optional<OldPosition> oldPosition(const BattleRuntime& runtime, const Combatant& c, std::uint8_t slot) {
    if (c.liveObject.valid)
        return OldPosition{c.liveObject.x, c.liveObject.y, c.liveObject.z};
    const PlacementDiagnostic& placement = runtime.config.placement;
    const std::vector<PlacementSlot>& list = slot < 4 ? placement.playerSlots : placement.opposingSlots;
    const std::size_t index = slot < 4 ? slot : slot - 4u;
    if (index >= list.size() || list[index].rawValid == 0)
        return std::nullopt;
    return OldPosition{list[index].rawX, kOldStartY, list[index].rawY};
}

// The others of the steering step, one entry per slot; false when a held slot has no position.
bool othersList(const BattleRuntime& runtime, const CallState& call, std::vector<OtherObject>& others) {
    // The walker being steered is entered too, under its own slot. Empty slots keep a default
    // entry, so the index remains the slot number.
    others.assign(8, OtherObject{});
    for (std::uint8_t k = 0; k < 8; ++k) {
        const Combatant* c = call.slots[k];
        if (c == nullptr)
            continue;
        const std::optional<OldPosition> p = oldPosition(runtime, *c, k);
        if (!p)
            return false;
        others[k] = OtherObject{c->id, true, static_cast<std::int16_t>(k > 3 ? 1 : 0), p->x, p->y, p->z};
    }
    return true;
}

void setStatus(Combatant& c, bool first, std::uint8_t status) {
    c.liveObject.pipelineStatus = status;
    if (first)
        c.liveObject.firstStatus = status;
}

// The cadence gate; true when the walker runs an update this call.
bool passCadence(const BattleRuntime& runtime, Combatant& c) {
    // The counter gathers tenths of a second. A tick of 0.05 s adds 0.5, so every second call
    // passes. Subtracting 1 instead of resetting keeps the remainder, and a long tick still gives
    // one update per call with the surplus carried over.
    c.aiCadence += runtime.config.tickSeconds / kCadenceSeconds;
    if (c.aiCadence < 1.0)
        return false;
    c.aiCadence -= 1.0;
    ++c.aiUpdateCount;
    return true;
}

// Clears the results of the previous update before any check can end this one, so an early return
// cannot leave an old target or score beside a new status. The returned flag is true just once per
// live object and steers the recording of the first-update fields.
bool beginUpdate(const BattleRuntime& runtime, Combatant& c, std::uint8_t mode, std::uint8_t noTarget) {
    OriginalLiveObject& o = c.liveObject;
    const bool first = !o.started;
    if (first) {
        o.started = true;
        o.firstUpdateTick = runtime.tick;
    }
    ++o.updateCount;
    o.lastUpdateTick = runtime.tick;
    o.pipelineStatus = 0;
    o.targetId = 0;
    o.targetSlot = noTarget;
    o.probeSummary = ProbeSummary{};
    o.ownScore = 0;
    o.targetScore = 0;
    o.winnerInvariant = false;
    o.poseCheckPassed = false;
    o.tag = originalPipelineTag(mode);
    if (first)
        o.firstStatus = 0;
    return first;
}

// Joins the three sources of a step: the pose in the live object, the words in its image, and the
// chassis, heat and leg state of the combatant. Target, goal and the list of others are left for
// the pipeline to fill in. Words that a pipeline changes in the image must be written before this
// call to take effect.
SteeringInput steeringInput(const Combatant& c, std::uint8_t slot) {
    const OriginalLiveObject& o = c.liveObject;
    const mech3d::MechMobilityPreset mobility = mech3d::mechMobilityPreset(c.presetId);
    SteeringInput in;
    in.slot = slot;
    in.side = o.side;
    in.actionWord = static_cast<std::int16_t>(imageWord(o.image, 0));
    in.statusWord = static_cast<std::int16_t>(imageWord(o.image, 70));
    in.blockingWord = static_cast<std::int16_t>(imageWord(o.image, 81));
    in.x = o.x, in.y = o.y, in.z = o.z;
    in.pitch = o.pitch, in.roll = o.roll, in.heading = o.heading;
    in.pitchStep = o.pitchStep, in.rollStep = o.rollStep;
    in.driftX = o.driftX, in.driftZ = o.driftZ, in.driftY = o.driftY;
    in.speed = o.speed;
    in.originalSpeed = wrap16(mobility.speedRating);
    in.height = wrap16(mobility.originalHeight);
    in.heatPenalty = steeringHeatPenalty(c.heat.heat);
    in.leftLegWorks = c.damageState.criticals[7].functional ? 1 : 0;
    in.rightLegWorks = c.damageState.criticals[8].functional ? 1 : 0;
    in.avoidMode = static_cast<std::int16_t>(imageWord(o.image, 58));
    in.avoidSide = static_cast<std::int16_t>(imageWord(o.image, 60));
    in.stopLatch = o.stopLatch;
    in.poseWordA = static_cast<std::int16_t>(imageWord(o.image, 76));
    in.poseWordB = static_cast<std::int16_t>(imageWord(o.image, 83));
    // The hint is passed on only while the last step ended on a scene record. The check word then
    // has bit 8 set above the face, so face 3 gives 0x103.
    if (o.onSceneRecord) {
        in.sceneHint = SceneHint{o.sceneRecord, true};
        in.checkWord = static_cast<std::uint16_t>(0x100u | o.sceneFace);
    }
    return in;
}

// The step's final pose becomes the walker's, and the runtime pose follows it.
void writeBack(const BattleRuntime& runtime, Combatant& c, const SteeringResult& r, bool zeroPose,
               bool first) {
    // Called only after a free step has passed the checks, so a refused or blocked update leaves
    // the pose untouched. The integer pose is the master copy and the world position is derived
    // from it, which keeps rounding errors from building up over the updates.
    OriginalLiveObject& o = c.liveObject;
    const PoseStep& s = r.finalStep;
    o.x = s.x, o.y = s.y, o.z = s.z;
    o.pitch = s.pitch, o.roll = s.roll, o.heading = s.heading;
    o.pitchStep = s.pitchStep, o.rollStep = s.rollStep, o.turnStep = s.turnStep;
    o.driftX = s.driftX, o.driftZ = s.driftZ, o.driftY = s.driftY;
    o.speed = s.speed;
    o.stopLatch = s.stopLatch;
    o.onSceneRecord = s.onSceneRecord;
    o.sceneRecord = s.sceneRecord;
    o.sceneFace = s.sceneFace;
    // The avoidance words live on in the image and are read back by steeringInput at the next
    // update. When avoidance was not evaluated, the old values must stay.
    if (r.avoidance.valid) {
        setImageWord(o.image, 58, static_cast<std::uint16_t>(r.avoidance.newAvoidMode));
        setImageWord(o.image, 60, static_cast<std::uint16_t>(r.avoidance.newAvoidSide));
    }
    // Leaves the words in the state that poseWordsClear demands at the start of the next update.
    if (zeroPose) {
        setImageWord(o.image, 76, 0);
        setImageWord(o.image, 81, 0);
        setImageWord(o.image, 83, 0);
        o.image[80] = 0;
    }
    const std::int32_t height = mech3d::mechMobilityPreset(c.presetId).originalHeight;
    const double cell = runtime.config.cellSize;
    c.position.x = worldXFromOld(o.x, cell);
    c.position.y = worldYFromOld(o.y, height, cell);
    c.position.z = worldZFromOld(o.z, cell);
    c.heading = worldHeadingFromOld(o.heading);
    // The movement step must not carry the walker further than the write-back put it.
    c.throttle = 0.0;
    c.turn = 0.0;
    c.targetSpeed = 0.0;
    c.speed = 0.0;
    o.moved = true;
    if (first)
        o.firstMoved = true;
    setStatus(c, first, kPipelineMoved);
    ++o.moveCount;
    o.lastMoveTick = runtime.tick;
}

// The player's own walker is never driven from here, and a walker that is not standing or has no
// live object is passed over without a status.
bool isEligible(const BattleRuntime& runtime, const Combatant* c, std::uint8_t team) {
    return c != nullptr && c->id != runtime.playerId && c->posture.state == kPostureStanding &&
           c->identity.team == team && c->liveObject.valid;
}

// Runs one walker's update as a chain of gates: each failure stores its own status and ends the
// update, and the pose changes only in the last line. Between the gates it builds a table of the
// other side's walkers, lets the scorer pick one and steers towards it.
void runTargetPipeline(BattleRuntime& runtime, CallState& call, std::uint8_t mode, std::uint8_t slot) {
    Combatant* self = call.slots[slot];
    const bool playerSide = slot < 4;
    if (!isEligible(runtime, self, playerSide ? kTeamPlayer : kTeamOpposing))
        return;
    Combatant& c = *self;
    OriginalLiveObject& o = c.liveObject;
    // In mode 3 a walker gets a single update, whatever its outcome, because beginUpdate sets
    // started before the remaining checks run.
    if (!commandFits(mode, o.commandWord) || (mode == 3 && o.started))
        return;
    // The cadence comes after the eligibility checks, so a walker that fails them gathers no time
    // and does not catch up later.
    if (!passCadence(runtime, c))
        return;
    const bool first = beginUpdate(runtime, c, mode, kNoSlot);
    const bool zeroPose = isZeroPoseMode(mode);
    if (zeroPose && !poseWordsClear(o.image))
        return setStatus(c, first, kPipelinePoseWord);
    if (c.isImmobile())
        return setStatus(c, first, kPipelineImmobile);
    if (mode == 7 && runtime.objective.activeObjectProven)
        return setStatus(c, first, kPipelineRefused);
    const bool singleTarget = mode == 3 || mode == 4;
    // The count must be tested before singleOpposing is used: with several live opponents that
    // pointer merely holds the last one found.
    if (singleTarget && call.liveOpposing != 1)
        return setStatus(c, first, kPipelineNotOneEnemy);
    const LiveObjectStatus own = originalLiveObjectStatus(slot, o.x, o.z, 0, c.damageState, c.weapons);
    if (!own.valid)
        return setStatus(c, first, kPipelineOwnStatus);
    const std::int16_t ownScore = own.finalScore;

    std::vector<TargetCandidate> table;
    // Grows in step with the table, because skipped slots make row and slot numbers differ. If
    // slot 4 is empty, row 0 stands for slot 5.
    std::vector<std::uint8_t> rowSlot;
    std::array<ProbeSummary, 8> probes{};
    const std::uint8_t from = playerSide ? 4 : 0;
    const bool dualScoring = mode == 7 && !playerSide;
    for (std::uint8_t k = from; k < from + 4; ++k) {
        Combatant* other = call.slots[k];
        if (other == nullptr || other->identity.team != (playerSide ? kTeamOpposing : kTeamPlayer))
            continue;
        if (singleTarget && other != call.singleOpposing)
            continue;
        const std::optional<OldPosition> p = oldPosition(runtime, *other, k);
        // A candidate without a position ends the whole update; dropping just its row would let
        // the scorer choose from an incomplete table. A failed probe or status below is treated
        // the same way.
        if (!p)
            return setStatus(c, first, kPipelineRefused);
        bool clear = true;
        // In mode 7 an opposing walker does not probe the line to slot 0. That row keeps the clear
        // lane value and an empty probe summary, and the dual scoring below has to settle the
        // choice.
        if (!(dualScoring && k == 0)) {
            const LineProbe probe =
                probeTravelLine(runtime.config.collisionGrid, o.x, o.z, o.y, p->x, p->z, p->y);
            if (!probe.valid)
                return setStatus(c, first, kPipelineCandidate);
            clear = probe.clear != 0;
            probes[k] = ProbeSummary{probe.clear, static_cast<std::uint8_t>(probe.stepCount > 0 ? 1 : 0),
                                     static_cast<std::int16_t>(probe.stepCount)};
        }
        // With a single possible target a blocked line settles the matter, so the target and probe
        // are recorded for diagnosis. In the other modes a blocked candidate stays in the table
        // with lane 0.
        if (singleTarget && !clear) {
            o.targetId = other->id;
            o.targetSlot = k;
            o.probeSummary = probes[k];
            return setStatus(c, first, kPipelineNoLane);
        }
        const LiveObjectStatus status =
            originalLiveObjectStatus(k, p->x, p->z, 0, other->damageState, other->weapons);
        // The differences are taken in 64 bits and then reduced, as the old 32-bit arithmetic
        // would wrap. An offset of 800 by 400 gives 800 + 3 * 400 / 8 = 950.
        const OctagonalDistanceRecord distance = octagonalDistanceRecord(
            wrap32(static_cast<std::int64_t>(p->x) - o.x), wrap32(static_cast<std::int64_t>(p->z) - o.z));
        if (!status.valid || !distance.ok)
            return setStatus(c, first, kPipelineCandidate);
        TargetCandidate row;
        row.id = other->id;
        row.present = true;
        row.side = playerSide ? 1 : 0;
        row.lane = clear ? 2 : 0;
        row.candidateScore = status.finalScore;
        row.timesChosen = call.chosen[k];
        row.x = p->x, row.y = p->y, row.z = p->z;
        row.positionKnown = true;
        row.distance = static_cast<std::int32_t>(distance.value);
        table.push_back(row);
        rowSlot.push_back(k);
    }

    const std::uint16_t side = playerSide ? 0 : 1;
    TargetScoring scoring;
    if (dualScoring) {
        const DualScoring dual = scoreTargetsWithAndWithout(side, ownScore, table, 0, 2);
        // The result counts only when the scoring with and without the variation agrees on a
        // winner; winnerInvariant records that agreement.
        if (!dual.valid || !dual.sameWinner.found)
            return setStatus(c, first, kPipelineCandidate);
        scoring = dual.without;
        o.winnerInvariant = true;
        if (first)
            o.firstWinnerInvariant = true;
    } else {
        scoring = scoreTargetCandidates(side, ownScore, table);
    }
    if (!scoring.valid || !scoring.found || scoring.winnerRow >= rowSlot.size())
        return setStatus(c, first, kPipelineNoTarget);
    const std::uint8_t winnerSlot = rowSlot[scoring.winnerRow];
    const Combatant* winner = call.slots[winnerSlot];
    // Cross-checks the scorer's row against its id, so a mismatch between table and rowSlot cannot
    // credit the choice to another walker.
    if (winner == nullptr || winner->id != scoring.winnerId)
        return setStatus(c, first, kPipelineNoTarget);
    o.targetId = winner->id;
    o.targetSlot = winnerSlot;
    o.probeSummary = probes[winnerSlot];
    o.ownScore = ownScore;
    o.targetScore = table[scoring.winnerRow].candidateScore;
    if (first) {
        o.firstTargetId = o.targetId;
        o.firstTargetSlot = o.targetSlot;
        o.firstProbe = o.probeSummary;
        o.firstOwnScore = o.ownScore;
        o.firstTargetScore = o.targetScore;
    }
    // Stored before steering, so the choice counts for later slots in this call even if this
    // walker's step is then refused or blocked.
    call.chosen[winnerSlot] = scoring.nextTimesChosen;

    SteeringInput in = steeringInput(c, slot);
    in.targetId = winner->id;
    in.targetKind = kTargetKindWalker;
    in.targetX = scoring.winnerX, in.targetY = scoring.winnerY, in.targetZ = scoring.winnerZ;
    in.goalPresent = false;
    in.goalTestOff = 1;
    if (!othersList(runtime, call, in.others))
        return setStatus(c, first, kPipelineRefused);
    // Given the words commandFits admits, this can only stop mode 9, whose word is 3. The target
    // chosen above remains on record.
    if (runtime.objective.activeObjectProven && o.commandWord > 2)
        return setStatus(c, first, kPipelineRefused);
    const SteeringResult r =
        originalSteeringStep(runtime.config.collisionGrid, runtime.config.sceneCatalog, in);
    if (!r.valid)
        return setStatus(c, first, kPipelineRefused);
    if (!r.finalStep.free)
        return setStatus(c, first, kPipelineBlocked);
    if (zeroPose) {
        // The step must have moved and left both pose words at zero, or clearing them in writeBack
        // would discard a real value. Mode 3 skips the test and the clearing.
        o.poseCheckPassed = r.finalStep.moving && r.finalStep.poseWordA == 0 && r.finalStep.poseWordB == 0 &&
                            imageWord(o.image, 81) == 0;
        if (!o.poseCheckPassed)
            return setStatus(c, first, kPipelinePoseWord);
    }
    writeBack(runtime, c, r, zeroPose, first);
}

// The counterpart of the target pipeline for walkers sent to a fixed place: no table, scoring or
// line probe, but the same cadence, pose checks and write-back. The target id stays 0 and the slot
// marker 8 stands for the point.
void runObjectivePipeline(BattleRuntime& runtime, CallState& call, std::uint8_t mode, std::uint8_t slot,
                          const OldPosition& point) {
    Combatant* self = call.slots[slot];
    if (!isEligible(runtime, self, kTeamPlayer) || self->liveObject.commandWord != 3)
        return;
    Combatant& c = *self;
    OriginalLiveObject& o = c.liveObject;
    if (!passCadence(runtime, c))
        return;
    const bool first = beginUpdate(runtime, c, mode, kObjectiveTargetSlot);
    if (!poseWordsClear(o.image))
        return setStatus(c, first, kPipelinePoseWord);
    if (c.isImmobile())
        return setStatus(c, first, kPipelineImmobile);
    const ModeCommand command = decodeModeWord(o.commandWord);
    if (imageWord(o.image, 0) != 0 || !command.valid || command.command != kModeCommandObjective ||
        command.statusWord != 6)
        return setStatus(c, first, kPipelineRefused);
    // Written ahead of steeringInput, which reads word 70 as the step's status word. Both writes
    // remain in the image even when the step is refused afterwards.
    setImageWord(o.image, 70, 6);
    setImageWord(o.image, 30, 8);

    SteeringInput in = steeringInput(c, slot);
    in.targetId = 0;
    in.targetKind = mode == 8 ? kTargetKindFixedPoint : kTargetKindObjective;
    in.targetX = point.x, in.targetY = point.y, in.targetZ = point.z;
    // The point serves as target and goal at once, with the goal test on, unlike the pursuit of a
    // walker.
    in.goalPresent = true;
    in.goalTestOff = 0;
    in.goalStopWord = 3;
    in.goalX = point.x, in.goalZ = point.z;
    // Mode 8 passes the other walkers to the step and is refused if one of them has no position.
    // Mode 10 passes eight empty entries, so no walker's position reaches its step.
    if (mode == 8) {
        if (!othersList(runtime, call, in.others))
            return setStatus(c, first, kPipelineRefused);
    } else {
        in.others.assign(8, OtherObject{});
    }
    const SteeringResult r =
        originalSteeringStep(runtime.config.collisionGrid, runtime.config.sceneCatalog, in);
    if (!r.valid)
        return setStatus(c, first, kPipelineRefused);
    if (!r.finalStep.free)
        return setStatus(c, first, kPipelineBlocked);
    o.poseCheckPassed = r.finalStep.moving && r.finalStep.poseWordA == 0 && r.finalStep.poseWordB == 0 &&
                        imageWord(o.image, 81) == 0;
    if (!o.poseCheckPassed)
        return setStatus(c, first, kPipelinePoseWord);
    if (first) {
        o.firstTargetId = 0;
        o.firstTargetSlot = kObjectiveTargetSlot;
    }
    writeBack(runtime, c, r, true, first);
}

}  // namespace

const char* originalPipelineTag(std::uint8_t mode) {
    switch (mode) {
        case 3:
            return kPipelineTagMode3;
        case 4:
            return kPipelineTagMode4;
        case 5:
            return kPipelineTagMode5;
        case 6:
            return kPipelineTagMode6;
        case 7:
            return kPipelineTagMode7;
        case 8:
            return kPipelineTagMode8;
        case 9:
            return kPipelineTagMode9;
        case 10:
            return kPipelineTagMode10;
        default:
            return "";
    }
}

// Does nothing outside modes 3 to 10. The slot table and the count of live opponents must be
// complete before the first pipeline runs, since each walker consults them.
void runOriginalCompanionAi(BattleRuntime& runtime) {
    const std::uint8_t mode = runtime.config.behaviourMode;
    if (mode < 3 || mode > 10)
        return;
    CallState call;
    // If two combatants claim the same slot, the later one in the list takes it. Those without a
    // known slot are left out of the table but can still count as live opponents below.
    for (Combatant& c : runtime.combatants)
        if (c.identity.originalSlotKnown && c.identity.originalSlot < 8)
            call.slots[c.identity.originalSlot] = &c;
    for (Combatant& c : runtime.combatants)
        if (c.identity.team == kTeamOpposing && c.status == kStatusActive && !isDestroyedOrDying(c)) {
            ++call.liveOpposing;
            call.singleOpposing = &c;
        }
    if (mode == 8 || mode == 10) {
        OldPosition point{kSubstitutionPointX, kFixedPointY, kSubstitutionPointZ};
        if (mode == 10) {
            const PlacementDiagnostic& placement = runtime.config.placement;
            // Without a usable objective slot no walker is updated in this call, and their cadence
            // counters stand still too.
            if (placement.objectiveSlot >= placement.opposingSlots.size())
                return;
            const PlacementSlot& target = placement.opposingSlots[placement.objectiveSlot];
            if (target.rawValid == 0)
                return;
            point = OldPosition{target.rawX, kOldStartY, target.rawY};
        }
        for (std::uint8_t slot = 1; slot <= 3; ++slot)
            runObjectivePipeline(runtime, call, mode, slot, point);
        return;
    }
    // Slot 0 is left out in every mode, and only mode 7 goes on to the opposing slots. The order
    // matters: oldPosition reads the live objects, so slot 3 already sees where slots 1 and 2
    // moved in this call.
    const std::uint8_t last = mode == 7 ? 7 : 3;
    for (std::uint8_t slot = 1; slot <= last; ++slot)
        runTargetPipeline(runtime, call, mode, slot);
}

}  // namespace qz::battle
