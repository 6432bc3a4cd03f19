#pragma once
// The opposition on the opposing group's four placement slots: one roster entry "opposing:<slot>"
// per spawn entry of the plan, at that slot's pose, and the plan itself as the launch record's
// opposition roster. All or nothing: a refusal leaves the launch record as it was.
#include <cstdint>
#include <optional>
#include <string>

#include "battle/battle_launch_config.h"
#include "campaign/opposing_lance.h"
#include "launch/original_battle_setup.h"

inline constexpr const char* kContractSpawnPlanTag = "original_drosk_contract_hml_round_robin";

// The entry of one spawn slot (0..3) of the set-up's opposing group.
qz::battle::LaunchRosterEntry oppositionRosterEntry(const OriginalBattleSetup& setup, std::uint8_t slot,
                                                    const std::string& chassisId,
                                                    std::optional<std::uint8_t> house,
                                                    const std::string& teamName,
                                                    const std::string& sourceTag);

// From the contract's rolled lance; the lance, marked spawned, becomes the campaign settings' spawn
// context. Throws "contract opposition cannot be mixed with existing non-player launch states",
// "contract opposition requires a resolved DROSK spawn plan", "contract opposition exceeds
// available opposing placement slots", "contract opposition references an unavailable placement
// slot".
void addContractOpposition(qz::battle::BattleLaunchConfig& config, const OriginalBattleSetup& setup,
                           std::optional<std::uint8_t> house, const std::string& teamName,
                           const OpposingLance& lance);

// The fixed roster of the final battle. Throws "Oskel Varn final opposition requires the proven
// DROSK mission selector" (rows other than 16 and 12), "Oskel Varn final opposition cannot be
// mixed with existing non-player launch states", "Oskel Varn final opposition does not match the
// proven opposing placement slots", "Oskel Varn final opposition references an unavailable
// placement slot".
void addFinalOpposition(qz::battle::BattleLaunchConfig& config, const OriginalBattleSetup& setup,
                        std::optional<std::uint8_t> house, const std::string& teamName);
