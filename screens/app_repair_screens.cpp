/*
 * Draws the ammunition and repair pages of the mech lab and carries out repairs, one system at a
 * time or all at once. A mech's damage is handled in two forms: a byte record, in which 0 means
 * undamaged and which the prices and part rolls work on, and the exact state, into which the
 * finished repairs are copied step by step before it is applied to the mech. The two must be kept
 * in agreement, and they number the armour locations differently. Both repairs take the mech from
 * mechCursor, and the damage list is rebuilt whenever it is needed.
 */
#include <algorithm>
#include <array>

#include "campaign/app_rules.h"
#include "campaign/chassis_table.h"
#include "campaign/exact_state_repairs.h"
#include "campaign/gam_mech_record.h"
#include "campaign/mech_lab_rules.h"
#include "campaign/repair_rules.h"
#include "screens/chrome_panels.h"
#include "screens/frame_fills.h"
#include "screens/mech_page_drawing.h"
#include "screens/mech_picture.h"
#include "screens/number_text.h"
#include "screens/repair_actions.h"
#include "screens/text_drawing.h"
#include "shell/app.h"

namespace {

// Record bytes 0 to 9 are systems, 10 to 19 weapons, and the armour locations start at 20.
constexpr std::size_t kFirstArmorByte = 20;
constexpr std::size_t kArmorBytes = 9;

// The exact state keeps the last two armour locations in the other order.
std::uint64_t exactArmorLocation(std::size_t armorByte) {
    // Byte 22 becomes location 2, while byte 27 becomes 8 and byte 28 becomes 7.
    const std::size_t location = armorByte - kFirstArmorByte;
    return location == 7 ? 8 : location == 8 ? 7 : location;
}

void clearExactArmor(ExactMechState& state, std::string_view chassisId, std::uint64_t location) {
    // The level is set to 0 before the full repair, so that repair already sees the location
    // without armour damage.
    state.armorLevels[location] = 0;
    repairExactStateFull(state, chassisId, kRepairKindArmor, location);
}

// 14 for the selected entry's line, 12 for another line that costs something, 7 for the rest.
std::uint32_t repairColor(const App& app, const MechRecord& mech, std::uint32_t item) {
    // The cost is tested before the selection, so a line that costs nothing keeps colour 7 even
    // under the cursor.
    const GamMechRecord record = gamMechRecordOf(mech);
    if (repairItemCost(app.repairPrices, normaliseChassisType(mech.chassisType),
                       app.campaign.planetServiceFactor, item, record) == 0)
        return 7;
    const std::optional<DamagedSystem> selected = selectedDamagedSystem(app, mech);
    return selected && repairItemOf(*selected) == item ? 14 : 12;
}

// Assumes 6 pixels a character: 5 characters in a span of 38 from x 150 start at 150 + 38 - 30 =
// 158. A text wider than the span starts at its left edge and runs out to the right.
std::int32_t rightAligned(std::int32_t left, std::int32_t span, std::size_t length) {
    return left + std::max<std::int32_t>(0, span - 6 * static_cast<std::int32_t>(length));
}

}  // namespace

// Gives no entry for an undamaged mech. A cursor past the end stands for the last entry, so a list
// that has become shorter still yields a valid one.
std::optional<DamagedSystem> selectedDamagedSystem(const App& app, const MechRecord& mech) {
    const std::vector<DamagedSystem> list = damagedSystemList(mech);
    if (list.empty())
        return std::nullopt;
    return list[std::min<std::size_t>(app.cursors.repairCursor, list.size() - 1)];
}

// Uses the same price rule and arguments as repairSelectedSystem, so the cost on the page is the
// cost charged.
std::uint32_t systemRepairCost(const App& app, const MechRecord& mech, const DamagedSystem& entry) {
    return repairItemCost(app.repairPrices, normaliseChassisType(mech.chassisType),
                          app.campaign.planetServiceFactor, repairItemOf(entry), gamMechRecordOf(mech));
}

void App::drawExtraAmmoScreen() {
    drawMechLabBackdrop();
    auto text = [&](std::int32_t x, std::int32_t y, WideStringView line, std::uint32_t colour) {
        drawSmallText(frame, pics1Pictures, font6x6, x, y, line, colour);
    };
    const auto& kinds = ammunitionKindTable();

    fillRectColorIndex(frame, pics1Pictures, 6, 4, 84, 56, 8);
    drawFramePanel(frame, picsGPictures, 0, 0, 96, 64);
    // A cursor past the last kind keeps that last kind in the small panel.
    const AmmunitionKindRow& shown = kinds[std::min<std::size_t>(cursors.ammoCursor, kinds.size() - 1)];
    text(14, 12, shown.packName, 7);
    // The second test keeps a user count larger than the array from reading past its end.
    for (std::uint32_t i = 0; i < shown.userCount && i < shown.users.size(); ++i)
        text(14, 20 + 8 * static_cast<std::int32_t>(i), shown.users[i], 7);

    fillRectColorIndex(frame, pics1Pictures, 56, 108, 203, 82, 8);
    drawFramePanel(frame, picsGPictures, 50, 104, 215, 90);
    text(133, 110, u"BUY AMMO", 12);
    text(70, 122, u"AMMO TYPE", 12);
    text(150, 122, u"COST", 12);
    text(217, 122, u"IN HOLD", 12);
    for (std::size_t k = 0; k < kinds.size(); ++k) {
        const std::int32_t y = 134 + 6 * static_cast<std::int32_t>(k);
        text(70, y, kinds[k].packName, cursors.ammoCursor == k ? 14 : 7);
        const WideString price = formatGroupedNumber(kinds[k].unitPrice);
        text(rightAligned(150, 38, price.size()), y, price, 7);
        const WideString held = formatDecimal(campaign.ammoInHold[k]);
        text(rightAligned(217, 30, held.size()), y, held, 7);
    }
    // Cursor value 6 stands for DONE here, a fixed number that must follow the last ammunition
    // row.
    text(145, 174, u"DONE", cursors.ammoCursor == 6 ? 14 : 7);
    text(112, 185, u"WEALTH:", 12);
    text(168, 185, formatGroupedNumber(campaign.wealth), 7);
}

