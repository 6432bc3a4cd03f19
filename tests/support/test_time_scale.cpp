/*
 * Scales waits by a compile-time factor that falls back to 1 when undefined.
 */
#include "tests/support/test_time_scale.h"

#ifndef QZ_TEST_TIME_SCALE
#define QZ_TEST_TIME_SCALE 1
#endif

namespace testsupport {

std::chrono::milliseconds scaledTimeout(std::chrono::milliseconds base) {
    return base * QZ_TEST_TIME_SCALE;
}

}  // namespace testsupport
