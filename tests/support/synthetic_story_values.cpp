#include "tests/support/synthetic_story_values.h"

namespace testsupport {

StoryValues syntheticStoryValues() {
    StoryValues values;
    values.fixedPlanetIds = {3, 17, 29, 47, 88, 133};
    values.fallbackConstants = {0x71C3A9E5u, 0x4B8D2F17u, 0x9E05C6B3u};
    values.personNames = {u"VESSA ORLAN", u"DUMAK TREVE"};
    values.strikeChoiceLabels = {u"TAKE THE DEAL", u"TAKE THE MONEY"};
    values.barStoryChoiceLabels = {u"LISTEN", u"BUY A ROUND"};
    values.arrivalChoiceLabels = {u"FOLLOW HER", u"WALK AWAY"};
    values.leavePromptChoiceLabel = u"LOOK AROUND";
    return values;
}

}  // namespace testsupport
