#pragma once
// How long a test waits on another thread before it gives up: a base wait, enough for a plain build
// on a quiet machine, times the build's QZ_TEST_TIME_SCALE (tests/time_scale.cmake), which the
// sanitizer builds raise. A wait that ends early on success costs nothing, so the room is free.
#include <chrono>

namespace testsupport {

std::chrono::milliseconds scaledTimeout(std::chrono::milliseconds base);

}  // namespace testsupport
