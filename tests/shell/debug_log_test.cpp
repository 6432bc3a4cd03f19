/*
 * Checks a DebugLog against a fake host and a temporary folder: what opening, writing and closing
 * leave in the log file, in the ring of recent lines and on the host's standard output. The fake
 * host supplies the time in each line's prefix, 12:34:56 unless a test sets another, so whole
 * lines can be compared. The last two tests need no log: they check the form of the build
 * timestamp line and the conversion of a local time to BIOS ticks.
 */
#include <gtest/gtest.h>

#include <regex>
#include <vector>

#include "platform/file_system.h"
#include "shell/debug_log.h"
#include "tests/support/fake_host.h"
#include "tests/support/temp_folder.h"

namespace {

using testsupport::FakeHost;
using testsupport::TempFolder;

TEST(DebugLog, OpenTruncatesAndWritesTheFirstLine) {
    TempFolder folder;
    testsupport::writeFile(folder / "qzlog.txt", "old content of an earlier run\r\n");
    FakeHost host;
    DebugLog log(host);
    log.open(folder.path());
    const std::string expected =
        "[12:34:56] Debug tools enabled. Log file: " + (folder / "qzlog.txt").string() + "\r\n";
    EXPECT_EQ(testsupport::readFile(folder / "qzlog.txt"), expected);
    ASSERT_EQ(log.recentLines().size(), 1u);
}

TEST(DebugLog, RingKeepsTheLast64Lines) {
    TempFolder folder;
    FakeHost host;
    DebugLog log(host);
    log.open(folder.path());  // entry 1
    // Opening wrote entry 1, so entries 2 to 65 make 65 in all, one more than the ring holds. Only
    // the oldest is dropped, which leaves entry 2 in front.
    for (int i = 2; i <= 65; ++i)
        log.write(u"entry " + platform::utf8ToUtf16(std::to_string(i)));
    ASSERT_EQ(log.recentLines().size(), 64u);
    EXPECT_EQ(log.recentLines().front(), u"[12:34:56] entry 2");
    EXPECT_EQ(log.recentLines().back(), u"[12:34:56] entry 65");
}

TEST(DebugLog, LinesAreUtf8InTheFileAndWideInTheRing) {
    TempFolder folder;
    FakeHost host;
    host.hasStandardOutput = true;
    host.time = platform::LocalTime{7, 5, 3, 0};
    DebugLog log(host);
    log.open(folder.path());
    log.write(u"Caf\u00e9 \u65e5");
    // A high surrogate on its own has no UTF-8 form.
    log.write(WideString(1, char16_t(0xD800)));  // cannot be converted: only the line end
    log.write(u"two\nlines");
    const std::string file = testsupport::readFile(folder / "qzlog.txt");
    // The first line end closes the Café line and the second is all the file gets of the lone
    // surrogate, without even a time. The line feed inside the last text is kept as it is.
    EXPECT_TRUE(file.ends_with("[07:05:03] Caf\xC3\xA9 \xE6\x97\xA5\r\n\r\n[07:05:03] two\nlines\r\n"))
        << file;
    EXPECT_EQ(log.recentLines()[1], u"[07:05:03] Caf\u00e9 \u65e5");
    ASSERT_EQ(host.standardOutput.size(), 4u);
    EXPECT_EQ(host.standardOutput[3], u"[07:05:03] two\nlines");
}

TEST(DebugLog, ClosedLogWritesNothing) {
    TempFolder folder;
    FakeHost host;
    DebugLog log(host);
    log.write(u"before open");
    EXPECT_TRUE(log.recentLines().empty());
    log.open(folder.path());
    log.close();
    // Neither this write nor the second close may add a line, so the shutdown line stays last in
    // both the ring and the file.
    log.write(u"after close");
    log.close();
    EXPECT_EQ(log.recentLines().back(), u"[12:34:56] Debug tools shutting down.");
    EXPECT_TRUE(testsupport::readFile(folder / "qzlog.txt").ends_with("Debug tools shutting down.\r\n"));
}

TEST(DebugLog, UnwritableFolderStillFillsTheRing) {
    TempFolder folder;
    FakeHost host;
    DebugLog log(host);
    log.open(folder / "no such folder");
    log.write(u"still here");
    // The opening line and the written one; the failure to create the file adds no entry of its
    // own.
    EXPECT_EQ(log.recentLines().size(), 2u);
}

// A log path that is not a regular file is never opened (opening a named pipe for writing waits
// for a reader): the lines still reach the ring and the console, and the thing at the path stays.
TEST(DebugLog, ALogPathThatIsNotARegularFileIsNotOpened) {
    for (const testsupport::NotRegularFile kind : testsupport::notRegularFileKinds()) {
        const char* name = testsupport::notRegularFileName(kind);
        TempFolder folder;
        testsupport::makeNotRegularFile(kind, folder / "qzlog.txt");
        FakeHost host;
        host.hasStandardOutput = true;
        DebugLog log(host);
        log.open(folder.path());
        log.write(u"still shown");
        const WideString where = platform::wideFromPath(folder / "qzlog.txt");
        const std::vector<WideString> expected = {
            u"[12:34:56] Debug tools enabled. Log file: " + where,
            u"[12:34:56] Log file not opened, its path is not a regular file: " + where,
            u"[12:34:56] still shown"};
        EXPECT_EQ(log.recentLines(), expected) << name;
        EXPECT_EQ(host.standardOutput, expected) << name;
        log.close();
        EXPECT_NE(platform::fileStatus(folder / "qzlog.txt").kind, platform::FileKind::Regular) << name;
    }
}

TEST(DebugLog, BuildTimestampLineHasTheCompilerDateForm) {
    const std::string line = platform::utf16ToUtf8(buildTimestampLine()).value();
    // The day may start with a space because the compiler's date pads one-digit days that way.
    EXPECT_TRUE(std::regex_match(line, std::regex("Build timestamp: [A-Z][a-z]{2} [ 1-3][0-9] [0-9]{4} "
                                                  "[0-2][0-9]:[0-5][0-9]:[0-5][0-9]")))
        << line;
}

TEST(DebugLog, BiosTicksSinceMidnight) {
    EXPECT_EQ(biosTicksFromLocalTime(false, platform::LocalTime{23, 59, 59, 999}), 0u);
    // At about 18.2065 ticks a second an hour gives 65543 whole ticks and the last millisecond of
    // the day 1573042. With the first argument false the same time gives 0.
    EXPECT_EQ(biosTicksFromLocalTime(true, platform::LocalTime{23, 59, 59, 999}), 1573042u);
    EXPECT_EQ(biosTicksFromLocalTime(true, platform::LocalTime{0, 0, 0, 0}), 0u);
    EXPECT_EQ(biosTicksFromLocalTime(true, platform::LocalTime{1, 0, 0, 0}), 65543u);
}

}  // namespace
