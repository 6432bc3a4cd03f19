#pragma once
// Where NewsNet stands in the list of available articles: on an article, or on the end-of-list
// line before the first or after the last one, and how PREVIOUS and NEXT move it.
#include <cstddef>
#include <cstdint>
#include <optional>

struct NewsPosition {
    std::int64_t index = 0;     // into the available articles
    bool atEdge = false;        // the end-of-list line is shown
    std::int32_t edgeSide = 0;  // -1 before the first article, +1 after the last, 0 none

    bool operator==(const NewsPosition&) const = default;
};

inline constexpr std::uint32_t kNewsPrevious = 0;
inline constexpr std::uint32_t kNewsNext = 1;

// PREVIOUS or NEXT over `count` articles: past either end the end-of-list line shows, and the
// opposite button comes back from it to the article it left. Other buttons change nothing.
void stepNewsPosition(NewsPosition& position, std::uint32_t button, std::size_t count);

// The article being read: the index while no end-of-list line shows and it lies in the list.
std::optional<std::size_t> newsArticleRead(const NewsPosition& position, std::size_t count);
