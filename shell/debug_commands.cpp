/*
 * Cleans a console line, finds its command in a table, and supplies the lookups and record changes
 * for skills, reputation and the date. Changes go straight into the records passed by reference,
 * and nothing is kept between calls. The word, wage and floor lookups share one clamp, so a level
 * or rating above 3 counts as 3.
 */
#include "shell/debug_commands.h"

#include <algorithm>

namespace {

// The tables are parallel: index 2 is GOOD with a wage of 1000, or VETERAN with a floor of 11. A
// new level needs an entry in each table of its pair and a higher limit in clampedLevel().
constexpr std::array<WideStringView, 4> kSkillWords = {u"POOR", u"AVERAGE", u"GOOD", u"EXCELLENT"};
constexpr std::array<std::int32_t, 4> kSkillWages = {400, 600, 1000, 2000};
constexpr std::array<WideStringView, 4> kReputationWords = {u"RISKY", u"WORTH WATCHING", u"VETERAN",
                                                            u"ELITE"};
constexpr std::array<std::uint16_t, 4> kReputationFloors = {0, 6, 11, 21};

std::size_t clampedLevel(std::uint8_t level) {
    return std::min<std::size_t>(level, 3);
}

}  // namespace

// Trims control characters as well as spaces, then drops what is not ASCII and lower-cases the
// rest. findDebugCommand() compares exactly, so a command name with a capital letter would not
// match the result.
std::string normalizeCommandText(WideStringView text) {
    auto blank = [](char16_t c) { return c <= 32; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    std::string bytes;
    for (char16_t c : text) {
        if (c >= 128)
            continue;
        char byte = static_cast<char>(c);
        if (byte >= 'A' && byte <= 'Z')
            byte = static_cast<char>(byte - 'A' + 'a');
        bytes.push_back(byte);
    }
    return bytes;
}

// The first of several equal names wins. The pointer leads into `table` and is valid only while
// that vector is not changed.
const DebugCommand* findDebugCommand(const std::vector<DebugCommand>& table, std::string_view line) {
    for (const DebugCommand& command : table) {
        if (command.name == line)
            return &command;
    }
    return nullptr;
}

WideStringView cheatSkillWord(std::uint8_t level) {
    return kSkillWords[clampedLevel(level)];
}

std::int32_t cheatSkillWage(std::uint8_t level) {
    return kSkillWages[clampedLevel(level)];
}

// Applies one level to the engaged pilots and returns how many there were. Where recruitIndex
// names a catalog entry, that entry gets the same level and fee, so pilot and candidate agree.
std::size_t setPilotSkills(std::array<PilotRecord, kCrewSlotCount>& pilots,
                           std::vector<PilotCandidate>& catalog, std::uint8_t level) {
    std::size_t changed = 0;
    for (std::size_t slot = 0; slot < pilots.size(); ++slot) {
        PilotRecord& pilot = pilots[slot];
        if (!pilot.engaged)
            continue;
        pilot.gunneryWord = WideString(cheatSkillWord(level));
        pilot.pilotingWord = WideString(cheatSkillWord(level));
        const bool inCatalog =
            pilot.recruitIndex >= 0 && static_cast<std::size_t>(pilot.recruitIndex) < catalog.size();
        if (inCatalog) {
            PilotCandidate& candidate = catalog[static_cast<std::size_t>(pilot.recruitIndex)];
            candidate.gunnery = level;
            candidate.piloting = level;
            candidate.fee = cheatSkillWage(level);
        }
        // Slot 0 gets the new wage only when it has a catalog entry; otherwise its wage stays as
        // it was while its skill words still change.
        if (slot != 0 || inCatalog)
            pilot.wage = cheatSkillWage(level);
        ++changed;
    }
    return changed;
}

WideStringView reputationWord(std::uint8_t rating) {
    return kReputationWords[clampedLevel(rating)];
}

std::uint16_t reputationFloor(std::uint8_t rating) {
    return kReputationFloors[clampedLevel(rating)];
}

void jumpToNextMonth(CampaignDate& date) {
    // Months count from 0 to 11, so stepping on from 11 gives 12, which becomes month 0 of the
    // next year.
    if (++date.month == 12) {
        date.month = 0;
        ++date.year;
    }
    date.halfDay = 1;
    date.weekCounter = 0;
    date.dayOfMonth = 1;
}
