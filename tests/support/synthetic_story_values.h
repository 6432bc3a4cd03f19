#pragma once
// Invented values for the story's values that only the old data gives (campaign/story_values.h):
// six fixed story planets of the synthetic planet catalog (none of them a start planet or a story
// location candidate of the synthetic image), three constants, two persons and the dialogue labels.
#include <string>

#include "campaign/story_values.h"
#include "mechs/limb_correction_fingerprints.h"

namespace testsupport {

StoryValues syntheticStoryValues();

// The text of a qzvalues.ini that gives every known value of the record, with the planets by their
// names in the synthetic catalog ("PLANET 3" for id 3), the constants in hexadecimal, and the
// "[models]" lines of the fingerprints that are known.
std::string storyValuesFileText(const StoryValues& values, const mech3d::LimbCorrectionFingerprints& limbs);
// The same text without a "[models]" section.
std::string storyValuesFileText(const StoryValues& values);

}  // namespace testsupport
