/*
 * Holds the fixed combat numbers of each chassis and weapon in constant tables and answers lookups
 * by identifier. Chassis queries share one linear search that throws with the caller's phrase when
 * the id is missing, and they hand back copies, so callers may change the result freely. The
 * factory loadout is the one query that joins tables: it walks a chassis' mount list and fills
 * each mount from the weapon table and the cooldown and projectile helpers. Weapon ids are
 * therefore the link between tables and must be spelled alike in each of them.
 */
#include "mechs/chassis_combat_tables.h"

#include <stdexcept>

namespace mech3d {
namespace {

// Wrapping the stored id in a string_view compares text rather than pointers; the match is exact
// and case-sensitive. The returned reference points into the table.
template <typename Row>
const Row& findRow(const Row* rows, std::size_t count, std::string_view id, const char* phrase) {
    for (std::size_t i = 0; i < count; ++i) {
        if (std::string_view(rows[i].id) == id)
            return rows[i];
    }
    throw std::runtime_error(phrase + std::string(id));
}

struct MobilityRow {
    const char* id;
    MechMobilityPreset values;
};

// Values follow the field order of MechMobilityPreset: talvek has speed 118, jump range 150, jump
// rating 3, speed rating 66, height 600, acceleration 6, capacity 72 and 3 jets. The brenlet and
// grathmoor rows exist in this table alone, so the other chassis lookups throw for them.
constexpr MobilityRow kMobility[] = {
    {"kestrin", {129, 0, 0, 72, 500, 0, 0, 0}},   {"brenlet", {95, 180, 6, 0, 0, 0, 0, 0}},
    {"talvek", {118, 150, 3, 66, 600, 6, 72, 3}}, {"ostrevan", {97, 180, 6, 54, 700, 6, 72, 2}},
    {"dravelin", {86, 90, 3, 48, 700, 5, 72, 3}}, {"grathmoor", {86, 150, 5, 0, 0, 0, 0, 0}},
    {"tessarin", {64, 0, 0, 36, 800, 0, 0, 0}},   {"mordakel", {64, 0, 0, 36, 800, 0, 0, 0}},
    {"skellion", {64, 0, 0, 36, 900, 0, 0, 0}},   {"castovane", {64, 0, 0, 36, 960, 0, 0, 0}},
};

// ammunitionKind indexes the six-count ammunition lists, so it must keep their order; -1 marks a
// weapon that uses none.
struct WeaponRow {
    const char* id;
    MechWeaponStats stats;
    const char* label;
    char rangeClass;
    std::int8_t ammunitionKind;
};

// The range class goes with the long range, the last of the seven stats: 4 is 'S', 10 is 'M', and
// 16 or more is 'L'. At 480 world units a step, the large laser's 16 steps reach 7680.
constexpr WeaponRow kWeapons[] = {
    {"small_laser", {3, 80, 1, 0, 2, 3, 4}, "S LAS", 'S', -1},
    {"medium_laser", {5, 240, 1, 0, 4, 7, 10}, "M LAS", 'M', -1},
    {"large_laser", {8, 640, 2, 0, 6, 11, 16}, "L LAS", 'L', -1},
    {"machine_gun", {2, 0, 1, 0, 2, 3, 4}, "MG", 'S', 5},
    {"qor", {10, 800, 3, 3, 7, 13, 19}, "QOR", 'L', -1},
    {"yw5", {5, 80, 4, 3, 7, 13, 19}, "YW/5", 'L', 0},
    {"tav5", {5, 160, 1, 6, 8, 15, 22}, "TAV5", 'L', 1},
    {"qen2", {2, 160, 1, 0, 4, 7, 10}, "QEN2", 'M', 2},
    {"qen4", {4, 240, 1, 0, 4, 7, 10}, "QEN4", 'M', 3},
    {"qen6", {6, 320, 2, 0, 4, 7, 10}, "QEN6", 'M', 4},
};

struct MountSpec {
    const char* weaponId;
    const char* location;
};

// count tells how many of the ten places are filled. The rest hold null pointers, so a reader must
// stop at count, and a chassis with more than ten mounts needs a larger array.
struct LoadoutRow {
    const char* id;
    std::size_t count;
    MountSpec mounts[10];
};

// Position in the list becomes the mount's slot number, so reordering entries renumbers the
// weapons. Each weapon id must have a row in kWeapons.
constexpr LoadoutRow kLoadouts[] = {
    {"kestrin", 3, {{"medium_laser", "CT"}, {"machine_gun", "RA"}, {"machine_gun", "LA"}}},
    {"talvek",
     5,
     {{"qen4", "CT"},
      {"medium_laser", "RA"},
      {"medium_laser", "RA"},
      {"medium_laser", "LA"},
      {"medium_laser", "LA"}}},
    {"ostrevan",
     5,
     {{"large_laser", "RA"},
      {"medium_laser", "RA"},
      {"medium_laser", "LA"},
      {"machine_gun", "LA"},
      {"machine_gun", "RA"}}},
    {"dravelin", 4, {{"yw5", "LT"}, {"tav5", "RT"}, {"qen2", "HD"}, {"medium_laser", "RA"}}},
    {"tessarin",
     6,
     {{"large_laser", "RA"},
      {"large_laser", "LA"},
      {"yw5", "RA"},
      {"yw5", "LA"},
      {"medium_laser", "RT"},
      {"medium_laser", "LT"}}},
    {"mordakel",
     9,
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
     5,
     {{"qor", "RA"}, {"qor", "LA"}, {"medium_laser", "RA"}, {"medium_laser", "LA"}, {"yw5", "RT"}}},
    {"castovane",
     10,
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

struct AmmunitionRow {
    const char* id;
    MechAmmunitionProfile profile;
};

// Rounds are non-zero for just those kinds the chassis' factory weapons use: dravelin mounts yw5,
// tav5 and qen2, so it fills places 0, 1 and 2 with 20, 24 and 50. A changed loadout needs this
// row checked too.
constexpr AmmunitionRow kAmmunition[] = {
    {"kestrin", {{0, 0, 0, 0, 0, 200}}},  {"talvek", {{0, 0, 0, 25, 0, 0}}},
    {"ostrevan", {{0, 0, 0, 0, 0, 200}}}, {"dravelin", {{20, 24, 50, 0, 0, 0}}},
    {"tessarin", {{20, 0, 0, 0, 0, 0}}},  {"mordakel", {{0, 0, 0, 0, 15, 200}}},
    {"skellion", {{20, 0, 0, 0, 0, 0}}},  {"castovane", {{0, 0, 0, 0, 30, 200}}},
};

struct CriticalRow {
    const char* id;
    MechCriticalProfile profile;
};

// Marks an unused jump jet place; location -1 is what tells it from a real one.
constexpr JumpJetCritical kNoJet{-1, 0};

// Each ammunition kind with rounds in kAmmunition has a location here. The filled jump jet entries
// match jumpJetCount in kMobility: ostrevan has two, with three slots each at codes 6 and 5, the
// right and left torso.
constexpr CriticalRow kCriticals[] = {
    {"kestrin", {{-1, -1, -1, -1, -1, 4}, {kNoJet, kNoJet, kNoJet}}},
    {"talvek",
     {{-1, -1, -1, 6, -1, -1}, {JumpJetCritical{6, 2}, JumpJetCritical{5, 2}, JumpJetCritical{4, 1}}}},
    {"ostrevan", {{-1, -1, -1, -1, -1, 4}, {JumpJetCritical{6, 3}, JumpJetCritical{5, 3}, kNoJet}}},
    {"dravelin",
     {{5, 6, 7, 4, -1, -1}, {JumpJetCritical{5, 1}, JumpJetCritical{6, 1}, JumpJetCritical{4, 1}}}},
    {"tessarin", {{4, -1, -1, -1, -1, -1}, {kNoJet, kNoJet, kNoJet}}},
    {"mordakel", {{-1, -1, -1, -1, 6, 4}, {kNoJet, kNoJet, kNoJet}}},
    {"skellion", {{5, -1, -1, -1, -1, -1}, {kNoJet, kNoJet, kNoJet}}},
    {"castovane", {{-1, -1, -1, -1, 5, 5}, {kNoJet, kNoJet, kNoJet}}},
};

struct DamageRow {
    const char* id;
    MechDamageProfile profile;
};

// Nine armour values, then eight internal ones. The two lists share indices only up to 4, because
// armour has the rear centre torso at 5: the left torso is armour[6] but internal[5].
constexpr DamageRow kDamage[] = {
    {"kestrin", {{4, 4, 8, 8, 10, 6, 8, 8, 16}, {3, 3, 4, 4, 6, 5, 5, 6}}},
    {"talvek", {{4, 4, 6, 6, 10, 11, 8, 8, 14}, {6, 6, 8, 8, 11, 8, 8, 6}}},
    {"ostrevan", {{10, 10, 15, 15, 23, 13, 18, 18, 18}, {7, 7, 11, 11, 14, 11, 11, 9}}},
    {"dravelin", {{16, 16, 16, 16, 23, 20, 18, 18, 27}, {3, 3, 4, 4, 6, 5, 5, 9}}},
    {"tessarin", {{15, 15, 12, 12, 22, 8, 15, 15, 24}, {10, 10, 14, 14, 20, 14, 14, 12}}},
    {"mordakel", {{20, 20, 15, 15, 22, 25, 17, 17, 36}, {11, 11, 15, 15, 22, 15, 15, 12}}},
    {"skellion", {{22, 22, 18, 18, 35, 26, 17, 17, 36}, {12, 12, 16, 16, 23, 16, 16, 12}}},
    {"castovane", {{24, 24, 26, 26, 40, 27, 28, 28, 36}, {14, 14, 18, 18, 27, 18, 18, 12}}},
};

// Takes the row count from the array type, so a table can grow without a separate size to update.
template <typename Row, std::size_t N>
const Row& lookup(const Row (&rows)[N], std::string_view id, const char* phrase) {
    return findRow(rows, N, id, phrase);
}

// The lasers and qor fall through to 30, and so does an unknown id, as nothing here fails.
std::uint16_t cooldownTenthsOf(std::string_view weaponId) {
    if (weaponId == "machine_gun")
        return 2;
    if (weaponId == "yw5" || weaponId == "tav5" || weaponId == "qen2" || weaponId == "qen4" ||
        weaponId == "qen6") {
        return 15;
    }
    return 30;
}

// The array position is the kind, and it agrees with ammunitionKind for these five weapons. The
// machine gun uses ammunition kind 5 but has no projectile, so it gives -1 here.
std::int8_t projectileKindOf(std::string_view weaponId) {
    constexpr const char* kProjectileWeapons[] = {"yw5", "tav5", "qen2", "qen4", "qen6"};
    for (std::int8_t kind = 0; kind < 5; ++kind) {
        if (weaponId == kProjectileWeapons[kind])
            return kind;
    }
    return -1;
}

std::array<std::uint16_t, 4> projectileValuesOf(std::int8_t kind) {
    constexpr std::array<std::uint16_t, 4> kValues[] = {
        {60, 57, 5, 0}, {40, 67, 6, 1}, {50, 28, 7, 1}, {50, 28, 8, 1}, {50, 28, 9, 1}};
    // Must come before the indexing, since -1 is the normal kind for lasers, qor and the machine
    // gun; they get four zeros.
    if (kind < 0 || kind > 4)
        return {0, 0, 0, 0};
    return kValues[kind];
}

// Returns null for an unknown id instead of throwing, which lets mechWeaponStats answer with
// zeros.
const WeaponRow* findWeapon(std::string_view weaponId) {
    for (const WeaponRow& row : kWeapons) {
        if (std::string_view(row.id) == weaponId)
            return &row;
    }
    return nullptr;
}

}  // namespace

MechMobilityPreset mechMobilityPreset(std::string_view chassisId) {
    return lookup(kMobility, chassisId, "unknown mech mobility preset: ").values;
}

MechWeaponStats mechWeaponStats(std::string_view weaponId) {
    const WeaponRow* row = findWeapon(weaponId);
    return row ? row->stats : MechWeaponStats{};
}

std::vector<MechWeaponMount> mechWeaponLoadout(std::string_view chassisId) {
    const LoadoutRow& row = lookup(kLoadouts, chassisId, "unknown mech weapon preset: ");
    std::vector<MechWeaponMount> mounts;
    mounts.reserve(row.count);
    for (std::size_t i = 0; i < row.count; ++i) {
        const MountSpec& recipe = row.mounts[i];
        // Used below without a null check, relying on each id in kLoadouts being present in
        // kWeapons.
        const WeaponRow* weapon = findWeapon(recipe.weaponId);
        MechWeaponMount mount;
        mount.slot = static_cast<std::uint8_t>(i);
        mount.weaponId = recipe.weaponId;
        mount.label = weapon->label;
        mount.location = recipe.location;
        mount.rangeClass = static_cast<std::uint8_t>(weapon->rangeClass);
        mount.ammunitionKind = weapon->ammunitionKind;
        mount.cooldownTenths = cooldownTenthsOf(recipe.weaponId);
        mount.stats = mechWeaponStats(recipe.weaponId);
        mount.projectileKind = projectileKindOf(recipe.weaponId);
        // Reads the kind set on the line before, so the two must stay in this order. Dravelin's
        // yw5 in slot 0 gets kind 0 and the values 60, 57, 5, 0.
        mount.projectileValues = projectileValuesOf(mount.projectileKind);
        mounts.push_back(std::move(mount));
    }
    return mounts;
}

MechAmmunitionProfile mechAmmunitionProfile(std::string_view chassisId) {
    return lookup(kAmmunition, chassisId, "unknown mech ammunition profile: ").profile;
}

MechCriticalProfile mechCriticalProfile(std::string_view chassisId) {
    return lookup(kCriticals, chassisId, "unknown mech critical profile: ").profile;
}

MechDamageProfile mechDamageProfile(std::string_view chassisId, bool legBonus) {
    // Works on a copy, so the bonus never reaches the table and cannot build up over repeated
    // calls.
    MechDamageProfile profile = lookup(kDamage, chassisId, "unknown mech damage profile: ").profile;
    if (legBonus) {
        for (std::size_t leg = 2; leg <= 3; ++leg) {
            // Integer division drops the fraction, and a value below 4 would gain nothing.
            // Talvek's legs go from 6 to 7 in armour (6 / 4 is 1) and from 8 to 10 in internal
            // structure. The cast is there because the sum is computed as int.
            profile.armour[leg] = static_cast<std::uint16_t>(profile.armour[leg] + profile.armour[leg] / 4);
            profile.internal[leg] =
                static_cast<std::uint16_t>(profile.internal[leg] + profile.internal[leg] / 4);
        }
    }
    return profile;
}

}  // namespace mech3d
