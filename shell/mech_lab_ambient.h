#pragma once
// The mech lab's ambient animation: pauses and phases chosen by a phase counter that runs for the
// whole session (it is never reset).
#include <cstdint>

struct MechLabAmbientTimer {
    bool active = false;
    std::uint32_t nextStart = 0;
    std::uint32_t phaseStart = 0;
    std::uint32_t phaseLength = 1200;
    std::uint32_t counter = 0;

    // On entering the mech lab: no phase runs, and the next one starts after a pause.
    void arm(std::uint32_t now);
    // On every timer tick while the mech lab is shown.
    void update(std::uint32_t now);

  private:
    void schedulePause(std::uint32_t now);
};
