#pragma once
// The one App fixture of the tests: an App on the recording fake host, its program folder a fresh
// temporary folder and its resource root the folder "Original" in it. The tests of each area derive
// their fixtures from it (the game data they load, the files they write). It links the program
// library; the writers and fakes beside it link only the subsystem libraries.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>

#include "shell/app.h"
#include "tests/support/fake_host.h"
#include "tests/support/temp_folder.h"

class AppTest : public ::testing::Test {
  protected:
    AppTest() : AppTest(50000) {}
    // The host's tick count when the App is made (its screen timer counts from it); none keeps the
    // fake host's own.
    explicit AppTest(std::optional<std::uint32_t> now) {
        host.exeDir = folder.path();
        host.curDir = folder.path();
        if (now)
            host.now = *now;
        app = std::make_unique<App>(host, folder / "Original");
    }

    // Opens the App's log, so that its lines can be read.
    void openLog() { app->debugLog.open(folder.path()); }
    bool logHas(const WideString& line) const {
        for (const WideString& l : app->debugLog.recentLines()) {
            if (l.find(line) != WideString::npos)
                return true;
        }
        return false;
    }
    void tickAt(std::uint32_t elapsed) { app->updateScreenTimers(app->screenEnteredAt + elapsed); }

    testsupport::TempFolder folder;
    testsupport::FakeHost host;
    std::unique_ptr<App> app;
};
