/*
 * Prepares the battle launch configuration from campaign data. One group of functions turns an
 * offer, a date and a stage into settings, force counts and seeds; the other writes movement,
 * switches, rosters and scenario placement into a BattleLaunchConfig. The config is the shared
 * state, so order matters: applyScenarioSetup supplies the start pose and placement slots that
 * fillLaunchPlayerRoster copies into its entries. Stage data in MissionSequenceState is kept apart
 * and cleared when the stage changes.
 */
#include "launch/contract_launch.h"

#include <algorithm>
#include <numbers>
#include <optional>
#include <string>

#include "campaign/contract_acceptance.h"
#include "campaign/mission_catalog.h"
#include "campaign/opposing_lance.h"
#include "campaign/skill_advance.h"
#include "gamedata/byte_strings.h"

using qz::battle::BattleLaunchConfig;
using qz::battle::CampaignLaunchSettings;
using qz::battle::LaunchRosterEntry;

namespace {

// -3 becomes 0 and 300 becomes 255, where a plain cast would wrap 300 to 44.
std::uint8_t clampedByte(std::int32_t count) {
    return static_cast<std::uint8_t>(std::clamp(count, 0, 255));
}

}  // namespace

CampaignLaunchSettings contractLaunchSettings(const ContractOffer& offer) {
    CampaignLaunchSettings settings;
    settings.kind = qz::battle::kCampaignKindContract;
    settings.kindTag = kContractKindTag;
    // The name is looked up from the limited number, so number and name agree even when the
    // offer's house is above 4.
    settings.employerHouse = std::min<std::uint8_t>(offer.employerHouse, 4);
    settings.employerName = std::string(houseNameOf(settings.employerHouse));
    settings.targetHouse = std::min<std::uint8_t>(offer.targetHouse, 4);
    settings.targetName = std::string(houseNameOf(settings.targetHouse));
    settings.targetKnown = offer.targetIsHouse ? 1 : 0;
    settings.planetName = toAsciiString(offer.targetPlanetName);
    settings.planetCode = offer.targetPlanetClass;
    settings.terrainType = offer.terrainType;
    settings.offerVariant = offer.modThreeFlag ? 1 : 0;
    settings.scenarioIndex = static_cast<std::uint64_t>(offer.targetPlanetOrder);
    settings.scenarioTag = kContractScenarioTag;
    settings.heavyCount = offer.heavyCount;
    settings.mediumCount = offer.mediumCount;
    settings.lightCount = offer.lightCount;
    settings.flagA = 1;
    settings.flagB = 0;
    // The roster is built from counts held to a byte, while the three count fields above keep the
    // offer's own values.
    settings.spawnContext = buildOpposingRoster(
        {clampedByte(offer.heavyCount), clampedByte(offer.mediumCount), clampedByte(offer.lightCount)},
        kContractSpawnContextTag);
    // The cast keeps the sign bits: a pay of -1 is stored as 4294967295, and settleContract casts
    // it back to -1.
    settings.pay = static_cast<std::uint32_t>(offer.pay);
    settings.salvagePercent = static_cast<std::uint32_t>(offer.salvage);
    settings.advancePercent = static_cast<std::uint32_t>(offer.advance);
    return settings;
}

// The same inputs give the same hash, with all products wrapping at 32 bits. Only the low 32 bits
// of the contract id count, and the day of the month and the week counter take no part.
std::uint32_t launchSeedHash(const CampaignDate& date, std::uint16_t targetPlanetId,
                             std::uint64_t contractId) {
    const auto month = static_cast<std::uint32_t>(date.month);
    return ((month + 1u) * 0x27D4EB2Du) ^ (std::uint32_t{targetPlanetId} * 0x85EBCA6Bu) ^
           (static_cast<std::uint32_t>(contractId) * 0x9E3779B9u) ^
           (static_cast<std::uint32_t>(date.halfDay) * 0x165667B1u) ^
           (static_cast<std::uint32_t>(date.year) * 0xC2B2AE35u) ^ 0x45585433u;
}

