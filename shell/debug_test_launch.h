#pragma once
// The console's test battles without the App: the contract they invent, how they change the launch
// record the ordinary contract builder made of it, and the tick at which the driver must end them.
#include <cstdint>
#include <string_view>

#include "battle/battle_launch_config.h"
#include "campaign/contract_offer.h"
#include "launch/campaign_battle_outcome.h"
#include "platform/wide_string.h"

// What a test battle is set up for.
inline constexpr std::int32_t kTestBattlePlain = 0;
inline constexpr std::int32_t kTestBattleDefeat = 1;
inline constexpr std::int32_t kTestBattleWithdrawal = 2;
inline constexpr std::int32_t kTestBattleNoTerminalResult = 3;

// The planet the invented contract names; no planet of the catalog is called so.
inline constexpr WideStringView kTestBattlePlanetName = u"TESTMARK";

// The invented contract: a rescue, or with orders the destruction of a factory, against one light
// walker, from the default offer.
ContractOffer testBattleContract(bool withOrders);

// The test's changes to the built launch record: the player's chassis; with orders a fixed start,
// three lance mates in a column and the opposition in a column facing them; for a defeat the first
// enemy at the player's side under approach and attack with the simple combat; for a withdrawal a
// start at the battlefield's low x edge facing out. The commander's entry, when the builder made one,
// is dropped: the player is the test's walker, not the commander's own.
void applyTestBattleSetup(qz::battle::BattleLaunchConfig& config, std::string_view chassisId,
                          std::int32_t kind, bool withOrders);

// The tick at which the driver ends a test battle of that kind, whatever its state; unset for a
// plain one.
BattleTickLimit testBattleTickLimit(std::int32_t kind);
