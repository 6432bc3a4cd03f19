#pragma once
// The old-rule block of a walker: the old battle program's 85-byte live-object record kept byte
// for byte, the walker's integer pose and motion words, and what the old-rule pipelines last did.
#include <array>
#include <cstdint>
#include <string>

namespace qz::battle {

inline constexpr std::size_t kLiveObjectImageBytes = 85;
using LiveObjectImage = std::array<std::uint8_t, kLiveObjectImageBytes>;

// A line-of-travel probe as the pipelines record it.
struct ProbeSummary {
    std::int16_t clear = 0;
    std::uint8_t walked = 0;
    std::int16_t stepCount = 0;
    bool operator==(const ProbeSummary&) const = default;
};

struct OriginalLiveObject {
    bool valid = false;
    std::string tag;
    std::uint8_t slot = 255;
    std::int16_t side = 0;  // 0 player side, 1 opposing side
    std::int16_t commandWord = 0;
    LiveObjectImage image{};
    std::int32_t x = 0;  // old-game units
    std::int32_t y = 0;
    std::int32_t z = 0;
    std::int16_t pitch = 0;
    std::int16_t roll = 0;
    std::int16_t heading = 0;
    std::int16_t pitchStep = 0;
    std::int16_t rollStep = 0;
    std::int16_t turnStep = 0;
    std::int16_t driftX = 0;
    std::int16_t driftZ = 0;
    std::int16_t driftY = 0;
    std::int16_t speed = 0;
    std::int16_t stopLatch = 0;
    bool onSceneRecord = false;
    std::uint64_t sceneRecord = ~std::uint64_t{0};
    std::uint8_t sceneFace = 255;
    bool moved = false;
    bool started = false;
    bool firstMoved = false;
    std::uint8_t firstStatus = 0;
    std::int32_t firstTargetId = 0;
    std::uint8_t firstTargetSlot = 255;
    ProbeSummary firstProbe;
    std::int16_t firstOwnScore = 0;
    std::int16_t firstTargetScore = 0;
    bool firstWinnerInvariant = false;
    std::uint64_t firstUpdateTick = 0;
    std::uint64_t updateCount = 0;
    std::uint8_t pipelineStatus = 0;
    std::int32_t targetId = 0;
    std::uint8_t targetSlot = 255;
    ProbeSummary probeSummary;
    std::int16_t ownScore = 0;
    std::int16_t targetScore = 0;
    bool winnerInvariant = false;
    std::uint64_t lastUpdateTick = 0;
    bool poseCheckPassed = false;
    std::uint8_t poseCheckDetail = 0;
    std::uint64_t moveCount = 0;
    std::uint64_t lastMoveTick = 0;
    bool operator==(const OriginalLiveObject&) const = default;
};

}  // namespace qz::battle
