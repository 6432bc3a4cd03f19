#pragma once
// Invented values for the story's values that only the old data gives (campaign/story_values.h):
// six fixed story planets of the synthetic planet catalog (none of them a start planet or a story
// location candidate of the synthetic image), three constants, two persons and the dialogue labels.
#include "campaign/story_values.h"

namespace testsupport {

StoryValues syntheticStoryValues();

}  // namespace testsupport