void App::drawRepairScreen() {
    // The mech reference below needs a valid index, so a stale cursor falls back to the review
    // list.
    if (cursors.mechCursor >= campaign.mechs.size()) {
        // The list draws without switching again, so this never loops.
        setScreen(ScreenId::MechReviewList, true);
        drawMechReviewList();
        return;
    }
    const MechRecord& mech = campaign.mechs[cursors.mechCursor];
    const MechPageCanvas canvas{frame, pics1Pictures, picsGPictures, font6x6};
    drawMechStatusBackground(canvas);
    drawMechNameHeading(canvas, mech);
    for (const DamageLine& line : kDamageLines) {
        drawLabelledLine(canvas, line.y, line.label, damageLineValue(mech, line.item),
                         repairColor(*this, mech, line.item));
    }
    drawLabelledLine(canvas, kDamageArmorLineY, u"ARMOR:", formatDecimal(mech.conditionPercent) + u" %",
                     repairColor(*this, mech, kRepairArmorItem));
    std::array<std::uint32_t, 10> slotColors{};
    // Weapon slots 0 to 9 are the repair items 11 to 20. An empty slot is not priced and stays in
    // colour 7.
    for (std::uint32_t slot = 0; slot < slotColors.size(); ++slot)
        slotColors[slot] = mech.weapons[slot].name.empty() ? 7 : repairColor(*this, mech, 11 + slot);
    drawWeaponConditionTable(canvas, mech, slotColors);

    auto text = [&](std::int32_t x, std::int32_t y, WideStringView line) {
        drawSmallText(frame, pics1Pictures, font6x6, x, y, line, 7);
    };
    text(73, 164, u"DONE");
    text(12, 173, u"COST OF REPAIR:");
    const std::optional<DamagedSystem> selected = selectedDamagedSystem(*this, mech);
    // With nothing damaged the page shows a cost of 0.
    const WideString cost = formatGroupedNumber(selected ? systemRepairCost(*this, mech, *selected) : 0);
    text(rightAligned(105, 60, cost.size()), 173, cost);
    text(12, 185, u"WEALTH:" + formatGroupedNumber(campaign.wealth));
    drawMechPicture(frame, pics1Pictures, picsGPictures, chassisPictures, mech);
}

// Takes the full price first, rolls which parts can be had, then pays back the price of what stays
// damaged: at 5000 with 1200 still damaged, the player pays 3800. The wealth test is against the
// full price, so a player who could afford just the available parts is turned away.
void repairAllSystems(App& app) {
    Campaign& campaign = app.campaign;
    if (app.cursors.mechCursor >= campaign.mechs.size())
        return;
    app.screenNotice.clear();
    MechRecord& mech = campaign.mechs[app.cursors.mechCursor];
    const std::int32_t price = mechRepairCost(app, mech);
    if (price == 0) {
        app.screenNotice = u"THIS MECH IS NOT DAMAGED.";
        return;
    }
    // The price is signed; without the lower bound of 0 a negative one would become a huge
    // unsigned amount.
    if (campaign.wealth < static_cast<std::uint64_t>(std::max(price, 0))) {
        app.screenNotice = u"YOU DON'T HAVE ENOUGH MONEY";
        return;
    }
    campaign.wealth -= static_cast<std::uint64_t>(std::max(price, 0));

    const ChassisType chassis = normaliseChassisType(mech.chassisType);
    const GamMechRecord before = gamMechRecordOf(mech);
    // The roll works on a copy, because the loop below compares both records to learn what was
    // repaired.
    GamMechRecord after = before;
    const bool partMissing =
        rollFullRepairAvailability(app.repairPrices, campaign.repairAvailability, chassis,
                                   app.currentPlanetTier(), after, app.campaignRng);
    // What stays damaged is paid back.
    campaign.wealth += static_cast<std::uint64_t>(
        std::max(mechRepairTotalCost(app.repairPrices, chassis, campaign.planetServiceFactor, after), 0));

    const std::string chassisId = chassisIdFromIndex(mech.chassisType).value_or(std::string());
    ExactMechState state = exactStateFromMech(mech, "campaign_full_repair");
    for (std::size_t i = 0; i < kGamMechRecordSize; ++i) {
        // Skips what was never damaged and what is still damaged after the roll.
        if (before[i] == 0 || after[i] != 0)
            continue;
        if (i >= kFirstArmorByte) {
            clearExactArmor(state, chassisId, exactArmorLocation(i));
            continue;
        }
        // Byte 13 is a weapon byte and becomes weapon field 3; byte 4 stays system field 4.
        const std::int32_t kind = i < 10 ? kRepairKindSystem : kRepairKindWeapon;
        const std::uint64_t field = i < 10 ? i : i - 10;
        // Takes one repair step for each damage level, so a byte of 2 takes two, before the full
        // repair of the field.
        for (std::uint8_t step = 0; step < before[i]; ++step)
            repairExactStateStep(state, chassisId, kind, field);
        repairExactStateFull(state, chassisId, kind, field);
    }
    applyExactMechState(mech, state);
    // Written after the exact state is applied, so that the record's armour values, in the
    // record's own order, are the ones that stay.
    for (std::size_t k = 0; k < kArmorBytes; ++k)
        mech.armorLevels[k] = after[kFirstArmorByte + k];
    // The detailed state is dropped when no part was missing; otherwise it is kept for the damage
    // that remains.
    if (!partMissing)
        mech.detailedState.reset();
    app.refreshMechCondition(mech);
    app.cursors.repairCursor = 0;
    app.screenNotice = partMissing ? u"NOT ALL PARTS WERE AVAILABLE." : u"ALL SYSTEMS ARE NOW FUNCTIONAL.";
}

