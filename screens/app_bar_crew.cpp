#include "shell/app.h"

// The bar, its recruitment dialog and the crew menu draw and act once their screens exist; the
// dialog's rules are the crew's (campaign/app_crew.cpp).
void App::drawBarScreen() {}
void App::selectBarMenuItem(std::uint32_t) {}
void App::drawCrewScreen() {}
void App::assignCrewMech() {}

void App::closeRecruitDialog() {
    cursors.recruitDialog = 0;
    cursors.barCursor = 1;
    cursors.recruitCandidate = -1;
    cursors.recruitAnswer = 0;
}
