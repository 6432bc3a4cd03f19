#include "shell/app.h"

// Story encounters arrive with the story actions; until then none takes over.
bool App::runArrivalEncounters() {
    return false;
}
bool App::tryMainMenuStoryPrompt() {
    return false;
}
