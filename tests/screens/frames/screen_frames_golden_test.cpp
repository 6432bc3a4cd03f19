// The App's frames of the opening screens, the campaign message screen and the hub on the synthetic
// folder, compared with golden PNGs in tests/screens/frames/golden/. The goldens were recorded from
// this code's own output (QZ_UPDATE_GOLDEN=1) after the pictures were checked by eye against the
// drawing rules; they guard against regressions, the other tests here check the rules.
#include <gtest/gtest.h>

#include <string>

#include "tests/screens/frames/loaded_app.h"
#include "tests/support/png_golden.h"

namespace {

std::filesystem::path golden(const std::string& name) {
    return std::filesystem::path(QZ_SOURCE_DIR) / "tests" / "screens" / "frames" / "golden" / (name + ".png");
}

using ScreenFrames = LoadedApp;

TEST_F(ScreenFrames, OpeningScreens) {
    const std::pair<ScreenId, const char*> screens[] = {
        {ScreenId::PelmoraSplash, "splash"},
        {ScreenId::IntroText, "intro"},
        {ScreenId::Title, "title"},
        {ScreenId::Authorization, "welcome"},
        {ScreenId::CampaignMessage, "message_fallback"},
        {ScreenId::MainMenu, "main_menu"},
    };
    for (const auto& [screen, name] : screens) {
        app->screen = screen;
        EXPECT_TRUE(testsupport::matchesGoldenPng(render(), golden(name))) << name;
    }
}

TEST_F(ScreenFrames, MessagePages) {
    CampaignMessagePage choice;
    choice.lines = {u"A COURIER FROM THE GUILD HALL", u"BRINGS AN OFFER OF WORK.", u"",
                    u"   ACCEPT THE OFFER", u"   SEND THE COURIER AWAY"};
    choice.choices = {{u"ACCEPT THE OFFER", 1}, {u"SEND THE COURIER AWAY", 2}};
    app->showCampaignMessage({choice}, 0, ScreenId::MainMenu, 0);
    app->campaign.messageChoiceIndex = 1;
    EXPECT_TRUE(testsupport::matchesGoldenPng(render(), golden("message_choices")));

    CampaignMessagePage plain;
    plain.lines = {u"THE EMPLOYER'S AGENT NODS.", u"YOUR LANCE IS EXPECTED AT DAWN."};
    app->showCampaignMessage({plain}, 2, ScreenId::MainMenu, 0);
    EXPECT_TRUE(testsupport::matchesGoldenPng(render(), golden("message_employer")));

    app->showCampaignMessage({plain}, 1, ScreenId::MainMenu, 0);
    EXPECT_TRUE(testsupport::matchesGoldenPng(render(), golden("message_bar")));
}

TEST_F(ScreenFrames, OverlaysAndTheMissingDataPage) {
    app->screen = ScreenId::Title;
    app->statusLine = u"Restore failed: invented reason";
    EXPECT_TRUE(testsupport::matchesGoldenPng(render(), golden("failure_line")));

    // The console's five lines are all written here (the log's first line names a temporary folder).
    app->debugLog.open(folder.path());
    for (const char16_t* line :
         {u"FIRST LINE", u"SECOND LINE", u"THIRD LINE", u"FOURTH LINE", u"FIFTH LINE"}) {
        app->log(line);
    }
    app->consoleOpen = true;
    app->consoleLine = u"MONEY 500";
    EXPECT_TRUE(testsupport::matchesGoldenPng(render(), golden("console")));

    app->pics1Pictures.pictures.clear();
    EXPECT_TRUE(testsupport::matchesGoldenPng(render(), golden("missing_data")));
}

}  // namespace
