/*
 * Checks the PC Speaker bank parser by its results: the bytes and offsets it keeps, or the exact
 * text of the error it throws. Most cases start from a valid bank description, change one detail,
 * let writeSpeakerBank turn it into bytes and pass those to errorOf. A file is 35 container bytes
 * followed by the bank, and the bank starts with a table of fifteen 4-byte offsets, so the first
 * program lies at 60. Offsets are counted from the start of the bank, not of the file.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "audio/speaker_bank.h"
#include "tests/support/speaker_bank_writer.h"
#include "tests/support/temp_folder.h"

namespace {

using qz::audio::parseSpeakerBank;
using qz::audio::SpeakerBank;
using testsupport::simpleSpeakerBank;
using testsupport::SpeakerBankFile;
using testsupport::writeSpeakerBank;

// Turns the parser's outcome into text so that accepted and refused banks can be compared the same
// way. Other exception types are not caught and fail the test.
std::string errorOf(const std::vector<std::uint8_t>& bytes) {
    try {
        parseSpeakerBank(bytes);
    } catch (const std::runtime_error& error) {
        return error.what();
    }
    return "no error";
}

std::string errorOf(const SpeakerBankFile& file) {
    return errorOf(writeSpeakerBank(file));
}

// A bank whose program 3 is the given commands, all others simple tones.
SpeakerBankFile withProgram3(std::vector<testsupport::SpeakerCommand> commands,
                             std::vector<std::uint8_t> trailing = {}) {
    SpeakerBankFile file = simpleSpeakerBank();
    file.programs[3].commands = std::move(commands);
    // Raw bytes placed behind the commands. They need not form whole three-byte commands, which
    // lets a test build odd program sizes.
    file.programs[3].trailing = std::move(trailing);
    return file;
}

TEST(SpeakerBank, KeepsTheBankBytesAndTheStartOffsets) {
    const std::vector<std::uint8_t> file = writeSpeakerBank(simpleSpeakerBank());
    const SpeakerBank bank = parseSpeakerBank(file);
    // The 35 container bytes are dropped, and the bank behind them is kept byte for byte.
    ASSERT_EQ(bank.data.size(), file.size() - 35);
    EXPECT_TRUE(std::equal(bank.data.begin(), bank.data.end(), file.begin() + 35));
    // Each simple program is 8 header bytes and four commands.
    for (std::size_t p = 0; p < 15; ++p)
        EXPECT_EQ(bank.offsets[p], 60 + 20 * p) << p;
}

TEST(SpeakerBank, ProgramBoundaries) {
    // Exactly one command after the header is the smallest program.
    EXPECT_EQ(errorOf(withProgram3({{130, 0}})), "no error");
    // Eight header bytes and two more make ten, one short of the eleven that a header and one
    // command need.
    SpeakerBankFile tenBytes = withProgram3({}, {130, 0});
    EXPECT_EQ(errorOf(tenBytes), "Invalid PC Speaker program boundary");

    SpeakerBankFile marker = simpleSpeakerBank();
    marker.programs[5].marker = 1;
    EXPECT_EQ(errorOf(marker), "Invalid PC Speaker program boundary");
    SpeakerBankFile length = simpleSpeakerBank();
    // The stored length must agree with the distance to the next program, which is 20 here.
    length.programs[5].length = 19;
    EXPECT_EQ(errorOf(length), "Invalid PC Speaker program boundary");

    const std::vector<std::uint8_t> good = writeSpeakerBank(simpleSpeakerBank());
    auto offsetsWith = [](std::size_t program, std::uint32_t value) {
        SpeakerBankFile file = simpleSpeakerBank();
        std::array<std::uint32_t, 15> offsets{};
        // Rebuilds the correct table first, so the one replaced entry is the only thing wrong with
        // the file.
        for (std::size_t p = 0; p < 15; ++p)
            offsets[p] = static_cast<std::uint32_t>(60 + 20 * p);
        offsets[program] = value;
        file.offsets = offsets;
        return file;
    };
    EXPECT_EQ(errorOf(offsetsWith(0, 59)), "Invalid PC Speaker program boundary");  // inside the table
    // Program 4 is put at 120, where program 3 starts, which leaves program 3 with no bytes.
    EXPECT_EQ(errorOf(offsetsWith(4, 60 + 20 * 3)),
              "Invalid PC Speaker program boundary");  // empty program 3
    // The file size still counts the 35 container bytes: 395, while the bank ends at 360.
    EXPECT_EQ(errorOf(offsetsWith(14, static_cast<std::uint32_t>(good.size()))),
              "Invalid PC Speaker program boundary");
}

TEST(SpeakerBank, CommandChecks) {
    // A branch back to the first command is fine; one byte further or to the end is not.
    EXPECT_EQ(errorOf(withProgram3({{132, 1}, {130, 1}, {254, static_cast<std::uint16_t>(-9)}, {130, 0}})),
              "no error");
    // Branches count from the byte after the command. The 254 ends at 9, so -9 reaches the first
    // command at 0, while -8 lands on 1, inside it.
    EXPECT_EQ(errorOf(withProgram3({{132, 1}, {130, 1}, {254, static_cast<std::uint16_t>(-8)}, {130, 0}})),
              "Invalid PC Speaker branch");
    // This 254 ends at 6, and 6 + 3 = 9 is the end of the program, where no command starts.
    EXPECT_EQ(errorOf(withProgram3({{132, 1}, {254, 3}, {130, 0}})), "Invalid PC Speaker branch");
    // A distance of 0 leads to the next command, which is a valid target.
    EXPECT_EQ(errorOf(withProgram3({{132, 1}, {254, 0}, {130, 0}})), "no error");
    // 6 - 12 = -6 points back into the program's header.
    EXPECT_EQ(errorOf(withProgram3({{132, 1}, {254, static_cast<std::uint16_t>(-12)}, {130, 0}})),
              "Invalid PC Speaker branch");

    EXPECT_EQ(errorOf(withProgram3({{174, 1}, {130, 0}})), "no error");
    EXPECT_EQ(errorOf(withProgram3({{174, 2}, {130, 0}})), "Unsupported PC Speaker waveform");
    EXPECT_EQ(errorOf(withProgram3({{128, 1}, {130, 0}})), "Invalid PC Speaker command");
    EXPECT_EQ(errorOf(withProgram3({{132, 1}}, {130, 0})),
              "Invalid PC Speaker command");  // a command cut short
    // Nothing after the end of the program is examined.
    EXPECT_EQ(errorOf(withProgram3({{130, 0}, {77, 77}, {174, 9}})), "no error");
    // A single stray byte, too short to be a command, is accepted as well once the program has
    // ended.
    EXPECT_EQ(errorOf(withProgram3({{130, 0}}, {1})), "no error");
}

TEST(SpeakerBank, ContainerTable) {
    struct Case {
        const char* what;
        // A plain function pointer, so the lambdas in the table cannot capture anything.
        void (*change)(SpeakerBankFile&);
    };
    const Case cases[] = {
        {"container id", [](SpeakerBankFile& f) { f.containerId = "SNX:"; }},
        {"container length without bit 31",
         [](SpeakerBankFile& f) {
             // The file is written once just to learn its size. The length is then correct apart
             // from the missing top bit, so that bit alone causes the refusal.
             const auto size = static_cast<std::uint32_t>(writeSpeakerBank(f).size());
             f.containerLength = size - 8;
         }},
        {"info id", [](SpeakerBankFile& f) { f.infoId = "INFO"; }},
        {"info length", [](SpeakerBankFile& f) { f.infoLength = 8; }},
        {"fourteen programs", [](SpeakerBankFile& f) { f.programCount = 14; }},
        {"data id", [](SpeakerBankFile& f) { f.dataId = "PCJ:"; }},
        {"data length", [](SpeakerBankFile& f) { f.dataLength = 3; }},
        {"data flag", [](SpeakerBankFile& f) { f.dataFlag = 1; }},
        {"bank length", [](SpeakerBankFile& f) { f.bankLength = 0; }},
    };
    for (const Case& c : cases) {
        // A fresh bank for each case keeps one change from hiding another.
        SpeakerBankFile file = simpleSpeakerBank();
        c.change(file);
        EXPECT_EQ(errorOf(file), "Unsupported PC Speaker container") << c.what;
    }
    std::vector<std::uint8_t> shortFile = writeSpeakerBank(simpleSpeakerBank());
    // One byte less than the 35 that the container takes.
    shortFile.resize(34);
    EXPECT_EQ(errorOf(shortFile), "Unsupported PC Speaker container");

    // A container whose bank is too short for the offset table.
    std::vector<std::uint8_t> tiny = writeSpeakerBank(simpleSpeakerBank());
    // Leaves 40 bank bytes where the offset table alone needs 60.
    tiny.resize(35 + 40);
    auto put32 = [&tiny](std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            tiny[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
    };
    // The three stored lengths are rewritten to fit the 75 bytes. With the old values the
    // container check would refuse the file before the table was looked at. Each counts the bytes
    // behind itself: 67 after 8, 45 after 30 and 40 after 35.
    put32(4, (75 - 8) | 0x80000000u);
    put32(26, 75 - 30);
    put32(31, 40);
    EXPECT_EQ(errorOf(tiny), "Truncated PC Speaker bank");
}

TEST(SpeakerBank, ReadsTheFileOrSaysItCannot) {
    testsupport::TempFolder folder;
    EXPECT_THROW(
        {
            try {
                qz::audio::readSpeakerBankFile(folder / "DROSKSND.SND");
            } catch (const std::runtime_error& error) {
                EXPECT_STREQ(error.what(), "Cannot open DROSKSND.SND");
                // Thrown again so that the surrounding EXPECT_THROW still sees the exception; the
                // inner catch is there only to compare the message.
                throw;
            }
        },
        std::runtime_error);
    const std::vector<std::uint8_t> bytes = writeSpeakerBank(testsupport::inventedSpeakerBank());
    // Built from a byte range, not a C string, so zero bytes in the bank do not cut it short.
    testsupport::writeFile(folder / "DROSKSND.SND", std::string(bytes.begin(), bytes.end()));
    EXPECT_EQ(qz::audio::readSpeakerBankFile(folder / "DROSKSND.SND").data.size(), bytes.size() - 35);
}

TEST(SpeakerBank, BoundedReads) {
    const std::vector<std::uint8_t> four = {1, 2, 3, 4};
    EXPECT_EQ(qz::audio::readBankU32(four, 0), 0x04030201u);
    EXPECT_EQ(qz::audio::readBankU16(four, 2), 0x0403u);
    // Four bytes from offset 1 would end at 5, one past the data.
    EXPECT_THROW(qz::audio::readBankU32(four, 1), std::runtime_error);
    // With the largest offset, adding the size of 2 wraps round to 1, so a check on that sum alone
    // would let the read through.
    EXPECT_THROW(qz::audio::readBankU16(four, ~std::uint64_t{0}), std::runtime_error);
    int opcodes = 0;
    for (int b = 0; b < 256; ++b)
        opcodes += qz::audio::isSpeakerOpcode(static_cast<std::uint8_t>(b)) ? 1 : 0;
    EXPECT_EQ(opcodes, 10);
}

}  // namespace
