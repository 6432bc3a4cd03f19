/*
 * Moves a position through the article list and tells which article it selects. Entering or
 * leaving an end-of-list line changes only the edge fields, so index still names the article to
 * return to.
 */
#include "screens/news_paging.h"

namespace {

void clearEdge(NewsPosition& position) {
    position.atEdge = false;
    position.edgeSide = 0;
}

void setEdge(NewsPosition& position, std::int32_t side) {
    position.atEdge = true;
    position.edgeSide = side;
}

}  // namespace

void stepNewsPosition(NewsPosition& p, std::uint32_t button, std::size_t count) {
    if (button == kNewsPrevious) {
        if (p.atEdge && p.edgeSide == 1) {
            clearEdge(p);  // back to the last article
        } else if (p.index > 0) {
            --p.index;
            clearEdge(p);
        } else {
            setEdge(p, -1);
        }
    } else if (button == kNewsNext) {
        if (p.atEdge && p.edgeSide == -1) {
            clearEdge(p);  // back to the first article
        } else if (p.index + 1 < static_cast<std::int64_t>(count)) {
            // With 3 articles, NEXT at index 2 fails 3 < 3 and sets the edge. An empty list does
            // so at index 0.
            ++p.index;
            clearEdge(p);
        } else {
            setEdge(p, 1);
        }
    }
}

std::optional<std::size_t> newsArticleRead(const NewsPosition& p, std::size_t count) {
    if (p.atEdge || p.index < 0 || p.index >= static_cast<std::int64_t>(count))
        return std::nullopt;
    return static_cast<std::size_t>(p.index);
}
