#pragma once
// The records the launch road and the battle share beside the launch record: the lance list, the
// mission participants bound back after the battle, and the mission-sequence record that carries
// what must survive from a launch to its commit. The advance paid at acceptance is the campaign's
// contract balance (campaign/campaign.h).
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "battle/launch_roster_entry.h"
#include "campaign/opposing_lance.h"
#include "campaign/salvage_tables.h"
#include "platform/wide_string.h"

inline constexpr std::size_t kLanceEntryLimit = 4;

struct LanceEntry {
    std::int32_t crewSlot = 0;
    std::int32_t mechIndex = 0;  // owned walker
    WideString pilotName;
    WideString mechName;
    std::int32_t storedCondition = 0;
    std::int32_t conditionPercent = 0;
    bool destroyed = false;
    bool operator==(const LanceEntry&) const = default;
};

struct MissionParticipant {
    std::string entityId;  // "player:" and the entry's place in the lance list
    std::int32_t ownedMechIndex = 0;
    std::int32_t crewSlot = 0;
    bool operator==(const MissionParticipant&) const = default;
};

inline constexpr std::uint8_t kSequenceNone = 0;
inline constexpr std::uint8_t kSequenceContract = 1;
inline constexpr std::uint8_t kSequenceFinalBattle = 2;

struct MissionSequenceState {
    std::uint8_t kind = kSequenceNone;
    std::uint64_t stageIndex = 0;
    std::uint64_t stageCount = 0;  // 2 or 3
    std::uint8_t sequenceNumber = 0;
    std::optional<std::uint16_t> payoutPercent;
    bool rngReseeded = false;
    std::optional<OpposingLance> cachedLance;
    std::optional<std::uint16_t> variantDraw;
    std::uint64_t cacheStage = ~std::uint64_t{0};  // the stage the two caches belong to
    std::optional<std::array<std::int32_t, qz::battle::kAmmunitionCounts>> ammunitionSnapshot;
    std::array<std::uint8_t, 3> stageCatalogIds{};
    std::vector<qz::battle::LaunchRosterEntry> explicitLaunchRoster;
    SalvageList salvageSlots{};  // the opposing walkers recovered, as the salvage rules take them

    // Every member back to its default; the roster and the cached lance are released.
    void reset() { *this = MissionSequenceState{}; }
};
