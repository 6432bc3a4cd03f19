/*
 * Finds and loads a chassis' model table under the render asset root, and supplies its weight
 * class and the battle's mesh options. Loading resolves the path through the preset's file name
 * and hands it to the table parser.
 */
#include "mechs/model_asset_paths.h"

#include <stdexcept>
#include <string>

#include "gamedata/legacy_model_table.h"
#include "mechs/mech_presets.h"
#include "platform/file_system.h"

namespace mech3d {

CockpitWeightClass chassisWeightClass(std::string_view chassisId) {
    if (chassisId == "kestrin" || chassisId == "talvek" || chassisId == "brenlet")
        return CockpitWeightClass::Light;
    if (chassisId == "ostrevan" || chassisId == "dravelin" || chassisId == "grathmoor") {
        return CockpitWeightClass::Medium;
    }
    // This is also the answer for an unknown identifier, so the function cannot serve to check
    // whether a chassis exists.
    return CockpitWeightClass::Heavy;
}

std::filesystem::path chassisModelTablePath(const std::filesystem::path& renderAssetRoot,
                                            std::string_view chassisId) {
    // Runs before the empty-root test, so an unknown chassis throws even without a root. Only the
    // file name is kept; the listing's folders are dropped.
    const std::string fileName = mechPresetModelTablePath(chassisId).filename().string();
    if (renderAssetRoot.empty())
        return {};
    const std::filesystem::path inRoot = platform::findFile(renderAssetRoot, fileName);
    if (platform::fileStatus(inRoot).kind == platform::FileKind::Regular)
        return inRoot;
    const std::filesystem::path folder =
        platform::findFile(platform::findFile(renderAssetRoot, "TBL"), "viewer8");
    // Unlike the first candidate, this one is returned without checking that it is a regular file.
    return platform::findFile(folder, fileName);
}

ModelTable loadChassisModelTable(const std::filesystem::path& renderAssetRoot, std::string_view chassisId) {
    // Tested here because the path function would return an empty path; for an empty root this
    // error also comes before the unknown-chassis one.
    if (renderAssetRoot.empty())
        throw std::runtime_error("campaign battle render asset root missing");
    return qz::legacy3d::parseLegacyModelTable(chassisModelTablePath(renderAssetRoot, chassisId));
}

qz::legacy3d::LegacyMeshOptions battleMeshOptions() {
    qz::legacy3d::LegacyMeshOptions options;
    options.indexMode = "raw";
    options.shadeMode = "stored";
    options.axisOrder = "xzy";
    options.scale = 1.0f;
    options.includeLines = true;
    options.includeEdges = true;
    options.edgeColor = {0.02f, 0.02f, 0.02f};
    options.useSlotColors = false;
    return options;
}

}  // namespace mech3d
