#include "shell/app.h"

// The system menu, the save-name field and the restore list draw and act once their screens exist.
void App::drawSystemMenu() {}
void App::selectSystemMenuItem(std::uint32_t) {}
void App::drawSaveNameInput() {}
void App::drawRestoreList() {}
void App::restoreSelectedGame() {}
