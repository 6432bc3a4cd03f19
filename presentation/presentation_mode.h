#pragma once
// The five ways a running battle is shown, and what a snapshot must hold before a mode can be
// drawn: the readiness record that the render scene, the interpolation and the battle pages read.
#include <cstdint>
#include <string>

#include "battle/battle_snapshot.h"

// One byte, held by the battle context; values outside 0..4 are possible and never ready.
using BattlePresentationMode = std::uint8_t;
inline constexpr BattlePresentationMode kPresentationMissionStatus = 0;
inline constexpr BattlePresentationMode kPresentationCommandMap = 1;
inline constexpr BattlePresentationMode kPresentationTacticalMap = 2;
inline constexpr BattlePresentationMode kPresentationCockpit = 3;
inline constexpr BattlePresentationMode kPresentationExternal = 4;

inline constexpr const char* kPresentationNotReadyPrefix = "campaign_presentation_not_ready:";

struct PresentationReadiness {
    bool ready = false;
    BattlePresentationMode mode = 0;
    std::string reason;  // empty when ready
    std::uint64_t digest = 0;
    std::uint64_t combatantCount = 0;
    std::uint64_t playerSideCount = 0;  // player flag or team 0
    std::uint64_t opposingCount = 0;    // the others of team 1
    std::uint64_t otherCount = 0;
    bool objectivePresent = false;
    bool boundaryPresent = false;
    bool terrainPresent = false;
    bool eyePosePresent = false;
    bool playerPresent = false;
    std::int32_t playerId = 0;
    double playerX = 0.0;
    double playerZ = 0.0;
    double bodyHeading = 0.0;
    double cameraHeading = 0.0;  // the eye's heading when there is an eye, else the body's
    double torsoYaw = 0.0;
    std::int32_t bodyHeadingDegrees = 0;    // 0..359
    std::int32_t cameraHeadingDegrees = 0;  // 0..359
    std::int32_t torsoYawDegrees = 0;       // signed
    std::int32_t pitchStep = 0;             // 0 while free mouse aim is on
    std::int32_t speed = 0;
    bool jumpCapable = false;
    bool jumpReady = false;
    bool tacticalReady = false;
    bool cockpitReady = false;
    bool externalReady = false;
    bool usable = false;

    friend bool operator==(const PresentationReadiness&, const PresentationReadiness&) = default;
};

// "mission_status", "cockpit_command_map", "tactical_map", "cockpit", "external"; any value
// outside 0, 1, 3 and 4 is "tactical_map".
const char* presentationModeName(BattlePresentationMode mode);

// Mission status and the command map: the battle driver does not step the simulation in them.
bool isMapPresentationMode(BattlePresentationMode mode);

// Never fails. The player is the snapshot's player-flagged combatant.
PresentationReadiness presentationReadiness(const qz::battle::BattleSnapshot& snapshot,
                                            BattlePresentationMode mode);
// The same with the snapshot's digest already taken.
PresentationReadiness presentationReadiness(const qz::battle::BattleSnapshot& snapshot,
                                            BattlePresentationMode mode, std::uint64_t digest);

// Whole degrees, rounded half away from zero, in 0..359. An angle that is not finite counts as 0.
std::int32_t radiansToCompassDegrees(double radians);
// Whole degrees, rounded half away from zero, signed; not finite counts as 0, and the result is
// held inside the 32-bit range.
std::int32_t radiansToDegrees(double radians);
// Rounded half away from zero and held inside the 32-bit range; not finite gives 0.
std::int32_t roundToInt32(double value);
