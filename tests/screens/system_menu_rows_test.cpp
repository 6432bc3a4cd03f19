/*
 * Checks the text of each system menu row against a settings value, without an App or a screen.
 * Rows 2 to 5 must follow the settings, and the other rows must ignore them.
 */
#include <gtest/gtest.h>

#include "screens/system_menu_rows.h"

namespace {

TEST(SystemMenuRows, SettingRowsShowTheLiveSettings) {
    struct Case {
        const char* name;
        SystemMenuSettings settings;
        WideStringView sound, resolution, fullscreen, mouselook;
    };
    // The sound row names what choosing it would do, so sound that is on reads OFF. The other
    // three name the present state.
    const Case cases[] = {
        {"defaults", {}, u"TURN SOUND OFF", u"RESOLUTION: AUTO", u"FULLSCREEN: NO", u"MOUSELOOK: NO"},
        {"all changed",
         {false, u"1920X1080", true, true},
         u"TURN SOUND ON",
         u"RESOLUTION: 1920X1080",
         u"FULLSCREEN: YES",
         u"MOUSELOOK: YES"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(systemMenuRowText(kSystemMenuRows[2], c.settings), c.sound) << c.name;
        EXPECT_EQ(systemMenuRowText(kSystemMenuRows[3], c.settings), c.resolution) << c.name;
        EXPECT_EQ(systemMenuRowText(kSystemMenuRows[4], c.settings), c.fullscreen) << c.name;
        EXPECT_EQ(systemMenuRowText(kSystemMenuRows[5], c.settings), c.mouselook) << c.name;
    }
}

TEST(SystemMenuRows, OtherRowsKeepTheirStoredTexts) {
    // All four settings differ from the defaults, so a row that wrongly depended on one would show
    // it.
    const SystemMenuSettings changed{false, u"3840X2160", true, true};
    const std::pair<std::size_t, WideStringView> rows[] = {
        {0, u"SAVE GAME"}, {1, u"RESTORE GAME"}, {6, u"RESTART GAME"}, {7, u"EXIT TO DOS"}, {8, u"CONTINUE"},
    };
    for (const auto& [row, text] : rows) {
        EXPECT_EQ(systemMenuRowText(kSystemMenuRows[row], changed), text) << row;
        EXPECT_EQ(kSystemMenuRows[row].length, text.size()) << row;
    }
    // Index 9 is one past CONTINUE, the last row named here.
    EXPECT_EQ(systemMenuAction(9), MenuAction::Done);
}

}  // namespace
