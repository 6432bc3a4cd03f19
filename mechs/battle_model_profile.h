#pragma once
// What a battle needs of every modelled chassis taking part: the hit triangles of the bind pose and
// of every walk frame, tagged by armour section, the cockpit height and view constants, and a
// fingerprint over all of it. Built once per chassis when a battle's assets are prepared.
#include <cstdint>
#include <filesystem>
#include <string_view>

#include "gamedata/fnv_digest.h"
#include "mechs/hit_profile_records.h"
#include "mechs/model_definition.h"
#include "mechs/posed_assembly.h"

namespace mech3d {

// Every integer as a 64-bit word, reals as llround(r x 10^6), texts character by character.
inline constexpr qz::FnvMixing kModelProfileMixing{qz::kFnvMechStateBasis, 8, 1000000.0,
                                                   qz::FnvTextMode::CharactersAsValues};

// The walk bob of the battle view; both enter the fingerprint.
inline constexpr double kWalkBobPeriod = 720.0;
inline constexpr double kWalkBobAmplitude = 45.0;

inline constexpr std::string_view kBattleModelProfileTag =
    "mech3d.hit_profile.v1:bind_and_walk_frame_triangles;sections_by_part_name;torso_excluded;"
    "view_by_weight_class;bob_720_45;fnv1a64";
static_assert(kBattleModelProfileTag.size() == 128);

// Section and exclusion from a part name: left_arm 1, right_arm 0, left_leg 3, right_leg 2,
// cockpit 4 (the first that the name contains), else 5; excluded when it contains "torso".
std::uint8_t hitSectionOfPartName(std::string_view partName);
std::uint8_t hitExclusionOfPartName(std::string_view partName);

// Throws "mech hit pose has no bounds", "mech hit component missing", "mech hit pose has no
// triangles", and the errors of the assembly.
MechHitPose buildMechHitPose(const ModelTable& table, const MechModelDefinition& definition,
                             const LimbCorrectionFingerprints& limbFingerprints);

void hitPoseFingerprint(qz::FnvDigest& state, const MechHitPose& pose);

// The profile's fingerprint from the profile mixing's own basis.
std::uint64_t battleModelProfileFingerprint(const qz::battle::VorraskHitProfile& profile);

// The profile of a chassis from its parsed table (no file access). The fingerprints are those the
// limb repair recognises (assemblySourceRecord), here and in the loaders below.
qz::battle::VorraskHitProfile buildBattleModelProfileFromTable(
    std::string_view chassisId, const ModelTable& table, const LimbCorrectionFingerprints& limbFingerprints);

// Load the chassis' table under the render asset root. Throw "campaign battle render asset root
// missing" for an empty root; the reader's and the builders' errors pass through.
qz::battle::VorraskHitProfile buildBattleModelProfile(const std::filesystem::path& renderAssetRoot,
                                                      std::string_view chassisId,
                                                      const LimbCorrectionFingerprints& limbFingerprints);
double measureCockpitHeight(const std::filesystem::path& renderAssetRoot, std::string_view chassisId,
                            const LimbCorrectionFingerprints& limbFingerprints);
double measureCollisionRadius(const std::filesystem::path& renderAssetRoot, std::string_view chassisId,
                              const LimbCorrectionFingerprints& limbFingerprints);

}  // namespace mech3d
