#pragma once
// The App's battle member: the pacing and presentation state the window's timer reads. The
// runtime and its snapshots join it with the battle records.
#include <cstdint>

struct BattleContext {
    bool live = false;
    bool active = false;
    std::uint32_t stepClock = 0;          // tick count of the last simulation step
    std::uint32_t stepIntervalMs = 50;
    std::uint32_t lastPresentedTick = 0;  // 0: no battle frame presented yet
    std::uint64_t presentedFrames = 0;
    double interpolationFactor = 1.0;
    bool retreatPromptOpen = false;
    bool statusPageOpen = false;
    std::uint8_t presentationMode = 0;
    std::int32_t cockpitZoom = 1;

    bool hasEngagedRuntime() const { return false; }
};

// 0 victory, 1 defeat or withdraw, 2 the commander died.
enum class DebriefKind : std::uint8_t { Victory = 0, DefeatOrWithdraw = 1, CommanderDied = 2 };
