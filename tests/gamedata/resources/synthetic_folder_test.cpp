#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "gamedata/house_result_texts.h"
#include "gamedata/resource_path.h"
#include "tests/support/synthetic_folder.h"
#include "tests/support/temp_folder.h"

namespace {

// The message of any standard error the call throws (the missing NUL is an out-of-range error).
template <typename Call>
std::string messageOf(Call&& call) {
    try {
        call();
    } catch (const std::exception& error) {
        return error.what();
    }
    return "no error";
}

// The names of the player's files, from the data file of the real edition (names only).
std::vector<std::string> expectedNames() {
    std::ifstream file(std::string(QZ_SOURCE_DIR) + "/data/expected-files.txt");
    std::vector<std::string> names;
    for (std::string line; std::getline(file, line);) {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream fields(line);
        std::string name;
        fields >> name;
        names.push_back(name);
    }
    return names;
}

TEST(SyntheticFolder, HoldsEveryExpectedFileInByteOrder) {
    std::vector<std::string> names;
    for (const testsupport::NamedBytes& file : testsupport::syntheticFolderFiles()) {
        names.push_back(file.name);
        EXPECT_FALSE(file.bytes.empty()) << file.name;
    }
    EXPECT_EQ(names.size(), 121u);
    EXPECT_EQ(names, expectedNames());
}

TEST(SyntheticFolder, TheAlternateMainImageDiffersInOneByteOnly) {
    const ByteImage image = testsupport::syntheticMainImage();
    const ByteImage alternate = testsupport::syntheticAlternateMainImage();
    ASSERT_EQ(image.size(), alternate.size());
    std::size_t differing = 0;
    for (std::size_t k = 0; k < image.size(); ++k)
        differing += image[k] != alternate[k];
    EXPECT_EQ(differing, 1u);
}

TEST(HouseResultText, ReadsUpToItsNulOrFails) {
    ByteImage image(0x8D00 + 40, 'A');
    // House 1's pointer leads to "AB\r\nC", NUL-terminated.
    image[100] = 0;
    image[101] = 0;
    image[102] = 10;
    image[103] = 0;
    const std::uint8_t text[] = {'A', 'B', '\r', '\n', 'C', 0};
    std::copy(std::begin(text), std::end(text), image.begin() + 0x8D00 + 10);
    EXPECT_EQ(readHouseResultText(image, 100, 1), (std::vector<WideString>{u"AB", u"C"}));
    // House 0 points at the image's first data byte, from where the NUL of house 1's text ends it.
    EXPECT_EQ(readHouseResultText(image, 100, 0).size(), 2u);
    image.resize(0x8D00 + 14);
    EXPECT_EQ(messageOf([&] { readHouseResultText(image, 100, 1); }),
              "house result text has no terminating NUL");
    EXPECT_EQ(messageOf([&] { readHouseResultText(image, image.size() - 1, 0); }),
              "unexpected end of data while reading u16");
    image[102] = 0xFF;
    image[103] = 0xFF;
    EXPECT_EQ(messageOf([&] { readHouseResultText(image, 100, 1); }),
              "house result text has no terminating NUL");
}

TEST(ResolveResourcePath, RootFileFirstThenTheSubFolderPath) {
    testsupport::TempFolder folder;
    const std::filesystem::path relative = std::filesystem::path("TBL") / "viewer8" / "TERPCK.TBL";
    EXPECT_EQ(resolveResourcePath({}, relative), std::filesystem::path());
    EXPECT_EQ(resolveResourcePath(folder.path(), {}), std::filesystem::path());
    EXPECT_EQ(resolveResourcePath(folder.path(), relative), folder.path() / relative);
    // A folder of the file's name at the root is no file: the sub-folder path is taken.
    std::filesystem::create_directories(folder / "TERPCK.TBL");
    EXPECT_EQ(resolveResourcePath(folder.path(), relative), folder.path() / relative);
    std::filesystem::remove(folder / "TERPCK.TBL");
    testsupport::writeFile(folder / "TERPCK.TBL", "t");
    EXPECT_EQ(resolveResourcePath(folder.path(), relative), folder.path() / "TERPCK.TBL");
}

}  // namespace
