#pragma once
// The process environment, read as the system's wide texts.
#include <optional>
#include <string_view>

#include "platform/wide_string.h"

namespace platform {

// The value of a variable of this process; nothing when it is unset.
std::optional<WideString> environmentVariable(std::string_view name);

// Sets or removes a variable of this process (tests and tools set up the audio search with
// them); false when the system refuses.
bool setEnvironmentVariable(std::string_view name, WideStringView value);
bool unsetEnvironmentVariable(std::string_view name);

}  // namespace platform
