#pragma once
// One frame of the battle's GL view from the scene cache: in the two map modes the 2D map, in the
// cockpit and external views the 3D battle (the sky with its hit and collision flashes, the
// projection, then terrain, objective, walkers, beams, projectiles, impacts, smoke and the cockpit
// overlay, in that order). The frame makes the context current and releases it again, and never
// throws: a frame that cannot run draws nothing.
#include "presentation/battle_gl_viewport.h"
#include "presentation/gl_drawing.h"

// The sky: a hit on the player in the cockpit (light red), a pending red sky there (red), the dark
// layout (black), else by theme: white for the desert, pale cyan for the arctic, pale blue for any
// other. redSky tells whether the red-sky rule applied, whether or not the hit colour won.
struct SkyClear {
    GlColour colour;
    bool redSky = false;
};
SkyClear skyClearColour(const BattleGlViewport& viewport);

// The frustum's half extents at the near plane (25): a vertical half-angle of 22.5 degrees narrowed
// by the zoom (the viewport's, held in 1..3, in the cockpit; 1 elsewhere), and the aspect of the
// cockpit's 3D rectangle in the cockpit, of the window elsewhere.
struct FrustumExtents {
    double halfWidth = 0.0;
    double halfHeight = 0.0;
};
inline constexpr double kNearPlane = 25.0;
inline constexpr double kFarPlane = 160000.0;
FrustumExtents frustumExtents(const BattleGlViewport& viewport);

// Three passes of the 3D frame: the terrain grid's lattice from the terrain's corner in the theme's
// colour; the terrain objects, their dither layer under the checker stipple; the objective stood
// centred on its base at its place (untranslated when its extents are unknown), when it is active.
void drawTerrainGround(const BattleGlViewport& viewport);
void drawTerrainObjects(const BattleGlViewport& viewport);
void drawObjective(const BattleGlViewport& viewport);

// False without drawing when present is asked for a hidden view, when the scene is not ready, when
// the device or GL context is missing, or when the context cannot be made current (which also
// stores kViewportActivationFailed in the status).
bool renderBattleFrame(BattleGlViewport& viewport, bool present);
