/*
 * Runs the resource check over temporary folders and compares the collected problems, then the two
 * texts built from them. The expected-file table drives everything: checkOriginalResources looks
 * up each row in a folder and lists problems in table order, and both the on-screen message and
 * the written report are made from that result. Tests that need a matching folder write the
 * complete synthetic set first, which passes, and then damage chosen files, so a reported problem
 * can only come from that damage. The message cuts its file list after eight names, while the
 * report names each problem with its reason.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include "platform/wide_string.h"
#include "shell/verification.h"
#include "tests/support/synthetic_folder.h"
#include "tests/support/temp_folder.h"

namespace {

using testsupport::TempFolder;

// Looks a row up by exact name, so that expected sizes and digests come from the table instead of
// being repeated in a test. The name must be one that the table holds.
const ExpectedFile& row(const char* name) {
    const auto table = expectedOriginalFiles();
    return *std::find_if(table.begin(), table.end(),
                         [&](const ExpectedFile& r) { return std::string(r.name) == name; });
}

// Gives an empty string when the file has no problem, so comparing with a non-empty text also
// fails if the file was not reported at all.
std::string problemOf(const ResourceCheckResult& result, const std::string& name) {
    for (const auto& [file, problem] : result.problems) {
        if (file == name)
            return problem;
    }
    return {};
}

TEST(ExpectedFiles, TableHas121NamesInByteOrder) {
    const auto table = expectedOriginalFiles();
    ASSERT_EQ(table.size(), 121u);
    EXPECT_STREQ(table.front().name, "6X6.FNT");
    EXPECT_STREQ(table.back().name, "VICTORY.MUS");
    // Strictly less, so a duplicate name fails as well as a wrong order.
    for (std::size_t i = 1; i < table.size(); ++i)
        EXPECT_LT(std::string(table[i - 1].name), table[i].name);
    // Returns the name after the given one, which must be in the table and must not be its last
    // row.
    const auto next = [&](const char* name) {
        const auto it = std::find_if(table.begin(), table.end(),
                                     [&](const ExpectedFile& r) { return std::string(r.name) == name; });
        return std::string((it + 1)->name);
    };
    // Byte order is not numeric order: '.' (0x2E) sorts before '0' (0x30), so TILE1.WLD is
    // followed by TILE10.GRD and not by a TILE2 file.
    EXPECT_EQ(next("TILE1.WLD"), "TILE10.GRD");
    // '5' (0x35) sorts before 'B' (0x42), which puts the whole TILE15 group ahead of TILE1B.
    EXPECT_EQ(next("TILE15B.WLD"), "TILE1B.GRD");
    // Only the main executable image has a second accepted digest.
    for (const ExpectedFile& r : table)
        EXPECT_EQ(r.alternateSha256 != nullptr, std::string(r.name) == "QZ_MAIN.EXE");
}

TEST(Verification, EmptyFolderReportsEveryFileMissing) {
    TempFolder folder;
    const ResourceCheckResult result = checkOriginalResources(folder.path());
    EXPECT_EQ(result.fileCount, 121u);
    // An assertion, because the loop below indexes problems by table position.
    ASSERT_EQ(result.problems.size(), 121u);
    const auto table = expectedOriginalFiles();
    for (std::size_t i = 0; i < table.size(); ++i) {
        EXPECT_EQ(result.problems[i].first, table[i].name);
        EXPECT_EQ(result.problems[i].second, "missing or not a regular file");
    }
    const WideString message = resourceCheckMessage(result, u"Torvanet.exe");
    // Eight names are written out and the rest are counted: 121 - 8 = 113. Only the end of the
    // message is compared, since its start holds the temporary folder's path.
    const WideString expectedList =
        u"Files to check:\n  6X6.FNT\n  6X6B.FNT\n  8X8B.FNT\n  ARCTIC.PAL\n  COCKPIT.BMP\n  CZT.BMP\n"
        u"  CZTPCK.TBL\n  DEATH.MUS\n  ... and 113 more\n\nThe game has not started. See resource-check.txt "
        u"beside Torvanet.exe for details.";
    EXPECT_TRUE(message.ends_with(expectedList));
    const std::string report = writeResourceCheckReport(result);
    // The first problem follows the count line directly, and the ending checked below shows that
    // the last row is written out too, so the report is not shortened as the message is.
    EXPECT_NE(report.find("Checked: 121; problems: 121\n6X6.FNT: missing or not a regular file\n"),
              std::string::npos);
    EXPECT_TRUE(report.ends_with(
        "VICTORY.MUS: missing or not a regular file\n"
        "Download or reinstall your original English DOS game again, then copy all installed resources.\n"
        "A mismatch can also indicate an unsupported edition. Keep your .GAM and .qzstate saves.\n"));
}

// The whole report is compared, which also proves that the reinstall advice is left out when there
// are no problems.
TEST(Verification, CompleteCopyHasNoProblemsAndAShortReport) {
    TempFolder folder;
    testsupport::writeSyntheticFolder(folder.path());
    const ResourceCheckResult result = checkOriginalResources(folder.path());
    EXPECT_TRUE(result.good());
    EXPECT_EQ(writeResourceCheckReport(result),
              "Torvanet: Vessaly 0.7.0 - original resource SHA-256 check\n"
              "Supported data: verified English DOS/EGA edition\n"
              "Resource root: " +
                  folder.path().string() +
                  "\n"
                  "Checked: 121; problems: 0\n");
}

// The boundary of the shortened list: with exactly eight problems there is nothing left to count,
// so the "... and" line must not appear. The removed names are given in table order because the
// message lists them that way.
TEST(Verification, ExactlyEightProblemsAreAllListed) {
    TempFolder folder;
    testsupport::writeSyntheticFolder(folder.path());
    const char* removed[] = {"6X6.FNT",    "DOTS.BMP",  "HEAVY.SCR",  "QZ_PICS.BIN",
                             "SNARIO.DAT", "TILE0.GRD", "TILE9B.WLD", "VICTORY.MUS"};
    for (const char* name : removed)
        std::filesystem::remove(folder / name);
    const ResourceCheckResult result = checkOriginalResources(folder.path());
    ASSERT_EQ(result.problems.size(), 8u);
    const WideString message = resourceCheckMessage(result, u"Torvanet.exe");
    EXPECT_NE(
        message.find(u"Files to check:\n  6X6.FNT\n  DOTS.BMP\n  HEAVY.SCR\n  QZ_PICS.BIN\n  SNARIO.DAT\n"
                     u"  TILE0.GRD\n  TILE9B.WLD\n  VICTORY.MUS\n\nThe game has not started."),
        WideString::npos);
    EXPECT_EQ(message.find(u"... and"), WideString::npos);
}

TEST(Verification, ProblemTextsOfSingleFiles) {
    TempFolder folder;
    testsupport::writeSyntheticFolder(folder.path());
    // One byte too long: a size mismatch, and the file is not hashed.
    testsupport::writeFile(folder / "DOTS.BMP", testsupport::readFile(folder / "DOTS.BMP") + "!");
    // Right length, one byte changed: a digest mismatch naming both digests.
    const auto changeLastByte = [&](const char* name) {
        std::string bytes = testsupport::readFile(folder / name);
        // Flipping the lowest bit always gives a different byte and keeps the length, so the size
        // check passes and the digest decides. The file must not be empty.
        bytes.back() = static_cast<char>(bytes.back() ^ 1);
        testsupport::writeFile(folder / name, bytes);
    };
    changeLastByte("MAP.SCR");
    changeLastByte("QZ_MAIN.EXE");
    // A folder in place of a file.
    std::filesystem::remove(folder / "STATUS.SCR");
    // The file is removed first because a directory cannot be created under a name that is in use.
    std::filesystem::create_directory(folder / "STATUS.SCR");
    const ResourceCheckResult result = checkOriginalResources(folder.path());
    EXPECT_EQ(result.fileCount, 121u);
    EXPECT_EQ(result.problems.size(), 4u);
    const std::uint64_t dotsSize = row("DOTS.BMP").size;
    EXPECT_EQ(problemOf(result, "DOTS.BMP"), "size mismatch: expected=" + std::to_string(dotsSize) +
                                                 " actual=" + std::to_string(dotsSize + 1));
    // Hashed after the change, so this is the digest of the altered bytes that the check must have
    // seen.
    const std::string mapActual = sha256File(folder / "MAP.SCR");
    EXPECT_EQ(problemOf(result, "MAP.SCR"),
              "SHA-256 mismatch: expected=" + std::string(row("MAP.SCR").sha256) + " actual=" + mapActual);
    const char* alternate = row("QZ_MAIN.EXE").alternateSha256;
    ASSERT_NE(alternate, nullptr);  // a table without the second digest fails here, not in the string
    EXPECT_EQ(problemOf(result, "QZ_MAIN.EXE"),
              "SHA-256 mismatch: expected=" + std::string(row("QZ_MAIN.EXE").sha256) + " or " + alternate +
                  " actual=" + sha256File(folder / "QZ_MAIN.EXE"));
    EXPECT_EQ(problemOf(result, "STATUS.SCR"), "missing or not a regular file");
    // The files are checked on several threads; the problems stay in table order.
    std::vector<std::string> names;
    for (const auto& [name, problem] : result.problems)
        names.push_back(name);
    // The files were damaged in this same order, but it is the table's byte order that the result
    // has to follow.
    EXPECT_EQ(names, (std::vector<std::string>{"DOTS.BMP", "MAP.SCR", "QZ_MAIN.EXE", "STATUS.SCR"}));
}

// Only the main image is exchanged and the rest of the folder still matches, so a good result
// means the second digest was accepted.
TEST(Verification, SecondAcceptedDigestOfTheMainImageIsGood) {
    TempFolder folder;
    testsupport::writeSyntheticFolder(folder.path());
    const ByteImage alternate = testsupport::syntheticAlternateMainImage();
    testsupport::writeFile(folder / "QZ_MAIN.EXE", std::string(alternate.begin(), alternate.end()));
    EXPECT_TRUE(checkOriginalResources(folder.path()).good());
}

TEST(Verification, RowWithoutReferenceDigestIsRefused) {
    TempFolder folder;
    testsupport::writeFile(folder / "KNOWN.BIN", "k");
    // A small table passed by the test replaces the built-in one. KNOWN.BIN holds one byte against
    // a row size of 0, yet no size mismatch is expected: a row that lacks its digest is refused
    // before sizes are compared. A file that is absent is still reported as missing first.
    const ExpectedFile table[] = {{"ABSENT.BIN", 0, "", nullptr}, {"KNOWN.BIN", 0, "", nullptr}};
    const ResourceCheckResult result = checkOriginalResources(folder.path(), table);
    ASSERT_EQ(result.problems.size(), 2u);
    EXPECT_EQ(result.problems[0].second, "missing or not a regular file");
    EXPECT_EQ(result.problems[1].second, "no reference digest in this build");
}

#ifndef _WIN32
TEST(Verification, UnreadableFileIsNeverAMismatch) {
    TempFolder folder;
    // A link that points to itself cannot have its status read (root may read any file, so a
    // permission test would prove nothing here).
    std::filesystem::create_symlink(folder / "LOOP.BIN", folder / "LOOP.BIN");
    const ExpectedFile table[] = {{"LOOP.BIN", 1, "00", nullptr}};
    const ResourceCheckResult result = checkOriginalResources(folder.path(), table);
    ASSERT_EQ(result.problems.size(), 1u);
    // Only the prefix is fixed, as the rest may vary with the system; the full text is printed on
    // failure.
    EXPECT_TRUE(result.problems[0].second.starts_with("unreadable: ")) << result.problems[0].second;
}
#endif

#ifndef _WIN32
// Neither is opened: opening a named pipe for reading would wait for a writer.
TEST(Verification, ANamedPipeOrADeviceInPlaceOfAFileIsRefusedWithoutWaiting) {
    TempFolder folder;
    testsupport::writeSyntheticFolder(folder.path());
    std::filesystem::remove(folder / "DOTS.BMP");
    // The name must be free before the pipe can be made. If making it fails, the test stops here,
    // because the check would then only see a missing file.
    ASSERT_EQ(::mkfifo((folder / "DOTS.BMP").c_str(), 0600), 0);
    std::filesystem::remove(folder / "MAP.SCR");
    // The link leads to a character device that never reaches an end of file, so hashing it would
    // not finish. The check has to judge the link's target, not the link.
    std::filesystem::create_symlink("/dev/zero", folder / "MAP.SCR");
    const ResourceCheckResult result = checkOriginalResources(folder.path());
    ASSERT_EQ(result.problems.size(), 2u);
    EXPECT_EQ(result.problems[0],
              (std::pair<std::string, std::string>{"DOTS.BMP", "missing or not a regular file"}));
    EXPECT_EQ(result.problems[1],
              (std::pair<std::string, std::string>{"MAP.SCR", "missing or not a regular file"}));
}
#endif

TEST(Verification, NonAsciiRootIsUtf8InTheReportAndUnchangedInTheMessage) {
    TempFolder folder;
    // Two characters that take two bytes each in UTF-8 and one that takes three, so a narrowing to
    // a single-byte code page would show.
    const WideString name = u"Spiel \u00c4\u00df \u65e5";
    const std::filesystem::path root = folder.path() / platform::pathFromWide(name);
    std::filesystem::create_directories(root);
    const ResourceCheckResult result = checkOriginalResources(root);
    const std::string report = writeResourceCheckReport(result);
    // u8string() yields char8_t, which does not join with std::string, so the bytes are copied
    // over one by one.
    const std::u8string rootUtf8 = root.u8string();
    EXPECT_NE(report.find("Resource root: " + std::string(rootUtf8.begin(), rootUtf8.end()) + "\n"),
              std::string::npos);
    // The same name spelled out as bytes, independent of the path conversions used above: U+00C4
    // is C3 84, U+00DF is C3 9F and U+65E5 is E6 97 A5.
    EXPECT_NE(report.find("Spiel \xC3\x84\xC3\x9F \xE6\x97\xA5\n"), std::string::npos);
    // The root stands alone before a blank line, so the match covers the complete path up to its
    // end.
    EXPECT_NE(
        resourceCheckMessage(result, u"Torvanet.exe").find(platform::wideFromPath(root) + u"\n\nKeep your"),
        WideString::npos);
}

// The result is filled in by hand, without a folder, to pin down every word and line break. The
// problem text "x" and the file count do not appear: the message names files and leaves the
// reasons to the report.
TEST(Verification, MessageTextWhole) {
    ResourceCheckResult result;
    result.root = "ROOT";
    result.fileCount = 121;
    result.problems = {{"A.BIN", "x"}};
    EXPECT_EQ(
        resourceCheckMessage(result, u"Torvanet.exe"),
        u"Original game files are missing or do not match the supported English DOS/EGA edition.\n\n"
        u"Please download or reinstall your original game again, then copy ALL installed game files into:\n"
        u"ROOT\n\nKeep your .GAM and .qzstate saves. A different game edition may also cause this "
        u"warning.\n\n"
        u"Files to check:\n  A.BIN\n\nThe game has not started. See resource-check.txt beside Torvanet.exe "
        u"for "
        u"details.");
}

}  // namespace
