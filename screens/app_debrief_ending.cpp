#include "shell/app.h"

// The debrief, the ending pages and the battle stub's choice draw and act once their screens exist.
void App::drawMissionDebrief() {}
void App::drawCampaignEnding() {}
void App::chooseMissionStubOutcome() {}
