#pragma once
// Smoke over the destroyed sections of walkers: four puffs a section, 400 ms apart in a 1600 ms
// cycle, each rising from the section's place on the posed walker, drifting sideways and fading in
// and out, and passing through the four smoke records of the effect table as it ages.
#include <cstdint>
#include <vector>

#include "presentation/mech_render_record.h"
#include "presentation/render_scene.h"

struct SmokePuff {
    std::int32_t combatantId = 0;
    std::uint8_t sectionId = 0;
    double anchorX = 0.0;  // world
    double anchorY = 0.0;
    double anchorZ = 0.0;
    double x = 0.0;  // the puff, world
    double y = 0.0;
    double z = 0.0;
    std::int32_t modelRecord = 10;  // 10..13, an effect-table record
    float density = 0.0f;           // 0..0.58
    float blend = 0.0f;             // 0..1, towards the next record
};

inline constexpr std::int32_t kFirstSmokeRecord = 10;
inline constexpr std::size_t kSmokeRecords = 4;

// Called after the walker records are rebuilt; markers without a record, of a section above 7, of
// the player's own walker in the cockpit view, or without a posed part of their section give none.
std::vector<SmokePuff> buildSmokePuffs(const BattleRenderScene& scene,
                                       const std::vector<MechRenderRecord>& mechs);
