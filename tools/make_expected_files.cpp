// Writes the expected-files data file from a folder that holds a known-good copy of the player's
// files: one line per expected name with its size and SHA-256 digest. A second accepted digest of
// the main executable image comes from a second copy of that one file. It also prints, for the
// player's qzvalues.ini, the "[models]" lines of the limb repair: the fingerprints of the heaviest
// chassis' model-table records 2 and 3, which on a known-good copy are the defective pair.
//
//   make-expected-files FOLDER OUTPUT [--second-main FILE]
#include <cinttypes>
#include <cstdio>
#include <fstream>
#include <string>

#include "mechs/assembly_source_record.h"
#include "mechs/model_asset_paths.h"
#include "platform/file_system.h"
#include "shell/verification.h"

namespace {

// A copy without the table still gets its data file; only the lines are left out, with the reason.
void printLimbFingerprints(const std::filesystem::path& folder) {
    try {
        const mech3d::LimbCorrectionFingerprints fingerprints = mech3d::tableLimbFingerprints(
            mech3d::loadChassisModelTable(folder, mech3d::kLimbCorrectionChassisId));
        if (!fingerprints.known()) {
            std::fprintf(stderr, "no [models] lines: the heaviest chassis' table lacks record 2 or 3\n");
            return;
        }
        std::printf("[models]\ndefective_limb_fingerprint_1=0x%016" PRIx64
                    "\ndefective_limb_fingerprint_2=0x%016" PRIx64 "\n",
                    *fingerprints.record2, *fingerprints.record3);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "no [models] lines: %s\n", error.what());
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3 && argc != 5) {
        std::fprintf(stderr, "usage: make-expected-files FOLDER OUTPUT [--second-main FILE]\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    const std::filesystem::path output = argv[2];
    std::string secondMain;
    try {
        if (argc == 5) {
            if (std::string(argv[3]) != "--second-main") {
                std::fprintf(stderr, "unknown option: %s\n", argv[3]);
                return 2;
            }
            secondMain = sha256File(argv[4]);
        }
        std::string text =
            "# The player's files that the program verifies at start, one a line, in byte order of name:\n"
            "#   NAME SIZE SHA256 [SECOND-SHA256]\n";
        for (const ExpectedFile& row : expectedOriginalFiles()) {
            const std::filesystem::path file = platform::findFile(folder, row.name);
            std::string error;
            const auto size = platform::fileSize(file, error);
            if (platform::fileStatus(file).kind != platform::FileKind::Regular || !size) {
                std::fprintf(stderr, "%s: missing or unreadable %s\n", row.name, error.c_str());
                return 1;
            }
            text += std::string(row.name) + " " + std::to_string(*size) + " " + sha256File(file);
            if (std::string(row.name) == "QZ_MAIN.EXE" && !secondMain.empty())
                text += " " + secondMain;
            text += "\n";
        }
        std::ofstream out(output, std::ios::binary | std::ios::trunc);
        out << text;
        if (!out.flush()) {
            std::fprintf(stderr, "could not write %s\n", output.string().c_str());
            return 1;
        }
        printLimbFingerprints(folder);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    return 0;
}
