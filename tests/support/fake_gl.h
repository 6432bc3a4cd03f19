#pragma once
// A recording GL: every function of the table appends its name and arguments to the fake context
// current on this thread, as real GL acts on the current context. A call made while no fake
// context is current is a fault of the caller and lands among the stray calls.
#include <string>
#include <vector>

#include "platform/gl_functions.h"

namespace testsupport {

struct FakeGlCall {
    std::string name;          // "glEnable", ...
    std::vector<double> args;  // numbers as given; a pointer as 1 or 0, a texture name pointer as the name
    friend bool operator==(const FakeGlCall&, const FakeGlCall&) = default;
};

struct FakeGlContext {
    std::vector<FakeGlCall> calls;
    std::vector<std::string> names() const;
};

platform::GlFunctions recordingGlFunctions();

void makeFakeGlCurrent(FakeGlContext* context);  // null: none current
FakeGlContext* currentFakeGl();
std::vector<FakeGlCall>& strayFakeGlCalls();

}  // namespace testsupport
