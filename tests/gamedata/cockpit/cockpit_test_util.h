#pragma once
// Small helpers of the cockpit reader tests.
#include <exception>
#include <filesystem>
#include <string>

#include "gamedata/main_image.h"
#include "tests/support/temp_folder.h"

namespace cockpittest {

// The message of the exception an action throws, or a marker when it throws none.
template <class Action>
std::string errorOf(Action&& action) {
    try {
        action();
    } catch (const std::exception& error) {
        return error.what();
    }
    return "<no error>";
}

inline void writeBytes(const std::filesystem::path& path, const ByteImage& bytes) {
    testsupport::writeFile(path, std::string(bytes.begin(), bytes.end()));
}

}  // namespace cockpittest
