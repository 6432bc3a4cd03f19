#include "gamedata/byte_strings.h"

WideString widenCString(const char* text) {
    if (text == nullptr) return WideString();
    return widenBytes(std::string_view(text));
}

WideString widenBytes(const std::uint8_t* bytes, std::size_t length) {
    WideString out(length, u'\0');
    for (std::size_t i = 0; i < length; ++i) out[i] = static_cast<char16_t>(bytes[i]);
    return out;
}

WideString widenBytes(std::string_view bytes) {
    return widenBytes(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}
