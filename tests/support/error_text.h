#pragma once
// The message a call fails with, so that tests compare the system's own error texts.
#include <stdexcept>
#include <string>

namespace testsupport {

// The message of the runtime error (or a subclass) that `call` throws, or "no error".
template <typename Call>
std::string errorOf(Call&& call) {
    try {
        call();
    } catch (const std::runtime_error& error) {
        return error.what();
    }
    return "no error";
}

}  // namespace testsupport
