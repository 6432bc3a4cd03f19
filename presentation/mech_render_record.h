#pragma once
// What the battle view draws a walker from: the combatant's visual posed through the walker model
// pipeline in its current animation frame, with its visual damage and torso twist, coloured through
// the terrain's colour table. The scene cache keeps one per combatant and builds a new one only
// when the pose key changes; otherwise only the visual and the torso twist are refreshed.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "mechs/posed_assembly.h"
#include "mechs/visual_damage.h"
#include "platform/gl_functions.h"
#include "presentation/model_table_cache.h"
#include "presentation/render_scene.h"
#include "presentation/scene_meshes.h"

inline constexpr const char* kMechKilledAnimation = "death";

struct MechRenderRecord {
    CombatantVisual visual;  // refreshed on every update
    mech3d::PosedMechMesh mesh;
    // The assembly built with the colour table's dither nibble, drawn stippled over the walker;
    // empty unless it differs from the primary.
    GlMesh damageOverlayMesh;
    SceneColourTable colourTable{};
    bool colourTableApplied = false;
    mech3d::MechVisualDamageState damage;  // with the effective animation name
    std::string poseKey;
    mech3d::LimbCorrectionFingerprints limbFingerprints;  // posed with these

    // Turns the torso by the visual's torso yaw (and the legs back), unless the walker is killed or
    // plays an assembly-frame animation. Throws the posing errors.
    void applyTorsoTwist();
    // The first visible posed part whose name contains `text` (an empty text matches any name).
    const mech3d::PosedComponent* findPart(std::string_view text) const;
    // The walker at its place: each visible part under its pose matrix, the damage overlay over it
    // under the checker stipple, then its outlines (world_drawing.cpp).
    void draw(const platform::GlFunctions& gl) const;
};

MechRenderRecord makeMechRenderRecord();

// The visual's animation ("idle" when it has none) and component lists, with the chassis' kill
// flags: a destroyed component that kills the walker turns the animation into "death".
mech3d::MechVisualDamageState mechVisualDamage(const CombatantVisual& visual);

// chassis ":" animation ":" frame ":" forward|reverse, then ":d", ":h", ":x" and each id of the
// destroyed, hidden and removed components. The animation is the effective one and the frame the
// one the record is posed in. Throws for an animation the chassis does not define.
std::string mechPoseKey(const CombatantVisual& visual);

// Posed with the colour table when one is given (the record keeps it), and with the limb repair of
// the fingerprints. Throws the model table's, the catalog's and the posing errors.
MechRenderRecord buildMechRenderRecord(const CombatantVisual& visual, ModelTableCache& tables,
                                       const std::optional<SceneColourTable>& colourTable,
                                       const mech3d::LimbCorrectionFingerprints& limbFingerprints);

// The visual standing still, idle and undamaged: speed, torso yaw and clock 0, not killed, no
// component lists.
CombatantVisual resetVisualAnimation(const CombatantVisual& visual);

const MechRenderRecord* findMechRenderRecord(const std::vector<MechRenderRecord>& records, std::int32_t id);
