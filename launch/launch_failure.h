#pragma once
// What a battle that could not be started leaves for the campaign: the reason words of the refusals
// and of a failure on the road to a battle, the source the failure is charged to, and the text the
// battle screen shows of a reason.
#include <string>
#include <string_view>

#include "launch/campaign_battle_outcome.h"

inline constexpr std::string_view kLaunchNoContract = "campaign_contract_not_accepted";
inline constexpr std::string_view kLaunchNoOpposition = "campaign_battle_no_opposing_roster";
// Followed directly by the exception's message.
inline constexpr std::string_view kLaunchExceptionPrefix = "battle_launch_exception:";

// 2 while the final story battle is under way, else 1 while a contract is accepted, else 0.
BattleSourceKind battleLaunchSource(bool finalBattlePending, bool contractAccepted);

// "battle_launch_exception:" and the message.
std::string launchExceptionReason(std::string_view message);
// The reason as the battle screen shows it: an exception's message without the prefix, any other
// reason whole.
std::string_view battleReasonText(std::string_view reason);
