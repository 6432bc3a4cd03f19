// The frames of the system menu, the save-name input and the restore list on the synthetic folder,
// compared with golden PNGs in tests/screens/frames/golden/. The goldens were recorded from this
// code's own output (QZ_UPDATE_GOLDEN=1) after each was checked by eye against the drawing rules;
// they guard against regressions. The rules themselves are checked in tests/screens/.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "tests/screens/frames/loaded_app.h"
#include "tests/support/png_golden.h"
#include "tests/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

std::filesystem::path golden(const std::string& name) {
    return std::filesystem::path(QZ_SOURCE_DIR) / "tests" / "screens" / "frames" / "golden" / (name + ".png");
}

using SystemMenuFrames = LoadedApp;

TEST_F(SystemMenuFrames, MenuWithItsSettings) {
    app->setScreen(ScreenId::SystemMenu, true);
    app->cursors.systemMenuCursor = 2;
    EXPECT_TRUE(testsupport::matchesGoldenPng(render(), golden("system_menu")));

    app->campaign.soundEnabled = false;
    app->preferences.resolutionIndex = 3;
    app->preferences.fullscreen = true;
    app->mouseLook.enabled = true;
    app->preferencesSaveFailed = true;
    app->cursors.systemMenuCursor = 8;
    EXPECT_TRUE(testsupport::matchesGoldenPng(render(), golden("system_menu_settings")));
}

TEST_F(SystemMenuFrames, SaveNameInput) {
    app->setScreen(ScreenId::SaveGameNameInput, true);
    app->saveNameInput = "GAME1";
    host.now = app->screenEnteredAt;  // the caret shows
    EXPECT_TRUE(testsupport::matchesGoldenPng(render(), golden("save_name_input")));

    app->saveNameInput = "CON";
    app->saveUnderCurrentName();
    host.now = app->screenEnteredAt + 350;  // the caret hidden
    EXPECT_TRUE(testsupport::matchesGoldenPng(render(), golden("save_name_refused")));
}

TEST_F(SystemMenuFrames, RestoreList) {
    const char* names[] = {"OLDEST.GAM", "LONGNAME9.GAM", "NEWEST.gam"};
    for (int i = 0; i < 3; ++i) {
        const fs::path file = root / names[i];
        testsupport::writeFile(file, "x");
        fs::last_write_time(file, fs::last_write_time(file) + std::chrono::minutes(i));
    }
    app->setScreen(ScreenId::SystemMenu, true);
    app->selectSystemMenuItem(1);
    app->cursors.restoreCursor = 1;
    EXPECT_TRUE(testsupport::matchesGoldenPng(render(), golden("restore_list")));

    app->cursors.restoreCursor = 12;
    EXPECT_TRUE(testsupport::matchesGoldenPng(render(), golden("restore_list_cancel")));
}

}  // namespace
