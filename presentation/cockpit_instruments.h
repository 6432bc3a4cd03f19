#pragma once
// The cockpit's instruments drawn in software over its backdrop in the 320x200 frame: the two
// radars, the system status lamps, the weapon list, the damage diagram of the selected target, the
// speed, heat and jump gauges and the retreat prompt. Each reads the player's walker in the
// snapshot and the cockpit tables; none keeps state, none fails, everything is clipped to the frame.
#include <cstdint>
#include <optional>

#include "battle/battle_snapshot.h"
#include "gamedata/cockpit_layers.h"
#include "gamedata/cockpit_minimap.h"
#include "gamedata/cockpit_palette.h"
#include "gamedata/fnt_font.h"
#include "gamedata/picture_set.h"
#include "gamedata/sprite_archive.h"
#include "screens/frame_buffer.h"

// The frame and what its palette colours and small text are drawn with.
struct CockpitCanvas {
    FrameBuffer& frame;
    const PictureSet& interfacePictures;  // the 16 palette colours of the 2D frame
    const FntFont& smallFont;             // the small text of the fall-backs
};

// The top-down radar, north down: the minimap, opponents, lance mates, the objective, the player in
// the centre, and the battle area's dashed edges. Without the minimap its points are left out;
// without the cockpit palette the edges are white and yellow.
void drawTopDownRadar(const CockpitCanvas& canvas, const qz::battle::BattleSnapshot& snapshot,
                      const CockpitMinimap* minimap, const CockpitPaletteArgb* cockpitPalette,
                      const std::optional<std::int32_t>& terrainTheme);

// The range radar: the scope, its cone, the blips within the range ahead and the range label.
void drawRangeRadar(const CockpitCanvas& canvas, const qz::battle::BattleSnapshot& snapshot,
                    const FntFont& cockpitFont);

// The lamps S, G, E and L of sensors, gyros, engine and life support, lit in the functional colour
// of the COCKPIT sheet's picture 0 or in the colour of their damage.
void drawCockpitStatusPanel(const CockpitCanvas& canvas, const qz::battle::BattleSnapshot& snapshot,
                            const CockpitDynamicLayers& layers);

// One lamp, name, ammunition count and range letter per weapon row of the weight class's list.
void drawCockpitWeaponList(const CockpitCanvas& canvas, const qz::battle::BattleSnapshot& snapshot,
                           std::uint8_t weightClass, const FntFont& cockpitFont);

// The selected target's status picture coloured by the damage of its sections (the objective's
// by its own damage), in the cockpit palette's colours.
void drawDamageDiagram(const CockpitCanvas& canvas, const qz::battle::BattleSnapshot& snapshot,
                       std::uint8_t weightClass, const IndexedSpriteArchive& sprites,
                       const CockpitPaletteArgb& cockpitPalette);

// The speed bar with its reverse and forward steps, the heat bar and, in light and medium cockpits
// of walkers that can jump, the jump fuel gauge with its marker and warning.
void drawCockpitBarGauges(const CockpitCanvas& canvas, const qz::battle::BattleSnapshot& snapshot,
                          std::uint8_t weightClass);

// The prompt picture of the layers at (107, 87), clipped to the frame; without one a black box with
// the prompt's two lines.
void drawRetreatPrompt(const CockpitCanvas& canvas, const CockpitDynamicLayers& layers);
