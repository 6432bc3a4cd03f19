/*
 * Computes the smoke over destroyed sections directly from the scene clock, without storing puffs
 * between frames. For each marker, sectionAnchor finds a point in the walker's model space,
 * buildSmokePuffs turns it into a world position, and four puffs are then derived from clock,
 * combatant and section. The same clock and pose therefore give the same smoke, and repeated
 * drawing does not advance it.
 */
#include "presentation/smoke_puffs.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "mechs/model_definition.h"

namespace {

using mech3d::PosedComponent;

constexpr std::uint64_t kCycleMs = 1600;
constexpr std::uint64_t kPuffSpacingMs = 400;
constexpr std::uint64_t kPuffsPerSection = 4;
constexpr double kMaxDensity = 0.58;
constexpr double kRisePerMs = 0.25;

// The table has eight entries and no range check, so the caller must have rejected sections above
// 7. The last three share the torso and are told apart in sectionAnchor.
const char* sectionPartName(std::uint8_t section) {
    static constexpr const char* kNames[] = {"right_arm", "left_arm", "right_leg", "left_leg",
                                             "cockpit",   "torso",    "torso",     "torso"};
    return kNames[section];
}

const PosedComponent* posedPart(const MechRenderRecord& record, std::int32_t componentId) {
    const auto found =
        std::find_if(record.mesh.components.begin(), record.mesh.components.end(),
                     [componentId](const PosedComponent& c) { return c.componentId == componentId; });
    return found == record.mesh.components.end() ? nullptr : &*found;
}

// Rises from 0 to 1 with a flat slope at both ends; s must already be held in 0..1, as both
// callers' values are.
double smoothstep(double s) {
    return (3.0 - 2.0 * s) * s * s;
}

struct LocalAnchor {
    double x = 0.0, y = 0.0, z = 0.0;
};

// The section's place on the posed walker; a hidden section (shot away) smokes where it joined its
// parent, held inside its own box.
std::optional<LocalAnchor> sectionAnchor(const MechRenderRecord& record, std::uint8_t section) {
    const mech3d::MechModelDefinition definition = mech3d::mechModelDefinition(record.visual.chassisId);
    const std::string name = sectionPartName(section);
    const auto component = std::find_if(definition.components.begin(), definition.components.end(),
                                        [&name](const mech3d::ModelComponentDefinition& c) {
                                            // A substring match, and the first component that
                                            // contains the name wins, so the order of the
                                            // definition's components matters.
                                            return c.name.find(name) != std::string::npos;
                                        });
    if (component == definition.components.end())
        return std::nullopt;
    const PosedComponent* part = posedPart(record, component->componentId);
    if (part == nullptr || !record.mesh.bounds.valid)
        return std::nullopt;
    const mech3d::MeshBounds& box = part->worldBounds;
    // Four fifths of the way up the section's box: from y = 0 to 10 the anchor is at 8.
    LocalAnchor a{box.centre.x, box.min.y + (static_cast<double>(box.max.y) - box.min.y) * 0.8, box.centre.z};
    const double width = static_cast<double>(box.max.x) - box.min.x;
    // Sections 6 and 7 lie 30 percent of the torso's width to either side of its centre; section 5
    // stays in the middle.
    if (section == 7)
        a.x -= width * 0.3;
    else if (section == 6)
        a.x += width * 0.3;
    // The box of a hidden part is still read here, so posing must keep its bounds. This replaces
    // all three coordinates, including the sideways shift above.
    if (!record.mesh.isPartVisible(record.damage, component->componentId)) {
        const PosedComponent* parent = posedPart(record, component->parentId);
        if (parent == nullptr)
            return std::nullopt;
        a.x = std::clamp<double>(parent->worldBounds.centre.x, box.min.x, box.max.x);
        a.y = std::clamp<double>(parent->worldBounds.centre.y, box.min.y, box.max.y);
        a.z = std::clamp<double>(parent->worldBounds.centre.z, box.min.z, box.max.z);
    }
    return a;
}

}  // namespace