// Starts from the default seed every time, so the result depends on the hash alone and not on
// earlier draws.
DroskRng reseededLaunchGenerator(std::uint32_t hash) {
    DroskRng rng;
    rng.words = kDroskDefaultSeed;
    rng.cursorA = 0;
    rng.cursorB = 15;
    // Only the low 16 bits are used: 0x00010005 and 0x00000005 give the same generator.
    const auto add = static_cast<std::uint16_t>(hash);
    // Every word gets the same addend and wraps at 16 bits, so 0xFFFF plus 5 becomes 4.
    for (std::uint16_t& word : rng.words)
        word = static_cast<std::uint16_t>(word + add);
    return rng;
}

// The added 1 makes stage 0 differ from the plain launch hash as well.
std::uint32_t finalBattleVariantHash(const CampaignDate& date, std::uint16_t targetPlanetId,
                                     std::uint64_t contractId, std::uint64_t stageIndex) {
    return launchSeedHash(date, targetPlanetId, contractId) ^
           ((static_cast<std::uint32_t>(stageIndex) + 1u) * 0x9E3779B9u);
}

void setCampaignMovement(BattleLaunchConfig& config) {
    config.setMovementTuning(0.05, 750.0, 250.0, 500.0, 750.0, std::numbers::pi / 8.0);
    config.criticalEffects = 1;
}

// Overwrites whatever these fields held, so a caller that wants another value has to set it
// afterwards.
void setCampaignBattleSwitches(BattleLaunchConfig& config) {
    config.auxSwitch2 = 1;
    config.deterministicCombat = 1;
    config.individualWeapons = 1;
    config.featureSwitch3 = 1;
    config.originalHeat = 1;
    config.auxSwitch3 = 0;
    config.auxSwitch4 = 3;
    config.fireRange = 50000.0;
    config.fireCooldownTicks = 3;
    config.hitDamage = 1;
    config.simpleCombatValue = 3;
}

// Call it after the stage index moves and before the cached lance or variant draw is read. When
// the stage is unchanged both are kept, so repeating a launch reuses the same lance and draw.
void dropStaleStageCaches(MissionSequenceState& sequence) {
    if (sequence.cacheStage == sequence.stageIndex)
        return;
    sequence.cachedLance.reset();
    sequence.variantDraw.reset();
    // Marks the now empty caches as belonging to this stage, so that values filled in next survive
    // the following call.
    sequence.cacheStage = sequence.stageIndex;
}

// Gives every slot the same chassis and condition, replacing what was there.
void setSalvageSlots(MissionSequenceState& sequence, std::uint16_t chassis, std::uint16_t condition) {
    for (SalvageEntry& slot : sequence.salvageSlots)
        slot = SalvageEntry{chassis, condition};
}

ForceCounts contractForceBytes(const CampaignLaunchSettings& settings, const MissionSequenceState& sequence) {
    ForceCounts bytes = settings.spawnContext.forceCounts;
    // Three zero counts are taken as no roster, and the counts in the settings are used instead,
    // held to bytes.
    if (bytes == ForceCounts{})
        bytes = {clampedByte(settings.heavyCount), clampedByte(settings.mediumCount),
                 clampedByte(settings.lightCount)};
    // Only a contract sequence with its stage index inside the stage count is reduced; otherwise
    // the full counts are returned.
    if (sequence.kind == kSequenceContract && sequence.stageCount != 0 &&
        sequence.stageIndex < sequence.stageCount)
        bytes = reduceForceLevels(bytes, sequence.stageIndex);
    return bytes;
}

