#pragma once
// The status columns under the command map, one per lance mate (at most three): crew, chassis,
// what it is doing, its order and target, how damaged it is and how its weapons are. The selected
// unit's column is also the command map's menu: its lines are the line cursor, and in the order
// menu, damage and weapon stages it shows that stage instead.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "battle/battle_snapshot.h"
#include "gamedata/fnt_font.h"
#include "launch/command_map_state.h"
#include "presentation/hud_colors.h"
#include "screens/frame_buffer.h"
#include "screens/ui_rect.h"

// (slot name such as "player:1", the pilot's name) for each crewed lance slot.
using CrewNames = std::vector<std::pair<std::string, std::string>>;

struct PanelLine {
    std::int32_t y = 0;
    std::string text;  // as composed; drawn upper case and cut to 13 characters
    std::uint32_t colour = 0;
    friend bool operator==(const PanelLine&, const PanelLine&) = default;
};

// One status column: its lines, the yellow frame of the selected line or order row, and in the
// normal lines the unit's marker glyph and colour.
struct StatusColumn {
    std::int32_t x = 0;
    std::vector<PanelLine> lines;
    std::optional<UiRect> outline;
    std::optional<UnitMarkerStyle> marker;
};

// The columns of the first three lance mates by id, whatever their state.
std::vector<StatusColumn> unitStatusColumns(const qz::battle::BattleSnapshot& snapshot,
                                            const CommandMapState& state, const CrewNames& crewNames);

// Nothing unless the frame holds 320x200 pixels and the font has glyphs.
void drawUnitStatusPanel(FrameBuffer& frame, const FntFont& cockpitFont,
                         const qz::battle::BattleSnapshot& snapshot, const CommandMapState& state,
                         const CrewNames& crewNames);

// Upper case, at most 13 characters, in the cockpit font; black text stands on a red box.
void drawStatusPanelText(FrameBuffer& frame, const FntFont& cockpitFont, std::int32_t x, std::int32_t y,
                         std::string_view text, std::uint32_t colour);

// The chassis id in upper case.
std::string chassisDisplayName(std::string_view chassisId);
