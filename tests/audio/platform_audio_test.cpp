// The platform pieces the audio needs: environment variables, shared libraries, thread priority.
#include <gtest/gtest.h>

#include <thread>

#include "platform/dynamic_library.h"
#include "platform/environment.h"
#include "platform/thread_priority.h"
#include "tests/audio/mt32_standin_control.h"

namespace {

// The value holds a non-ASCII letter, so a setter or getter that narrowed the text would be caught
// here.
TEST(PlatformAudio, EnvironmentVariables) {
    ASSERT_TRUE(platform::setEnvironmentVariable("QZ_PLATFORM_TEST", u"v\u00e4lue"));
    EXPECT_EQ(platform::environmentVariable("QZ_PLATFORM_TEST"), std::optional<WideString>(u"v\u00e4lue"));
    ASSERT_TRUE(platform::unsetEnvironmentVariable("QZ_PLATFORM_TEST"));
    EXPECT_EQ(platform::environmentVariable("QZ_PLATFORM_TEST"), std::nullopt);
    // The variable is already gone by now; removing an absent one still counts as success.
    EXPECT_TRUE(platform::unsetEnvironmentVariable("QZ_PLATFORM_TEST"));
}

TEST(PlatformAudio, DynamicLibraries) {
    const auto library =
        platform::DynamicLibrary::load(std::filesystem::absolute(testsupport::mt32StandInPath()));
    ASSERT_NE(library, nullptr);
    EXPECT_NE(library->find("mt32emu_open_synth"), nullptr);
    EXPECT_EQ(library->find("mt32emu_no_such_entry"), nullptr);
    EXPECT_EQ(platform::DynamicLibrary::load(std::filesystem::absolute("no-such-library.bin")), nullptr);
}

TEST(PlatformAudio, ThreadPriorityIsRevertedOnItsThread) {
    std::thread worker([] {
        // Whether the raise succeeds depends on the system, so the test compares two attempts on
        // one thread instead of demanding true.
        bool first = false;
        {
            platform::AudioThreadPriority raised;
            first = raised.raised();
        }
        // The inner scope has ended, so the first object's destructor has run before the second
        // raise begins.
        platform::AudioThreadPriority again;
        EXPECT_EQ(again.raised(), first);
    });
    worker.join();
}

}  // namespace
