#pragma once
// An App on the recording fake host, for the campaign's App methods.
#include <gtest/gtest.h>

#include <memory>

#include "shell/app.h"
#include "tests/support/fake_host.h"
#include "tests/support/temp_folder.h"

class CampaignAppTest : public ::testing::Test {
  protected:
    CampaignAppTest() {
        host.exeDir = folder.path();
        host.curDir = folder.path();
        app = std::make_unique<App>(host, folder / "Original");
    }

    testsupport::TempFolder folder;
    testsupport::FakeHost host;
    std::unique_ptr<App> app;
};
