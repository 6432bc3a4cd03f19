#pragma once
// The old game's PC-speaker sound bank "DROSKSND.SND": fifteen small programs of 3-byte commands
// in a tagged container, every program checked when the bank is read.
#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

namespace qz::audio {

inline constexpr std::size_t kSpeakerProgramCount = 15;
inline constexpr std::size_t kSpeakerBankOffset = 35;        // file offset of the bank data
inline constexpr std::size_t kSpeakerProgramHeader = 8;      // marker, length, reserved
inline constexpr std::size_t kSpeakerOffsetTableBytes = 60;  // fifteen uint32 start offsets

// The command opcodes; every one but the waveform and the branch stores its operand into the
// voice register (opcode - 128) / 2.
namespace speaker_op {
inline constexpr std::uint8_t kWait = 130;
inline constexpr std::uint8_t kDivisor = 132;
inline constexpr std::uint8_t kSlide = 134;
inline constexpr std::uint8_t kGate = 138;
inline constexpr std::uint8_t kVibratoRate = 156;
inline constexpr std::uint8_t kVibratoDepth = 158;
inline constexpr std::uint8_t kLoopCount = 160;
inline constexpr std::uint8_t kInert = 162;
inline constexpr std::uint8_t kWaveform = 174;
inline constexpr std::uint8_t kBranch = 254;
}  // namespace speaker_op

struct SpeakerBank {
    std::vector<std::uint8_t> data;                             // file offset 35 to the end
    std::array<std::uint16_t, kSpeakerProgramCount> offsets{};  // program starts within `data`
};

// "Cannot open DROSKSND.SND" when the file cannot be read; the parse's errors otherwise.
SpeakerBank readSpeakerBankFile(const std::filesystem::path& path);
SpeakerBank parseSpeakerBank(std::span<const std::uint8_t> file);

// Little-endian numbers; "Truncated PC Speaker bank" when they would reach past the end.
std::uint32_t readBankU32(std::span<const std::uint8_t> bytes, std::uint64_t offset);
std::uint16_t readBankU16(std::span<const std::uint8_t> bytes, std::uint64_t offset);

bool isSpeakerOpcode(std::uint8_t byte);

}  // namespace qz::audio
