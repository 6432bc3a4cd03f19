#pragma once
// Where the battle's GL view goes each tick: whether the battle context wants it at all, the
// parameters and the scene it is handed, and its rectangle in the main window's client area, the
// view's part of the 320x200 frame mapped through the frame's letterbox.
#include "launch/battle_context.h"
#include "platform/host.h"
#include "presentation/battle_gl_viewport.h"
#include "presentation/presentation_mode.h"
#include "presentation/render_scene.h"

// A live battle with a runtime, no status page over it and a mode other than the tactical map.
bool battleViewportWanted(const BattleContext& context);

// The zoom, the retreat prompt, the HUD colour, the command map's view and the opponents the
// player's side is engaged with, in snapshot order, all of the current snapshot.
BattleViewParameters battleViewParameters(const BattleContext& context);

// The cockpit and the outside view move between the two latest snapshots; the other modes show the
// current one as it is.
BattleRenderScene battleViewportScene(const BattleContext& context);

// The frame rectangle in client pixels: each edge is the layout's corner plus the scaled frame
// coordinate, every product divided (toward zero) before the addition.
ViewportWindowRect battleViewportWindowRect(const platform::PixelRect& frameLayout, const UiRect& frameRect);
// The same for the view's rectangle of the mode and the cockpit's weight class.
ViewportWindowRect battleViewportWindowRect(const platform::PixelRect& frameLayout,
                                            BattlePresentationMode mode, CockpitWeightClass weightClass);