// Repairs the entry under the cursor in a fixed order: roll for the part, check the price, take
// the item out of the record, then charge and let the time pass. Each early return comes before
// the charge, so a repair that does not happen costs neither money nor days.
void App::repairSelectedSystem() {
    const std::size_t index = cursors.mechCursor;
    if (index >= campaign.mechs.size())
        return;
    const std::optional<DamagedSystem> selected = selectedDamagedSystem(*this, campaign.mechs[index]);
    if (!selected)
        return;
    screenNotice.clear();
    const std::uint32_t item = repairItemOf(*selected);
    const MechRecord& mech = campaign.mechs[index];
    const ChassisType chassis = normaliseChassisType(mech.chassisType);
    // Armour needs no part and skips the roll.
    if (item != kRepairArmorItem) {
        // Weapon items follow the heat sinks and jump jets in the repair numbering but not among the
        // record's bytes.
        const std::uint32_t requestByte = item > kRepairArmorItem ? item - 1 : item;
        // Weapon item 11 asks for byte 10 and item 20 for byte 19; system items are passed
        // unchanged.
        if (!rollRepairItemAvailability(repairPrices, campaign.repairAvailability, chassis,
                                        currentPlanetTier(), requestByte, false, campaignRng)) {
            screenNotice = u"HAVE TO WAIT FOR PARTS";
            return;
        }
    }
    const GamMechRecord before = gamMechRecordOf(mech);
    const std::uint32_t cost =
        repairItemCost(repairPrices, chassis, campaign.planetServiceFactor, item, before);
    if (campaign.wealth < cost)
        return;
    GamMechRecord after = before;
    if (!takeRepairItem(after, item))
        return;

    const std::string chassisId = chassisIdFromIndex(mech.chassisType).value_or(std::string());
    ExactMechState state = exactStateFromMech(mech, "campaign_repair");
    if (item == kRepairArmorItem) {
        // One repair clears one armour location, the first whose byte has changed.
        for (std::size_t i = kFirstArmorByte; i < kGamMechRecordSize; ++i) {
            if (after[i] != before[i]) {
                clearExactArmor(state, chassisId, exactArmorLocation(i));
                break;
            }
        }
    } else if (item < kRepairArmorItem) {
        repairExactStateStep(state, chassisId, kRepairKindSystem, item);
    } else {
        repairExactStateStep(state, chassisId, kRepairKindWeapon, item - 11);
    }
    // The old rule puts 29 x the walker's index in the high byte, so a repair on one of the last
    // three walkers takes 256 half-days more; kept as the old game had it.
    const std::uint16_t halfDays = repairItemLevel(index, item, before);
    campaign.wealth -= cost;
    advanceCalendar(halfDays);

    // The calendar may have changed the mech list, so the index is tested and the reference taken
    // again. The earlier reference must not be used from here on.
    if (index >= campaign.mechs.size())
        return;
    MechRecord& repaired = campaign.mechs[index];
    applyExactMechState(repaired, state);
    refreshMechCondition(repaired);
    const std::vector<DamagedSystem> left = damagedSystemList(repaired);
    if (left.empty()) {
        cursors.repairCursor = 0;
        repaired.status = 0;
    } else {
        // Repairing the last of three entries leaves two, and the cursor moves from 2 to 1.
        cursors.repairCursor = std::min(cursors.repairCursor, static_cast<std::uint32_t>(left.size() - 1));
    }
}
