// The old-rule placement of walkers on their slots at construction.
#include "battle/status_utilities.h"

namespace qz::battle {

// Nothing is placed yet: walkers keep an invalid old-rule block until the old-rule placement
// arrives with the old-rule pipelines.
void placeCompanionsFromOriginalSlots(BattleRuntime&) {}

}  // namespace qz::battle
