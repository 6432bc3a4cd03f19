#pragma once
// The words of the command map and the unit status panel for an AI command and an AI status. The
// order, engagement and objective questions are methods of the snapshot records
// (battle/battle_snapshot.h), defined beside these.
#include <cstdint>
#include <string_view>

#include "battle/input_command.h"

namespace qz::battle {

// The command table's name: "ACT ON OWN" (0) to "MOVE (AVOID)" (5); empty for any other index.
std::string_view aiCommandName(std::uint8_t command);

// By the order block's status byte: 0 and 6 "ACTING ON OWN", 1 "MOVING", 2 "WAITING",
// 3 "CHARGING", 4 "RETURNING", 5 "AT LOCATION", 7 "FLEEING", 8 "INACTIVE", 9 and above "UNENGAGED".
std::string_view aiStatusName(const OrderBlock& orders);

}  // namespace qz::battle
