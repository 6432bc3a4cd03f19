/*
 * Holds the mech lab's trade, damage and condition rules, working on MechRecord and on the byte
 * record that gamMechRecordOf makes from it. A purchase tests the price against the wealth first,
 * then changes wealth and goods together or neither. The pre-damage functions take outputs of one
 * generator in a fixed order, so the same generator state gives the same damage. Condition, repair
 * cost and status are derived values, so refreshMechCondition has to run after the damage
 * functions.
 */
#include "campaign/mech_lab_rules.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

#include "campaign/repair_rules.h"

namespace {

// The row position is the ammunition kind that also indexes a walker's ammunition and the hold, so
// rows must not be reordered. The last number of a row is how many of its user names are filled.
constexpr std::array<AmmunitionKindRow, kMechAmmunitionKinds> kAmmunitionKinds = {{
    {u"YW 5-PKS", 285, {u"DRAVELIN", u"GRATHMOOR", u"TESSARIN", u"SKELLION"}, 4},
    {u"TAV 5-PKS", 1475, {u"DRAVELIN"}, 1},
    {u"QEN 2-PKS", 637, {u"BRENLET", u"DRAVELIN"}, 2},
    {u"QEN 4-PKS", 1274, {u"TALVEK"}, 1},
    {u"QEN 6-PKS", 2124, {u"GRATHMOOR", u"MORDAKEL", u"CASTOVANE"}, 3},
    {u"MACH GUN", 5, {u"KESTRIN", u"OSTREVAN", u"MORDAKEL", u"CASTOVANE"}, 4},
}};

// Record bytes that the condition counts: systems from 0, weapons from 10, armour 20..28.
constexpr std::size_t kFirstWeaponByte = kGamFirstWeaponByte;

std::uint32_t topBit(std::uint32_t draw) {
    return draw >> 31;
}

}  // namespace

const std::array<AmmunitionKindRow, kMechAmmunitionKinds>& ammunitionKindTable() {
    return kAmmunitionKinds;
}

std::uint32_t reloadCost(const MechRecord& mech) {
    const std::array<std::int32_t, kMechAmmunitionKinds> defaults = defaultAmmunitionLoadout(mech);
    std::uint64_t cost = 0;
    for (std::size_t kind = 0; kind < kMechAmmunitionKinds; ++kind) {
        if (defaults[kind] <= 0)
            continue;
        // Rounds above the default earn no credit against other kinds. With a default of 25 and 5
        // rounds left, kind 5 adds 20 x 5 = 100.
        const std::int64_t missing = std::int64_t{defaults[kind]} - mech.ammunition[kind];
        if (missing > 0)
            cost += static_cast<std::uint64_t>(missing) * kAmmunitionKinds[kind].unitPrice;
    }
    return static_cast<std::uint32_t>(
        std::min<std::uint64_t>(cost, std::numeric_limits<std::uint32_t>::max()));
}

bool reloadMech(std::uint64_t& wealth, MechRecord& mech) {
    const std::uint32_t cost = reloadCost(mech);
    if (cost == 0 || wealth < cost)
        return false;
    wealth -= cost;
    // The whole array is replaced, so a kind held above its default drops back to it.
    mech.ammunition = defaultAmmunitionLoadout(mech);
    return true;
}

bool buyAmmunitionPack(std::uint64_t& wealth, std::array<std::int32_t, kMechAmmunitionKinds>& hold,
                       std::uint64_t kind) {
    if (kind >= kMechAmmunitionKinds)
        throw std::out_of_range("ammunition kind");
    const std::uint32_t price = kAmmunitionKinds[kind].unitPrice;
    if (hold[kind] >= kHoldPackLimit || price == 0 || wealth < price)
        return false;
    wealth -= price;
    ++hold[kind];
    return true;
}

std::int32_t mechStatusOf(const MechRecord& mech) {
    // A detailed state that is neither destroyed nor disabled does not settle the status; the
    // system levels below are still tested.
    if (mech.detailedState && (mech.detailedState->destroyed || mech.detailedState->disabled))
        return 3;
    // Engine, gyros, sensors, life support and the two leg actuators.
    constexpr std::array<std::size_t, 6> kCritical = {0, 1, 2, 3, 6, 7};
    const bool out = std::any_of(kCritical.begin(), kCritical.end(),
                                 [&](std::size_t i) { return mech.systemLevels[i] >= 3; });
    return out ? 3 : 0;
}

MarketSlot marketSlotOfMech(const MarketTables& tables, const MechRecord& mech) {
    const ChassisType chassis = normaliseChassisType(mech.chassisType);
    MarketSlot slot;
    slot.chassis = static_cast<std::uint16_t>(chassis);
    slot.record = gamMechRecordOf(mech);
    const std::size_t entries = std::min<std::size_t>(tables.ammoKindCount[chassis], kChassisAmmoEntries);
    for (std::size_t i = 0; i < entries; ++i) {
        const std::uint16_t kind = tables.ammoKinds[chassis][i];
        slot.ammoKinds[i] = kind;
        // Clamping before the cast keeps a negative count from becoming a large unsigned one. With
        // a maximum of 20, 35 rounds are stored as 20 and -1 as 0.
        slot.ammoCounts[i] = static_cast<std::uint16_t>(
            std::clamp<std::int32_t>(mech.ammunition.at(kind), 0, tables.ammoMaximum[chassis][i]));
    }
    return slot;
}

