/*
 * Compares the chassis lookups for mobility, weapons, ammunition, critical locations and damage
 * with rows written out by hand. Ten chassis have a mobility row, but just the eight in kModelled
 * have the combat tables, and asking for another throws an error naming the id. The tables depend
 * on one another: a mount's ammunition kind is the column to read in the rounds and location rows,
 * and the jump jets in the critical profile must agree with the mobility count. Rows for the eight
 * chassis follow the order of kModelled.
 */
#include <gtest/gtest.h>

#include "tests/support/error_text.h"

#include <array>
#include <stdexcept>
#include <string>
#include <vector>

#include "mechs/chassis_combat_tables.h"

namespace {

using namespace mech3d;

using testsupport::errorOf;

// The rows below are copied from the chassis tables' description, not from the code.
const char* const kModelled[] = {"kestrin",  "talvek",   "ostrevan", "dravelin",
                                 "tessarin", "mordakel", "skellion", "castovane"};

TEST(ChassisCombatTables, MobilityRowsIncludingTheMarketOnlyChassis) {
    // The eight numbers follow the order in which the loop below packs the preset's fields: for
    // talvek, 118 is the maximum speed, 150 the jump range and the closing 3 the jump jet count.
    // For brenlet and grathmoor the last five are 0, so a zero height there does not mean the
    // lookup failed.
    const std::pair<const char*, std::array<std::int32_t, 8>> rows[] = {
        {"kestrin", {129, 0, 0, 72, 500, 0, 0, 0}},   {"brenlet", {95, 180, 6, 0, 0, 0, 0, 0}},
        {"talvek", {118, 150, 3, 66, 600, 6, 72, 3}}, {"ostrevan", {97, 180, 6, 54, 700, 6, 72, 2}},
        {"dravelin", {86, 90, 3, 48, 700, 5, 72, 3}}, {"grathmoor", {86, 150, 5, 0, 0, 0, 0, 0}},
        {"tessarin", {64, 0, 0, 36, 800, 0, 0, 0}},   {"mordakel", {64, 0, 0, 36, 800, 0, 0, 0}},
        {"skellion", {64, 0, 0, 36, 900, 0, 0, 0}},   {"castovane", {64, 0, 0, 36, 960, 0, 0, 0}},
    };
    for (const auto& [id, v] : rows) {
        SCOPED_TRACE(id);
        const MechMobilityPreset m = mechMobilityPreset(id);
        // Packing the fields into one array gives a single comparison per chassis. A new preset
        // field has to be added here and to the rows in the same place.
        EXPECT_EQ((std::array<std::int32_t, 8>{m.originalMaxSpeed, m.jumpRange, m.jumpRating, m.speedRating,
                                               m.originalHeight, m.originalJumpAcceleration, m.jumpCapacity,
                                               m.jumpJetCount}),
                  v);
    }
    // Ids are matched with their letter case, and the message repeats the id exactly as it was
    // passed.
    EXPECT_EQ(errorOf([] { mechMobilityPreset("Kestrin"); }), "unknown mech mobility preset: Kestrin");
}

TEST(ChassisCombatTables, WeaponStatisticsAndUnknownWeapons) {
    // The values are in the member order of MechWeaponStats. The fourth is the minimum range, 3
    // for qor and 6 for tav5, and 0 where a weapon has none.
    const std::pair<const char*, MechWeaponStats> rows[] = {
        {"small_laser", {3, 80, 1, 0, 2, 3, 4}},    {"medium_laser", {5, 240, 1, 0, 4, 7, 10}},
        {"large_laser", {8, 640, 2, 0, 6, 11, 16}}, {"machine_gun", {2, 0, 1, 0, 2, 3, 4}},
        {"qor", {10, 800, 3, 3, 7, 13, 19}},        {"yw5", {5, 80, 4, 3, 7, 13, 19}},
        {"tav5", {5, 160, 1, 6, 8, 15, 22}},        {"qen2", {2, 160, 1, 0, 4, 7, 10}},
        {"qen4", {4, 240, 1, 0, 4, 7, 10}},         {"qen6", {6, 320, 2, 0, 4, 7, 10}},
    };
    for (const auto& [id, stats] : rows)
        EXPECT_EQ(mechWeaponStats(id), stats) << id;
    // Unlike the chassis lookups, an unknown weapon does not throw but returns default statistics.
    // A misspelled id in a loadout would therefore show up as an empty weapon, not as an error.
    EXPECT_EQ(mechWeaponStats("plasma_lance"), MechWeaponStats{});
    EXPECT_EQ(mechWeaponStats("QOR"), MechWeaponStats{});
}

TEST(ChassisCombatTables, LoadoutsBySlot) {
    // The position in each list is the slot number, so the order matters and repeats are separate
    // mounts: talvek's two medium lasers in RA are slots 1 and 2. Lengths run from 3 for kestrin
    // to 10 for castovane.
    const std::pair<const char*, std::vector<std::pair<const char*, const char*>>> rows[] = {
        {"kestrin", {{"medium_laser", "CT"}, {"machine_gun", "RA"}, {"machine_gun", "LA"}}},
        {"talvek",
         {{"qen4", "CT"},
          {"medium_laser", "RA"},
          {"medium_laser", "RA"},
          {"medium_laser", "LA"},
          {"medium_laser", "LA"}}},
        {"ostrevan",
         {{"large_laser", "RA"},
          {"medium_laser", "RA"},
          {"medium_laser", "LA"},
          {"machine_gun", "LA"},
          {"machine_gun", "RA"}}},
        {"dravelin", {{"yw5", "LT"}, {"tav5", "RT"}, {"qen2", "HD"}, {"medium_laser", "RA"}}},
        {"tessarin",
         {{"large_laser", "RA"},
          {"large_laser", "LA"},
          {"yw5", "RA"},
          {"yw5", "LA"},
          {"medium_laser", "RT"},
          {"medium_laser", "LT"}}},
        {"mordakel",
         {{"qor", "RA"},
          {"qor", "LA"},
          {"qen6", "RT"},
          {"medium_laser", "RT"},
          {"medium_laser", "LT"},
          {"small_laser", "RT"},
          {"small_laser", "LT"},
          {"machine_gun", "RT"},
          {"machine_gun", "LT"}}},
        {"skellion",
         {{"qor", "RA"}, {"qor", "LA"}, {"medium_laser", "RA"}, {"medium_laser", "LA"}, {"yw5", "RT"}}},
        {"castovane",
         {{"qor", "RA"},
          {"medium_laser", "RT"},
          {"medium_laser", "RT"},
          {"medium_laser", "RT"},
          {"machine_gun", "LA"},
          {"machine_gun", "LA"},
          {"qen6", "LT"},
          {"medium_laser", "LT"},
          {"medium_laser", "LT"},
          {"medium_laser", "LT"}}},
    };
    // Label, range class, ammunition kind, cooldown, projectile kind and values per weapon.
    struct WeaponFacts {
        const char* id;
        const char* label;
        // The table stores the letter's character code, so the comparison below casts it to an
        // unsigned byte.
        char rangeClass;
        // The column of this weapon in the ammunition rows, or -1 if it uses none. For example,
        // qen4 has kind 3, and talvek, which carries it, has its 25 rounds in column 3.
        int ammunition;
        // Counted in tenths, so 30 is 3.0 and the machine gun's 2 is 0.2.
        int cooldown;
        // Equals the ammunition kind for the weapons that have a projectile. The machine gun uses
        // ammunition kind 5 but has -1 here, so one number cannot be derived from the other.
        int projectile;
        std::array<std::uint16_t, 4> values;
    };
    // Rows are found by id, so their order is free, but each weapon named in the loadouts above
    // needs one, or its label and kinds go unchecked.
    const WeaponFacts facts[] = {
        {"medium_laser", "M LAS", 'M', -1, 30, -1, {0, 0, 0, 0}},
        {"large_laser", "L LAS", 'L', -1, 30, -1, {0, 0, 0, 0}},
        {"small_laser", "S LAS", 'S', -1, 30, -1, {0, 0, 0, 0}},
        {"machine_gun", "MG", 'S', 5, 2, -1, {0, 0, 0, 0}},
        {"qor", "QOR", 'L', -1, 30, -1, {0, 0, 0, 0}},
        {"yw5", "YW/5", 'L', 0, 15, 0, {60, 57, 5, 0}},
        {"tav5", "TAV5", 'L', 1, 15, 1, {40, 67, 6, 1}},
        {"qen2", "QEN2", 'M', 2, 15, 2, {50, 28, 7, 1}},
        {"qen4", "QEN4", 'M', 3, 15, 3, {50, 28, 8, 1}},
        {"qen6", "QEN6", 'M', 4, 15, 4, {50, 28, 9, 1}},
    };
    for (const auto& [id, mounts] : rows) {
        const std::vector<MechWeaponMount> loadout = mechWeaponLoadout(id);
        // Stops the test on a wrong count, because the loop below indexes the loadout by the
        // expected length.
        ASSERT_EQ(loadout.size(), mounts.size()) << id;
        for (std::size_t i = 0; i < mounts.size(); ++i) {
            SCOPED_TRACE(std::string(id) + " slot " + std::to_string(i));
            const MechWeaponMount& mount = loadout[i];
            EXPECT_EQ(mount.slot, i);
            EXPECT_EQ(mount.weaponId, mounts[i].first);
            EXPECT_EQ(mount.location, mounts[i].second);
            // The mount carries its own copy of the statistics; this ties it to the lookup by id,
            // whose numbers the previous test checks.
            EXPECT_EQ(mount.stats, mechWeaponStats(mount.weaponId));
            for (const WeaponFacts& fact : facts) {
                if (mount.weaponId != fact.id)
                    continue;
                EXPECT_EQ(mount.label, fact.label);
                EXPECT_EQ(mount.rangeClass, static_cast<std::uint8_t>(fact.rangeClass));
                EXPECT_EQ(mount.ammunitionKind, fact.ammunition);
                EXPECT_EQ(mount.cooldownTenths, fact.cooldown);
                EXPECT_EQ(mount.projectileKind, fact.projectile);
                EXPECT_EQ(mount.projectileValues, fact.values);
            }
        }
    }
    // Slots 4 and 5 are two machine guns in the same arm. Spelling their values out again keeps
    // this case checked without the search through the facts.
    const std::vector<MechWeaponMount> castovane = mechWeaponLoadout("castovane");
    EXPECT_EQ(castovane[4].weaponId, "machine_gun");
    EXPECT_EQ(castovane[5].ammunitionKind, 5);
    EXPECT_EQ(castovane[5].projectileKind, -1);
    EXPECT_EQ(castovane[5].cooldownTenths, 2);
    EXPECT_EQ(mechWeaponLoadout("dravelin")[1].stats.minimumRange, 6);
    // brenlet has a mobility row but no loadout, so a chassis that passes the mobility lookup can
    // still fail here.
    EXPECT_EQ(errorOf([] { mechWeaponLoadout("brenlet"); }), "unknown mech weapon preset: brenlet");
}

TEST(ChassisCombatTables, AmmunitionAndCriticalProfiles) {
    // Columns are ammunition kinds. dravelin's 20, 24 and 50 are for its yw5, tav5 and qen2, and
    // the 200 in the last column belongs to chassis with machine guns.
    const std::array<std::array<std::uint16_t, 6>, 8> rounds = {{{0, 0, 0, 0, 0, 200},
                                                                 {0, 0, 0, 25, 0, 0},
                                                                 {0, 0, 0, 0, 0, 200},
                                                                 {20, 24, 50, 0, 0, 0},
                                                                 {20, 0, 0, 0, 0, 0},
                                                                 {0, 0, 0, 0, 15, 200},
                                                                 {20, 0, 0, 0, 0, 0},
                                                                 {0, 0, 0, 0, 30, 200}}};
    // The same columns as the rounds, with -1 for no location. Two kinds may share a place, as
    // castovane's last two do in 5. A location does not imply rounds: dravelin has location 4 for
    // kind 3 with 0 rounds, so code must read the count as well.
    const std::array<std::array<std::int8_t, 6>, 8> ammoLocations = {{{-1, -1, -1, -1, -1, 4},
                                                                      {-1, -1, -1, 6, -1, -1},
                                                                      {-1, -1, -1, -1, -1, 4},
                                                                      {5, 6, 7, 4, -1, -1},
                                                                      {4, -1, -1, -1, -1, -1},
                                                                      {-1, -1, -1, -1, 6, 4},
                                                                      {5, -1, -1, -1, -1, -1},
                                                                      {-1, -1, -1, -1, 5, 5}}};
    // A negative location marks an unused jump jet entry; the array has three entries for every
    // chassis, with the used ones first.
    const JumpJetCritical none{-1, 0};
    const std::array<std::array<JumpJetCritical, 3>, 8> jets = {{{none, none, none},
                                                                 {{{6, 2}, {5, 2}, {4, 1}}},
                                                                 {{{6, 3}, {5, 3}, none}},
                                                                 {{{5, 1}, {6, 1}, {4, 1}}},
                                                                 {none, none, none},
                                                                 {none, none, none},
                                                                 {none, none, none},
                                                                 {none, none, none}}};
    for (std::size_t i = 0; i < 8; ++i) {
        SCOPED_TRACE(kModelled[i]);
        EXPECT_EQ(mechAmmunitionProfile(kModelled[i]).rounds, rounds[i]);
        const MechCriticalProfile critical = mechCriticalProfile(kModelled[i]);
        EXPECT_EQ(critical.ammunitionLocation, ammoLocations[i]);
        EXPECT_EQ(critical.jumpJets, jets[i]);
        int used = 0;
        for (const JumpJetCritical& jet : critical.jumpJets)
            used += jet.location >= 0 ? 1 : 0;
        // Counting the entries with a location must give the count from the mobility table: 3 for
        // talvek and dravelin, 2 for ostrevan and 0 for the other five. Adding a jet means
        // changing both tables.
        EXPECT_EQ(used, mechMobilityPreset(kModelled[i]).jumpJetCount);
    }
    EXPECT_EQ(errorOf([] { mechAmmunitionProfile("grathmoor"); }),
              "unknown mech ammunition profile: grathmoor");
    EXPECT_EQ(errorOf([] { mechCriticalProfile("brenlet"); }), "unknown mech critical profile: brenlet");
}

TEST(ChassisCombatTables, DamageProfilesAndTheLegBonus) {
    // Nine armour values per chassis, one more than the internal structure has below. Columns 2
    // and 3 are the legs, the two that the bonus raises.
    const std::array<std::array<std::uint16_t, 9>, 8> armour = {{{4, 4, 8, 8, 10, 6, 8, 8, 16},
                                                                 {4, 4, 6, 6, 10, 11, 8, 8, 14},
                                                                 {10, 10, 15, 15, 23, 13, 18, 18, 18},
                                                                 {16, 16, 16, 16, 23, 20, 18, 18, 27},
                                                                 {15, 15, 12, 12, 22, 8, 15, 15, 24},
                                                                 {20, 20, 15, 15, 22, 25, 17, 17, 36},
                                                                 {22, 22, 18, 18, 35, 26, 17, 17, 36},
                                                                 {24, 24, 26, 26, 40, 27, 28, 28, 36}}};
    // Columns 2 and 3 are the legs here as well, so the bonus loop can use the same test for both
    // arrays.
    const std::array<std::array<std::uint16_t, 8>, 8> internal = {{{3, 3, 4, 4, 6, 5, 5, 6},
                                                                   {6, 6, 8, 8, 11, 8, 8, 6},
                                                                   {7, 7, 11, 11, 14, 11, 11, 9},
                                                                   {3, 3, 4, 4, 6, 5, 5, 9},
                                                                   {10, 10, 14, 14, 20, 14, 14, 12},
                                                                   {11, 11, 15, 15, 22, 15, 15, 12},
                                                                   {12, 12, 16, 16, 23, 16, 16, 12},
                                                                   {14, 14, 18, 18, 27, 18, 18, 12}}};
    for (std::size_t i = 0; i < 8; ++i) {
        SCOPED_TRACE(kModelled[i]);
        const MechDamageProfile plain = mechDamageProfile(kModelled[i], false);
        EXPECT_EQ(plain.armour, armour[i]);
        EXPECT_EQ(plain.internal, internal[i]);
        const MechDamageProfile bonus = mechDamageProfile(kModelled[i], true);
        for (std::size_t k = 0; k < 9; ++k) {
            // The bonus is a quarter of the plain value with the fraction dropped, and it is
            // worked out per leg: talvek's 6 becomes 6 + 1 = 7. The other columns must stay
            // exactly as they were.
            EXPECT_EQ(bonus.armour[k], (k == 2 || k == 3) ? armour[i][k] + armour[i][k] / 4 : armour[i][k]);
        }
        for (std::size_t k = 0; k < 8; ++k) {
            EXPECT_EQ(bonus.internal[k],
                      (k == 2 || k == 3) ? internal[i][k] + internal[i][k] / 4 : internal[i][k]);
        }
    }
    // Fixed results guard the formula itself, since the loop above would repeat a mistake in it.
    // Kestrin's leg armour goes from 8 to 10 and its structure from 4 to 5.
    const MechDamageProfile kestrin = mechDamageProfile("kestrin", true);
    EXPECT_EQ(kestrin.armour[2], 10);
    EXPECT_EQ(kestrin.internal[3], 5);
    const MechDamageProfile castovane = mechDamageProfile("castovane", true);
    EXPECT_EQ(castovane.armour[3], 32);
    // Shows the rounding: 18 / 4 is 4 in integers, so the structure becomes 22.
    EXPECT_EQ(castovane.internal[2], 22);
    EXPECT_EQ(errorOf([] { mechDamageProfile("brenlet", false); }), "unknown mech damage profile: brenlet");
}

}  // namespace
