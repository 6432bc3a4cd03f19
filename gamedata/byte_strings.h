#pragma once
// Exact conversions between the old game's 8-bit texts and the system's wide strings: one byte
// becomes one 16-bit character of the same value, without a code page.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/wide_string.h"

WideString widenCString(const char* text);
WideString widenBytes(const std::uint8_t* bytes, std::size_t length);
WideString widenBytes(std::string_view bytes);