void clampMarketView(std::uint64_t& cursor, std::uint64_t& scroll, std::uint64_t offers) {
    cursor = std::min(cursor, offers);
    // With 20 offers and scroll 0, cursor 15 moves the scroll to 4, which shows rows 4..15; cursor
    // 20 is DONE and shows rows 8..19. A cursor already in view leaves the scroll alone.
    if (cursor < offers) {
        if (cursor < scroll)
            scroll = cursor;
        else if (cursor >= scroll + kMarketListRows)
            scroll = cursor - (kMarketListRows - 1);
    } else {
        scroll = offers > kMarketListRows ? offers - kMarketListRows : 0;
    }
}

void damageRandomWeapon(MechRecord& mech, ConditionLevel state, PreDamageGenerator& generator) {
    // Collects the used slots without gaps, so the draw picks only among real weapons.
    std::array<std::size_t, 10> armed{};
    std::size_t count = 0;
    for (std::size_t slot = 0; slot < mech.weapons.size(); ++slot) {
        if (!mech.weapons[slot].name.empty())
            armed[count++] = slot;
    }
    if (count == 0)
        return;
    const auto draw = static_cast<std::uint32_t>(generator());
    // With slots 0, 2 and 5 armed, an output of 7 gives 7 % 3 = 1 and so slot 2. The state
    // replaces the old one, even a worse one.
    mech.weapons[armed[draw % count]].state = state;
}

void drawPreDamage(MechRecord& mech, PreDamageGenerator& generator) {
    damageRandomWeapon(mech, 1, generator);
    const auto next = [&generator] { return static_cast<std::uint32_t>(generator()); };
    // The top three bits pick the system: engine, gyros, sensors, life support, then the actuators.
    mech.systemLevels[(std::uint64_t{next()} * 8) >> 32] = 1;
    // The fixed 1 plus the top bit loses one or two heat sinks: a maximum of 10 leaves 9 or 8. The
    // outer max keeps a walker with none at 0.
    mech.heatSinks =
        std::max<std::int32_t>(0, mech.heatSinksMax - 1 - static_cast<std::int32_t>(topBit(next())));
    mech.jumpJets = std::max<std::int32_t>(0, mech.jumpJetsMax - static_cast<std::int32_t>(topBit(next())));

    // f uniform in 0..35: multiply by 36 and redraw while the low word falls below 2^32 mod 36.
    std::uint64_t product = 0;
    do {
        product = std::uint64_t{next()} * 36;
    } while (static_cast<std::uint32_t>(product) < 4);
    const std::int32_t g = 55 + static_cast<std::int32_t>(product >> 32);
    // g runs from 55 to 90, and the + 99 rounds 27 x g / 100 up. g = 55 gives 27 - 15 = 12 levels
    // of damage, g = 90 gives 27 - 25 = 2.
    std::int32_t damage = std::clamp(27 - (27 * g + 99) / 100, 0, 27);

    mech.armorLevels.fill(0);
    // Each section takes up to 3 levels before the next gets any: damage 7 becomes 3, 3, 1 and
    // then zeros.
    for (ConditionLevel& level : mech.armorLevels) {
        level = std::min(3, damage);
        damage -= level;
    }
}

std::int32_t conditionPercentFromSums(const std::array<std::uint8_t, 30>& chassisBytes, ChassisType chassis,
                                      const GamMechRecord& record) {
    if (chassis >= kChassisTypeCount)
        throw std::out_of_range("condition chassis type");
    // The 30 bytes are three rows of ten indexed by chassis: chassis 2 uses bytes 2, 12 and 22.
    const std::size_t systems = chassisBytes[chassis];
    const std::size_t weapons = chassisBytes[10 + chassis];
    // Both counts are checked here because the sums below index the record without a bounds check.
    if (systems > record.size() || kFirstWeaponByte + weapons > record.size())
        throw std::out_of_range("condition counts reach past the walker record");
    std::uint32_t sum = 0;
    for (std::size_t i = 0; i < systems; ++i)
        sum += record[i];
    for (std::size_t i = 0; i < weapons; ++i)
        sum += record[kFirstWeaponByte + i];
    for (std::size_t i = kGamFirstArmorByte; i < record.size(); ++i)
        sum += record[i];
    const std::uint32_t maximum = chassisBytes[20 + chassis];
    if (maximum == 0)
        return 0;
    // Holding the sum to the maximum keeps the unsigned subtraction from wrapping. A maximum of 80
    // with 20 levels of damage gives 60 x 100 / 80 = 75.
    return static_cast<std::int32_t>((maximum - std::min(maximum, sum)) * 100 / maximum);
}

void refreshMechCondition(MechRecord& mech, const RepairPriceTable& prices, std::uint16_t serviceFactor) {
    mechConditionPercent(mech);
    // The normalised chassis serves only the price calculation; mech.chassisType keeps its value.
    mech.repairCost = mechRepairTotalCost(prices, normaliseChassisType(mech.chassisType), serviceFactor,
                                          gamMechRecordOf(mech));
    mech.status = mechStatusOf(mech);
}
