/*
 * Force counts per weight class become a lance and then a roster, in steps that build on each
 * other. buildOpposingRoster deals the slots, rollOpposingLance calls it and then picks a chassis
 * per slot, and buildOpposingSpawnPlan accepts only a lance that went through the roll. The
 * generator is used in the roll alone, in slot order, so a change to the dealing order also
 * changes which draw each class receives. finalOpposingRoster skips these steps, and
 * reduceForceLevels works on bare counts.
 */
#include "campaign/opposing_lance.h"

#include <algorithm>

#include "campaign/chassis_catalog.h"

namespace {

// Catalog rows of one weight class, both ends included. rolledRow repeats these ranges in its own
// arithmetic, so the two must change together or a rolled chassis could be missing from its slot's
// candidateIds.
struct WeightClassRows {
    std::uint8_t weightClass;
    std::uint8_t firstRow;
    std::uint8_t lastRow;
};

// By class index: heavy, medium, light.
constexpr std::array<WeightClassRows, 3> kClassRows = {{
    {kWeightClassHeavy, 4, 7},
    {kWeightClassMedium, 2, 3},
    {kWeightClassLight, 0, 1},
}};

// The index follows the order of kClassRows. The result is a reference so that the dealing loop
// can count down the lance's own remainingCounts.
std::uint8_t& remainingOf(ForceCounts& counts, std::size_t classIndex) {
    return classIndex == 0 ? counts.heavy : classIndex == 1 ? counts.medium : counts.light;
}

std::string catalogIdentifier(std::uint64_t row) {
    return chassisCatalogEntry(row)->identifier;
}

// Drops the two lowest bits of the draw and wraps the rest round the rows of the class. A draw of
// 27 gives q = 6: row 6 for heavy (4 + 2), row 2 for medium, row 0 for light.
std::uint8_t rolledRow(std::uint8_t weightClass, std::uint16_t draw) {
    const std::uint32_t q = draw >> 2;
    switch (weightClass) {
        case kWeightClassHeavy:
            return static_cast<std::uint8_t>(4 + q % 4);
        case kWeightClassMedium:
            return static_cast<std::uint8_t>(2 + q % 2);
        case kWeightClassLight:
            return static_cast<std::uint8_t>(q % 2);
        default:
            return 0;
    }
}

OppositionRoster emptyRoster(std::string_view tag) {
    OppositionRoster roster;
    roster.sourceTag = std::string(tag);
    return roster;
}

std::uint8_t reducedCount(std::uint8_t count, std::uint64_t reduction) {
    // This test comes first because count - reduction would wrap round in unsigned arithmetic.
    // Adding 2 before the division rounds up: 6 reduced by 1 leaves 5, and (5 + 2) / 3 gives 2.
    if (count <= reduction)
        return 0;
    return static_cast<std::uint8_t>((count - reduction + 2) / 3);
}

}  // namespace

OpposingLance buildOpposingRoster(ForceCounts counts, std::string_view contextTag) {
    OpposingLance lance;
    lance.valid = true;
    lance.contextTag = std::string(contextTag);
    lance.forceCounts = counts;
    lance.remainingCounts = counts;
    lance.constructionFlags = {true, true, true, true};
    // Each pass takes at most one from each class, until the lance is full or a pass finds nothing
    // left. Two heavy, one medium and three light give heavy, medium, light, heavy, with two light
    // left in remainingCounts. Counts of zero give a valid lance without entries.
    for (;;) {
        bool dealt = false;
        for (std::size_t classIndex = 0; classIndex < kClassRows.size(); ++classIndex) {
            std::uint8_t& remaining = remainingOf(lance.remainingCounts, classIndex);
            if (remaining == 0)
                continue;
            --remaining;
            dealt = true;
            const WeightClassRows& rows = kClassRows[classIndex];
            OpposingLanceEntry entry;
            // Read before the push, the size is the index this entry is about to get.
            entry.slot = lance.entries.size();
            entry.classIndex = static_cast<std::uint8_t>(classIndex);
            entry.classCode = static_cast<std::uint8_t>(classIndex + 3);
            entry.weightClass = rows.weightClass;
            entry.firstRow = rows.firstRow;
            entry.lastRow = rows.lastRow;
            for (std::uint8_t row = rows.firstRow; row <= rows.lastRow; ++row)
                entry.candidateIds.push_back(catalogIdentifier(row));
            entry.originalSlot = static_cast<std::uint8_t>(entry.slot + 4);
            entry.ordinal = static_cast<std::uint8_t>(entry.slot);
            lance.entries.push_back(std::move(entry));
            if (lance.entries.size() >= lance.maxEntries)
                return lance;
        }
        if (!dealt)
            return lance;
    }
}

