/*
 * Computes a placed walker's starting heading from its side's command word and keeps the inputs
 * beside the result. The inputs are copied before the checks, so a rejected request still shows
 * what was asked. After the checks the bearing between the two first slots is taken for each
 * accepted word, and the switch then uses it, an exit edge or a point. The valid flag is set last,
 * so an early return leaves it false.
 */
#include "battle/original_command_record.h"

#include "battle/fixed_angles.h"

namespace qz::battle {

namespace {

// The old program subtracted in 32-bit registers.
std::int32_t difference32(std::int32_t to, std::int32_t from) {
    // Unsigned subtraction wraps where signed overflow would be undefined: 2147483647 minus -1
    // gives -2147483648.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(to) - static_cast<std::uint32_t>(from));
}

}  // namespace

OriginalCommandRecord originalCommandRecord(const CommandRecordInput& in) {
    OriginalCommandRecord out;
    out.placementPresent = in.placementPresent;
    out.validFlag = in.valid;
    out.wordIsZero = in.commandWord == 0;
    // The cast folds both bounds into one test, since -1 becomes 65535 and fails.
    out.wordInRange = static_cast<std::uint16_t>(in.commandWord) <= 4;
    out.boundaryPresent = in.boundaryPresent;
    out.edgeBits = in.edgeBits;
    out.explicitPoint = in.explicitPoint;
    out.substitution = in.substitution;
    out.slot = in.slot;
    out.opposing = in.slot >= 4 ? 1 : 0;
    out.word = in.commandWord;
    out.x = in.x;
    out.z = in.z;
    if (in.slot >= 8 || !in.valid || !out.wordInRange || !in.placementPresent)
        return out;

    out.bearing = fixedAtan2(difference32(in.opposingSlot0X, in.playerSlot0X),
                             difference32(in.opposingSlot0Z, in.playerSlot0Z));
    switch (in.commandWord) {
        case 0:
        case 2:
        case 4:
            out.kind = kCommandKindBearing;
            // 32760, not 32768: the old program's half turn.
            out.heading = out.opposing != 0 ? wrap16(std::int64_t{out.bearing} + 32760) : out.bearing;
            break;
        case 1: {
            if (!in.boundaryPresent)
                return out;
            out.kind = kCommandKindEdge;
            static constexpr std::uint8_t kEdgeBits[] = {1, 2, 4, 8};
            static constexpr std::int64_t kEdgeHeadings[] = {0, 32760, 16380, 49156};
            // The first matching bit wins: edge bits 6 choose bit 2 and heading 32760, ignoring
            // bit 4.
            for (std::size_t i = 0; i < 4; ++i) {
                if ((in.edgeBits & kEdgeBits[i]) != 0) {
                    out.chosenEdgeBit = kEdgeBits[i];
                    out.heading = wrap16(kEdgeHeadings[i]);
                    break;
                }
            }
            break;
        }
        default: {  // word 3
            if (!in.explicitPoint && !in.substitution)
                return out;
            // Substitution takes precedence when both point flags are set, for the kind and the
            // coordinates alike.
            out.kind = in.substitution ? kCommandKindSubstitution : kCommandKindPoint;
            const std::int32_t fromX = out.opposing != 0 ? in.opposingSlot0X : in.playerSlot0X;
            const std::int32_t fromZ = out.opposing != 0 ? in.opposingSlot0Z : in.playerSlot0Z;
            const std::int32_t toX = in.substitution ? in.substitutionX : in.explicitX;
            const std::int32_t toZ = in.substitution ? in.substitutionZ : in.explicitZ;
            out.heading = fixedAtan2(difference32(toX, fromX), difference32(toZ, fromZ));
            break;
        }
    }
    out.valid = true;
    return out;
}

}  // namespace qz::battle
