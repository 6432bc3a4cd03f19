#pragma once
// The world passes of the battle's GL frame that are not members of the viewport: where the camera
// stands, the impact models of the effect table (machine-gun impacts facing the viewer, the others
// as spheres), and the walkers (MechRenderRecord::draw).
#include "platform/gl_functions.h"
#include "presentation/effect_meshes.h"
#include "presentation/gl_drawing.h"

struct BattleGlViewport;

struct CameraPlacement {
    GlVec3 eye;
    GlVec3 target;
};

// The cockpit eye in the cockpit view with an eye pose; else the orbit around the own walker; else
// the fixed overview of the field from (43000, 3200, 19000) towards (43000, 0, 23500).
CameraPlacement cameraPlacement(const BattleGlViewport& viewport);

struct ImpactVisual {
    // A machine-gun impact: turned to face the viewer and brought 2 units nearer, its lines at width
    // 2 and its triangles with face culling off, each in its EGA colour.
    static void draw(const platform::GlFunctions& gl, const EffectMesh& mesh);
};

// Every sphere as 8 latitude bands of 16 quads in its EGA colour, around the current origin.
void drawEffectSpheres(const platform::GlFunctions& gl, const EffectMesh& mesh);
