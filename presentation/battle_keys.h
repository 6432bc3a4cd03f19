#pragma once
// The battle screen's keys: what a key-down means in the current presentation. Keys switch
// presentations, open and answer the retreat prompt, open the mech status page, drive the command
// map, and leave control requests and ready-made weapon commands for the driver's input poll. No key
// touches the running battle itself; a command-map request goes to the driver.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "battle/input_command.h"
#include "launch/battle_context.h"
#include "launch/command_map_request.h"

struct BattleKeyInput {
    std::uint32_t key = 0;  // virtual-key code
    bool repeated = false;  // the key was already down (auto-repeat)
    std::uint32_t now = 0;  // system tick count (ms): a restarted step clock takes it
    bool mouselookOn = false;
};

struct BattleKeyOutcome {
    bool taken = false;
    std::vector<std::string> logLines;
    std::optional<CommandMapRequest> request;  // for the driver's command-map entry
    bool recentreMouselook = false;
};

// The weapon keys' commands: Tab salvo, space fire once, O group membership, W group mode, numeric-pad
// plus and ']' the next weapon, minus and '[' the previous one, '1'..'9' and '0' weapons 1..10. None
// for any other key or a repeated one.
std::optional<qz::battle::InputCommand> mapBattleKey(std::uint32_t key, bool repeated);

// Never throws. Keys outside a live battle are not taken.
BattleKeyOutcome applyBattleKey(BattleContext& context, const BattleKeyInput& input);
