/*
 * Remaps a block of story flags in place, reading from a snapshot so that no assignment sees an
 * earlier one's result.
 */
#include "campaign/saved_story_flags.h"

void recomputeStoryFlags(std::array<std::uint8_t, kStoryFlagCount>& flags) {
    // The three trigger flags end at 0, so a second call changes nothing.
    if (flags[61] == 0 && flags[65] == 0 && flags[66] == 0)
        return;
    const std::array<std::uint8_t, kStoryFlagCount> c = flags;
    auto set = [](std::uint8_t value) { return static_cast<std::uint8_t>(value != 0 ? 1 : 0); };
    flags[56] = c[57];
    flags[57] = c[56];
    flags[59] = set(c[59] | c[64]);
    flags[60] = set(c[59] | c[60] | c[61] | c[62] | c[63]);
    flags[61] = 0;
    flags[62] = c[66];
    flags[63] = c[67];
    flags[64] = c[65];
    flags[65] = 0;
    flags[66] = 0;
    flags[67] = c[69];
    flags[69] = 0;
}
