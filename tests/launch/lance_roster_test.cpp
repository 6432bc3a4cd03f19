/*
 * Checks which owned walkers form the lance and which crew slots a finished battle reports back.
 * buildLanceRoster takes owned walkers, crew and chassis bytes, and its entries are compared by
 * crew slot and walker index. The two participation queries read a BattleSession and return
 * nothing until the part they read is marked ready.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "campaign/gam_mech_record.h"
#include "campaign/mech_lab_rules.h"
#include "launch/battle_participation.h"
#include "launch/lance_roster.h"
#include "presentation/battle_gl_viewport.h"
#include "tests/support/main_image_builder.h"

namespace {

// Slots not listed keep a default pilot record. The name ends in the slot digit, which lets a test
// tell whose name an entry took; slots index the array unchecked and must lie below
// kCrewSlotCount.
std::array<PilotRecord, kCrewSlotCount> crewOf(std::vector<std::size_t> engaged) {
    std::array<PilotRecord, kCrewSlotCount> pilots{};
    for (const std::size_t slot : engaged) {
        pilots[slot].engaged = true;
        pilots[slot].name = u"PILOT " + WideString(1, static_cast<char16_t>(u'0' + slot));
    }
    return pilots;
}

TEST(LanceRoster, TheFirstFourPilotedWalkersSortedByCrewSlot) {
    struct Case {
        std::string name;
        std::vector<std::pair<ChassisType, std::int32_t>> mechs;  // chassis, pilot slot
        std::vector<std::size_t> engaged;
        std::vector<std::pair<std::int32_t, std::int32_t>> lance;  // crew slot, walker index
    };
    // Selection comes before sorting. With pilot slots 2, 2, 1, 0, 3 the first four walkers are
    // taken, so walker 4 is left out although slot 3 has no other walker. Sorting by slot then
    // gives walkers 3, 2, 0, 1, and the two that share slot 2 keep their owned order.
    const Case cases[] = {
        {"owned order, then by slot",
         {{0, 3}, {2, 1}, {3, 0}, {4, 2}},
         {0, 1, 2, 3},
         {{0, 2}, {1, 1}, {2, 3}, {3, 0}}},
        {"five piloted walkers: the first four in owned order",
         {{0, 2}, {2, 2}, {3, 1}, {4, 0}, {6, 3}},
         {0, 1, 2, 3},
         {{0, 3}, {1, 2}, {2, 0}, {2, 1}}},
        {"no pilot, slot 4 and an empty slot are skipped", {{0, -1}, {2, 4}, {3, 2}, {4, 0}}, {0}, {{0, 3}}},
        {"the market-only chassis cannot fight", {{1, 0}, {5, 1}, {2, 2}}, {0, 1, 2}, {{2, 2}}},
        {"no walkers", {}, {0}, {}},
    };
    const std::array<std::uint8_t, 30> bytes = testsupport::defaultChassisOriginalBytes();
    for (const Case& c : cases) {
        std::vector<MechRecord> mechs;
        for (const auto& [chassis, slot] : c.mechs)
            mechs.push_back(makeMechFromChassis(chassis, slot));
        // The walker index is the position in this owned list, skipped walkers included: in the
        // third case only the last of four qualifies and it reports 3.
        const std::vector<LanceEntry> lance = buildLanceRoster(mechs, crewOf(c.engaged), bytes);
        std::vector<std::pair<std::int32_t, std::int32_t>> got;
        for (const LanceEntry& entry : lance)
            got.emplace_back(entry.crewSlot, entry.mechIndex);
        EXPECT_EQ(got, c.lance) << c.name;
    }
}

TEST(LanceRoster, AnEntryCarriesTheNamesAndBothConditions) {
    std::vector<MechRecord> mechs = {makeMechFromChassis(3, 1)};
    // The stored percentage is set apart from the armour damage on purpose: the entry must copy 64
    // as it is and work out the other condition from the record.
    mechs[0].conditionPercent = 64;
    mechs[0].armorLevels[2] = 2;
    const std::array<std::uint8_t, 30> bytes = testsupport::defaultChassisOriginalBytes();
    const std::vector<LanceEntry> lance = buildLanceRoster(mechs, crewOf({0, 1}), bytes);
    // Stops the test here if the roster is empty, since the checks below index its first entry.
    ASSERT_EQ(lance.size(), 1u);
    EXPECT_EQ(lance[0].pilotName, u"PILOT 1");
    EXPECT_EQ(lance[0].mechName, WideString(mechs[0].chassisName));
    EXPECT_EQ(lance[0].storedCondition, 64);
    EXPECT_EQ(lance[0].conditionPercent, conditionPercentFromSums(bytes, 3, gamMechRecordOf(mechs[0])));
    EXPECT_LT(lance[0].conditionPercent, 100);
    EXPECT_FALSE(lance[0].destroyed);
}

TEST(BattleParticipation, TheBoundSlotsOnceTheBindingIsReady) {
    BattleSession session;
    session.binding.boundParticipants.resize(3);
    session.binding.boundParticipants[0].crewSlot = 2;
    session.binding.boundParticipants[1].crewSlot = 0;
    // An unbound participant is left out even when its slot is valid, so slot 0 is absent from the
    // result.
    session.binding.boundParticipants[1].bound = false;
    session.binding.boundParticipants[2].crewSlot = 3;
    EXPECT_FALSE(boundCrewSlots(session));
    session.binding.ready = true;
    EXPECT_EQ(boundCrewSlots(session), (std::vector<std::int32_t>{2, 3}));
}

TEST(BattleParticipation, TheCasualtiesOnceTheReturnIsReady) {
    BattleSession session;
    // The flags are filled in before ready is set, which shows that the query goes by ready and
    // not by the content.
    session.mechStateReturn.crewCasualty = {false, true, false, true};
    EXPECT_FALSE(returnedCasualties(session));
    session.mechStateReturn.ready = true;
    EXPECT_EQ(returnedCasualties(session), (std::array<std::uint8_t, 4>{0, 1, 0, 1}));
}

}  // namespace
