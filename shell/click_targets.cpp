/*
 * Turns clicks at frame coordinates into actions on the battle stub, the market list, the repair
 * status and the debrief. The handlers compare the point with fixed ranges, store what was hit in
 * the shared `cursors`, and then call the App method that carries it out. The selection is stored
 * first because those methods receive no argument that names it.
 */
#include <algorithm>

#include "campaign/damaged_systems.h"
#include "campaign/gam_mech_record.h"
#include "campaign/repair_rules.h"
#include "shell/app.h"
#include "shell/click_hits.h"

namespace {

// The repair item of the page row at y: ten system rows, the armour row, ten weapon rows; -1 between.
std::int32_t repairItemAt(std::int32_t y) {
    // Rows are six pixels high: y = 30 gives item (30 - 18) / 6 = 2. The weapon rows continue the
    // numbering at 11, so y = 155 gives 11 + 59 / 6 = 20, the last item.
    if (within(y, 18, 77))
        return (y - 18) / 6;
    if (within(y, 78, 83))
        return static_cast<std::int32_t>(kRepairArmorItem);
    if (within(y, 96, 155))
        return 11 + (y - 96) / 6;
    return -1;
}

}  // namespace

void App::handleBattleStubClick(std::int32_t x, std::int32_t y) {
    if (battleIsLive() || !within(x, 82, 237))
        return;
    // Once an outcome is valid, only the row at y 164..179 reacts; the three option rows below are
    // not reached, so a click cannot choose a second outcome over it.
    if (battle.outcome.valid) {
        if (within(y, 164, 179))
            transferBattleStateToCampaign();
        return;
    }
    std::int32_t option = -1;
    if (within(y, 72, 87))
        option = 0;
    if (within(y, 96, 111))
        option = 1;
    if (within(y, 120, 135))
        option = 2;
    if (option < 0)
        return;
    cursors.stubCursor = static_cast<std::uint32_t>(option);
    chooseMissionStubOutcome();
}

void App::handleBuyListClick(std::int32_t x, std::int32_t y) {
    const std::uint64_t n = marketListingCount();
    if (n == 0) {
        if (!within(x, 52, 267) || !within(y, 82, 119))
            return;
        cursors.marketCursor = 0;
        cursors.labCursor = 2;
        setScreen(ScreenId::MechLabMenu, true);
        return;
    }
    // Limiting the scroll to n keeps the unsigned n - t from wrapping. With n = 30 and a scroll of
    // 25, five rows are shown and DONE is row 5, at y 110..119; the cursor then becomes 30, one
    // past the last listing.
    const std::uint64_t t = std::min(campaign.marketScroll, n);
    const auto shown = static_cast<std::int32_t>(std::min<std::uint64_t>(n - t, 12));
    if (!within(x, 92, 227) || y < 43 || y >= 43 + 10 * shown + 31)
        return;
    const std::int32_t row = listRowAt(y, 60, 10, shown + 1);
    if (row < 0)
        return;
    // The row after the visible ones is DONE, whatever the scroll.
    const std::uint64_t listing = row < shown ? std::min(n - 1, t + static_cast<std::uint64_t>(row)) : n;
    cursors.marketCursor = static_cast<std::uint32_t>(listing);
    openMarketMech();
}

void App::handleRepairStatusClick(std::int32_t x, std::int32_t y) {
    if (within(x, 72, 145) && within(y, 161, 172)) {
        setScreen(ScreenId::MechStatus, true);
        return;
    }
    // The cursor must be checked before it indexes `campaign.mechs` below, which also covers an
    // empty list.
    if (x > 170 || cursors.mechCursor >= campaign.mechs.size())
        return;
    const std::int32_t found = repairItemAt(y);
    if (found < 0)
        return;
    const auto item = static_cast<std::uint32_t>(found);
    const MechRecord& mech = campaign.mechs[cursors.mechCursor];
    const GamMechRecord record = gamMechRecordOf(mech);
    if (repairItemCost(repairPrices, mech.chassisType, campaign.planetServiceFactor, item, record) == 0)
        return;
    // Page rows stand for fixed items, but repairCursor is an index into the list of damaged
    // systems, so the item has to be looked up there. When several entries belong to one item, the
    // first is taken.
    const std::vector<DamagedSystem> list = damagedSystemList(mech);
    const auto itemMatches = [item](const DamagedSystem& system) { return repairItemOf(system) == item; };
    const auto entry = std::find_if(list.begin(), list.end(), itemMatches);
    if (entry == list.end())
        return;
    const auto index = static_cast<std::uint32_t>(entry - list.begin());
    // The first click on an item selects it and a second one repairs it. If the cursor is already
    // on the item, the first click repairs it at once.
    if (cursors.repairCursor == index) {
        repairSelectedSystem();
    } else {
        cursors.repairCursor = index;
    }
}

void App::handleDebriefClick(std::int32_t x, std::int32_t y) {
    // For other debrief kinds a click anywhere leaves the debrief; the two text rows count only
    // after the commander's death.
    if (battle.debriefKind != DebriefKind::CommanderDied) {
        leaveMissionDebrief();
        return;
    }
    if (within(x, 43, 134) && within(y, 103, 109)) {
        cursors.debriefQuitSelected = false;
        loadGameResources();
        setScreen(ScreenId::CampaignMessage, true);
    } else if (within(x, 43, 94) && within(y, 110, 116)) {
        cursors.debriefQuitSelected = true;
        closeProgram();
    }
}
