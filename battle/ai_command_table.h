#pragma once
// The old rules' six AI commands, which the command map issues and names, and the decoding of a
// scenario side's placement mode word into the command the old program starts that side with.
#include <array>
#include <cstdint>
#include <string_view>

namespace qz::battle {

inline constexpr std::int16_t kAiCommandActOnOwn = 0;
inline constexpr std::int16_t kAiCommandAmbush = 1;
inline constexpr std::int16_t kAiCommandDefend = 2;
inline constexpr std::int16_t kAiCommandAttackEnemy = 3;
inline constexpr std::int16_t kAiCommandMoveAttack = 4;
inline constexpr std::int16_t kAiCommandMoveAvoid = 5;
inline constexpr std::int16_t kAiCommandCount = 6;

struct AiCommandEntry {
    bool valid = false;
    std::int16_t index = 0;
    std::uint8_t known = 0;
    std::uint8_t indexByte = 0;
    std::uint8_t parameter = 0;
    std::string_view name;  // empty for an unknown index
    bool operator==(const AiCommandEntry&) const = default;
};

// Indices 0..5: "ACT ON OWN" (parameter 0), "AMBUSH" (2), "DEFEND" (2), "ATTACK ENEMY" (3),
// "MOVE (ATTACK)" (2), "MOVE (AVOID)" (2); any other index an invalid entry.
AiCommandEntry aiCommandEntry(std::int16_t index);

// The command numbers of a placement mode word are their own, not indices of the command table.
inline constexpr std::uint8_t kModeCommandNone = 0;
inline constexpr std::uint8_t kModeCommandActOnOwn = 1;   // words 0 and 2
inline constexpr std::uint8_t kModeCommandEdge = 2;       // word 1
inline constexpr std::uint8_t kModeCommandObjective = 3;  // word 3
inline constexpr std::uint8_t kModeCommandFlee = 4;       // word 4

struct ModeCommand {
    bool valid = false;
    std::int16_t word = 0;
    std::uint8_t command = kModeCommandNone;
    std::array<std::uint8_t, 5> flags{};  // flags 1..5 at 0..4
    std::int16_t statusWord = -1;
    bool operator==(const ModeCommand&) const = default;
};

// Words 0..4; any other word an invalid command with no flags.
ModeCommand decodeModeWord(std::int16_t word);

}  // namespace qz::battle
