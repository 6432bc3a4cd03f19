#pragma once
// The status lines of the saves. A load or save that succeeds takes away the failure line that an
// earlier refusal left, which the frame would otherwise draw over every screen from then on; lines
// of other kinds ("Resource load failed: ...", a failed screen action) stay.
#include <string_view>

#include "platform/wide_string.h"

inline constexpr WideStringView kLoadFailedPrefix = u"Load failed: ";
inline constexpr WideStringView kSaveFailedPrefix = u"Save failed: ";
// The restore list's line for a save whose recovery was refused this time, followed by its name.
inline constexpr WideStringView kSaveRecoveryFailedPrefix = u"Save recovery failed: ";

inline bool isSaveFailureLine(WideStringView line) {
    return line.starts_with(kLoadFailedPrefix) || line.starts_with(kSaveFailedPrefix) ||
           line.starts_with(kSaveRecoveryFailedPrefix);
}

inline void clearSaveFailureLine(WideString& line) {
    if (isSaveFailureLine(line))
        line.clear();
}

// An error of a load, a save or a recovery as its line shows it. A file-system error carries the
// save's path, which on Linux is UTF-8 (or bytes that are not text at all), so it is read through
// the platform's conversion rather than byte by byte; the errors' own texts are ASCII either way.
inline WideString saveErrorText(std::string_view message) {
    return platform::wideFromStatusText(message);
}
