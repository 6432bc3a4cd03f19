/*
 * Turns the bytes of a sound bank into a SpeakerBank or throws a runtime_error with a short
 * message. The bytes pass the container checks first, then everything behind the container is
 * copied, and one pass over the offset table checks each program's bounds before its commands. The
 * synthesiser later follows these programs with 16-bit positions and signed branches, so its
 * playback builds on the limits kept here. A bank is returned only after the last program has
 * passed.
 */
#include "audio/speaker_bank.h"

#include <stdexcept>

#include "platform/file_system.h"
#include "platform/wide_string.h"

namespace qz::audio {
namespace {

[[noreturn]] void fail(const char* message) {
    throw std::runtime_error(message);
}

bool hasTag(std::span<const std::uint8_t> file, std::size_t offset, const char (&tag)[5]) {
    for (std::size_t i = 0; i < 4; ++i) {
        if (file[offset + i] != static_cast<std::uint8_t>(tag[i]))
            return false;
    }
    return true;
}

// The size check must come first, because hasTag and file[30] index without a bound of their own.
// Each of the three length fields counts the bytes behind itself: in a file of 1035 bytes they
// hold 1027 with the top bit set, 1005 and 1000.
void checkContainer(std::span<const std::uint8_t> file) {
    auto require = [](bool good) {
        if (!good)
            fail("Unsupported PC Speaker container");
    };
    const std::uint64_t size = file.size();
    require(size >= kSpeakerBankOffset);
    require(hasTag(file, 0, "SND:"));
    require(readBankU32(file, 4) == ((size - 8) | 0x80000000u));
    require(hasTag(file, 8, "INF:"));
    require(readBankU32(file, 12) == 6);
    require(readBankU16(file, 18) == kSpeakerProgramCount);
    require(hasTag(file, 22, "IBM:"));
    require(readBankU32(file, 26) == size - 30);
    require(file[30] == 0);
    require(readBankU32(file, 31) == size - kSpeakerBankOffset);
}

void checkCommands(std::span<const std::uint8_t> bank, std::uint64_t start, std::uint64_t end) {
    const std::uint64_t first = start + kSpeakerProgramHeader;
    for (std::uint64_t position = first; position < end; position += 3) {
        // The length test shields the opcode read beside it and the operand read below from
        // running into the next program.
        if (position + 3 > end || !isSpeakerOpcode(bank[position]))
            fail("Invalid PC Speaker command");
        const std::uint8_t opcode = bank[position];
        const std::uint16_t operand = readBankU16(bank, position + 1);
        if (opcode == speaker_op::kWaveform && operand > 1)
            fail("Unsupported PC Speaker waveform");
        if (opcode == speaker_op::kBranch) {
            // The operand is a signed distance from the next command. A branch at 74 with operand
            // 0xFFF7 (-9) goes to 77 - 9 = 68, which is the first command of a program that starts
            // at 60. A target must also lie a multiple of 3 from there, or commands would be read
            // out of step.
            const std::int64_t target =
                static_cast<std::int64_t>(position + 3) + static_cast<std::int16_t>(operand);
            if (target < static_cast<std::int64_t>(first) || target >= static_cast<std::int64_t>(end) ||
                (static_cast<std::uint64_t>(target) - first) % 3 != 0) {
                fail("Invalid PC Speaker branch");
            }
        }
        // The program ends here; whatever follows is never run.
        if (opcode == speaker_op::kWait && operand == 0)
            return;
    }
}

}  // namespace

std::uint32_t readBankU32(std::span<const std::uint8_t> bytes, std::uint64_t offset) {
    // Testing the offset first keeps the subtraction from wrapping below zero.
    if (offset > bytes.size() || bytes.size() - offset < 4)
        fail("Truncated PC Speaker bank");
    return static_cast<std::uint32_t>(bytes[offset]) | (static_cast<std::uint32_t>(bytes[offset + 1]) << 8) |
           (static_cast<std::uint32_t>(bytes[offset + 2]) << 16) |
           (static_cast<std::uint32_t>(bytes[offset + 3]) << 24);
}

std::uint16_t readBankU16(std::span<const std::uint8_t> bytes, std::uint64_t offset) {
    if (offset > bytes.size() || bytes.size() - offset < 2)
        fail("Truncated PC Speaker bank");
    return static_cast<std::uint16_t>(bytes[offset] | (bytes[offset + 1] << 8));
}

bool isSpeakerOpcode(std::uint8_t byte) {
    using namespace speaker_op;
    switch (byte) {
        case kWait:
        case kDivisor:
        case kSlide:
        case kGate:
        case kVibratoRate:
        case kVibratoDepth:
        case kLoopCount:
        case kInert:
        case kWaveform:
        case kBranch:
            return true;
        default:
            return false;
    }
}

SpeakerBank parseSpeakerBank(std::span<const std::uint8_t> file) {
    checkContainer(file);
    SpeakerBank bank;
    bank.data.assign(file.begin() + kSpeakerBankOffset, file.end());
    const std::span<const std::uint8_t> data(bank.data);
    const std::uint64_t size = data.size();
    if (size < kSpeakerOffsetTableBytes)
        fail("Truncated PC Speaker bank");
    for (std::size_t program = 0; program < kSpeakerProgramCount; ++program) {
        const std::uint64_t start = readBankU32(data, program * 4);
        const std::uint64_t end =
            program + 1 < kSpeakerProgramCount ? readBankU32(data, (program + 1) * 4) : size;
        // A program needs its header and at least one command, so 11 bytes. The 0xFFFF limit lets
        // every position fit the synthesiser's 16-bit position register and makes the narrowing of
        // the start below lossless.
        const bool bounded = start >= kSpeakerOffsetTableBytes && start < end && end <= size &&
                             end <= 0xFFFF && end - start >= kSpeakerProgramHeader + 3;
        if (!bounded || readBankU16(data, start) != 0 || readBankU16(data, start + 2) != end - start) {
            fail("Invalid PC Speaker program boundary");
        }
        bank.offsets[program] = static_cast<std::uint16_t>(start);
        checkCommands(data, start, end);
    }
    return bank;
}

SpeakerBank readSpeakerBankFile(const std::filesystem::path& path) {
    platform::ReadFailure readFailure = platform::ReadFailure::None;
    const std::optional<std::vector<std::uint8_t>> bytes = platform::readFileBytes(path, readFailure);
    if (!bytes)
        fail("Cannot open DROSKSND.SND");
    return parseSpeakerBank(*bytes);
}

}  // namespace qz::audio