OpposingLance rollOpposingLance(ForceCounts counts, DroskRng& rng, std::string_view contextTag) {
    OpposingLance lance = buildOpposingRoster(counts, contextTag);
    lance.chassisRolled = true;
    for (OpposingLanceEntry& entry : lance.entries) {
        const std::uint8_t row = rolledRow(entry.weightClass, rng.draw(128));
        entry.droskTypeId = row;
        entry.typeChosen = true;
        entry.chassisId = catalogIdentifier(row);
    }
    return lance;
}

OppositionRoster buildOpposingSpawnPlan(const OpposingLance& lance, std::string_view contextTag) {
    // This refusal keeps the context tag, while a bad entry further down returns a roster without
    // even that, dropping the slots gathered so far.
    if (!lance.valid || !lance.chassisRolled)
        return emptyRoster(contextTag);
    OppositionRoster roster;
    roster.present = true;
    roster.sourceTag = std::string(contextTag);
    roster.proven = roster.ordered = roster.spawned = true;
    std::array<std::uint64_t, kChassisCatalogRows> countByRow{};
    for (const OpposingLanceEntry& entry : lance.entries) {
        // The row test must come before the count, since droskTypeId indexes countByRow.
        if (!entry.typeChosen || entry.chassisId.empty() || entry.droskTypeId >= kChassisCatalogRows)
            return OppositionRoster{};
        ++countByRow[entry.droskTypeId];
        roster.slots.push_back(
            {entry.slot, entry.droskTypeId, entry.chassisId, entry.originalSlot, entry.ordinal});
    }
    // Walking the rows in order gives one entry per chassis, sorted by row: slots with rows 5, 2,
    // 5 become row 2 once and row 5 twice.
    for (std::uint64_t row = 0; row < kChassisCatalogRows; ++row) {
        if (countByRow[row] != 0)
            roster.entries.push_back({row, catalogIdentifier(row), countByRow[row]});
    }
    return roster;
}

OppositionRoster finalOpposingRoster() {
    OppositionRoster roster;
    roster.present = true;
    roster.sourceTag = "original_drosk_special_context_63";
    roster.specialContext = 355;
    roster.missionSelector = 16;
    roster.proven = roster.ordered = roster.spawned = true;
    // The counts must agree with the slots below, three of row 7 and one of row 5. Row 7 stands
    // first here, unlike the ascending order of buildOpposingSpawnPlan, and comparing rosters
    // takes the order into account.
    roster.entries = {{7, "castovane", 3}, {5, "mordakel", 1}};
    roster.slots = {{0, 7, "castovane", 4, 0},
                    {1, 7, "castovane", 5, 1},
                    {2, 7, "castovane", 6, 2},
                    {3, 5, "mordakel", 7, 3}};
    return roster;
}

ForceCounts reduceForceLevels(ForceCounts counts, std::uint64_t stage) {
    const std::uint64_t r = std::min<std::uint64_t>(stage, 2);
    return {reducedCount(counts.heavy, r), reducedCount(counts.medium, r), reducedCount(counts.light, r)};
}
