/*
 * Checks save names at two levels: a typed name must pass a strict character set, while a full
 * save path is tested only for an empty or reserved name. Both use the same device name test.
 */
#include "campaign/save_names.h"

#include <array>
#include <stdexcept>
#include <string>

#include "platform/wide_string.h"

namespace {

char upper(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

bool allowedCharacter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '$' ||
           c == '-' || c == '_';
}

}  // namespace

bool isReservedDeviceName(std::string_view fileName) {
    // Cuts at the first dot, so "con.old.gam" is tested as "con"; without a dot the whole name is
    // kept.
    std::string_view stem = fileName.substr(0, fileName.find('.'));
    while (!stem.empty() && stem.back() == ' ')
        stem.remove_suffix(1);
    std::string key;
    for (const char c : stem)
        key.push_back(upper(c));
    static constexpr std::array<std::string_view, 4> kPlain = {"CON", "PRN", "AUX", "NUL"};
    for (const std::string_view name : kPlain) {
        if (key == name)
            return true;
    }
    // COM0 fails the digit test and COM10 the length test, so neither is reserved.
    if (key.size() == 4 && (key.starts_with("COM") || key.starts_with("LPT")))
        return key[3] >= '1' && key[3] <= '9';
    return false;
}

void checkSaveName(std::string_view name) {
    if (name.empty())
        throw std::runtime_error("save name is empty");
    for (const char c : name) {
        if (!allowedCharacter(c))
            throw std::runtime_error("save name has characters a save cannot carry");
    }
    if (isReservedDeviceName(name))
        throw std::runtime_error("save name is reserved by the system");
}

void checkSaveFileName(const std::filesystem::path& savePath) {
    const std::string fileName = platform::pathUtf8(savePath.filename());
    // Catches a name such as ".GAM", which has nothing before its first dot.
    if (fileName.substr(0, fileName.find('.')).empty())
        throw std::runtime_error("save name is empty");
    if (isReservedDeviceName(fileName))
        throw std::runtime_error("save name is reserved by the system");
}
