#include "shell/app.h"

// The story's actions and the ending choice come with the story; until then a choice leads back to
// the main menu so that no message page can trap the player.
void App::runStoryAction(StoryActionId) {
    setScreen(ScreenId::MainMenu, true);
}
void App::offerEndingChoice() {}
