#pragma once
// One row of a menu table (status menu, system menu, bar, mech lab): its text and the action that
// the row runs. Rows are acted on by their action, so a table may be reordered without touching
// the actions.
#include <cstdint>

#include "platform/wide_string.h"

enum class MenuAction : std::int32_t {
    OrderDrink = 0,
    Crew = 1,
    RecruitCrew = 2,
    NewsNet = 3,
    SoundToggle = 6,
    Resolution = 7,
    FullScreen = 8,
    Mouselook = 9,
    RestartGame = 10,
    Done = 11,  // done, leave or continue
    SaveGame = 12,
    RestoreGame = 13,
    ReviewMechs = 14,
    ExtraAmmo = 15,
    BuyMechs = 16,
    Exit = 17,
};

struct MenuItem {
    WideStringView text;
    std::uint32_t length = 0;
    MenuAction action = MenuAction::Done;
};
