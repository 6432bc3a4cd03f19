#pragma once
// The command map's selection: the lance mate picked, the menu stage and cursors, and the order
// being composed, whose last fields are copied whole into a command's order part.
#include <cstdint>

#include "battle/input_command.h"

struct CommandMapState {
    std::int32_t selectedUnitId = 0;
    std::uint8_t stage = 0;  // 0 unit lines, 1 order menu, 2 location, 3 target, 4 damage, 5 weapons
    std::int32_t lineCursor = 0;
    std::int32_t orderRow = 0;
    std::int32_t page = 0;
    qz::battle::CommandOrder order;
    bool operator==(const CommandMapState&) const = default;
};
