#pragma once
// The rules the campaign's launch records are built from: the contract's launch settings, the
// reseed of the campaign generator before a battle, the movement block and the switches of a
// campaign battle, the stage caches, the force bytes of the opposition, the player's roster from the
// lance and the entry states of the opposition.
#include <array>
#include <cstdint>
#include <vector>

#include "battle/battle_launch_config.h"
#include "battle/campaign_launch_settings.h"
#include "campaign/campaign_records.h"
#include "campaign/contract_offer.h"
#include "campaign/drosk_rng.h"
#include "campaign/mech_record.h"
#include "campaign/pilot_record.h"
#include "launch/mission_records.h"
#include "launch/original_battle_setup.h"

inline constexpr const char* kContractKindTag = "campaign_contract";
inline constexpr const char* kContractScenarioTag = "qz_main_ds0956_plus1_drosk_mod20_target_planet";
inline constexpr const char* kContractSpawnContextTag = "campaign_hml_to_drosk_context_3_5";
inline constexpr const char* kContractLaunchSourceTag = "accepted_campaign_contract";
inline constexpr const char* kFinalBattleSourceTag = "campaign_story_oskel_varn_final";
inline constexpr const char* kContractLanceRollTag = "original_drosk_shared_rng_hml_round_robin";
inline constexpr const char* kUnaffiliatedName = "UNAFFILIATED";
inline constexpr const char* kFinalOppositionName = "OSKEL VARN";
inline constexpr const char* kOwnedEntryStateTag = "campaign_owned_mech_immutable_entry_state";
inline constexpr const char* kOppositionEntryStateTag = "campaign_opposition_pristine_launch_state";
inline constexpr const char* kCommanderRosterTag = "campaign_controlled_player_launch_state";
inline constexpr const char* kLanceMateRosterTag = "campaign_assigned_lance_launch_state";
inline constexpr std::uint64_t kFinalBattleCatalogId = 16;
inline constexpr std::uint16_t kSalvageSlotUnset = 65535;

// The accepted contract as the battle sees it: kind 1, the employer's and the target's houses
// (above 4 read as 4) and names, the planet, the scenario, the counts with the spawn context dealt
// from them, and the terms.
qz::battle::CampaignLaunchSettings contractLaunchSettings(const ContractOffer& offer);

// The hash both reseeds start from, on unsigned 32 bits: the date's month, half-day and year, the
// target planet id and the low 32 bits of the contract id.
std::uint32_t launchSeedHash(const CampaignDate& date, std::uint16_t targetPlanetId,
                             std::uint64_t contractId);
// The default seed table with the hash's low 16 bits added to every word, cursors 0 and 15.
DroskRng reseededLaunchGenerator(std::uint32_t hash);
// The final battle's variant hash: the reseed's with the stage index (low 32 bits) mixed in.
std::uint32_t finalBattleVariantHash(const CampaignDate& date, std::uint16_t targetPlanetId,
                                     std::uint64_t contractId, std::uint64_t stageIndex);

// A campaign battle's movement block (0.05 s ticks, factors 750 and 250, acceleration 500,
// deceleration 750, pi/8 a second) with the critical effects on.
void setCampaignMovement(qz::battle::BattleLaunchConfig& config);
// The switches of a campaign battle with opposition; the final battle also sets the simple AI.
void setCampaignBattleSwitches(qz::battle::BattleLaunchConfig& config);

// The cached lance and the variant draw belong to the stage they were made in: a later stage drops
// them.
void dropStaleStageCaches(MissionSequenceState& sequence);
// Each salvage slot as (chassis, condition).
void setSalvageSlots(MissionSequenceState& sequence, std::uint16_t chassis, std::uint16_t condition);

// The counts the opposition is rolled from: the spawn context's bytes, or the settings' counts held
// to 0..255 when those are all 0; a later stage of a contract sequence reduces them.
ForceCounts contractForceBytes(const qz::battle::CampaignLaunchSettings& settings,
                               const MissionSequenceState& sequence);

// The commander's entry and the allied roster from the lance: every entry with an owned walker of a
// chassis with an identifier, "player:" and its place in the lance list, skills of its pilot, the
// walker's exact state and ammunition. The commander stands on the record's start and takes over the
// record's player fields; a lance mate stands on its player slot, or stays home when the placement
// has none for it.
void fillLaunchPlayerRoster(qz::battle::BattleLaunchConfig& config, const std::vector<LanceEntry>& lance,
                            const std::vector<MechRecord>& mechs,
                            const std::array<PilotRecord, kCrewSlotCount>& pilots);

// Every opposing entry with the gunnery, a pristine entry state of its chassis (type 0 when the
// identifier names none) and, for a known chassis, a fresh walker's ammunition.
void fillOppositionEntryStates(qz::battle::BattleLaunchConfig& config, std::uint8_t gunnery);

// The set-up of the record's scenario read from its file, with the player's start, the placement,
// the objective and the boundary copied into the record; throws what the set-up's readers throw.
OriginalBattleSetup applyScenarioSetup(qz::battle::BattleLaunchConfig& config);
