#pragma once
// What the battle keys and the command map hand to the battle driver: a switch to the cockpit, the
// mech status page to open, and an order command to simulate at once.
#include "battle/input_command.h"

struct CommandMapRequest {
    bool switchToCockpit = false;
    bool openStatusPage = false;
    qz::battle::InputCommand command;
    bool hasCommand = false;

    bool operator==(const CommandMapRequest&) const = default;
};
