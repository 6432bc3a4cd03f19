#include "shell/app.h"

namespace {

constexpr std::size_t kConsoleLineLimit = 80;
constexpr std::size_t kSaveNameLimit = 8;
constexpr std::size_t kSearchTextLimit = 18;

bool isAsciiLetterOrDigit(std::uint32_t c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

char upperAscii(std::uint32_t c) {
    return static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
}

// The character a text field stores for a typed code: letters and digits upper-cased, the field's
// own punctuation as typed; 0 when the field does not take it.
char fieldCharacter(std::uint32_t c, std::string_view punctuation) {
    if (c < 32 || c > 127)
        return 0;
    if (isAsciiLetterOrDigit(c))
        return upperAscii(c);
    if (punctuation.find(static_cast<char>(c)) != std::string_view::npos)
        return static_cast<char>(c);
    return 0;
}

// The characters the console key types on the layouts it sits on: grave accent, tilde, and the
// Cyrillic yo in both cases.
bool isConsoleKeyCharacter(std::uint32_t c) {
    return c == 96 || c == 126 || c == 1025 || c == 1105;
}

}  // namespace

void App::handleChar(std::uint32_t character) {
    if (consoleOpen) {
        if (swallowConsoleChar) {
            swallowConsoleChar = false;
            if (isConsoleKeyCharacter(character))
                return;
        }
        if (character >= 32 && character <= 0xFFFF && consoleLine.size() < kConsoleLineLimit)
            consoleLine.push_back(static_cast<char16_t>(character));
        return;
    }
    if (screen == ScreenId::SaveGameNameInput) {
        const char c = fieldCharacter(character, "$-_");
        if (c != 0 && saveNameInput.size() < kSaveNameLimit)
            saveNameInput.push_back(c);
    } else if (screen == ScreenId::Starmap && cursors.searchActive) {
        const char c = fieldCharacter(character, " '-.");
        if (c != 0 && cursors.searchText.size() < kSearchTextLimit)
            cursors.searchText.push_back(static_cast<char16_t>(c));
    }
}
