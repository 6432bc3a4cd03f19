// Terrain height and pitch under the player's walker from the old game's scene catalog.
#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "battle/battle_runtime.h"
#include "battle/terrain_scene_query.h"

namespace qz::battle {

namespace {

// World positions are scaled to 512 old units per grid cell and then shifted by these offsets,
// with z also mirrored: world x = 0 becomes -44160 and world z = 0 becomes 24000.
constexpr double kOldFieldOffsetX = 44160.0;
constexpr double kOldFieldOffsetZ = 24000.0;
constexpr double kSubstepSeconds = 0.1;
// Repeated adding of tick lengths can leave a sum a hair under 0.1; without the slack that substep
// would slip to the next tick.
constexpr double kSubstepSlack = 1e-12;
constexpr std::int16_t kLevelOutRate = 256;

// Rounded half away from zero into the 32-bit range; what is not a number lands on 0.
std::int32_t oldCoordinate(double value) {
    if (std::isnan(value))
        return 0;
    // The clamp has to come before the cast, since casting a double outside the integer's range is
    // undefined.
    const double rounded = std::round(value);
    return static_cast<std::int32_t>(
        std::clamp(rounded, static_cast<double>(std::numeric_limits<std::int32_t>::min()),
                   static_cast<double>(std::numeric_limits<std::int32_t>::max())));
}

// Takes the low 16 bits first, so negative angles wrap: -16384 is 0xC000 and gives 192.
std::uint8_t highByte(std::int64_t value) {
    return static_cast<std::uint8_t>((static_cast<std::uint64_t>(value) & 0xffffu) >> 8);
}

}  // namespace

bool isUsableTerrainContact(const TerrainQuery& contact) {
    return contact.valid && contact.found && contact.layer == 0 && contact.surfaceClass == 0;
}

TerrainQuery oldGameCoordinates(const BattleRuntime& runtime, const Combatant& c) {
    const TerrainSceneCatalog& catalog = runtime.config.sceneCatalog;
    if (c.id != runtime.playerId || !catalog.valid)
        return TerrainQuery{};
    const double s = 512.0 / runtime.config.cellSize;
    const std::int32_t x = oldCoordinate(s * c.position.x - kOldFieldOffsetX);
    const std::int32_t z = oldCoordinate(kOldFieldOffsetZ - s * c.position.z);
    // The heading is turned by half a circle and brought into -pi to pi before scaling: heading 0
    // gives -32768 and byte 128, pi / 2 gives -16384 and byte 192.
    const double turned = std::remainder(c.heading - std::numbers::pi, 2.0 * std::numbers::pi) * 65536.0 /
                          (2.0 * std::numbers::pi);
    const std::uint8_t headingByte = highByte(std::isfinite(turned) ? std::llround(turned) : 0);
    SceneHint hint;
    if (c.terrainContact) {
        hint.record = *c.terrainContact;
        hint.present = true;
    }
    // 0x100 marks that a contact is held, with its level or-ed in: level 3 gives 0x103, no contact
    // gives 0.
    const std::uint16_t checkWord =
        c.terrainContact ? static_cast<std::uint16_t>(0x100u | c.terrainContactLevel.value_or(0)) : 0;
    return queryTerrainScene(catalog, x, z, highByte(c.terrainPitch), 0, headingByte, hint, checkWord);
}

// Stores the contact first, because the next query takes it as its hint. With raiseOnly the walker
// can only be lifted, and its pitch is left alone.
void BattleRuntime::updateVerticalPosition(Combatant& c, bool raiseOnly) {
    if (c.id != playerId || !config.sceneCatalog.valid)
        return;
    const double scale = config.cellSize / 512.0;
    const TerrainQuery contact = oldGameCoordinates(*this, c);
    double height = 0.0;
    const bool usable = isUsableTerrainContact(contact);
    if (usable) {
        c.terrainContact = contact.recordIndex;
        c.terrainContactLevel = contact.faceIndex;
        height = contact.scaledGround * scale;
    } else {
        c.terrainContact.reset();
        c.terrainContactLevel.reset();
    }
    c.groundHeight = height;
    if (raiseOnly) {
        if (height >= c.position.y)
            c.position.y = height;
        return;
    }
    // Pitch stops changing but keeps its value here; a walker in the air or thrusting also keeps
    // its own height.
    if (c.airborne || c.thrusting || c.posture.state != kPostureStanding || c.collidedThisTick) {
        c.terrainPitchRate = 0;
        c.pitchSubstepSeconds = 0.0;
        if (!c.airborne && !c.thrusting)
            c.position.y = height;
        return;
    }
    c.position.y = height;
    if (!usable && c.terrainPitch == 0 && c.terrainPitchRate == 0) {
        c.pitchSubstepSeconds = 0.0;
        return;
    }
    double acc = c.pitchSubstepSeconds + config.tickSeconds;
    // Pitch moves in fixed 0.1 s substeps whatever the tick length: 0.25 s gathered runs two and
    // carries 0.05 over.
    while (acc + kSubstepSlack >= kSubstepSeconds) {
        acc -= kSubstepSeconds;
        // The old pitch word wraps on purpose.
        c.terrainPitch =
            static_cast<std::int16_t>(static_cast<std::uint16_t>(c.terrainPitch + c.terrainPitchRate));
        // Asked again because pitch is itself an input to the query; the rate found here is
        // applied by the next substep.
        const TerrainQuery again = oldGameCoordinates(*this, c);
        if (isUsableTerrainContact(again))
            c.terrainPitchRate = again.slopeWord;
        else if (c.terrainPitch > 0)
            c.terrainPitchRate = -kLevelOutRate;
        else if (c.terrainPitch < 0)
            c.terrainPitchRate = kLevelOutRate;
        else
            c.terrainPitchRate = 0;
    }
    // The slack can let the last substep overdraw by a tiny amount, which must not be carried as
    // negative time.
    c.pitchSubstepSeconds = std::max(acc, 0.0);
}

}  // namespace qz::battle
