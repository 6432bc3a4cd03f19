/*
 * Decides from plain values whether a mission sequence is running and may go on to another stage,
 * without changing any state.
 */
#include "campaign/mission_sequence_tests.h"

bool missionSequenceInProgress(std::uint8_t kind, std::uint64_t stageIndex, std::uint64_t stageCount) {
    return kind != 0 && stageCount != 0 && stageIndex < stageCount;
}

bool missionSequenceHasNextStage(std::uint8_t kind, std::uint64_t stageIndex, std::uint64_t stageCount) {
    // The first test puts stageIndex below stageCount, so adding 1 cannot wrap.
    return missionSequenceInProgress(kind, stageIndex, stageCount) && stageIndex + 1 < stageCount;
}

bool canAdvanceMissionSequence(std::int32_t stageIndex, bool finalSequence, std::int32_t resultCode) {
    return (stageIndex == 0 || stageIndex == 1) && resultCode == 0 && (!finalSequence || stageIndex == 0);
}

bool stageResultAllowsContinuation(std::uint32_t stageIndex, std::int32_t resultCode) {
    return resultCode == 0 && stageIndex <= 1;
}
