#pragma once
// The tests of a running mission sequence that the battle finaliser asks after every stage. The
// sequence record itself belongs to the launch code; these read only its kind (0 none, 1 a
// contract's sequence, 2 the final battle's), stage index and stage count.
#include <cstdint>

bool missionSequenceInProgress(std::uint8_t kind, std::uint64_t stageIndex, std::uint64_t stageCount);
// In progress, and a stage follows the current one.
bool missionSequenceHasNextStage(std::uint8_t kind, std::uint64_t stageIndex, std::uint64_t stageCount);

// Any record with the members kind, stageIndex and stageCount.
template <typename Sequence>
bool missionSequenceInProgress(const Sequence& sequence) {
    return missionSequenceInProgress(sequence.kind, sequence.stageIndex, sequence.stageCount);
}

// Stage 0 or 1 ended with code 0, and the final battle's sequence only goes on from stage 0.
bool canAdvanceMissionSequence(std::int32_t stageIndex, bool finalSequence, std::int32_t resultCode);
bool stageResultAllowsContinuation(std::uint32_t stageIndex, std::int32_t resultCode);
