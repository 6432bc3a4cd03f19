#pragma once
// The tactical map of the tactical-map and external pages: the battlefield north-up in a panel of
// the 320x200 frame, with the exits of the battle area lit on the panel's ticked frame, the
// objective as a diamond and every walker that has not escaped as a marker.
#include "battle/battle_snapshot.h"
#include "gamedata/fnt_font.h"
#include "gamedata/picture_set.h"
#include "screens/frame_buffer.h"
#include "screens/ui_rect.h"

struct MapBounds {
    bool valid = false;
    double minX = 0.0;
    double maxX = 0.0;
    double minZ = 0.0;
    double maxZ = 0.0;
    friend bool operator==(const MapBounds&, const MapBounds&) = default;
};

// The battle area while its boundary is active, else the terrain's bounds, widened over every walker
// that has not escaped and the active objective; an axis narrower than 1 unit is widened by 1 on
// both sides. Positions that are not finite are left out.
MapBounds battleSceneBounds(const qz::battle::BattleSnapshot& snapshot);

// The panel in palette colours; "NO MAP DATA" in a plain outline when there are no bounds.
void drawTacticalMap(FrameBuffer& frame, const PictureSet& interfacePictures, const FntFont& smallFont,
                     const qz::battle::BattleSnapshot& snapshot, const UiRect& rect);
