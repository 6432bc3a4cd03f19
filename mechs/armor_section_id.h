#pragma once
// The armour sections of the damage model, as the hit geometry, the damage rules and the status
// pictures number them.
#include <cstdint>

namespace mech3d {

// Armour sections of the damage model; hit triangles carry only 0..5.
enum class MechArmorSectionId : std::uint8_t {
    RightArm = 0,
    LeftArm = 1,
    RightLeg = 2,
    LeftLeg = 3,
    Head = 4,
    CentreTorso = 5,
    CentreTorsoRear = 6,
    RightTorso = 7,
    LeftTorso = 8,
};

}  // namespace mech3d
