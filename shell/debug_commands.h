#pragma once
// The debug console's rules that need no App: the matched form of a typed line and the cheats that
// only rewrite campaign values.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "campaign/campaign_records.h"
#include "campaign/pilot_record.h"
#include "gamedata/pilot_catalog.h"
#include "platform/wide_string.h"

class App;

// One command of the console: its name and what it runs.
struct DebugCommand {
    std::string_view name;
    void (*handler)(App&) = nullptr;
};

// Blanks and control characters trimmed from both ends, characters of 128 and above dropped, the
// rest lower-cased bytes; blanks inside stay.
std::string normalizeCommandText(WideStringView text);

// The first command whose name equals `line`, or none.
const DebugCommand* findDebugCommand(const std::vector<DebugCommand>& table, std::string_view line);

// By skill level 0..3; larger levels read as 3.
WideStringView cheatSkillWord(std::uint8_t level);
std::int32_t cheatSkillWage(std::uint8_t level);

// Every engaged slot gets both skills of `level`; a slot hired from the catalog also changes its
// candidate's classes and fee and takes the wage. The commander, normally not from the catalog,
// keeps his wage. Gives the number of slots changed.
std::size_t setPilotSkills(std::array<PilotRecord, kCrewSlotCount>& pilots,
                           std::vector<PilotCandidate>& catalog, std::uint8_t level);

// The rating word and the lowest counter of a reputation rating 0..3; larger ratings read as 3.
WideStringView reputationWord(std::uint8_t rating);
std::uint16_t reputationFloor(std::uint8_t rating);

// The first day of the next month, on the first half-day, with the week begun afresh.
void jumpToNextMonth(CampaignDate& date);
