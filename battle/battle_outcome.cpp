/*
 * Turns a result number into a string literal, so the returned pointer stays valid for the whole
 * run and must not be freed.
 */
#include "battle/battle_outcome.h"

namespace qz::battle {

const char* resultName(BattleResult result) {
    switch (result) {
        case kResultInProgress:
            return "in_progress";
        case kResultVictory:
            return "victory";
        case kResultDefeat:
            return "defeat";
        case kResultWithdraw:
            return "withdraw";
        case kResultUnsupported:
            return "unsupported";
        default:
            return "unknown";
    }
}

}  // namespace qz::battle
