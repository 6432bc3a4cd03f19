/*
 * Returns the layout tag compiled into this unit for comparison.
 */
#include "battle/runtime_abi.h"

namespace qz::battle {

std::uint64_t battleRuntimeAbiTag() {
    return kRuntimeAbiTag;
}

}  // namespace qz::battle
