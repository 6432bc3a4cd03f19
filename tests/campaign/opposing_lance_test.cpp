/*
 * Checks how force counts become a lance of at most four walkers, how chassis are rolled for it
 * and how it turns into a spawn plan. Counts come in the order heavy, medium, light. They are
 * dealt to slots first, then the generator picks a catalog row within each slot's class, and a
 * plan is present only for a valid, rolled lance. A roll advances the caller's generator, so its
 * final state is checked too.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "campaign/opposing_lance.h"

namespace {

std::vector<std::uint8_t> classesOf(const OpposingLance& lance) {
    std::vector<std::uint8_t> classes;
    for (const OpposingLanceEntry& entry : lance.entries)
        classes.push_back(entry.classIndex);
    return classes;
}

TEST(OpposingLance, RoundRobinDeal) {
    // The deal goes round the classes and takes one walker from each that still has some: heavy,
    // no medium, light, then heavy twice, hence 0, 2, 0, 0.
    const OpposingLance lance = buildOpposingRoster({3, 0, 1}, "ctx");
    EXPECT_TRUE(lance.valid);
    EXPECT_EQ(lance.contextTag, "ctx");
    EXPECT_FALSE(lance.chassisRolled);
    EXPECT_EQ(lance.maxEntries, 4u);
    EXPECT_EQ(classesOf(lance), (std::vector<std::uint8_t>{0, 2, 0, 0}));
    EXPECT_EQ(lance.forceCounts, (ForceCounts{3, 0, 1}));
    EXPECT_EQ(lance.remainingCounts, (ForceCounts{0, 0, 0}));
    for (std::size_t i = 0; i < lance.entries.size(); ++i) {
        const OpposingLanceEntry& entry = lance.entries[i];
        EXPECT_EQ(entry.slot, i);
        EXPECT_EQ(entry.originalSlot, i + 4);
        EXPECT_EQ(entry.ordinal, i);
        EXPECT_EQ(entry.classCode, entry.classIndex + 3);
        EXPECT_FALSE(entry.typeChosen);
    }
    const OpposingLanceEntry& light = lance.entries[1];
    EXPECT_EQ(light.weightClass, 2);
    EXPECT_EQ(light.firstRow, 0);
    EXPECT_EQ(light.lastRow, 1);
    EXPECT_EQ(light.candidateIds, (std::vector<std::string>{"kestrin", "talvek"}));
    EXPECT_EQ(lance.entries[0].candidateIds,
              (std::vector<std::string>{"tessarin", "mordakel", "skellion", "castovane"}));

    // Four slots take heavy, medium, light, heavy from 27 walkers, which leaves 7, 8 and 8.
    // Smaller forces give a shorter lance without padding, down to a valid one with no entries.
    EXPECT_EQ(classesOf(buildOpposingRoster({9, 9, 9}, "")), (std::vector<std::uint8_t>{0, 1, 2, 0}));
    EXPECT_EQ(buildOpposingRoster({9, 9, 9}, "").remainingCounts, (ForceCounts{7, 8, 8}));
    EXPECT_EQ(classesOf(buildOpposingRoster({0, 2, 0}, "")), (std::vector<std::uint8_t>{1, 1}));
    const OpposingLance none = buildOpposingRoster({0, 0, 0}, "none");
    EXPECT_TRUE(none.valid);
    EXPECT_TRUE(none.entries.empty());
}

TEST(OpposingLance, RollStaysInItsWeightClass) {
    DroskRng rng;
    for (int i = 0; i < 60; ++i) {
        const OpposingLance lance = rollOpposingLance({1, 1, 2}, rng, "roll");
        ASSERT_TRUE(lance.chassisRolled);
        for (const OpposingLanceEntry& entry : lance.entries) {
            ASSERT_TRUE(entry.typeChosen);
            ASSERT_GE(entry.droskTypeId, entry.firstRow);
            ASSERT_LE(entry.droskTypeId, entry.lastRow);
            // candidateIds starts at firstRow, so the row is made relative before indexing: heavy
            // row 5 is candidate 1, mordakel.
            ASSERT_EQ(entry.chassisId, entry.candidateIds[entry.droskTypeId - entry.firstRow]);
        }
    }
}

TEST(OpposingLance, RollUsesOneDrawOfBound128PerSlot) {
    DroskRng rng;
    DroskRng mirror = rng;
    const OpposingLance lance = rollOpposingLance({3, 0, 1}, rng, "t");
    const std::uint8_t firstRow[] = {4, 0, 4, 4};
    const std::uint8_t modulus[] = {4, 2, 4, 4};
    for (std::size_t i = 0; i < 4; ++i) {
        const std::uint16_t d = mirror.draw(128);
        // A draw lies in 0 to 127, so d >> 2 lies in 0 to 31 and each row of a class gets an equal
        // share. In a heavy slot d = 101 gives 25, 25 % 4 = 1, row 5.
        EXPECT_EQ(lance.entries[i].droskTypeId, firstRow[i] + (d >> 2) % modulus[i]) << i;
    }
    // Equal states show that the roll made these four draws and no further ones.
    EXPECT_EQ(rng, mirror);

    // A medium slot: rows 2 and 3.
    DroskRng a;
    DroskRng b = a;
    const std::uint16_t d = b.draw(128);
    EXPECT_EQ(rollOpposingLance({0, 1, 0}, a, "m").entries[0].droskTypeId, 2 + (d >> 2) % 2);
}

TEST(OpposingLance, GeneratorErrorsPassThrough) {
    DroskRng bad;
    // The highest cursor is 31, so the draw refuses this state. The zero words below pass that
    // check, but each round is rejected until the budget runs out, hence the other exception type.
    bad.cursorB = 40;
    EXPECT_THROW(rollOpposingLance({1, 0, 0}, bad, "x"), std::invalid_argument);
    DroskRng zero;
    zero.words.fill(0);
    EXPECT_THROW(rollOpposingLance({1, 0, 0}, zero, "x"), std::runtime_error);
    // No slot, no draw.
    DroskRng untouched;
    rollOpposingLance({0, 0, 0}, untouched, "x");
    EXPECT_EQ(untouched, DroskRng{});
}

TEST(OpposingLance, SpawnPlan) {
    DroskRng rng;
    const OpposingLance lance = rollOpposingLance({2, 1, 1}, rng, "lance");
    const OppositionRoster plan = buildOpposingSpawnPlan(lance, "plan");
    EXPECT_TRUE(plan.present);
    EXPECT_EQ(plan.sourceTag, "plan");
    EXPECT_TRUE(plan.proven && plan.ordered && plan.spawned);
    EXPECT_FALSE(plan.specialContext);
    EXPECT_FALSE(plan.missionSelector);
    ASSERT_EQ(plan.slots.size(), 4u);
    // Entries are grouped by catalog row in strictly rising order, so two heavy slots with the
    // same chassis share one entry with count 2. The counts must still add up to the four slots.
    std::uint64_t counted = 0;
    std::uint64_t previousRow = 0;
    for (std::size_t i = 0; i < plan.entries.size(); ++i) {
        const OppositionRosterEntry& entry = plan.entries[i];
        if (i > 0) {
            EXPECT_GT(entry.droskTypeId, previousRow);
        }
        previousRow = entry.droskTypeId;
        counted += entry.count;
    }
    EXPECT_EQ(counted, 4u);
    for (std::size_t i = 0; i < 4; ++i) {
        // Slots keep the deal order, unlike the grouped entries, and carry the numbers 4 to 7
        // beside the ordinals 0 to 3.
        EXPECT_EQ(plan.slots[i],
                  (OppositionRosterSlot{i, lance.entries[i].droskTypeId, lance.entries[i].chassisId,
                                        static_cast<std::uint8_t>(i + 4), static_cast<std::uint8_t>(i)}));
    }

    // No walkers: present, empty.
    DroskRng other;
    const OppositionRoster empty = buildOpposingSpawnPlan(rollOpposingLance({0, 0, 0}, other, ""), "e");
    EXPECT_TRUE(empty.present);
    EXPECT_TRUE(empty.entries.empty());
    EXPECT_TRUE(empty.slots.empty());

    // Not rolled, or not valid: not present, the tag kept.
    const OppositionRoster unrolled = buildOpposingSpawnPlan(buildOpposingRoster({1, 0, 0}, ""), "u");
    EXPECT_FALSE(unrolled.present);
    EXPECT_EQ(unrolled.sourceTag, "u");
    EXPECT_TRUE(unrolled.slots.empty());
    EXPECT_FALSE(buildOpposingSpawnPlan(OpposingLance{}, "v").present);

    // An entry without a chassis empties the whole roster, tag included.
    OpposingLance broken = lance;
    broken.entries[2].chassisId.clear();
    EXPECT_EQ(buildOpposingSpawnPlan(broken, "b"), OppositionRoster{});
    broken = lance;
    broken.entries[0].typeChosen = false;
    EXPECT_EQ(buildOpposingSpawnPlan(broken, "b"), OppositionRoster{});
}

TEST(OpposingLance, FinalRosterAndReducedForces) {
    const OppositionRoster roster = finalOpposingRoster();
    EXPECT_TRUE(roster.present);
    EXPECT_EQ(roster.sourceTag, "original_drosk_special_context_63");
    EXPECT_EQ(roster.specialContext, 355);
    EXPECT_EQ(roster.missionSelector, 16u);
    EXPECT_TRUE(roster.proven && roster.ordered && roster.spawned);
    // Row 7 comes before row 5, so this fixed roster does not follow the rising order of a spawn
    // plan. Its entries stand in the order in which the slots first use them.
    EXPECT_EQ(roster.entries, (std::vector<OppositionRosterEntry>{{7, "castovane", 3}, {5, "mordakel", 1}}));
    EXPECT_EQ(roster.slots, (std::vector<OppositionRosterSlot>{{0, 7, "castovane", 4, 0},
                                                               {1, 7, "castovane", 5, 1},
                                                               {2, 7, "castovane", 6, 2},
                                                               {3, 5, "mordakel", 7, 3}}));

    // Each expected count is a third of the input, rounded down: 255 gives 85 and 1 gives 0.
    // Second arguments of 0, 1 and 5 make no difference to the result.
    EXPECT_EQ(reduceForceLevels({9, 3, 0}, 0), (ForceCounts{3, 1, 0}));
    EXPECT_EQ(reduceForceLevels({9, 3, 0}, 1), (ForceCounts{3, 1, 0}));
    EXPECT_EQ(reduceForceLevels({9, 3, 0}, 5), (ForceCounts{3, 1, 0}));
    EXPECT_EQ(reduceForceLevels({4, 2, 1}, 2), (ForceCounts{1, 0, 0}));
    EXPECT_EQ(reduceForceLevels({255, 1, 3}, 1), (ForceCounts{85, 0, 1}));
}

}  // namespace
