#include "shell/mech_lab_ambient.h"

#include <array>

namespace {

// Both indexed by the counter modulo 4; the counter grows right after a pause is chosen, so a pause
// chosen at counter k is followed by a phase of length[k + 1].
constexpr std::array<std::uint32_t, 4> kPause = {2200, 3100, 3900, 2600};
constexpr std::array<std::uint32_t, 4> kLength = {1200, 1500, 1800, 1350};

}  // namespace

void MechLabAmbientTimer::schedulePause(std::uint32_t now) {
    nextStart = now + kPause[counter % 4];
    ++counter;
}

void MechLabAmbientTimer::arm(std::uint32_t now) {
    active = false;
    phaseStart = now;
    schedulePause(now);
}

void MechLabAmbientTimer::update(std::uint32_t now) {
    if (!active) {
        if (static_cast<std::int32_t>(now - nextStart) >= 0) {
            active = true;
            phaseStart = now;
            phaseLength = kLength[counter % 4];
        }
    } else if (now - phaseStart >= phaseLength) {
        active = false;
        schedulePause(now);
    }
}
