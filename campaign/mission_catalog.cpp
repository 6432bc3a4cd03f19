/*
 * Answers questions about the contract missions from constant tables, with titles supplied by the
 * caller. The catalog id is the common key: it indexes the kinds and titles, is searched for among
 * the objectives, and is what the old numbering and the battle sequences are converted to. A
 * lookup by title reduces both sides to the same plain form and then builds its entry through the
 * lookup by id. Nothing here keeps state, so calls may come in any order.
 */
#include "campaign/mission_catalog.h"

#include <stdexcept>

#include "campaign/contract_tables.h"

namespace {

// Indexed by catalog id. A row left out would not stop the build: the array would be filled up
// with 0, which is defence, and the later rows would shift.
constexpr std::array<std::int32_t, kMissionCount> kMissionKinds = {
    0, 0, 0, 0, 0, 0, 0, 0,  // 0..7 defence
    1, 2,                    // 8 deathmatch, 9 sprint
    3, 3, 3, 3,              // 10..13 retrieval
    5, 5, 1, 5, 2,           // 14, 15 and 17 extended, 16 deathmatch, 18 sprint
    1, 1, 2,                 // 19, 20 deathmatch, 21 sprint
    4, 4, 4, 4, 4, 1, 4, 4,  // 22..26, 28, 29 assault, 27 deathmatch
    1, 4, 3, 3};             // 30 deathmatch, 31 assault, 32, 33 retrieval

struct SemanticsRow {
    std::uint8_t id;
    std::uint8_t intent;
    std::string_view structure;
};

// Has rows for the defence, retrieval and assault missions; deathmatches, sprints and extended
// missions have none. Assaults are split between destroy and disable, so the intent cannot be
// derived from the kind alone.
constexpr SemanticsRow kSemantics[] = {
    {0, kIntentProtect, "garrison_structure"},
    {1, kIntentProtect, "security_structure"},
    {2, kIntentProtect, "water_factory"},
    {3, kIntentProtect, "weapons_factory"},
    {4, kIntentProtect, "fuel_dump"},
    {5, kIntentProtect, "field_com_unit"},
    {6, kIntentProtect, "supply_depot"},
    {7, kIntentProtect, "landing_facilities"},
    {10, kIntentRetrieve, "kidnap_victim"},
    {11, kIntentRetrieve, "hostages"},
    {12, kIntentRetrieve, "stolen_property"},
    {13, kIntentRetrieve, "captured_mechs"},
    {22, kIntentDestroy, "water_factory"},
    {23, kIntentDisable, "weapons_factory"},
    {24, kIntentDestroy, "fuel_dump"},
    {25, kIntentDestroy, "ammo_dump"},
    {26, kIntentDisable, "field_com_center"},
    {28, kIntentDestroy, "stolen_prototypes"},
    {29, kIntentDestroy, "mech_facilities"},
    {31, kIntentDestroy, "port_facilities"},
    {32, kIntentRetrieve, "ammo_and_mech_parts"},
    {33, kIntentRetrieve, "hostage_raid"},
};

// Old mission numbers, counted from 1.
constexpr std::array<std::array<std::uint8_t, 3>, 9> kSequenceMissionNumbers = {{
    {21, 26, 6},
    {20, 27, 19},
    {35, 32, 7},
    {17, 8, 30},
    {30, 30, 30},
    {8, 8, 8},
    {26, 25, 14},
    {22, 33, 5},
    {17, 13, 0},
}};

// Numbers 28 and 29 have no mission of their own, hence the larger step after 27: 27 gives 26 and
// 30 gives 27. Callers must not pass 0, which would wrap to 255.
std::uint8_t stageIdOfMissionNumber(std::uint8_t number) {
    return static_cast<std::uint8_t>(number <= 27 ? number - 1 : number - 3);
}

// Fixed ASCII ranges keep matching independent of the locale; bytes above 127 count as separators.
bool isTitleCharacter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

}  // namespace

