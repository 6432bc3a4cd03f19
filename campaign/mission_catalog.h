#pragma once
// The 34 contract missions as the battle sees them: each one's kind, whether it is an extended
// campaign, the structure it is about, the old game's mission numbering and its short multi-battle
// sequences. Row i is mission descriptor i of the contract tables; the titles come from the
// contract title table of the main image.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "campaign/contract_titles.h"

inline constexpr std::int32_t kMissionDefence = 0;
inline constexpr std::int32_t kMissionDeathmatch = 1;
inline constexpr std::int32_t kMissionSprint = 2;
inline constexpr std::int32_t kMissionRetrieval = 3;
inline constexpr std::int32_t kMissionAssault = 4;
inline constexpr std::int32_t kMissionExtended = 5;

struct MissionCatalogEntry {
    std::int32_t catalogId = 0;
    std::int32_t kind = 0;
    std::int32_t extended = 0;
    std::string title;
    bool operator==(const MissionCatalogEntry&) const = default;
};

struct MissionLaunchParameters {
    bool valid = false;
    std::uint8_t missionId = 0;
    std::int32_t kind = 0;
    std::int32_t extended = 0;
    std::string title;
    bool operator==(const MissionLaunchParameters&) const = default;
};

inline constexpr std::uint8_t kIntentNone = 0;
inline constexpr std::uint8_t kIntentProtect = 1;
inline constexpr std::uint8_t kIntentDestroy = 2;
inline constexpr std::uint8_t kIntentDisable = 3;
inline constexpr std::uint8_t kIntentRetrieve = 4;
inline constexpr std::string_view kMissionSemanticsTag =
    "qz_main_exact_mission_title:wiki_scenario_semantics";

struct MissionSemantics {
    std::uint8_t intentType = kIntentNone;
    bool valid = false;
    std::string structureName;
    std::string semanticsTag;
};

struct MissionSequence {
    bool valid = false;
    std::uint64_t stageCount = 0;  // 2 or 3
    std::uint8_t sequenceNumber = 0;
    std::array<std::uint8_t, 3> stageCatalogIds{};
    std::string provenanceTag;
};
inline constexpr std::string_view kMissionSequenceTag = "campaign_mission_sequence_table";

// Empty for id 34 and above; the title is empty when the table has no such row.
std::optional<MissionCatalogEntry> missionCatalogEntry(std::uint64_t id, const ContractTitleTable& titles);
MissionLaunchParameters missionLaunchParameters(const MissionCatalogEntry& entry);
// Row 10: a retrieval, not extended.
MissionLaunchParameters defaultMissionLaunchParameters(const ContractTitleTable& titles);

// Letters and digits kept (letters upper-cased), every other byte a blank, runs of blanks one, none
// at the ends.
std::string normaliseMissionTitle(std::string_view text);
// The first row whose normalised title equals the normalised text; a title that normalises to
// nothing matches no row.
std::optional<MissionCatalogEntry> findMissionByTitle(std::string_view text,
                                                      const ContractTitleTable& titles);

MissionSemantics missionObjectiveSemantics(std::uint64_t id);

// Old mission numbers counted from 0: 0..26 are the ids, 29..35 give id + 2, 27 and 28 none.
std::optional<std::uint64_t> missionNumberToCatalogId(std::uint64_t number);
// Throws std::out_of_range "battle mission catalog id is out of range" from 34 on.
std::uint64_t catalogIdToMissionNumber(std::uint64_t id);

// Sequences 0..8 of the old game; any other number an invalid, empty sequence.
MissionSequence originalMissionSequence(std::uint64_t number);
// The sequence of the final story battle.
MissionSequence lastOriginalMissionSequence();

// (base + offset) mod 20, the offset left out for assaults and extended missions.
std::uint64_t scenarioIndex(std::uint64_t base, std::int32_t kind, std::uint64_t offset);
