#include "screens/message_box.h"

#include <algorithm>

std::int32_t messageLinePitch(std::int32_t backdropKind, std::size_t lineCount) {
    if (backdropKind == kEndingChoiceBackdrop)
        return 7;
    return lineCount <= 20 ? 8 : 7;
}

UiRect messageBoxRect(std::int32_t backdropKind, std::size_t lineCount) {
    // Pages are at most a few dozen lines; the cap keeps the arithmetic in range for any count.
    const auto n = static_cast<std::int32_t>(std::clamp<std::size_t>(lineCount, 1, 1000));
    if (backdropKind == kEndingChoiceBackdrop) {
        const std::int32_t height = 7 * (n + 3);
        return {19, (200 - height) / 2, 282, height};
    }
    const std::int32_t limit = backdropKind == kEmployerBackdrop ? 184 : 192;
    const std::int32_t height = std::clamp(messageLinePitch(backdropKind, lineCount) * n + 20, 38, limit);
    const std::int32_t y =
        backdropKind == kEmployerBackdrop ? std::max(196 - height, 10) : (200 - height) / 2;
    return {22, y, 276, height};
}
