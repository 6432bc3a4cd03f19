#include "shell/app.h"

// Travel and planets arrive with the campaign rules.
void App::completeTravel() {}
bool App::currentPlanetFlag() const { return false; }
std::size_t App::planetCount() const { return planets.size(); }
