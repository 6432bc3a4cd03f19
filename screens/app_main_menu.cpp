#include <algorithm>

#include "screens/chrome_panels.h"
#include "screens/main_menu_buttons.h"
#include "screens/picture_drawing.h"
#include "shell/app.h"

namespace {

void drawChromePicture(App& app, std::int32_t id, const MainMenuButtonOrigin& at) {
    if (const PicsImage* picture = findPicture(app.picsGPictures, id)) {
        drawPicture(app.frame, *picture, app.picsGPictures, at.x, at.y, true);
    }
}

}  // namespace

void App::drawCampaignBackdrop() {
    drawCenteredPicture(frame, menuBackdrops, 1 + currentPlanetClimate());
    drawButton(frame, pics1Pictures, picsGPictures, font6x6, 10, 10, 145, currentPlanetName());
    drawButton(frame, pics1Pictures, picsGPictures, font6x6, 170, 10, 145, dateText());
}

void App::drawMainMenuPictures(std::int32_t) {
    drawChromePicture(*this, 5, kMainMenuButtons[0]);
    drawChromePicture(*this, 6, kMainMenuButtons[1]);
    if (hasActiveContract()) {
        drawChromePicture(*this, 8, kMainMenuButtons[2]);
        return;
    }
    if (currentPlanetFlag())
        drawChromePicture(*this, 26 + std::min(currentPlanetHouse(), 4), kMainMenuButtons[2]);
    drawChromePicture(*this, 8, kMainMenuButtons[3]);
    drawChromePicture(*this, 9, kMainMenuButtons[4]);
    drawChromePicture(*this, 10, kMainMenuButtons[5]);
}

bool App::mainMenuButtonAvailable(std::uint32_t button) const {
    if (hasActiveContract())
        return button < 3;
    if (button == 2)
        return currentPlanetFlag();
    return button < 6;
}

// The menus of the hub act once their screens exist.
void App::selectMainMenuButton(std::uint32_t) {}
void App::drawStatusMenu() {}
void App::selectStatusMenuItem(std::uint32_t) {}
void App::drawNewsNet() {}
void App::pageNewsNet(std::uint32_t) {}
