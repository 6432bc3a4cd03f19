/*
 * Serialises a sound bank from the inside out: each program becomes a header and its commands, the
 * programs are joined behind a table of fifteen offsets, and the container fields are computed
 * last because they depend on the finished size. A length or offset the caller has set goes out
 * unchanged, while the data behind it keeps its true layout. Two ready-made banks supply input for
 * the writer.
 */
#include "tests/support/speaker_bank_writer.h"

namespace testsupport {
namespace {

// Low byte first: 0x1234 with count 2 gives 34 12. Bytes above count are dropped.
void putLittle(std::vector<std::uint8_t>& out, std::uint32_t value, int count) {
    for (int i = 0; i < count; ++i)
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

void putText(std::vector<std::uint8_t>& out, const std::string& text) {
    out.insert(out.end(), text.begin(), text.end());
}

std::vector<std::uint8_t> body(const SpeakerProgram& program) {
    std::vector<std::uint8_t> out;
    for (const SpeakerCommand& command : program.commands) {
        out.push_back(command.opcode);
        putLittle(out, command.operand, 2);
    }
    out.insert(out.end(), program.trailing.begin(), program.trailing.end());
    return out;
}

}  // namespace

std::vector<std::uint8_t> speakerProgramBytes(const SpeakerProgram& program) {
    const std::vector<std::uint8_t> commands = body(program);
    std::vector<std::uint8_t> out;
    putLittle(out, program.marker, 2);
    // The computed length includes the 8 header bytes and any trailing bytes: four commands alone
    // give 8 + 12 = 20.
    putLittle(out, program.length.value_or(static_cast<std::uint16_t>(8 + commands.size())), 2);
    putLittle(out, program.reserved, 4);
    out.insert(out.end(), commands.begin(), commands.end());
    return out;
}

std::vector<std::uint8_t> writeSpeakerBank(const SpeakerBankFile& file) {
    std::vector<std::uint8_t> programs;
    std::array<std::uint32_t, 15> offsets{};
    for (std::size_t p = 0; p < file.programs.size(); ++p) {
        // Offsets count from the start of the bank, so the first program follows the table of 15 *
        // 4 = 60 bytes. With 20-byte programs the table reads 60, 80, 100 and so on.
        offsets[p] = static_cast<std::uint32_t>(60 + programs.size());
        const std::vector<std::uint8_t> bytes = speakerProgramBytes(file.programs[p]);
        programs.insert(programs.end(), bytes.begin(), bytes.end());
    }
    if (file.offsets)
        offsets = *file.offsets;
    std::vector<std::uint8_t> bank;
    for (std::uint32_t offset : offsets)
        putLittle(bank, offset, 4);
    bank.insert(bank.end(), programs.begin(), programs.end());

    // 35 bytes precede the bank as long as the three ids keep four characters. Fifteen 20-byte
    // programs make a bank of 60 + 300 = 360 and a size of 395, so the three lengths are 387 with
    // the top bit set, 365 and 360.
    const auto size = static_cast<std::uint32_t>(35 + bank.size());
    std::vector<std::uint8_t> out;
    putText(out, file.containerId);
    putLittle(out, file.containerLength.value_or((size - 8) | 0x80000000u), 4);
    putText(out, file.infoId);
    putLittle(out, file.infoLength, 4);
    putLittle(out, file.infoWord0, 2);
    putLittle(out, file.programCount, 2);
    putLittle(out, file.infoWord2, 2);
    putText(out, file.dataId);
    putLittle(out, file.dataLength.value_or(size - 30), 4);
    out.push_back(file.dataFlag);
    putLittle(out, file.bankLength.value_or(size - 35), 4);
    out.insert(out.end(), bank.begin(), bank.end());
    return out;
}

SpeakerBankFile simpleSpeakerBank() {
    SpeakerBankFile file;
    for (std::size_t p = 0; p < file.programs.size(); ++p) {
        file.programs[p].commands = {
            {132, static_cast<std::uint16_t>(1000 + 100 * p)}, {138, 1}, {130, 20}, {130, 0}};
    }
    return file;
}

SpeakerBankFile inventedSpeakerBank() {
    SpeakerBankFile file;
    for (std::size_t p = 0; p < file.programs.size(); ++p) {
        const auto step = static_cast<std::uint16_t>(p);
        std::vector<SpeakerCommand>& c = file.programs[p].commands;
        // Five shapes serve fifteen programs, three each, and the step in one operand keeps those
        // three apart: programs 0, 5 and 10 get 900, 1100 and 1300.
        switch (p % 5) {
            case 0:  // a falling slide
                c = {{132, static_cast<std::uint16_t>(900 + 40 * step)},
                     {134, 12},
                     {138, 1},
                     {130, 30},
                     {138, 0},
                     {130, 0}};
                break;
            case 1:  // a rising chirp
                c = {{132, static_cast<std::uint16_t>(4000 + 90 * step)},
                     {134, 0xFF80},
                     {138, 1},
                     {130, 18},
                     {130, 0}};
                break;
            case 2:  // three short beeps
                c = {{160, 3},      {132, static_cast<std::uint16_t>(1500 + 25 * step)},
                     {138, 1},      {130, 4},
                     {138, 0},      {130, 3},
                     {254, 0xFFEE}, {130, 0}};
                break;
            case 3:  // a tone with vibrato
                c = {{174, 1}, {156, 16}, {158, 256}, {132, static_cast<std::uint16_t>(2200 + 30 * step)},
                     {138, 1}, {130, 40}, {130, 0}};
                break;
            default:  // a low buzz
                c = {{174, 0},  {132, static_cast<std::uint16_t>(12000 + 500 * step)},
                     {138, 1},  {162, 7},
                     {130, 24}, {130, 0}};
                break;
        }
    }
    return file;
}

}  // namespace testsupport
