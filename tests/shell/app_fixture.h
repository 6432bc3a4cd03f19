#pragma once
// An App on the recording fake host, its program folder a fresh temporary folder.
#include <gtest/gtest.h>

#include <memory>

#include "shell/app.h"
#include "tests/support/fake_host.h"
#include "tests/support/temp_folder.h"

class AppTest : public ::testing::Test {
  protected:
    AppTest() {
        host.exeDir = folder.path();
        host.curDir = folder.path();
        host.now = 50000;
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
