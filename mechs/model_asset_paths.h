#pragma once
// Where a chassis' model table lies under the render asset root, and its weight class for the
// cockpit view.
#include <cstdint>
#include <filesystem>
#include <string_view>

#include "mechs/posed_assembly.h"

namespace mech3d {

enum class CockpitWeightClass : std::int32_t { Light = 0, Medium = 1, Heavy = 2 };

// kestrin, talvek, brenlet light; ostrevan, dravelin, grathmoor medium; every other id heavy.
CockpitWeightClass chassisWeightClass(std::string_view chassisId);

// The table's file name (from the preset) in the root itself when it is a regular file there,
// else under the root's "TBL"/"viewer8" folders; names are found in any letter case. Empty when the
// root is empty. Throws "unknown mech preset: <id>".
std::filesystem::path chassisModelTablePath(const std::filesystem::path& renderAssetRoot,
                                            std::string_view chassisId);

// Reads and parses the chassis' table. Throws "campaign battle render asset root missing" for an
// empty root, and the reader's errors unchanged.
ModelTable loadChassisModelTable(const std::filesystem::path& renderAssetRoot, std::string_view chassisId);

// The options of every mesh of the battle's hit geometry and measurements.
qz::legacy3d::LegacyMeshOptions battleMeshOptions();

}  // namespace mech3d
