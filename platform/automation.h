#pragma once
// Builds made for tests let automated runs answer message boxes: with QZ_AUTOMATION_MESSAGE_BOXES
// set in the environment, a box's title and text go to standard error and OK is the answer.
#include "platform/wide_string.h"

namespace platform {

// True when the box was answered here; false when it must be shown. Always false in release builds.
bool answerMessageBoxForAutomation(WideStringView title, WideStringView text);

}  // namespace platform
