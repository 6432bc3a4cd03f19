#pragma once
// Writes the PC-speaker sound bank "DROSKSND.SND": fifteen programs of 3-byte commands behind an
// offset table, in the "SND:" container. Every container field, offset and program header can be
// set wrong on purpose.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace testsupport {

struct SpeakerCommand {
    std::uint8_t opcode = 0;
    std::uint16_t operand = 0;
};

struct SpeakerProgram {
    std::vector<SpeakerCommand> commands;
    std::vector<std::uint8_t> trailing;  // raw bytes after the commands
    std::uint16_t marker = 0;
    std::optional<std::uint16_t> length;  // the program's size when unset
    std::uint32_t reserved = 0;
};

struct SpeakerBankFile {
    std::array<SpeakerProgram, 15> programs;
    std::optional<std::array<std::uint32_t, 15>> offsets;  // laid out one after another when unset
    std::string containerId = "SND:";
    std::optional<std::uint32_t> containerLength;  // (size - 8) | 0x80000000 when unset
    std::string infoId = "INF:";
    std::uint32_t infoLength = 6;
    std::uint16_t infoWord0 = 1;
    std::uint16_t programCount = 15;
    std::uint16_t infoWord2 = 0;
    std::string dataId = "IBM:";
    std::optional<std::uint32_t> dataLength;  // size - 30 when unset
    std::uint8_t dataFlag = 0;
    std::optional<std::uint32_t> bankLength;  // size - 35 when unset
};

// The program bytes as the bank holds them: header, commands, trailing bytes.
std::vector<std::uint8_t> speakerProgramBytes(const SpeakerProgram& program);

std::vector<std::uint8_t> writeSpeakerBank(const SpeakerBankFile& file);

// Every program a single tone that ends: a valid bank to change one thing in.
SpeakerBankFile simpleSpeakerBank();

// Fifteen invented effects (tones, slides, a vibrato, loops) for the synthetic resource folder.
SpeakerBankFile inventedSpeakerBank();

}  // namespace testsupport
