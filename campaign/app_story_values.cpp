#include "campaign/story_values_file.h"
#include "gamedata/byte_strings.h"
#include "shell/app.h"

void App::loadStoryValuesFile() {
    const StoryValuesFile file =
        readStoryValuesFile(storyValuesFilePath(resourceRoot, executableDirectory), planets);
    for (const std::string& problem : file.problems)
        log(widenBytes(problem));
    if (!file.present && !storyValuesFromFile)
        return;
    storyValues = file.story;
    limbFingerprints = file.limbFingerprints;
    storyValuesFromFile = file.present;
    // What is still unknown is reported again, now for the values just read.
    storyValuesReported = false;
}
