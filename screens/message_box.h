#pragma once
// Where a campaign message page's box lies, and the pitch of its lines: drawing and the click
// routing both use it, so that a click lands on the line that is drawn there.
#include <cstddef>
#include <cstdint>

#include "screens/ui_rect.h"

// The backdrop kind of the ending choice, whose box is wider and always 7 pixels a line.
inline constexpr std::int32_t kEndingChoiceBackdrop = 4;
inline constexpr std::int32_t kEmployerBackdrop = 2;

std::int32_t messageLinePitch(std::int32_t backdropKind, std::size_t lineCount);

// The box of a page of `lineCount` lines (counted as at least 1) under the backdrop kind.
UiRect messageBoxRect(std::int32_t backdropKind, std::size_t lineCount);
