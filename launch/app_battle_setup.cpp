// The launch's scenario, terrain and stage steps on the App's folders and mission records.
#include "launch/mission_sequence_stages.h"
#include "launch/snario_placement.h"
#include "launch/terrain_collision_setup.h"
#include "shell/app.h"

// These members hand the App's folders, fingerprints and mission records to free functions that do
// the work.
std::filesystem::path App::findScenarioFile() {
    return findScenarioFileIn(resourceRoot, host.currentDirectory());
}

// The candidates depend on the config's scenario path, so that must be set first. Battle start
// passes the folder found here on to the terrain step.
std::filesystem::path App::findTerpckTable(const qz::battle::BattleLaunchConfig& config) {
    return findRenderAssetRoot(renderAssetCandidates(config.scenarioPath, resourceRoot, executableDirectory,
                                                     host.currentDirectory()));
}

void App::prepareBattleTerrainCollision(qz::battle::BattleLaunchConfig& config,
                                        const std::filesystem::path& renderAssetRoot) {
    prepareTerrainCollision(config, renderAssetRoot, limbFingerprints);
}

// Stage advance calls this before it builds the next config, so that the roster comes from the
// battle just ended.
void App::rebuildExplicitLaunchRoster(const qz::battle::BattleSnapshot& finalSnapshot) {
    battle.missionSequence.explicitLaunchRoster.clear();
    battle.missionSequence.explicitLaunchRoster = explicitLaunchRosterFromSnapshot(finalSnapshot);
}

// The leading :: is needed: a plain name would find this one-argument member and not compile.
void App::applySequenceStageCatalogEntry(qz::battle::BattleLaunchConfig& config) const {
    ::applySequenceStageCatalogEntry(battle.missionSequence, contractTitles, config);
}

void App::applyExplicitLaunchRoster(qz::battle::BattleLaunchConfig& config) const {
    ::applyExplicitLaunchRoster(battle.missionSequence.explicitLaunchRoster, config);
}
