#include "shell/debug_test_launch.h"

#include <array>
#include <numbers>
#include <string>

using qz::battle::BattleLaunchConfig;
using qz::battle::LaunchRosterEntry;

ContractOffer testBattleContract(bool withOrders) {
    ContractOffer offer;
    offer.employerHouse = 4;
    offer.targetHouse = 3;
    offer.targetIsHouse = true;
    offer.targetPlanetName = WideString(kTestBattlePlanetName);
    offer.targetPlanetClass = 11;
    offer.terrainType = 1;
    offer.missionType = withOrders ? 24 : 11;
    offer.title = withOrders ? u"DESTRUCTION OF A FACTORY" : u"RESCUE OF A KIDNAP VICTIM";
    offer.heavyCount = 0;
    offer.mediumCount = 0;
    offer.lightCount = 1;
    offer.pay = 150;
    offer.payCap = 600;
    offer.payBase = 150;
    offer.salvage = 5;
    offer.salvageCap = 20;
    offer.salvageBase = 5;
    offer.advance = 6;
    offer.advanceCap = 25;
    offer.advanceBase = 6;
    return offer;
}

namespace {

void setPlayerStart(BattleLaunchConfig& config, double x, double z, double heading) {
    config.playerX = x;
    config.playerY = 0.0;
    config.playerZ = z;
    config.playerHeading = heading;
}

// Three lance mates in a column beside the player, facing the opposition's column.
void placeOrdersLance(BattleLaunchConfig& config) {
    setPlayerStart(config, 60000.0, 35000.0, 0.0);
    constexpr std::array<const char*, 3> kChassis = {"ostrevan", "talvek", "kestrin"};
    config.alliedRoster.clear();
    for (std::size_t j = 0; j < kChassis.size(); ++j) {
        LaunchRosterEntry mate;
        mate.chassisId = kChassis[j];
        mate.team = qz::battle::kTeamPlayer;
        mate.entityId = "player:" + std::to_string(j + 1);
        mate.x = 61500.0;
        mate.y = 0.0;
        mate.z = 33000.0 + 1500.0 * static_cast<double>(j);
        mate.heading = std::numbers::pi / 2.0;
        config.alliedRoster.push_back(std::move(mate));
    }
    for (std::size_t i = 0; i < config.opposingRoster.size(); ++i) {
        LaunchRosterEntry& enemy = config.opposingRoster[i];
        enemy.x = 67500.0;
        enemy.y = 0.0;
        enemy.z = 35000.0 + 1000.0 * static_cast<double>(i);
        enemy.heading = 0.0;
    }
}

// Close enough to be hit at once by a walker that comes for the player and ends him in a few shots.
void setUpDefeat(BattleLaunchConfig& config) {
    config.behaviourMode = qz::battle::kBehaviourSimple;
    config.auxSwitch2 = 1;
    config.deterministicCombat = 1;
    config.fireRange = 700.0;
    config.attackRange = 650.0;
    config.fireCooldownTicks = 3;
    config.hitDamage = 1;
    config.simpleCombatValue = 3;
    if (!config.opposingRoster.empty()) {
        LaunchRosterEntry& first = config.opposingRoster.front();
        first.x = config.playerX + 200.0;
        first.y = 0.0;
        first.z = config.playerZ;
        first.heading = 0.0;
    }
}

}  // namespace

void applyTestBattleSetup(BattleLaunchConfig& config, std::string_view chassisId, std::int32_t kind,
                          bool withOrders) {
    config.playerChassisId = std::string(chassisId);
    if (withOrders)
        placeOrdersLance(config);
    if (kind == kTestBattleDefeat)
        setUpDefeat(config);
    else if (kind == kTestBattleWithdrawal)
        setPlayerStart(config, 1.0, 20000.0, -std::numbers::pi / 2.0);
    // The battle would create the player from the commander's entry and ignore the test's chassis and
    // start; and a campaign walker bound to a walker of another chassis could never be handed back.
    config.commanderEntry.reset();
}

BattleTickLimit testBattleTickLimit(std::int32_t kind) {
    switch (kind) {
        case kTestBattleDefeat:
            return BattleTickLimit{12, true};
        case kTestBattleWithdrawal:
            return BattleTickLimit{4, true};
        case kTestBattleNoTerminalResult:
            return BattleTickLimit{1, true};
        default:
            return BattleTickLimit{};
    }
}
