// The launch records of a contract battle on the App's campaign, and the reseed before it.
#include <algorithm>
#include <exception>
#include <optional>
#include <string>

#include "campaign/mission_catalog.h"
#include "campaign/opposing_lance.h"
#include "gamedata/byte_strings.h"
#include "launch/contract_launch.h"
#include "launch/opposition_placement.h"
#include "launch/original_battle_setup.h"
#include "platform/file_system.h"
#include "shell/app.h"

using qz::battle::BattleLaunchConfig;
using qz::battle::CampaignLaunchSettings;

namespace {

// Every kind except Missing and Error passes, so this tests only that something is at the path.
// Whether it can be used as a scenario comes out later, in contractBattleSetup.
bool scenarioFileExists(const std::filesystem::path& path) {
    const platform::FileKind kind = platform::fileStatus(path).kind;
    return kind != platform::FileKind::Missing && kind != platform::FileKind::Error;
}

// The set-up of the record's scenario, or none when the file cannot give one.
std::optional<OriginalBattleSetup> contractBattleSetup(BattleLaunchConfig& config) {
    try {
        return applyScenarioSetup(config);
    } catch (const std::exception&) {
        // An exception ends here as an empty optional, and buildContractLaunchConfig then goes on
        // with a launch record that gets no opposition.
        return std::nullopt;
    }
}

// With stageCount 3 the stage indexes 0, 1 and 2 are active and 3 is past the end. A sequence of
// kind kSequenceNone is inactive whatever its counts say.
bool sequenceStageActive(const MissionSequenceState& sequence) {
    return sequence.kind != kSequenceNone && sequence.stageCount != 0 &&
           sequence.stageIndex < sequence.stageCount;
}

}  // namespace

CampaignLaunchSettings App::buildCampaignLaunchSettings(const ContractOffer& offer) const {
    return contractLaunchSettings(offer);
}

void App::buildLaunchPlayerRoster(BattleLaunchConfig& config) const {
    fillLaunchPlayerRoster(config, battle.lance, campaign.mechs, campaign.pilots);
}

void App::seedContractMission() {
    MissionSequenceState& sequence = battle.missionSequence;
    // The reset comes before the early returns below, so a contract that gets no sequence keeps
    // none from the mission before it.
    sequence.reset();
    setSalvageSlots(sequence, kSalvageSlotUnset, kSalvageSlotUnset);
    const ContractOffer& contract = campaign.activeContract;
    // The seed takes in only the date, the target planet and the offer index. The sequence draw
    // here and the lance and variant draws in buildContractLaunchConfig all follow from it, so the
    // reseed has to come first.
    campaignDrosk =
        reseededLaunchGenerator(launchSeedHash(campaign.date, contract.targetPlanetId, contract.offerIndex));
    const std::optional<MissionCatalogEntry> row =
        findMissionByTitle(toAsciiString(contract.title), contractTitles);
    // Leaving here draws nothing, so the lance roll then starts from the freshly seeded generator.
    if (!row || row->extended == 0)
        return;
    // The draw comes before the validity test, so a number without a valid sequence still moves
    // the generator on by one draw.
    const std::uint16_t k = campaignDrosk.draw(8);
    const MissionSequence chosen = originalMissionSequence(k);
    if (!chosen.valid)
        return;
    sequence.kind = kSequenceContract;
    sequence.stageCount = chosen.stageCount;
    sequence.stageCatalogIds = chosen.stageCatalogIds;
    sequence.sequenceNumber = static_cast<std::uint8_t>(k);
    sequence.ammunitionSnapshot = campaign.ammoInHold;
}

