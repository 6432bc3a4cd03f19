#include "shell/verification.h"

// The rows come from the expected-files data file that the build names (QZ_EXPECTED_FILES).
std::span<const ExpectedFile> expectedOriginalFiles() {
    static const ExpectedFile rows[] = {
#include "expected_files_table.inc"
    };
    return std::span<const ExpectedFile>(rows);
}
