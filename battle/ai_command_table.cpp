/*
 * Answers two lookups from constant tables, one by command index and one by placement mode word.
 * Each fills a default record with the number it was asked for and returns it still invalid when
 * that number lies outside the table, so callers test the valid flag and no exception is thrown.
 */
#include "battle/ai_command_table.h"

namespace qz::battle {

namespace {

struct CommandRow {
    std::string_view name;
    std::uint8_t parameter = 0;
};

constexpr std::array<CommandRow, kAiCommandCount> kCommands = {{
    {"ACT ON OWN", 0},
    {"AMBUSH", 2},
    {"DEFEND", 2},
    {"ATTACK ENEMY", 3},
    {"MOVE (ATTACK)", 2},
    {"MOVE (AVOID)", 2},
}};

struct ModeRow {
    std::uint8_t command = kModeCommandNone;
    std::array<std::uint8_t, 5> flags{};
    std::int16_t statusWord = -1;
};

// The row's position is the mode word: word 3 gives command 3, flags 0 1 0 1 1 and status word 6.
constexpr std::array<ModeRow, 5> kModeWords = {{
    {kModeCommandActOnOwn, {1, 1, 0, 0, 0}, -1},
    {kModeCommandEdge, {0, 1, 1, 0, 0}, -1},
    {kModeCommandActOnOwn, {1, 1, 0, 0, 0}, -1},
    {kModeCommandObjective, {0, 1, 0, 1, 1}, 6},
    {kModeCommandFlee, {0, 0, 0, 0, 1}, 7},
}};

}  // namespace

AiCommandEntry aiCommandEntry(std::int16_t index) {
    AiCommandEntry entry;
    entry.index = index;
    // The sign test must precede the cast, which would turn -1 into a huge subscript.
    if (index < 0 || index >= kAiCommandCount)
        return entry;
    const CommandRow& row = kCommands[static_cast<std::size_t>(index)];
    entry.valid = true;
    entry.known = 1;
    entry.indexByte = static_cast<std::uint8_t>(index);
    entry.parameter = row.parameter;
    entry.name = row.name;
    return entry;
}

ModeCommand decodeModeWord(std::int16_t word) {
    ModeCommand mode;
    mode.word = word;
    if (word < 0 || word >= static_cast<std::int16_t>(kModeWords.size()))
        return mode;
    const ModeRow& row = kModeWords[static_cast<std::size_t>(word)];
    mode.valid = true;
    mode.command = row.command;
    mode.flags = row.flags;
    mode.statusWord = row.statusWord;
    return mode;
}

}  // namespace qz::battle
