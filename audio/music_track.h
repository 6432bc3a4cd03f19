#pragma once
#include <cstdint>

namespace qz::audio {

enum class MusicTrack : std::uint8_t {
    Silence = 0,
    Mech = 1,     // "MECH.MUS"
    MechBar = 2,  // "MECHBAR.MUS"
    Launch = 3,   // "LAUNCH.MUS"
    Death = 4,    // "DEATH.MUS"
    Victory = 5,  // "VICTORY.MUS"
};

}  // namespace qz::audio
