#pragma once
// The mouse-look state of the battle screen: the player's switch, the capture, the buttons' edges
// and the accumulated motion that the battle input poll consumes.
#include <cstdint>

struct MouseLook {
    bool enabled = false;      // switched on by the player
    bool captured = false;     // raw mouse input registered and the cursor clipped
    bool fireHeld = false;     // left button held
    bool salvoHeld = false;    // right button held
    bool aimKeyPulse = false;  // set by the battle keys, consumed by the battle input poll
    bool firePressed = false;  // left-button press edge, consumed by the battle input poll
    double yaw = 0.0;          // accumulated input in radians
    double pitch = 0.0;
    std::int32_t lastAbsoluteX = 0;  // the last absolute raw-mouse position
    std::int32_t lastAbsoluteY = 0;
    bool absoluteSeen = false;  // the two fields above hold a position
};
