#include "shell/app.h"

void App::drawMessageBackdrop() {}
void App::drawCampaignMessageBox() {}
void App::drawCampaignMessageFallback() {}
void App::advanceCampaignMessage() {}
