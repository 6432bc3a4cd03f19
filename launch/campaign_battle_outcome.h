#pragma once
// A finished battle as the campaign sees it: where it came from, how it ended in campaign terms,
// why and when, and which launch and final snapshots it belongs to. Every later step of the
// outcome road reads this record and never the runtime. Also the fingerprint mixing every
// outcome-side fingerprint is built from.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "battle/battle_outcome.h"
#include "battle/battle_snapshot.h"
#include "gamedata/fnv_digest.h"

// 0 unknown, 1 the accepted contract's battle, 2 the campaign's final story battle.
using BattleSourceKind = std::uint8_t;
inline constexpr BattleSourceKind kBattleSourceUnknown = 0;
inline constexpr BattleSourceKind kBattleSourceContract = 1;
inline constexpr BattleSourceKind kBattleSourceFinal = 2;

// 0 victory, 1 defeat, 2 withdraw, 3 unsupported: one below the runtime's numbering.
using CampaignBattleResult = std::uint8_t;
inline constexpr CampaignBattleResult kCampaignVictory = 0;
inline constexpr CampaignBattleResult kCampaignDefeat = 1;
inline constexpr CampaignBattleResult kCampaignWithdraw = 2;
inline constexpr CampaignBattleResult kCampaignUnsupported = 3;

struct CampaignBattleOutcome {
    bool valid = false;
    BattleSourceKind source = kBattleSourceUnknown;
    CampaignBattleResult result = kCampaignUnsupported;
    std::string reason;
    std::int32_t rawCode = -1;  // the runtime's code: 0 the plain ending, 2 the player's retreat
    bool terminal = false;
    std::uint64_t outcomeTick = 0;
    std::uint64_t outcomeElapsedMs = 0;
    std::uint64_t driverTickCount = 0;
    std::uint64_t launchDigest = 0;
    std::uint64_t finalDigest = 0;
    std::uint64_t launchCombatantCount = 0;
    std::uint64_t finalCombatantCount = 0;
    std::uint8_t finalObjectiveFlag = 0;
    std::uint8_t finalCampaignKind = 0;

    bool isFinalVictory() const;
    // 0 none, 1 a contract victory, 2 a contract defeat or withdraw.
    std::uint8_t contractSettlementKind() const;
    bool operator==(const CampaignBattleOutcome&) const = default;
};

CampaignBattleOutcome buildCampaignBattleOutcome(
    const qz::battle::BattleSnapshot& launchSnapshot, const qz::battle::BattleSnapshot& finalSnapshot,
    const std::optional<qz::battle::BattleOutcome>& runtimeOutcome, std::uint64_t driverTickCount);

const char* battleSourceName(BattleSourceKind source);
const char* battleResultName(CampaignBattleResult result);
bool isDefeatOrWithdraw(CampaignBattleResult result);

// The forced finalise tick of the debug commands.
struct BattleTickLimit {
    std::uint64_t tick = 0;
    bool set = false;
    bool reached(std::uint64_t tickCount) const { return set && tickCount >= tick; }
    bool operator==(const BattleTickLimit&) const = default;
};

// The basis of the outcome-side fingerprints (the mech-state companion's basis).
inline constexpr std::uint64_t kOutcomeFingerprintBasis = qz::kFnvMechStateBasis;
// The eight bytes of a value, low byte first.
std::uint64_t fnvMix64(std::uint64_t state, std::uint64_t value);
// The length, then each byte as a 64-bit value.
std::uint64_t fnvMixString(std::uint64_t state, std::string_view text);
