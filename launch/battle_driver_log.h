#pragma once
// The driver's debug log lines after a tick: the player's major system warnings, its weapon fire,
// target scans and collisions, each written once however long its snapshot entry persists.
#include <string>
#include <vector>

#include "launch/battle_context.h"

// Reads the current snapshot and remembers in the context what it logged.
std::vector<std::string> battleTickLogLines(BattleContext& context);
