#pragma once
// The system menu's nine rows. The texts of the sound, resolution, full-screen and mouse-look rows
// are replaced by their live settings when drawn.
#include <array>
#include <cstdint>

#include "platform/wide_string.h"
#include "screens/menu_item.h"

inline constexpr std::array<MenuItem, 9> kSystemMenuRows = {{
    {u"SAVE GAME", 9, MenuAction::SaveGame},
    {u"RESTORE GAME", 12, MenuAction::RestoreGame},
    {u"TURN SOUND OFF", 14, MenuAction::SoundToggle},
    {u"RESOLUTION: AUTO", 16, MenuAction::Resolution},
    {u"FULLSCREEN: NO", 14, MenuAction::FullScreen},
    {u"MOUSELOOK: NO", 13, MenuAction::Mouselook},
    {u"RESTART GAME", 12, MenuAction::RestartGame},
    {u"EXIT TO DOS", 11, MenuAction::Exit},
    {u"CONTINUE", 8, MenuAction::Done},
}};

// The action of row r; Done past the last row.
inline constexpr MenuAction systemMenuAction(std::uint32_t row) {
    return row < kSystemMenuRows.size() ? kSystemMenuRows[row].action : MenuAction::Done;
}

// What the setting rows show: the sound switch, the label of the resolution preset ("AUTO" or
// "<W>X<H>"), full screen and mouse look.
struct SystemMenuSettings {
    bool soundEnabled = true;
    WideString resolutionLabel = u"AUTO";
    bool fullscreen = false;
    bool mouselook = false;
};

// The text a row shows: the live setting on the sound, resolution, full-screen and mouse-look rows,
// the stored text on the others.
WideString systemMenuRowText(const MenuItem& row, const SystemMenuSettings& settings);
