#include "shell/entry.h"

#include <exception>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "battle/runtime_abi.h"
#include "gamedata/byte_strings.h"
#include "platform/file_system.h"
#include "shell/app.h"
#include "shell/verification.h"

namespace {

bool qualifiesAsRoot(const std::filesystem::path& candidate) {
    // Nothing inside what is not a folder can be a regular file.
    if (platform::fileStatus(candidate).kind != platform::FileKind::Directory)
        return false;
    // The "Original" test is an ordinary, case-sensitive path comparison.
    if (candidate.filename() == "Original")
        return true;
    std::vector<std::string_view> names;
    for (const ExpectedFile& row : expectedOriginalFiles())
        names.emplace_back(row.name);
    // One listing of the folder finds every name, in place of a search of it for each.
    for (const std::filesystem::path& file : platform::findFiles(candidate, names)) {
        if (platform::fileStatus(file).kind == platform::FileKind::Regular)
            return true;
    }
    return false;
}

}  // namespace

std::filesystem::path resolveResourceRoot(const std::filesystem::path& exe,
                                          const std::filesystem::path& current) {
    const std::filesystem::path candidates[] = {
        exe,
        exe / "Original",
        current,
        current / "Original",
        exe.parent_path() / "Original",
        exe.parent_path().parent_path() / "Original",
    };
    for (const std::filesystem::path& candidate : candidates) {
        if (qualifiesAsRoot(candidate))
            return candidate;
    }
    return exe / "Original";
}

int runProgram(platform::Host& host, int showCommand) {
    host.makeDpiAware();
    try {
        if (qz::battle::battleRuntimeAbiTag() != kBattleRuntimeAbiTag) {
            throw std::runtime_error("battle runtime ABI mismatch; perform a clean rebuild");
        }
        const std::filesystem::path root =
            resolveResourceRoot(host.executableDirectory(), host.currentDirectory());
        int exitCode = 0;
        {
            App app(host, root);
            if (!app.initialize(showCommand))
                return 1;
            exitCode = host.runMessageLoop();
        }
        return exitCode;
    } catch (const std::exception& error) {
        host.showErrorBox(kWindowTitle, u"Fatal error: " + widenBytes(std::string_view(error.what())));
        return 1;
    } catch (...) {
        // Outside the standard family there is no text to show, but the box and the code are the same.
        host.showErrorBox(kWindowTitle, u"Fatal error: unknown exception");
        return 1;
    }
}