BattleLaunchConfig App::buildContractLaunchConfig() {
    MissionSequenceState& sequence = battle.missionSequence;
    // The lance and the variant draw further down are made only when their caches are empty, so
    // stale ones must go before that point or they would be used again.
    dropStaleStageCaches(sequence);

    BattleLaunchConfig config;
    setCampaignMovement(config);
    config.campaignSettings = battle.launchSettings;
    // This refers to the copy inside the record, not to battle.launchSettings.
    const CampaignLaunchSettings& settings = config.campaignSettings;
    config.playerTeam = qz::battle::kTeamPlayer;
    config.playerHouse = settings.employerHouse;
    config.playerTeamName = settings.employerName;
    config.sourceTag = kContractLaunchSourceTag;
    config.playerEntityId = "player:0";

    if (!campaign.activeContract.title.empty()) {
        if (const std::optional<MissionCatalogEntry> row =
                findMissionByTitle(toAsciiString(campaign.activeContract.title), contractTitles))
            config.missionParameters = missionLaunchParameters(*row);
    }
    // Catches three cases at once: an empty title, a title without a catalog row, and a row whose
    // parameters are not valid.
    if (!config.missionParameters.valid)
        config.missionParameters = defaultMissionLaunchParameters(contractTitles);
    // Comes after the contract's parameters or the defaults are in place, so they cannot overwrite
    // what it sets.
    applySequenceStageCatalogEntry(config);

    config.scenarioPath = findScenarioFile();
    config.scenarioIndex = settings.scenarioIndex;
    // An active stage gets an index worked out from the contract's own index, the sequence number
    // and the stage. Otherwise the contract's index stands unchanged.
    if (sequenceStageActive(sequence))
        config.scenarioIndex =
            scenarioIndex(settings.scenarioIndex, sequence.sequenceNumber, sequence.stageIndex);
    config.terrainType = settings.terrainType;
    config.variantFlag = settings.offerVariant;

    std::optional<OriginalBattleSetup> setup;
    if (scenarioFileExists(config.scenarioPath))
        setup = contractBattleSetup(config);

    if (!battle.lance.empty()) {
        const std::int32_t first = battle.lance.front().mechIndex;
        // An index of -1, or one equal to the number of mechs, skips the lookup and leaves
        // playerChassisId at its default.
        if (first >= 0 && static_cast<std::size_t>(first) < campaign.mechs.size()) {
            if (const std::optional<std::string> id =
                    chassisIdFromIndex(campaign.mechs[static_cast<std::size_t>(first)].chassisType))
                config.playerChassisId = *id;
        }
    }
    buildLaunchPlayerRoster(config);
    applyExplicitLaunchRoster(config);

    // One source is enough: a valid spawn context with entries, or a single unit in one weight
    // class, such as counts of 0, 1 and 0.
    const bool expectsOpposition = (settings.spawnContext.valid && !settings.spawnContext.entries.empty()) ||
                                   settings.heavyCount > 0 || settings.mediumCount > 0 ||
                                   settings.lightCount > 0;
    if (setup && expectsOpposition) {
        const ForceCounts bytes = contractForceBytes(settings, sequence);
        // The rolled lance stays in the sequence, so building the record again while the cache
        // holds meets the same lance and draws nothing more for it.
        if (!sequence.cachedLance)
            sequence.cachedLance = rollOpposingLance(bytes, campaignDrosk, kContractLanceRollTag);
        const bool known = settings.targetKnown != 0;
        const std::optional<std::uint8_t> house =
            known ? std::optional<std::uint8_t>(settings.targetHouse) : std::nullopt;
        const std::string name = known ? settings.targetName : std::string(kUnaffiliatedName);
        // The lance is passed as a fresh copy, which keeps the cached one as it was rolled.
        addContractOpposition(config, *setup, house, name, OpposingLance(*sequence.cachedLance));
        // The rating is capped at 3: a rating of 2 stays 2 and a rating of 5 becomes 3.
        fillOppositionEntryStates(config, std::min<std::uint8_t>(campaign.reputationRating, 3));
        setCampaignBattleSwitches(config);
    }

    // Shares the generator with the lance roll and comes after it. Swapping the two would change
    // both results for the same seed.
    if (!sequence.variantDraw)
        sequence.variantDraw = campaignDrosk.draw(3);
    // Replaces the offer's variant set earlier. A draw of 0 gives 1, while draws of 1 and 2 give
    // 0.
    config.variantFlag = *sequence.variantDraw % 3 == 0 ? 1 : 0;
    // Taken after the last draw, so the record carries the generator as the launch leaves it.
    config.droskState = campaignDrosk;
    return config;
}
