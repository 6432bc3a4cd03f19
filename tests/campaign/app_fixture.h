#pragma once
// The shared App fixture for the campaign's App methods, on the fake host's own clock.
#include <optional>

#include "tests/support/app_fixture.h"

class CampaignAppTest : public AppTest {
  protected:
    CampaignAppTest() : AppTest(std::nullopt) {}
};
