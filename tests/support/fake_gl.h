#pragma once
// A recording GL: every function of the table appends its name and arguments to the fake context
// current on this thread, as real GL acts on the current context. A call made while no fake
// context is current is a fault of the caller and lands among the stray calls. A null GL does
// nothing at all, for measuring the caller's own work.
#include <string>
#include <vector>

#include "platform/gl_functions.h"

namespace testsupport {

struct FakeGlCall {
    // "glEnable", ...
    std::string name;
    // Numbers as given; a matrix as its 16 floats, a stipple as its 128 bytes, a texture name
    // pointer as the name, any other pointer as 1 or 0.
    std::vector<double> args;
    friend bool operator==(const FakeGlCall&, const FakeGlCall&) = default;
};

struct FakeGlContext {
    std::vector<FakeGlCall> calls;
    platform::GlUint lastTexture = 0;  // glGenTextures hands out 1, 2, 3, ...
    std::vector<std::string> names() const;
};

platform::GlFunctions recordingGlFunctions();
// Every function returns at once (results 0, outputs untouched).
platform::GlFunctions nullGlFunctions();

void makeFakeGlCurrent(FakeGlContext* context);  // null: none current
FakeGlContext* currentFakeGl();
std::vector<FakeGlCall>& strayFakeGlCalls();

}  // namespace testsupport
