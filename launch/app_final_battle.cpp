// The final story battle's seeding and launch record: the fixed opposition of its last unit on the
// scenario of the current planet, fought as the last of the old mission sequences.
#include <exception>
#include <optional>
#include <string>

#include "campaign/contract_tables.h"
#include "campaign/mission_catalog.h"
#include "launch/contract_launch.h"
#include "launch/opposition_placement.h"
#include "launch/original_battle_setup.h"
#include "platform/file_system.h"
#include "shell/app.h"

using qz::battle::BattleLaunchConfig;

void App::seedFinalBattleMission() {
    MissionSequenceState& sequence = battle.missionSequence;
    sequence.reset();
    setSalvageSlots(sequence, kSalvageSlotUnset, kSalvageSlotUnset);
    const ContractOffer& contract = campaign.activeContract;
    // Nothing is drawn in this method, since the sequence is a fixed one, but
    // buildFinalBattleLaunchConfig may draw a variant when the scenario is missing, and that draw
    // starts from this seed.
    campaignDrosk =
        reseededLaunchGenerator(launchSeedHash(campaign.date, contract.targetPlanetId, contract.offerIndex));
    const MissionSequence last = lastOriginalMissionSequence();
    sequence.kind = kSequenceFinalBattle;
    sequence.stageCount = last.stageCount;
    sequence.stageCatalogIds = last.stageCatalogIds;
    // Nothing here can end early, unlike in seedContractMission: the final battle always gets its
    // sequence.
    sequence.sequenceNumber = last.sequenceNumber;
    sequence.ammunitionSnapshot = campaign.ammoInHold;
}

BattleLaunchConfig App::buildFinalBattleLaunchConfig() {
    MissionSequenceState& sequence = battle.missionSequence;
    dropStaleStageCaches(sequence);

    BattleLaunchConfig config;
    setCampaignMovement(config);
    config.scenarioPath = findScenarioFile();
    // An empty planet list, a negative index and an index past the end all lead to scenario 0 on
    // terrain 0.
    if (!planets.empty() && campaign.currentPlanet >= 0 &&
        static_cast<std::size_t>(campaign.currentPlanet) < planets.size()) {
        const PlanetRecord& planet = planets[static_cast<std::size_t>(campaign.currentPlanet)];
        // The base is the planet's id, and a fixed 8 stands where a contract passes its drawn
        // sequence number. The stage index still tells the stages apart.
        config.scenarioIndex = scenarioIndex(planet.id, 8, sequence.stageIndex);
        config.terrainType = planetTerrainType(planet.planetClass);
    } else {
        config.scenarioIndex = 0;
        config.terrainType = 0;
    }
    const ContractOffer& contract = campaign.activeContract;
    // The variant comes from a hash of date, planet, offer and stage, so it costs no draw from the
    // campaign generator. A hash of 9 leaves no remainder by 3 and gives 1; a hash of 10 gives 0.
    config.variantFlag = finalBattleVariantHash(campaign.date, contract.targetPlanetId, contract.offerIndex,
                                                sequence.stageIndex) %
                                     3 ==
                                 0
                             ? 1
                             : 0;
    config.playerTeam = qz::battle::kTeamPlayer;
    // The player fights under no house and no team name here, where a contract fills in those of
    // the employer.
    config.playerHouse.reset();
    config.playerTeamName.clear();
    config.sourceTag = kFinalBattleSourceTag;
    config.playerEntityId = "player:0";
    // The row is looked up by a fixed catalog id, so the title of the active contract plays no
    // part. Without a row the parameters stay invalid and the defaults below step in.
    if (const std::optional<MissionCatalogEntry> row =
            missionCatalogEntry(kFinalBattleCatalogId, contractTitles))
        config.missionParameters = missionLaunchParameters(*row);
    if (!config.missionParameters.valid)
        config.missionParameters = defaultMissionLaunchParameters(contractTitles);
    applySequenceStageCatalogEntry(config);
    if (!battle.lance.empty()) {
        const std::int32_t first = battle.lance.front().mechIndex;
        if (first >= 0 && static_cast<std::size_t>(first) < campaign.mechs.size()) {
            if (const std::optional<std::string> id =
                    chassisIdFromIndex(campaign.mechs[static_cast<std::size_t>(first)].chassisType))
                config.playerChassisId = *id;
        }
    }

    const platform::FileKind kind = platform::fileStatus(config.scenarioPath).kind;
    // This path returns before the opposition, the player roster and the battle switches are set.
    // It also replaces the hashed variant with a drawn one.
    if (kind == platform::FileKind::Missing || kind == platform::FileKind::Error) {
        // The draw is kept in the sequence, so a second build with the cache still filled returns
        // the same variant and does not move the generator.
        if (!sequence.variantDraw)
            sequence.variantDraw = campaignDrosk.draw(3);
        config.variantFlag = *sequence.variantDraw == 0 ? 1 : 0;
        // Only this path hands the campaign generator to the battle, after the draw above has been
        // made.
        config.droskState = campaignDrosk;
        return config;
    }
    try {
        // The set-up has to come first, because the opposition is added from it.
        const OriginalBattleSetup setup = applyScenarioSetup(config);
        addFinalOpposition(config, setup, std::nullopt, kFinalOppositionName);
        // The level is fixed at 3, the highest that a contract can reach through its cap on the
        // reputation rating.
        fillOppositionEntryStates(config, 3);
        buildLaunchPlayerRoster(config);
        applyExplicitLaunchRoster(config);
        config.behaviourMode = qz::battle::kBehaviourSimple;
        setCampaignBattleSwitches(config);
    } catch (const std::exception&) {
        // The exception may come after some units were added, so both opposition records are
        // emptied and no half-built force reaches the battle. The record itself is still returned.
        config.opposingRoster.clear();
        config.oppositionRoster = OppositionRoster{};
    }
    // With the scenario file the battle starts from the default seed table and draws nothing from
    // the campaign generator.
    return config;
}
