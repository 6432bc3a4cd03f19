/*
 * Turns a line typed into the debug console into an immediate change of the campaign or the start
 * of a test battle. App::runDebugCommand takes the line, normalizes it, looks it up in the command
 * table and calls the handler with the App. Handlers share one signature, so commands that differ
 * only in a number or a chassis are template instances that pass it on to an App method. Results
 * are reported through the log.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "campaign/app_rules.h"
#include "gamedata/byte_strings.h"
#include "presentation/presentation_mode.h"
#include "screens/number_text.h"
#include "shell/app.h"
#include "shell/debug_commands.h"

namespace {

WideString decimalText(std::size_t number) {
    return widenBytes(std::to_string(number));
}

// The limit on owned walkers is not checked here, so callers compare with kMaxOwnedMechs first.
// The damage goes to the stored walker, hence after the push.
void addPreDamagedMech(App& app, ChassisType row) {
    app.campaign.mechs.push_back(makeMechFromChassis(row, -1));
    applyRandomPreDamage(app, app.campaign.mechs.back());
}

void cheatMouselook(App& app) {
    app.toggleMouselook();
}

// Wealth is replaced, not added to, so a richer campaign ends with less.
void cheatMoney(App& app) {
    app.campaign.wealth = 10000000;
    app.log(u"Cheat money applied. Wealth: " + formatGroupedNumber(app.campaign.wealth));
}

void cheatMechAll(App& app) {
    std::size_t added = 0;
    // Both bounds are tested before each walker, so a nearly full list takes the first rows only:
    // with room for two, rows 0 and 1.
    for (ChassisType row = 0; row < kChassisTypeCount && app.campaign.mechs.size() < kMaxOwnedMechs; ++row) {
        addPreDamagedMech(app, row);
        ++added;
    }
    app.log(u"Cheat mech_all applied. Added: " + decimalText(added) + u", owned mechs: " +
            decimalText(app.campaign.mechs.size()));
}

void cheatMonth(App& app) {
    // The crew is paid while the old date still stands; the news is listed again after the jump,
    // and only when its screen is showing.
    app.payCrew(1);
    jumpToNextMonth(app.campaign.date);
    if (app.screen == ScreenId::NewsNet)
        app.listAvailableNews();
    app.log(u"Cheat month applied. Date: " + app.dateText());
}

void cheatBattleTestOrders(App& app) {
    app.launchBattleTest("kestrin", 0, true);
    // The map opens even when the launch failed.
    app.battle.context.presentationMode = kPresentationCommandMap;
}

void cheatBattleTestFinalResult(App& app) {
    app.launchFinalBattleTest();
    if (app.battle.context.live)
        app.battle.context.tickLimit = BattleTickLimit{1, true};
}

// The level is a template argument because a handler receives nothing but the App; exp1 to exp4
// pass 0 to 3.
template <std::uint8_t Level>
void cheatExp(App& app) {
    app.cheatSetPilotSkill(Level);
}

template <std::uint8_t Rating>
void cheatRep(App& app) {
    app.cheatSetReputation(Rating);
}

// The template argument is the command's name: a walker command names itself in its log line.
template <ChassisType Row, const char* Name>
void cheatMech(App& app) {
    app.addCheatMech(Row, Name);
}

// Kind 0 is a plain battle, 1 a defeat, 2 a withdrawal and 3 one stopped at tick 1 without a
// terminal result.
template <std::int32_t Kind>
void cheatBattleTestKestrin(App& app) {
    app.launchBattleTest("kestrin", Kind, false);
}

template <const char* Chassis>
void cheatBattleTestIn(App& app) {
    app.launchBattleTest(Chassis, 0, false);
}

// A string literal cannot be a template argument, so the names are arrays with static storage. The
// table uses the same mech arrays as command names, which keeps the logged name equal to the typed
// one.
constexpr char kMechKestrin[] = "mech_kestrin";
constexpr char kMechTalvek[] = "mech_talvek";
constexpr char kMechOstrevan[] = "mech_ostrevan";
constexpr char kMechDravelin[] = "mech_dravelin";
constexpr char kMechTessarin[] = "mech_tessarin";
constexpr char kMechMordakel[] = "mech_mordakel";
constexpr char kMechSkellion[] = "mech_skellion";
constexpr char kMechCastovane[] = "mech_castovane";
constexpr char kOstrevan[] = "ostrevan";
constexpr char kCastovane[] = "castovane";

void launchFinalBattleTest(App& app) {
    app.launchFinalBattleTest();
}

// Built afresh for every line; the first entry whose name equals the line wins.
std::vector<DebugCommand> debugCommandTable() {
    return {
        {"mouselook", cheatMouselook},
        {"money", cheatMoney},
        {"exp1", cheatExp<0>},
        {"exp2", cheatExp<1>},
        {"exp3", cheatExp<2>},
        {"exp4", cheatExp<3>},
        {"mech_all", cheatMechAll},
        {kMechKestrin, cheatMech<0, kMechKestrin>},
        {kMechTalvek, cheatMech<2, kMechTalvek>},
        {kMechOstrevan, cheatMech<3, kMechOstrevan>},
        {kMechDravelin, cheatMech<4, kMechDravelin>},
        {kMechTessarin, cheatMech<6, kMechTessarin>},
        {kMechMordakel, cheatMech<7, kMechMordakel>},
        {kMechSkellion, cheatMech<8, kMechSkellion>},
        {kMechCastovane, cheatMech<9, kMechCastovane>},
        {"rep1", cheatRep<0>},
        {"rep2", cheatRep<1>},
        {"rep3", cheatRep<2>},
        {"rep4", cheatRep<3>},
        {"month", cheatMonth},
        {"battle_test", cheatBattleTestKestrin<0>},
        {"battle_test_orders", cheatBattleTestOrders},
        {"battle_test_medium", cheatBattleTestIn<kOstrevan>},
        {"battle_test_heavy", cheatBattleTestIn<kCastovane>},
        {"battle_test_defeat", cheatBattleTestKestrin<1>},
        {"battle_test_withdraw", cheatBattleTestKestrin<2>},
        {"battle_test_unsupported", cheatBattleTestKestrin<3>},
        {"battle_test_final", launchFinalBattleTest},
        {"battle_test_final_result", cheatBattleTestFinalResult},
    };
}

}  // namespace

void App::runDebugCommand() {
    // The line is taken out and cleared before anything runs, since a moved-from string has no
    // guaranteed content; a blank or unknown line is used up too.
    const WideString typed = std::move(consoleLine);
    consoleLine.clear();
    const std::string line = normalizeCommandText(typed);
    if (line.empty())
        return;
    log(u"> " + widenBytes(line));
    // The table must stay alive through the handler call, because the command found points into
    // it.
    const std::vector<DebugCommand> table = debugCommandTable();
    if (const DebugCommand* command = findDebugCommand(table, line)) {
        command->handler(*this);
        return;
    }
    log(u"Unknown debug command: " + widenBytes(line));
}

void App::addCheatMech(ChassisType row, std::string_view commandName) {
    const WideString name = widenBytes(commandName);
    // A full list is refused before anything is built, so the campaign stays unchanged.
    if (campaign.mechs.size() >= kMaxOwnedMechs) {
        log(u"Cheat " + name + u" ignored. Owned mech limit reached.");
        return;
    }
    addPreDamagedMech(*this, row);
    log(u"Cheat " + name + u" applied. Owned mechs: " + decimalText(campaign.mechs.size()));
}

void App::cheatSetPilotSkill(std::uint8_t level) {
    const std::size_t changed = setPilotSkills(campaign.pilots, campaign.pilotCandidates, level);
    log(u"Cheat exp applied. Hired pilots changed: " + decimalText(changed) + u", skill: " +
        WideString(cheatSkillWord(level)));
}

void App::cheatSetReputation(std::uint8_t rating) {
    campaign.reputationRating = static_cast<std::uint8_t>(std::min<std::uint8_t>(rating, 3));
    // The counter moves to the lowest value of the new rating; left alone, it could belong to
    // another rating.
    campaign.reputationCounter = reputationFloor(rating);
    log(u"Cheat reputation applied: " + WideString(reputationWord(rating)));
}
