// Writes the synthetic resource folder (every expected file, invented) and, when asked, the
// expected-files data file that makes a build accept exactly this folder: one line per file with its
// size and SHA-256 digest, the main image with a second digest of its alternate edition.
//
//   make-synthetic-folder FOLDER [DATA-FILE]
#include <array>
#include <cstdio>
#include <exception>
#include <fstream>
#include <string>

#include "platform/sha256.h"
#include "tests/support/synthetic_folder.h"

namespace {

std::string hexDigest(const std::vector<std::uint8_t>& bytes) {
    platform::Sha256 hash;
    hash.update(bytes.data(), bytes.size());
    const std::array<std::uint8_t, 32> digest = hash.finish();
    static constexpr char kHex[] = "0123456789abcdef";
    std::string text;
    for (const std::uint8_t byte : digest) {
        text.push_back(kHex[byte >> 4]);
        text.push_back(kHex[byte & 0x0F]);
    }
    return text;
}

std::string expectedFilesData(const std::vector<testsupport::NamedBytes>& files) {
    const ByteImage alternate = testsupport::syntheticAlternateMainImage();
    std::string text =
        "# Test builds: the expected files of the synthetic resource folder (tools/make-synthetic-folder).\n"
        "# Regenerate with scripts/update-synthetic-table.sh. NAME SIZE SHA256 [SECOND-SHA256]\n";
    for (const testsupport::NamedBytes& file : files) {
        text += file.name + " " + std::to_string(file.bytes.size()) + " " + hexDigest(file.bytes);
        if (file.name == "QZ_MAIN.EXE")
            text += " " + hexDigest(std::vector<std::uint8_t>(alternate.begin(), alternate.end()));
        text += "\n";
    }
    return text;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: make-synthetic-folder FOLDER [DATA-FILE]\n");
        return 2;
    }
    try {
        const std::filesystem::path folder = argv[1];
        const std::vector<testsupport::NamedBytes> files = testsupport::syntheticFolderFiles();
        testsupport::writeNamedFiles(folder, files);
        if (argc == 3) {
            const std::string text = expectedFilesData(files);
            std::ofstream out(std::filesystem::path(argv[2]), std::ios::binary | std::ios::trunc);
            out << text;
            if (!out.flush()) {
                std::fprintf(stderr, "could not write %s\n", argv[2]);
                return 1;
            }
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    return 0;
}