std::vector<SmokePuff> buildSmokePuffs(const BattleRenderScene& scene,
                                       const std::vector<MechRenderRecord>& mechs) {
    std::vector<SmokePuff> puffs;
    for (const DestroyedSectionMarker& marker : scene.destroyedSections) {
        const MechRenderRecord* record = findMechRenderRecord(mechs, marker.combatantId);
        if (record == nullptr || (scene.mode == kPresentationCockpit && record->visual.isPlayer))
            continue;
        // Has to come before sectionAnchor, which indexes its name table with this value.
        if (marker.sectionId > 7)
            continue;
        const std::optional<LocalAnchor> local = sectionAnchor(*record, marker.sectionId);
        if (!local)
            continue;
        // Placed as the walker is drawn: its model centred on its position, standing on it.
        const mech3d::MeshBounds& bounds = record->mesh.bounds;
        // Offsets are taken from the whole mesh's centre and turned by the heading; the height is
        // measured from the mesh's lowest point, which rests at the walker's y.
        const double dx = local->x - bounds.centre.x, dz = local->z - bounds.centre.z;
        const double c = std::cos(record->visual.heading), s = std::sin(record->visual.heading);
        const double ax = record->visual.x + dx * c + dz * s;
        const double ay = record->visual.y + (local->y - bounds.min.y);
        const double az = record->visual.z - dx * s + dz * c;

        // Going through the signed 64-bit type makes a negative id wrap in a defined way.
        // Combatant 2 with section 3 gives 1954 + 393 = 2347, a phase shift of 347 ms, so sections
        // do not all puff in step.
        const std::uint64_t seed =
            static_cast<std::uint64_t>(static_cast<std::int64_t>(marker.combatantId)) * 977u +
            static_cast<std::uint64_t>(marker.sectionId) * 131u;
        for (std::uint64_t k = 0; k < kPuffsPerSection; ++k) {
            // With that shift and a clock of 1000, puff 0 has e = 1347 and is 1347 ms old in cycle
            // 0, while puff 1 has e = 1747 and is 147 ms old in cycle 1.
            const std::uint64_t e = scene.clockMs + seed % kPuffSpacingMs + kPuffSpacingMs * k;
            const std::uint64_t age = e % kCycleMs;
            const std::uint64_t cycle = e / kCycleMs;
            // Depends on the cycle but not on the age, so a puff keeps one drift direction for its
            // whole life and gets a new one when it restarts.
            const std::uint64_t g = (cycle + 47u * k + seed) * 2654435761u;  // modulo 2^64
            const double a = static_cast<double>(age) / static_cast<double>(kCycleMs);
            // Signed, so the drift goes both ways.
            const auto driftX = static_cast<std::int64_t>(g % 97u) - 48;
            // Each drift is a whole number from -48 to 48, reached in full only at the end of the
            // cycle. Dividing by 97 first takes different digits of g than the x drift uses.
            const auto driftZ = static_cast<std::int64_t>((g / 97u) % 97u) - 48;
            // Fading in takes the first tenth of the cycle, 160 ms; fading out starts at 35
            // percent, 560 ms, and runs to the end.
            const double s1 = std::clamp(a / 0.1, 0.0, 1.0);
            const double s2 = std::clamp((a - 0.35) / 0.65, 0.0, 1.0);
            SmokePuff puff;
            puff.combatantId = marker.combatantId;
            puff.sectionId = marker.sectionId;
            puff.anchorX = ax, puff.anchorY = ay, puff.anchorZ = az;
            puff.x = ax + static_cast<double>(driftX) * a;
            puff.y = ay + static_cast<double>(age) * kRisePerMs;
            puff.z = az + static_cast<double>(driftZ) * a;
            // At an age of 900 ms this is record 12 with a blend of 0.25 towards 13.
            puff.modelRecord = static_cast<std::int32_t>(age / kPuffSpacingMs) + kFirstSmokeRecord;
            puff.blend = static_cast<float>(static_cast<double>(age % kPuffSpacingMs) / kPuffSpacingMs);
            // Full density of 0.58 holds from 160 to 560 ms; at 80 ms it is half that, 0.29. It is
            // 0 at age 0, which hides the jump back to the anchor.
            puff.density = static_cast<float>(smoothstep(s1) * kMaxDensity * (1.0 - smoothstep(s2)));
            puffs.push_back(puff);
        }
    }
    return puffs;
}
