/*
 * Maps a frame point to the index of the button, row or choice there, or to -1. The functions keep
 * no state and work from their arguments and the layout shared with the screens. messageChoiceAt()
 * combines the message box's top and line pitch with the result of firstChoiceLineIndex() to find
 * where the choices start.
 */
#include "shell/click_hits.h"

#include <algorithm>

#include "screens/main_menu_buttons.h"
#include "screens/message_box.h"

namespace {

// Division that rounds towards minus infinity, so that a point just above a list is not its row 0.
constexpr std::int32_t floorDivide(std::int32_t a, std::int32_t b) {
    // C++ division truncates towards zero, so an inexact negative quotient is one too high: for -3
    // and 8, q is 0 and the result is -1.
    const std::int32_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

}  // namespace

std::int32_t listRowAt(std::int32_t y, std::int32_t top, std::int32_t pitch, std::int32_t count) {
    // Tested before dividing, since (57 - 60) / 10 truncates to 0 and would hit row 0.
    if (y < top || pitch <= 0)
        return -1;
    const std::int32_t row = (y - top) / pitch;
    return row < count ? row : -1;
}

std::int32_t mainMenuButtonAt(std::int32_t x, std::int32_t y) {
    for (std::int32_t b = 0; b < 6; ++b) {
        const MainMenuButtonOrigin& o = kMainMenuButtons[static_cast<std::size_t>(b)];
        const bool across = x >= o.x && x < o.x + kMainMenuButtonWidth;
        if (across && y >= o.y && y < o.y + kMainMenuButtonHeight)
            return b;
    }
    return -1;
}

std::int32_t bottomBarButtonAt(std::int32_t x, std::int32_t y) {
    if (!within(y, 181, 196))
        return -1;
    if (within(x, 39, 116))
        return 0;
    if (within(x, 122, 197))
        return 1;
    if (within(x, 205, 280))
        return 2;
    return -1;
}

std::size_t firstChoiceLineIndex(const CampaignMessagePage& page) {
    for (std::size_t i = 0; i < page.lines.size(); ++i) {
        if (choiceOfLine(page, page.lines[i]) >= 0)
            return i;
    }
    return page.lines.size();
}

std::int32_t messageChoiceAt(const CampaignMessagePage& page, std::int32_t backdropKind, std::int32_t y) {
    if (page.choices.empty())
        return -1;
    const std::size_t lines = page.lines.size();
    // A page has a few dozen lines at most; the cap keeps the products below in range for any count.
    const auto k = static_cast<std::int32_t>(std::min<std::size_t>(firstChoiceLineIndex(page), 1000));
    const std::int32_t h = messageLinePitch(backdropKind, lines);
    const std::int32_t top = messageBoxRect(backdropKind, lines).y;
    // With k = 2, h = 8 and top = 40 the first choice covers y 66..73; y = 65 gives
    // floorDivide(-1, 8) = -1 and hits nothing.
    const std::int32_t row = floorDivide(y - k * h - top - 10, h);
    if (row < 0 || static_cast<std::size_t>(row) >= page.choices.size())
        return -1;
    return row;
}
