#include <algorithm>

#include "battle/posture_state.h"

namespace qz::battle {

namespace {

using Offsets = std::array<std::int16_t, 3>;

constexpr std::array<Offsets, 6> kFallOffsets = {{{0, -10, 910},
                                                  {-50, -30, 1820},
                                                  {-100, -130, 4550},
                                                  {-300, -210, 7280},
                                                  {-350, -340, 10920},
                                                  {-400, -550, 16380}}};
constexpr std::array<Offsets, 5> kStandUpOffsets = {
    {{-350, -340, 10920}, {-300, -210, 7280}, {-100, -130, 4550}, {-50, -30, 1820}, {0, -10, 910}}};
constexpr std::array<Offsets, 6> kStandFailOffsets = {{{-350, -340, 10920},
                                                       {-300, -210, 7280},
                                                       {-100, -130, 4550},
                                                       {-300, -210, 7280},
                                                       {-350, -340, 10920},
                                                       {-400, -550, 16380}}};

}  // namespace

std::string postureName(const PostureState& posture) {
    switch (posture.animation) {
        case kPostureAnimationFall:
            return "fall";
        case kPostureAnimationStandUp:
            return "stand_up";
        case kPostureAnimationStandFail:
            return "stand_fail";
        default:
            return "idle";
    }
}

std::array<std::int16_t, 3> posturePoseOffsets(std::uint8_t animation, std::uint8_t frame) {
    switch (animation) {
        case kPostureAnimationFall:
            return kFallOffsets[std::min<std::size_t>(frame, 5)];
        case kPostureAnimationStandUp:
            return kStandUpOffsets[std::min<std::size_t>(frame, 4)];
        case kPostureAnimationStandFail:
            return kStandFailOffsets[std::min<std::size_t>(frame, 5)];
        default:
            return {0, 0, 0};
    }
}

}  // namespace qz::battle
