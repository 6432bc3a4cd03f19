#pragma once
// The stages of a multi-stage mission: the walkers that ended one stage, with their damage, status
// and ammunition, become the player's side of the next, and the current stage's mission goes into
// the launch record the builders make.
#include <vector>

#include "battle/battle_launch_config.h"
#include "battle/battle_snapshot.h"
#include "campaign/contract_titles.h"
#include "launch/mission_records.h"

inline constexpr double kLanceMateSpacing = 700.0;  // along z, without placement slots

// The explicit launch roster of the next stage: every player-side combatant of the stage's final
// snapshot, destroyed ones too, ordered by entity id byte by byte. Throws the chassis lookup's
// "unknown mech preset: <id>".
std::vector<qz::battle::LaunchRosterEntry> explicitLaunchRosterFromSnapshot(
    const qz::battle::BattleSnapshot& snapshot);

// While a stage is current, the config's mission parameters become those of the stage's catalog
// entry; otherwise nothing changes.
void applySequenceStageCatalogEntry(const MissionSequenceState& sequence, const ContractTitleTable& titles,
                                    qz::battle::BattleLaunchConfig& config);

// A non-empty roster replaces the config's commander, player fields and allied roster: entry 0 at
// the player pose, entry i at player slot i of a valid placement, else 700 further along z per
// place. Every entry loses its old-game slot.
void applyExplicitLaunchRoster(const std::vector<qz::battle::LaunchRosterEntry>& roster,
                               qz::battle::BattleLaunchConfig& config);
