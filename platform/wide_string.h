#pragma once
// The system's texts are wide strings with 16-bit code units on every platform, so that digests,
// reports and saves come out byte-identical on both builds.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

using WideString = std::u16string;
using WideStringView = std::u16string_view;

namespace platform {

// UTF-16 to UTF-8; nothing when the text holds an unpaired surrogate.
std::optional<std::string> utf16ToUtf8(WideStringView text);
// UTF-16 to UTF-8 with every unpaired surrogate as U+FFFD.
std::string utf16ToUtf8Lossy(WideStringView text);
// UTF-8 to UTF-16; invalid sequences become U+FFFD.
WideString utf8ToUtf16(std::string_view text);

// A status text of the program's own that may carry a path (the audio players' lines, the
// verification report). On Linux such a text is UTF-8, as paths are there, and is converted as
// UTF-8, so that a folder with non-ASCII characters reads correctly in the log; on Windows each
// byte becomes one code unit, as before.
WideString wideFromStatusText(std::string_view text);

std::filesystem::path pathFromWide(WideStringView text);
WideString wideFromPath(const std::filesystem::path& path);

// A path as messages carry it: in UTF-8, or in the system's narrow encoding (UTF-8 where a
// character has no narrow form).
std::string pathUtf8(const std::filesystem::path& path);
std::string pathNarrow(const std::filesystem::path& path);

}  // namespace platform
