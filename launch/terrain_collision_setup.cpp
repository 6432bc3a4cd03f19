/*
 * Finds the folder that holds a battle's 3D assets and loads the collision data that a launch
 * record needs. Candidate folders are listed in search order, and the first with the terrain model
 * table becomes the asset root, against which the loading function resolves each file. It builds
 * the grid, object, catalog, projectile and chassis data in local variables and moves them into
 * the record at the end. A path from the resolver may name nothing, so callers test it or leave
 * that to the function that reads it.
 */
#include "launch/terrain_collision_setup.h"

#include <optional>
#include <stdexcept>
#include <string>
#include <system_error>
#include <utility>

#include "battle/terrain_layout.h"
#include "gamedata/legacy3d_files.h"
#include "gamedata/scenario_file.h"
#include "mechs/battle_model_profile.h"
#include "mechs/mech_presets.h"
#include "platform/file_system.h"

namespace {

// The platform's message goes into the text, but the error code is the generic io_error whatever
// the cause, so a handler cannot tell causes apart by code().
std::filesystem::filesystem_error fileSystemError(const char* operation, const platform::FileStatus& status,
                                                  const std::filesystem::path& path) {
    return std::filesystem::filesystem_error(std::string(operation) + ": " + status.code.message(), path,
                                             std::make_error_code(std::errc::io_error));
}

// Folds only the letters A to Z; other characters must match exactly. The lengths are compared
// first so that the loop stays within both texts.
bool equalsIgnoringCase(const std::string& text, std::string_view other) {
    if (text.size() != other.size())
        return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(text[i]) != lower(other[i]))
            return false;
    }
    return true;
}

// A tile's file, refused unless it is a regular file.
std::filesystem::path requireTileFile(const std::filesystem::path& root, std::string_view folder,
                                      const std::string& fileName, const char* unavailable) {
    const std::filesystem::path path = resolveBattleAsset(root, {folder, fileName});
    const platform::FileStatus status = platform::fileStatus(path);
    // A query that failed is kept apart from a file that is absent or of another kind: the first
    // gives a filesystem_error, the second a runtime_error with the caller's text and the path.
    if (status.kind == platform::FileKind::Error)
        throw fileSystemError("status", status, path);
    if (status.kind != platform::FileKind::Regular)
        throw std::runtime_error(unavailable + qz::legacy3d::narrowPathText(path));
    return path;
}

}  // namespace

std::filesystem::path resolveBattleAsset(const std::filesystem::path& root,
                                         std::initializer_list<std::string_view> parts) {
    // An empty list must be caught here, because the next step reads the last part through end() -
    // 1.
    if (root.empty() || parts.size() == 0)
        return {};
    const std::filesystem::path direct = platform::findFile(root, *(parts.end() - 1));
    // A failed status query is not reported here: it counts as not regular, and the search goes on
    // to the joined path.
    if (platform::fileStatus(direct).kind == platform::FileKind::Regular)
        return direct;
    std::filesystem::path path = root;
    // Each step looks inside the path found by the one before, so the parts must run from the
    // outermost folder down to the file name.
    for (const std::string_view part : parts)
        path = platform::findFile(path, part);
    return path;
}

std::vector<std::filesystem::path> renderAssetCandidates(const std::filesystem::path& scenarioPath,
                                                         const std::filesystem::path& resourceRoot,
                                                         const std::filesystem::path& programFolder,
                                                         const std::filesystem::path& workingFolder) {
    // The folders are listed without a look at the disk, and one that turns up twice stays in
    // twice; the order alone decides which wins.
    std::vector<std::filesystem::path> candidates;
    // For "game/DAT/SNARIO.DAT" the list starts with "game/DAT" and then "game". A scenario path
    // without a folder part gives an empty first entry.
    const std::filesystem::path scenarioFolder = scenarioPath.parent_path();
    candidates.push_back(scenarioFolder);
    // The old game's own layout keeps SNARIO.DAT in "DAT" beside "TBL".
    if (equalsIgnoringCase(scenarioFolder.filename().string(), "DAT"))
        candidates.push_back(scenarioFolder.parent_path());
    candidates.push_back(resourceRoot);
    candidates.push_back(programFolder);
    candidates.push_back(workingFolder / kSortedOriginalFiles);
    candidates.push_back(programFolder / kSortedOriginalFiles);
    // With the program in "a/b/bin", these last two look under "a/b" and then "a".
    candidates.push_back(programFolder.parent_path() / kSortedOriginalFiles);
    candidates.push_back(programFolder.parent_path().parent_path() / kSortedOriginalFiles);
    return candidates;
}

std::filesystem::path findRenderAssetRoot(const std::vector<std::filesystem::path>& candidates) {
    for (const std::filesystem::path& candidate : candidates) {
        const std::filesystem::path table = resolveBattleAsset(candidate, {"TBL", "viewer8", "TERPCK.TBL"});
        // An empty candidate resolves to an empty path and is skipped, so no status query is made
        // for it.
        if (table.empty())
            continue;
        const platform::FileStatus status = platform::fileStatus(table);
        // A failed query ends the whole search. Passing over the folder instead could settle on a
        // later one although this one holds the table.
        if (status.kind == platform::FileKind::Error)
            throw fileSystemError("exists", status, table);
        if (status.kind != platform::FileKind::Missing)
            return candidate;
    }
    // Without a match the first candidate comes back unproven, and it may itself be empty, so a
    // returned root is no promise that the table exists.
    return candidates.empty() ? std::filesystem::path() : candidates.front();
}

