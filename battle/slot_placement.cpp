// The old-rule placement of walkers on their slots at construction.
#include <cmath>

#include "battle/battle_runtime.h"
#include "battle/fixed_angles.h"
#include "battle/old_rule_integers.h"
#include "battle/original_command_record.h"
#include "battle/status_utilities.h"

namespace qz::battle {

namespace {

// Compared on each axis separately, in the units of the slot's pose.
constexpr double kSameSpotSlack = 1e-6;

inline constexpr const char* kSlotSetupTag = "DROSK.EXE:1a22+6fd8:mode0_1_2_3_4_original_slot_setup";
inline constexpr const char* kObjectiveBearingTag =
    "compatibility_provisional:DROSK_mode3_CCEE_null:player_companion_pose_from_slot+slot0_to_mission_"
    "objective_"
    "bearing";
inline constexpr const char* kSharedBearingTag =
    "compatibility_provisional:DROSK_mode3_CCEE_null:player_companion_pose_from_slot+shared_slot0_to_slot4_"
    "bearing";

// Both flags are needed: the placement below works from rawX and rawY, which rawValid covers apart
// from the record's own valid flag.
bool isPresent(const PlacementSlot& slot) {
    return slot.valid != 0 && slot.rawValid != 0;
}

// The arguments are ordered origin first, target second; swapping them reverses both differences.
// Each coordinate is widened to 64 bits before the subtraction, so two distant values cannot
// overflow a signed 32-bit difference before wrap32 narrows it.
std::int16_t bearingBetween(const PlacementSlot& from, const PlacementSlot& to) {
    return fixedAtan2(wrap32(static_cast<std::int64_t>(to.rawX) - from.rawX),
                      wrap32(static_cast<std::int64_t>(to.rawY) - from.rawY));
}

}  // namespace

// Gives a combatant a fresh liveObject when its slot is usable and leaves the others untouched.
// The first slot of both sides must be present, because their raw coordinates go into each command
// record built here, whichever side the walker is on.
void placeCompanionsFromOriginalSlots(BattleRuntime& runtime) {
    const PlacementDiagnostic& placement = runtime.config.placement;
    if (placement.valid == 0 || placement.playerSlots.empty() || placement.opposingSlots.empty() ||
        !isPresent(placement.playerSlots[0]) || !isPresent(placement.opposingSlots[0]))
        return;
    const PlacementSlot& playerFirst = placement.playerSlots[0];
    const PlacementSlot& opposingFirst = placement.opposingSlots[0];
    const BattlefieldBoundary& boundary = runtime.config.boundary;
    const std::uint8_t mode = runtime.config.behaviourMode;
    for (Combatant& c : runtime.combatants) {
        if (!c.identity.originalSlotKnown)
            continue;
        const std::uint8_t s = c.identity.originalSlot;
        const bool playerSide = s < 4;
        const std::vector<PlacementSlot>& list = playerSide ? placement.playerSlots : placement.opposingSlots;
        // Slots 0 to 3 index the player list and 4 to 7 the opposing one, so slot 6 reads opposing
        // entry 2. The test against 8 below is needed because the remainder would otherwise fold
        // slot 9 onto entry 1.
        const std::size_t index = s % 4u;
        if (s >= 8 || index >= list.size() || !isPresent(list[index]))
            continue;
        const PlacementSlot& entry = list[index];
        const std::int16_t word = wrap16(playerSide ? placement.playerMode : placement.opposingMode);
        const DefaultLiveObjectRecord live = defaultLiveObjectRecord(s, true);
        CommandRecordInput in;
        in.slot = s;
        in.valid = true;
        in.commandWord = word;
        in.placementPresent = true;
        in.x = entry.rawX;
        in.z = entry.rawY;
        in.playerSlot0X = playerFirst.rawX;
        in.playerSlot0Z = playerFirst.rawY;
        in.opposingSlot0X = opposingFirst.rawX;
        in.opposingSlot0Z = opposingFirst.rawY;
        in.boundaryPresent = boundary.active != 0 && boundary.maskSemanticsProven != 0;
        in.edgeBits = playerSide ? boundary.playerExitMask : boundary.opposingExitMask;
        in.explicitPoint = false;
        in.substitution = word == 3 && mode == 8;
        const OriginalCommandRecord cmd = originalCommandRecord(in);

        // A non-null facing replaces the command record as the source of position and heading. In
        // mode 10 an absent objective slot leaves it null, so the walker falls back to the command
        // record and the ordinary tag.
        const PlacementSlot* facing = nullptr;
        const char* tag = kSlotSetupTag;
        if (playerSide && word == 3 && mode == 9) {
            facing = &opposingFirst;
            tag = kSharedBearingTag;
        } else if (playerSide && word == 3 && mode == 10 &&
                   placement.objectiveSlot < placement.opposingSlots.size() &&
                   isPresent(placement.opposingSlots[placement.objectiveSlot])) {
            facing = &placement.opposingSlots[placement.objectiveSlot];
            tag = kObjectiveBearingTag;
        }
        // An invalid command record is acceptable only when facing is set, since none of its
        // fields are read in that case.
        if (!live.valid || !live.create || (!cmd.valid && facing == nullptr))
            continue;
        OriginalLiveObject o;
        o.valid = true;
        o.tag = tag;
        o.slot = s;
        o.side = facing != nullptr ? static_cast<std::int16_t>(0) : cmd.opposing;
        o.commandWord = word;
        o.image = live.image;
        if (facing != nullptr) {
            o.x = entry.rawX;
            o.y = kOldStartY;
            o.z = entry.rawY;
            // The bearing starts at the first player slot, not at this walker's own, so the
            // companions share one heading while keeping separate positions.
            o.heading = bearingBetween(playerFirst, *facing);
        } else {
            o.x = cmd.x;
            o.y = cmd.y;
            o.z = cmd.z;
            o.heading = cmd.heading;
        }
        // The flag comes out true when the combatant still stands on its slot's pose on all three
        // axes. A coordinate that is not a number fails the comparison and clears it.
        o.moved = std::fabs(c.position.x - entry.pose.x) <= kSameSpotSlack &&
                  std::fabs(c.position.y - entry.pose.y) <= kSameSpotSlack &&
                  std::fabs(c.position.z - entry.pose.z) <= kSameSpotSlack;
        c.liveObject = o;
    }
}

}  // namespace qz::battle
