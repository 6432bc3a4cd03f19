#pragma once
// The command map: with the battle standing still, the player picks one of the lance mates, a line
// of its status column (order, target, damage, weapons), an order from the six AI commands, and a
// place on the map or an opponent. Keys and the pointer drive one state (CommandMapState); a
// confirmed order becomes a command for the battle driver. The map is the rectangle
// (62, 7, 197, 107) of the frame at 500 world units a pixel, centred on the battlefield boundary's
// bounds, x to the right and z downward.
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "battle/battle_snapshot.h"
#include "launch/command_map_request.h"
#include "launch/command_map_state.h"

enum class CommandMapAction : std::uint8_t {
    Left = 0,
    Right = 1,
    Up = 2,
    Down = 3,
    Confirm = 4,
    Back = 5,
    StatusPage = 6,
    Cockpit = 7,
};

// Stages of the state.
inline constexpr std::uint8_t kCommandStageLines = 0;
inline constexpr std::uint8_t kCommandStageOrderMenu = 1;
inline constexpr std::uint8_t kCommandStageLocation = 2;
inline constexpr std::uint8_t kCommandStageTarget = 3;
inline constexpr std::uint8_t kCommandStageDamage = 4;
inline constexpr std::uint8_t kCommandStageWeapons = 5;

// Target kinds of an order: 0 none, 1 a walker, 2 the base (the objective), 3 a place.
inline constexpr std::uint8_t kTargetNone = 0;
inline constexpr std::uint8_t kTargetUnit = 1;
inline constexpr std::uint8_t kTargetBase = 2;
inline constexpr std::uint8_t kTargetLocation = 3;

struct CommandTarget {
    std::uint8_t kind = kTargetNone;  // 1 unit, 2 base
    std::int32_t id = 0;              // 0 for the base
    friend bool operator==(const CommandTarget&, const CommandTarget&) = default;
};

// The map's centre and its cells.
struct CommandMapCell {
    std::int32_t col = 0;
    std::int32_t row = 0;
    bool onMap = false;
};
inline constexpr std::int32_t kCommandMapColumns = 197;
inline constexpr std::int32_t kCommandMapRows = 107;

// ((minimum + maximum) / 2 of x, the same of z) of the boundary's bounds, active or not.
qz::battle::Point2 commandMapCentre(const qz::battle::BattleSnapshot& snapshot);
// The cell of a world position; a coordinate that is not finite lies far off the map.
CommandMapCell commandMapCell(const qz::battle::BattleSnapshot& snapshot, double x, double z);

// Team 0 but not the player, with activeOnly only the active companions; by ascending id.
std::vector<const qz::battle::CombatantSnapshot*> commandableUnits(const qz::battle::BattleSnapshot& snapshot,
                                                                   bool activeOnly);
// The active companion with the selected id, else the first of them, else none.
const qz::battle::CombatantSnapshot* selectedCommandUnit(const qz::battle::BattleSnapshot& snapshot,
                                                         const CommandMapState& state);
// The engaged opponents by ascending id, then the base when the objective is a dedicated marker.
std::vector<CommandTarget> commandTargetList(const qz::battle::BattleSnapshot& snapshot);
// The base while the objective is active and not depleted; an engaged opponent; nothing else.
std::optional<qz::battle::Pose4> commandTargetPosition(const qz::battle::BattleSnapshot& snapshot,
                                                       CommandTarget target);
const qz::battle::CombatantSnapshot* combatantById(const qz::battle::BattleSnapshot& snapshot,
                                                   std::int32_t id);

// Stage 3 with the first target of the list, or no target when the list is empty.
void beginCommandTargetChoice(const qz::battle::BattleSnapshot& snapshot, CommandMapState& state);
// The state's order for the unit as a command for the player's walker; refused by the snapshot's
// order check, nothing changes and the request carries no command.
CommandMapRequest issueCommandMapOrder(const qz::battle::BattleSnapshot& snapshot, CommandMapState& state,
                                       const qz::battle::CombatantSnapshot& unit);

// The pages of the damage and weapon stages of a unit: 4, and max(1, (weapons + 5) / 6).
std::int32_t commandMapPageCount(const qz::battle::CombatantSnapshot& unit, std::uint8_t stage);

// Keys; a repeated key does nothing.
CommandMapRequest commandMapMenuAction(const qz::battle::BattleSnapshot& snapshot, CommandMapState& state,
                                       CommandMapAction action, bool repeated);

// Holds a destination (x at 0, z at 2) on the battlefield: the boundary's bounds while it is active,
// else the terrain's; below the minimum first, then above the maximum.
void clampCommandDestination(const qz::battle::BattleSnapshot& snapshot, std::array<double, 4>& destination);

// Pointer buttons: 0 a move, 1 the left button, 2 the right button; (fx, fy) a frame pixel.
CommandMapRequest commandMapPointerAction(const qz::battle::BattleSnapshot& snapshot, CommandMapState& state,
                                          std::uint8_t button, std::int32_t fx, std::int32_t fy);
// 17 when the position's cell is off the map, else the squared pixel distance to the pointer.
std::int32_t commandMapPointerDistance(const qz::battle::BattleSnapshot& snapshot,
                                       const qz::battle::Pose4& position, std::int32_t fx, std::int32_t fy);
