#pragma once
// A contract's estimated opposition made into at most four opposing walkers: the counts dealt
// round robin into ordered slots, each slot's chassis rolled with the battle generator among the
// catalog rows of its weight class, and the result frozen into the roster the launch record
// carries. The final story battle has a fixed roster of its own.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "campaign/contract_terms.h"
#include "campaign/drosk_rng.h"

inline constexpr std::uint64_t kOpposingLanceMaxEntries = 4;

struct OpposingLanceEntry {
    std::uint64_t slot = 0;
    std::uint8_t classIndex = 0;  // 0 heavy, 1 medium, 2 light
    std::uint8_t classCode = 3;   // classIndex + 3
    std::uint8_t weightClass = 0;
    std::uint8_t firstRow = 0;  // of the chassis catalog
    std::uint8_t lastRow = 0;
    std::vector<std::string> candidateIds;
    std::uint8_t droskTypeId = 0;
    bool typeChosen = false;
    std::string chassisId;
    std::uint8_t originalSlot = 4;  // slot + 4
    std::uint8_t ordinal = 0;       // slot
};

struct OpposingLance {
    bool valid = false;
    std::string contextTag;
    ForceCounts forceCounts;
    ForceCounts remainingCounts;
    std::uint64_t maxEntries = kOpposingLanceMaxEntries;
    // Set at construction: dealt round robin, bounded to four, ordered by slot, classes resolved.
    std::array<bool, 4> constructionFlags{};
    bool chassisRolled = false;
    bool spawned = false;  // the launch placed it on the opposing slots
    std::vector<OpposingLanceEntry> entries;
};

struct OppositionRosterEntry {
    std::uint64_t droskTypeId = 0;
    std::string presetId;
    std::uint64_t count = 0;
    bool operator==(const OppositionRosterEntry&) const = default;
};

struct OppositionRosterSlot {
    std::uint64_t index = 0;
    std::uint8_t droskTypeId = 0;
    std::string presetId;
    std::uint8_t originalSlot = 0;
    std::uint8_t ordinal = 0;
    bool operator==(const OppositionRosterSlot&) const = default;
};

struct OppositionRoster {
    bool present = false;
    std::string sourceTag;
    std::optional<std::uint16_t> specialContext;
    std::optional<std::uint64_t> missionSelector;
    bool proven = false;
    bool ordered = false;
    bool spawned = false;
    std::vector<OppositionRosterEntry> entries;
    std::vector<OppositionRosterSlot> slots;
    bool operator==(const OppositionRoster&) const = default;
};

// Valid, with the slots dealt (heavy, medium, light per pass) and no chassis chosen.
OpposingLance buildOpposingRoster(ForceCounts counts, std::string_view contextTag);
// The same with every slot's chassis drawn (DroskRng::draw(128), one accepted draw per slot); the
// generator's errors pass out unchanged.
OpposingLance rollOpposingLance(ForceCounts counts, DroskRng& rng, std::string_view contextTag);
// Not present for a lance that is not valid or not rolled; an entry without a chosen chassis
// empties the whole roster.
OppositionRoster buildOpposingSpawnPlan(const OpposingLance& lance, std::string_view contextTag);
OppositionRoster finalOpposingRoster();

// Counts of a later stage s of an extended contract: each c becomes ceil(max(0, c - min(s, 2)) / 3).
ForceCounts reduceForceLevels(ForceCounts counts, std::uint64_t stage);
