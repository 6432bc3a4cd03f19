#pragma once
// The hit geometry a battle tests shots against: triangles of the posed walker, each tagged with
// the armour section it belongs to, per pose and per chassis.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "mechs/armor_section_id.h"
#include "mechs/mech_animations.h"
#include "mechs/mech_transforms.h"
#include "mechs/posed_assembly.h"

namespace qz::battle {

struct VorraskHitTriangle {
    std::array<mech3d::Vec3d, 3> vertices{};
    std::int32_t componentId = 0;
    std::uint8_t section = static_cast<std::uint8_t>(mech3d::MechArmorSectionId::CentreTorso);
    std::uint8_t excluded = 0;
};

}  // namespace qz::battle

namespace mech3d {

struct MechHitPose : PosedAssembly {
    std::vector<qz::battle::VorraskHitTriangle> triangles;
};

}  // namespace mech3d

namespace qz::battle {

struct VorraskHitProfile {
    bool valid = false;
    std::string chassisId;
    std::vector<VorraskHitTriangle> triangles;  // the posed hit model at time 0, no twist
    mech3d::MechHitPose basePose;
    std::vector<mech3d::MechHitPose> walkPoses;  // one per walk frame
    mech3d::ComponentFrameAnimation walkAnimation;
    bool bobEnabled = true;
    double cockpitHeight = 0.0;
    std::int32_t viewWidth = 0;
    std::int32_t viewHeight = 0;
    double crosshairColumn = 0.0;
    double horizonRow = 51.0;
    double rowsPerPitchStep = 3.0;
    double verticalFovDegrees = 45.0;
    std::uint64_t fingerprint = 0;
    std::string provenanceTag;  // carried and logged, not fingerprinted
};

}  // namespace qz::battle
