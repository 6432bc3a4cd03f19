#pragma once
// The one error type of the container, model-table, mesh and terrain readers. Its message is the
// whole report: readers put what failed and where into the text.
#include <stdexcept>
#include <string>

namespace qz::legacy3d {

struct ParseError : std::runtime_error {
    explicit ParseError(const char* message) : std::runtime_error(message) {}
    explicit ParseError(const std::string& message) : std::runtime_error(message) {}
    ParseError(const ParseError&) = default;
    ParseError& operator=(const ParseError&) = default;
};

}  // namespace qz::legacy3d
