#include <gtest/gtest.h>

#include <string_view>
#include <vector>

#include "platform/file_system.h"
#include "tests/support/temp_folder.h"

namespace {

using platform::FileKind;

TEST(FileSystem, StatusKinds) {
    testsupport::TempFolder folder;
    testsupport::writeFile(folder / "file.bin", "x");
    std::filesystem::create_directory(folder / "dir");
    EXPECT_EQ(platform::fileStatus(folder / "file.bin").kind, FileKind::Regular);
    EXPECT_EQ(platform::fileStatus(folder / "dir").kind, FileKind::Directory);
    EXPECT_EQ(platform::fileStatus(folder / "none").kind, FileKind::Missing);
    // A folder missing on the way is absence, not an error.
    EXPECT_EQ(platform::fileStatus(folder / "none" / "deeper").kind, FileKind::Missing);
    // A regular file used as a folder is absence too (Windows: path not found).
    EXPECT_EQ(platform::fileStatus(folder / "file.bin" / "x").kind, FileKind::Missing);
}

TEST(FileSystem, FileSize) {
    testsupport::TempFolder folder;
    testsupport::writeFile(folder / "five.bin", "12345");
    std::string error;
    EXPECT_EQ(platform::fileSize(folder / "five.bin", error), std::optional<std::uint64_t>(5));
    EXPECT_FALSE(platform::fileSize(folder / "none.bin", error).has_value());
    EXPECT_FALSE(error.empty());
}

// A bounded read refuses a longer file before reading it, and reads one of exactly the bound.
TEST(FileSystem, ReadFileBytesHonoursItsBound) {
    testsupport::TempFolder folder;
    testsupport::writeFile(folder / "five.bin", "12345");
    std::filesystem::create_directory(folder / "dir");
    platform::ReadFailure failure = platform::ReadFailure::None;
    EXPECT_EQ(platform::readFileBytes(folder / "five.bin", failure, 5),
              (std::vector<std::uint8_t>{'1', '2', '3', '4', '5'}));
    EXPECT_EQ(failure, platform::ReadFailure::None);
    EXPECT_FALSE(platform::readFileBytes(folder / "five.bin", failure, 4).has_value());
    EXPECT_EQ(failure, platform::ReadFailure::TooLarge);
    // Neither a folder nor a named pipe is opened (the pipe would wait for a writer).
    for (const testsupport::NotRegularFile kind : testsupport::notRegularFileKinds()) {
        const std::filesystem::path odd = folder / testsupport::notRegularFileName(kind);
        testsupport::makeNotRegularFile(kind, odd);
        EXPECT_FALSE(platform::readFileBytes(odd, failure).has_value()) << odd;
        EXPECT_EQ(failure, platform::ReadFailure::NotRegular) << odd;
    }
}

TEST(FileSystem, FindFileIgnoresLetterCaseLikeWindows) {
    testsupport::TempFolder folder;
    testsupport::writeFile(folder / "exact.bin", "e");
    EXPECT_EQ(platform::findFile(folder.path(), "exact.bin"), folder / "exact.bin");
    EXPECT_EQ(platform::findFile(folder.path(), "absent.bin"), folder / "absent.bin");
#ifndef _WIN32
    testsupport::writeFile(folder / "qz_main.exe", "a");
    testsupport::writeFile(folder / "Qz_Main.Exe", "b");
    // The first match in byte order wins when several names differ only in case.
    EXPECT_EQ(platform::findFile(folder.path(), "QZ_MAIN.EXE"), folder / "Qz_Main.Exe");
    EXPECT_EQ(platform::findFile(folder.path(), "EXACT.BIN"), folder / "exact.bin");
#endif
}

// One listing for many names gives what findFile gives for each, in a folder, in none and in a file.
TEST(FileSystem, FindFilesAgreesWithFindFileNameByName) {
    testsupport::TempFolder folder;
    testsupport::writeFile(folder / "exact.bin", "e");
    std::filesystem::create_directory(folder / "sub");
    testsupport::writeFile(folder / "sub" / "inner.bin", "i");
#ifndef _WIN32
    testsupport::writeFile(folder / "qz_main.exe", "a");
    testsupport::writeFile(folder / "Qz_Main.Exe", "b");
    std::filesystem::create_symlink(folder / "nowhere", folder / "DANGLING.BIN");
#endif
    const std::vector<std::string_view> names = {"exact.bin",     "EXACT.BIN",    "absent.bin",
                                                 "QZ_MAIN.EXE",   "qz_main.exe",  "sub/inner.bin",
                                                 "SUB/INNER.BIN", "dangling.bin", "DANGLING.BIN"};
    for (const std::filesystem::path& root : {folder.path(), folder / "missing", folder / "exact.bin"}) {
        const std::vector<std::filesystem::path> found = platform::findFiles(root, names);
        ASSERT_EQ(found.size(), names.size());
        for (std::size_t i = 0; i < names.size(); ++i)
            EXPECT_EQ(found[i], platform::findFile(root, names[i])) << names[i] << " in " << root;
    }
}

TEST(FileSystem, ReplaceFileOverwritesTheTarget) {
    testsupport::TempFolder folder;
    testsupport::writeFile(folder / "target", "old");
    testsupport::writeFile(folder / "target.tmp", "new");
    std::error_code error;
    ASSERT_TRUE(platform::replaceFile(folder / "target.tmp", folder / "target", error)) << error.message();
    EXPECT_EQ(testsupport::readFile(folder / "target"), "new");
    EXPECT_FALSE(std::filesystem::exists(folder / "target.tmp"));
    EXPECT_FALSE(platform::replaceFile(folder / "absent", folder / "target", error));
    EXPECT_TRUE(error);
    // The flushes: a file and its folder; a file that is not there is an error with its code.
    error.clear();
    EXPECT_TRUE(platform::flushFile(folder / "target", error)) << error.message();
    EXPECT_TRUE(platform::flushFolder(folder.path(), error)) << error.message();
    EXPECT_FALSE(platform::flushFile(folder / "absent", error));
    EXPECT_TRUE(error);
    // The truncation empties a file that is there and creates none.
    error.clear();
    EXPECT_TRUE(platform::truncateFile(folder / "target", error)) << error.message();
    EXPECT_EQ(testsupport::readFile(folder / "target"), "");
    EXPECT_FALSE(platform::truncateFile(folder / "absent", error));
    EXPECT_TRUE(error);
    EXPECT_FALSE(std::filesystem::exists(folder / "absent"));
}

}  // namespace
