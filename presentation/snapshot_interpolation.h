#pragma once
// The cockpit and external views are drawn between the previous and the current snapshot, at the
// fraction of the next tick that has already elapsed: the interpolated scene and the interpolated
// pose summary of the external view's overlay.
#include <cstdint>
#include <filesystem>

#include "battle/battle_snapshot.h"
#include "presentation/presentation_mode.h"
#include "presentation/render_scene.h"

struct SceneTransform {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
    double heading = 0.0;
    friend bool operator==(const SceneTransform&, const SceneTransform&) = default;
};

// The driver's factor held to 0..1; a factor that is not a number shows the current snapshot (1).
double clampInterpolationFactor(double alpha);

// From a towards b the shorter way round, wrapped into -pi..pi.
double interpolateAngle(double a, double b, double t);
// Position linear, heading by interpolateAngle.
SceneTransform interpolateTransform(const SceneTransform& from, const SceneTransform& to, double t);

// The plain scene of the current snapshot with the eye, the walkers, the projectiles and the
// beams of the previous tick moved between the two; completeness and status stay the plain
// scene's. Never throws.
BattleRenderScene buildInterpolatedRenderScene(const qz::battle::BattleSnapshot& previous,
                                               const qz::battle::BattleSnapshot& current, double alpha,
                                               BattlePresentationMode mode,
                                               const std::filesystem::path& root);

// The current snapshot's readiness with the player's pose interpolated.
PresentationReadiness presentationSummary(const qz::battle::BattleSnapshot& previous,
                                          const qz::battle::BattleSnapshot& current, double alpha,
                                          BattlePresentationMode mode);