std::optional<MissionCatalogEntry> missionCatalogEntry(std::uint64_t id, const ContractTitleTable& titles) {
    if (id >= kMissionCount)
        return std::nullopt;
    MissionCatalogEntry entry;
    entry.catalogId = static_cast<std::int32_t>(id);
    entry.kind = kMissionKinds[id];
    entry.extended = entry.kind == kMissionExtended ? 1 : 0;
    if (id < titles.size())
        entry.title = titles[id].title;
    return entry;
}

MissionLaunchParameters missionLaunchParameters(const MissionCatalogEntry& entry) {
    return {true, static_cast<std::uint8_t>(entry.catalogId), entry.kind, entry.extended, entry.title};
}

MissionLaunchParameters defaultMissionLaunchParameters(const ContractTitleTable& titles) {
    // Row 10 exists whatever the title table holds, so the optional has a value; a short table
    // just leaves the title empty.
    return missionLaunchParameters(*missionCatalogEntry(10, titles));
}

std::string normaliseMissionTitle(std::string_view text) {
    std::string out;
    bool pendingBlank = false;
    for (const char c : text) {
        if (!isTitleCharacter(c)) {
            // A separator is remembered, not written, and is forgotten while the output is empty.
            // For "--Fuel  dump!" the blank appears when the d arrives, and the one pending after
            // the ! is never written, giving "FUEL DUMP".
            pendingBlank = !out.empty();
            continue;
        }
        if (pendingBlank)
            out.push_back(' ');
        pendingBlank = false;
        out.push_back(c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c);
    }
    return out;
}

std::optional<MissionCatalogEntry> findMissionByTitle(std::string_view text,
                                                      const ContractTitleTable& titles) {
    const std::string wanted = normaliseMissionTitle(text);
    // Without this test, a blank text would match the first row whose title is blank.
    if (wanted.empty())
        return std::nullopt;
    // Rows are tried in id order, so the lowest id wins when two titles normalise alike.
    for (std::uint64_t id = 0; id < kMissionCount && id < titles.size(); ++id) {
        if (normaliseMissionTitle(titles[id].title) == wanted)
            return missionCatalogEntry(id, titles);
    }
    return std::nullopt;
}

MissionSemantics missionObjectiveSemantics(std::uint64_t id) {
    for (const SemanticsRow& row : kSemantics) {
        if (row.id == id)
            return {row.intent, true, std::string(row.structure), std::string(kMissionSemanticsTag)};
    }
    return {};
}

// Undoes catalogIdToMissionNumber: id 27 becomes number 29 and comes back as 27.
std::optional<std::uint64_t> missionNumberToCatalogId(std::uint64_t number) {
    if (number <= 26)
        return number;
    if (number >= 29 && number <= 35)
        return number - 2;
    return std::nullopt;
}

std::uint64_t catalogIdToMissionNumber(std::uint64_t id) {
    if (id >= kMissionCount)
        throw std::out_of_range("battle mission catalog id is out of range");
    return id <= 26 ? id : id + 2;
}

MissionSequence originalMissionSequence(std::uint64_t number) {
    if (number >= kSequenceMissionNumbers.size())
        return {};
    MissionSequence sequence;
    sequence.valid = true;
    // The last row has two stages, and its third number is a filler that must not be converted.
    // Its stages 17 and 13 become ids 16 and 12; the third id stays 0, which is also a real
    // mission, so readers must stop at stageCount.
    sequence.stageCount = number == 8 ? 2 : 3;
    sequence.sequenceNumber = static_cast<std::uint8_t>(number);
    for (std::uint64_t stage = 0; stage < sequence.stageCount; ++stage)
        sequence.stageCatalogIds[stage] = stageIdOfMissionNumber(kSequenceMissionNumbers[number][stage]);
    sequence.provenanceTag = std::string(kMissionSequenceTag);
    return sequence;
}

MissionSequence lastOriginalMissionSequence() {
    return originalMissionSequence(8);
}

// With base 18 and offset 5, a defence gives 23 mod 20 = 3, while an assault stays at 18.
std::uint64_t scenarioIndex(std::uint64_t base, std::int32_t kind, std::uint64_t offset) {
    const bool fixed = kind == kMissionAssault || kind == kMissionExtended;
    return (base + (fixed ? 0 : offset)) % 20;
}
