#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "screens/news_paging.h"

namespace {

// Presses of PREVIOUS ('p') and NEXT ('n') from the first article, and where NewsNet then stands.
struct PagingCase {
    const char* name;
    std::size_t count;
    std::string presses;
    NewsPosition expected;
    bool reading;  // an article is shown, not the end-of-list line
};

const PagingCase kPagingCases[] = {
    {"next through the list", 3, "nn", {2, false, 0}, true},
    {"next past the last article", 3, "nnn", {2, true, 1}, false},
    {"next stays on the end-of-list line", 3, "nnnn", {2, true, 1}, false},
    {"previous comes back to the last", 3, "nnnp", {2, false, 0}, true},
    {"previous before the first", 3, "p", {0, true, -1}, false},
    {"next comes back to the first", 3, "pn", {0, false, 0}, true},
    {"previous stays before the first", 3, "pp", {0, true, -1}, false},
    {"one article, next", 1, "n", {0, true, 1}, false},
    {"no articles", 0, "n", {0, true, 1}, false},
    {"no articles, previous", 0, "p", {0, true, -1}, false},
};

TEST(NewsPaging, PreviousAndNextOverTheList) {
    for (const PagingCase& c : kPagingCases) {
        SCOPED_TRACE(c.name);
        NewsPosition position;
        for (char press : c.presses)
            stepNewsPosition(position, press == 'p' ? kNewsPrevious : kNewsNext, c.count);
        EXPECT_EQ(position, c.expected);
        EXPECT_EQ(newsArticleRead(position, c.count).has_value(), c.reading);
    }
}

TEST(NewsPaging, OnlyAnIndexInsideTheListIsRead) {
    EXPECT_EQ(newsArticleRead({1, false, 0}, 3), std::optional<std::size_t>(1));
    EXPECT_FALSE(newsArticleRead({3, false, 0}, 3));  // the list shrank under the position
    EXPECT_FALSE(newsArticleRead({-1, false, 0}, 3));
    NewsPosition position{1, false, 0};
    stepNewsPosition(position, 2, 3);  // DONE is not a paging button
    EXPECT_EQ(position, (NewsPosition{1, false, 0}));
}

}  // namespace
