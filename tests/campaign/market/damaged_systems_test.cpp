/*
 * Checks how a walker's damage becomes an ordered list of entries, and how an entry maps to a
 * repair item number and back.
 */
#include <gtest/gtest.h>

#include "campaign/damaged_systems.h"

namespace {

TEST(DamagedSystems, ListedInThePagesOrderWithWeaponsLast) {
    MechRecord mech;
    mech.weapons[0] = {u"LAS2", u"RA", 1};
    mech.weapons[1] = {u"", u"", 2};  // no weapon in the slot: never listed
    mech.weapons[3] = {u"MG", u"CT", 0};
    mech.weapons[4] = {u"MG", u"LT", 3};
    mech.systemLevels = {0, 2, 0, 0, 1, 0, 0, 3};  // gyros, left-arm and right-leg actuators
    mech.heatSinksMax = 10;
    mech.heatSinks = 9;
    mech.jumpJetsMax = 4;
    mech.jumpJets = 4;
    mech.armorLevels[6] = 1;
    // Heat sinks take entry 4, between systems 3 and 4, so system 4 is listed as 5 and system 7 as
    // 8. The jump jets, 4 of 4, give no entry, nor does weapon slot 3 with state 0.
    const std::vector<DamagedSystem> expected = {{1, 0}, {4, 0}, {5, 0}, {8, 0}, {10, 0}, {11, 0}, {11, 4}};
    EXPECT_EQ(damagedSystemList(mech), expected);

    EXPECT_TRUE(damagedSystemList(MechRecord{}).empty());
}

TEST(DamagedSystems, RepairItemsNumberWeaponsFrom11) {
    const std::pair<DamagedSystem, std::uint32_t> cases[] = {
        {{0, 0}, 0}, {{9, 0}, 9}, {{10, 0}, 10}, {{11, 0}, 11}, {{11, 9}, 20}};
    for (const auto& [entry, item] : cases) {
        EXPECT_EQ(repairItemOf(entry), item);
        EXPECT_EQ(damagedSystemOfItem(item), entry);
    }
}

}  // namespace