void prepareTerrainCollision(qz::battle::BattleLaunchConfig& config,
                             const std::filesystem::path& renderAssetRoot,
                             const mech3d::LimbCorrectionFingerprints& limbFingerprints) {
    const std::vector<qz::legacy3d::ScenarioRecord> records =
        qz::legacy3d::readTerrainScenarioFile(config.scenarioPath);
    const std::optional<qz::legacy3d::ScenarioRecord> record =
        qz::legacy3d::scenarioRecordAt(records, config.scenarioIndex);
    // Checked before an asset is looked for, so an index without a record or an unusable layout
    // fails with its own message and not with one about a file.
    if (!record || !qz::legacy3d::isUsableScenarioRecord(*record))
        throw std::runtime_error("campaign battle collision scenario is not an active terrain layout");

    // Both lists get one entry per tile stem in the same order, so entry n of each belongs to the
    // same tile. A stem "T1" stands for "T1.WLD" and "T1.GRD".
    std::vector<std::filesystem::path> worldPaths;
    std::vector<std::filesystem::path> gridPaths;
    for (const std::string& stem : qz::legacy3d::readScenarioTiles(*record)) {
        worldPaths.push_back(requireTileFile(renderAssetRoot, "WLD", stem + ".WLD",
                                             "campaign battle collision WLD resource is unavailable: "));
        gridPaths.push_back(requireTileFile(renderAssetRoot, "GRD", stem + ".GRD",
                                            "campaign battle collision GRD resource is unavailable: "));
    }
    // This path is only resolved, not tested; a missing table is left to the builders that take
    // it.
    const std::filesystem::path terrainModels =
        resolveBattleAsset(renderAssetRoot, {"TBL", "viewer8", "TERPCK.TBL"});

    const double cell = config.cellSize;
    qz::battle::CollisionGrid grid = qz::battle::buildCollisionGrid(gridPaths, cell);
    // The extents run from 0 to the field's largest column and row, times the cell size: a largest
    // column of 10 at cell size 2 would end at 20.
    qz::battle::TerrainObjectCollision objects = qz::battle::buildTerrainObjectCollision(
        terrainModels, worldPaths, 0.0, qz::battle::kFieldMaxColumn * cell, 0.0,
        qz::battle::kFieldMaxRow * cell, cell);

    const std::filesystem::path catalogPath = resolveBattleAsset(renderAssetRoot, {"GI", "TERPCK.GI"});
    const platform::FileStatus catalogStatus = platform::fileStatus(catalogPath);
    if (catalogStatus.kind == platform::FileKind::Error)
        throw fileSystemError("status", catalogStatus, catalogPath);
    if (catalogStatus.kind != platform::FileKind::Regular) {
        throw std::runtime_error("campaign battle TERPCK.GI collision catalog is unavailable: " +
                                 qz::legacy3d::narrowPathText(catalogPath));
    }
    // Takes the same model table and world files, in the same order, as the object collision
    // above, so both describe the same tiles.
    qz::battle::TerrainSceneCatalog scene =
        qz::battle::buildTerrainSceneCatalog(catalogPath, terrainModels, worldPaths);

    const std::filesystem::path projectileModels =
        resolveBattleAsset(renderAssetRoot, {"TBL", "viewer8", "OTHPCK.TBL"});
    std::vector<qz::battle::ProjectileCollisionProfile> projectiles =
        qz::battle::buildProjectileCollisionProfiles(projectileModels);

    std::vector<qz::battle::ChassisCollisionRadius> radii;
    std::vector<qz::battle::VorraskHitProfile> profiles;
    // Radius and hit profile are measured with the same root and fingerprints. If these differed,
    // a chassis could get its radius from a repaired limb and its hit shape from an unrepaired
    // one.
    for (const mech3d::MechPresetListing& preset : mech3d::listMechPresets()) {
        radii.push_back({preset.id,
                         mech3d::measureCollisionRadius(renderAssetRoot, preset.id, limbFingerprints),
                         qz::battle::kChassisRadiusTag});
        profiles.push_back(mech3d::buildBattleModelProfile(renderAssetRoot, preset.id, limbFingerprints));
    }

    // Nothing below throws: the record changes only once everything is read.
    config.collisionGrid = std::move(grid);
    config.objectCollision = std::move(objects);
    config.sceneCatalog = std::move(scene);
    config.projectileProfiles = std::move(projectiles);
    config.collisionRadii = std::move(radii);
    config.hitProfiles = std::move(profiles);
    // Set last, once the data it vouches for is in place. A record that was ready before keeps its
    // old data and flag if a step above throws.
    config.collisionReady = 1;
}
