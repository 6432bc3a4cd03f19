#pragma once
// The entries a step added to the debug log's ring of recent lines, without their times, even when
// the ring was full and dropped its oldest entries meanwhile.
#include <algorithm>
#include <cstddef>
#include <vector>

#include "platform/wide_string.h"

inline std::vector<WideString> linesAddedToRing(const std::vector<WideString>& before,
                                                const std::vector<WideString>& after) {
    // The fewest dropped entries that make what is left of the old ring the start of the new one.
    std::size_t dropped = 0;
    while (dropped < before.size()) {
        const std::size_t kept = before.size() - dropped;
        if (kept <= after.size() &&
            std::equal(before.begin() + static_cast<std::ptrdiff_t>(dropped), before.end(), after.begin()))
            break;
        ++dropped;
    }
    std::vector<WideString> added;
    for (std::size_t i = before.size() - dropped; i < after.size(); ++i)
        added.push_back(after[i].substr(11));  // "[hh:mm:ss] "
    return added;
}
