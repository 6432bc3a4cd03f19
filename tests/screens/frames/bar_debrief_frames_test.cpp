// The frames of the bar with each state of its recruit dialog, the crew screen, the mission debrief
// and the campaign ending on the synthetic folder, compared with golden PNGs in
// tests/screens/frames/golden/. The goldens were recorded from this code's own output
// (QZ_UPDATE_GOLDEN=1) after each was checked by eye against the drawing rules; they guard against
// regressions. The rules themselves are checked in tests/screens/.
#include <gtest/gtest.h>

#include <string>

#include "tests/screens/frames/loaded_app.h"
#include "tests/support/png_golden.h"

namespace {

std::filesystem::path golden(const std::string& name) {
    return std::filesystem::path(QZ_SOURCE_DIR) / "tests" / "screens" / "frames" / "golden" / (name + ".png");
}

class BarDebriefFrames : public LoadedApp {
  protected:
    BarDebriefFrames() {
        app->statusLine.clear();
        auto& pilots = app->campaign.pilots;
        pilots[1].engaged = true;
        pilots[1].name = u"ODA";
        pilots[1].gunneryWord = u"GOOD";
        pilots[1].pilotingWord = u"AVERAGE";
        pilots[1].wage = 1000;
        pilots[1].portrait = 5;
        auto& mechs = app->campaign.mechs;
        mechs.resize(3, mechs.front());
        mechs[0].pilotSlot = 0;
        mechs[1].pilotSlot = 1;
        mechs[2].pilotSlot = -1;
        mechs[2].chassisType = 6;
    }
};

TEST_F(BarDebriefFrames, BarAndItsDialog) {
    app->setScreen(ScreenId::BarMenu, true);
    app->cursors.barCursor = 2;
    EXPECT_TRUE(testsupport::matchesGoldenPng(render(), golden("bar_menu")));

    app->campaign.recruitBoard = {};
    app->campaign.recruitBoard[0] = 4;
    app->selectBarMenuItem(1);
    ASSERT_EQ(app->cursors.recruitDialog, 1u);
    app->cursors.recruitAnswer = 1;
    EXPECT_TRUE(testsupport::matchesGoldenPng(render(), golden("bar_recruit_offer")));

    app->cursors.recruitDialog = 2;
    EXPECT_TRUE(testsupport::matchesGoldenPng(render(), golden("bar_nobody_around")));
    app->cursors.recruitDialog = 3;
    EXPECT_TRUE(testsupport::matchesGoldenPng(render(), golden("bar_crew_full")));
}

TEST_F(BarDebriefFrames, CrewScreen) {
    app->setScreen(ScreenId::CrewMenu, true);
    EXPECT_TRUE(testsupport::matchesGoldenPng(render(), golden("crew_screen")));
    app->selectCrewSlot(1);
    EXPECT_TRUE(testsupport::matchesGoldenPng(render(), golden("crew_choosing")));
}

TEST_F(BarDebriefFrames, Debrief) {
    app->battle.lance = {{0, 0, u"CMDR", u"", 0, 76, false}, {1, 1, u"ODA", u"", 0, 1234, true}};
    app->battle.debriefSalvage = 4500;
    app->battle.debriefPayment = 250000;
    app->campaign.activeContract.employerHouse = 1;
    app->battle.debriefKind = DebriefKind::Victory;
    app->setScreen(ScreenId::MissionDebrief, true);
    EXPECT_TRUE(testsupport::matchesGoldenPng(render(), golden("debrief_victory")));

    app->battle.debriefKind = DebriefKind::CommanderDied;
    app->battle.lance[0].destroyed = true;
    app->cursors.debriefQuitSelected = true;
    EXPECT_TRUE(testsupport::matchesGoldenPng(render(), golden("debrief_death")));
}

TEST_F(BarDebriefFrames, Ending) {
    app->setScreen(ScreenId::CampaignEnding, true);
    app->updateScreenTimers(app->screenEnteredAt + 12 * 275);
    EXPECT_TRUE(testsupport::matchesGoldenPng(render(), golden("campaign_ending")));
}

}  // namespace