// Rebuilds the commander entry and the allied roster from the lance, with position 0 as the
// commander. The start pose and placement must already be in the config.
void fillLaunchPlayerRoster(BattleLaunchConfig& config, const std::vector<LanceEntry>& lance,
                            const std::vector<MechRecord>& mechs,
                            const std::array<PilotRecord, kCrewSlotCount>& pilots) {
    config.commanderEntry.reset();
    config.alliedRoster.clear();
    for (std::size_t d = 0; d < lance.size(); ++d) {
        const LanceEntry& member = lance[d];
        // Skipped members leave a gap, because the position in the lance is kept: if the second of
        // three is skipped, the ids are player:0 and player:2. If the first is skipped, there is
        // no commander entry and nobody moves up.
        if (member.mechIndex < 0 || static_cast<std::size_t>(member.mechIndex) >= mechs.size())
            continue;
        const MechRecord& mech = mechs[static_cast<std::size_t>(member.mechIndex)];
        const std::optional<std::string> id = chassisIdFromIndex(mech.chassisType);
        if (!id)
            continue;
        LaunchRosterEntry entry;
        entry.chassisId = *id;
        entry.team = config.playerTeam;
        entry.house = config.playerHouse;
        entry.teamName = config.playerTeamName;
        entry.entityId = "player:" + std::to_string(d);
        entry.originalSlot = config.playerOriginalSlot;
        // These are defaults for a member without a valid crew slot. Once the commander has been
        // handled they hold the commander's skills, because the config is updated below.
        entry.gunnery = config.playerGunnery;
        entry.piloting = config.playerPiloting;
        entry.sourceTag = d == 0 ? kCommanderRosterTag : kLanceMateRosterTag;
        if (member.crewSlot >= 0 && static_cast<std::size_t>(member.crewSlot) < kCrewSlotCount) {
            const PilotRecord& pilot = pilots[static_cast<std::size_t>(member.crewSlot)];
            entry.gunnery = skillLevelOfWord(pilot.gunneryWord);
            entry.piloting = skillLevelOfWord(pilot.pilotingWord);
        }
        entry.entryState = exactStateFromMech(mech, kOwnedEntryStateTag);
        entry.ammunition = mech.ammunition;
        if (d == 0) {
            entry.x = config.playerX;
            entry.y = config.playerY;
            entry.z = config.playerZ;
            entry.heading = config.playerHeading;
            // The config fields are copied before the entry is moved away, since its strings
            // cannot be relied on afterwards.
            config.playerChassisId = entry.chassisId;
            config.playerEntityId = entry.entityId;
            config.playerGunnery = entry.gunnery;
            config.playerPiloting = entry.piloting;
            config.commanderEntry = std::move(entry);
        } else if (config.placement.valid != 0 && config.placement.playerSlots.size() > d) {
            // Slots are matched by lance position. With three player slots, the member at position
            // 3 is left out of the roster, as are all lance mates when the placement is not valid.
            const qz::battle::Pose4& pose = config.placement.playerSlots[d].pose;
            entry.x = pose.x;
            entry.y = pose.y;
            entry.z = pose.z;
            entry.heading = pose.w;
            config.alliedRoster.push_back(std::move(entry));
        }
    }
}

// Gives every opponent the same gunnery and a state made from a fresh mech of its chassis; the
// piloting skill is left as it was.
void fillOppositionEntryStates(BattleLaunchConfig& config, std::uint8_t gunnery) {
    for (LaunchRosterEntry& entry : config.opposingRoster) {
        entry.gunnery = gunnery;
        const std::optional<ChassisType> type = chassisIndexFromId(entry.chassisId);
        // An unknown chassis id falls back to type 0 for the entry state, but the entry then keeps
        // its own ammunition.
        const MechRecord fresh = makeMechFromChassis(type.value_or(0), -1);
        entry.entryState = exactStateFromMech(fresh, kOppositionEntryStateTag);
        if (type)
            entry.ammunition = fresh.ammunition;
    }
}

// Reads the scenario path and index, the mission id and the cell size from the config, so those
// must be set first. The pose, placement, objective and boundary are overwritten, and the whole
// setup is returned for the caller's further use.
OriginalBattleSetup applyScenarioSetup(BattleLaunchConfig& config) {
    OriginalBattleSetup setup = buildOriginalBattleSetup(
        config.scenarioPath, config.scenarioIndex,
        catalogIdToMissionNumber(config.missionParameters.missionId), config.cellSize);
    config.playerX = setup.playerStart.x;
    config.playerY = setup.playerStart.y;
    config.playerZ = setup.playerStart.z;
    config.playerHeading = setup.playerStart.w;
    config.placement = setup.placementRecord;
    config.objective = setup.objective;
    config.boundary = setup.boundary;
    return setup;
}
