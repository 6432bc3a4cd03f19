#pragma once
// NewsNet, the campaign's news service: 51 dated articles, each listed for six months from its date,
// and 9 story articles, listed once a story flag is set. Reading an article sets a story flag of its
// own. The article texts are the main image's text blocks, built once per campaign.
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "campaign/campaign.h"
#include "campaign/campaign_game_data.h"
#include "gamedata/text_block.h"
#include "gamedata/text_block_table.h"

struct DatedNewsItem {
    TextBlockRef text;
    std::int32_t year = 0;
    std::int32_t month = 0;  // 1..12
    std::int32_t day = 0;    // 1..31
    std::int32_t flagSetWhenRead = 0;
};

struct FlagNewsItem {
    TextBlockRef text;
    std::uint8_t requiredFlag = 0;
    std::uint8_t flagSetWhenRead = 0;
};

inline constexpr std::size_t kDatedNewsCount = 51;
inline constexpr std::size_t kStoryNewsCount = 9;
inline constexpr std::size_t kNewsArticleCount = kDatedNewsCount + kStoryNewsCount;
inline constexpr std::size_t kFirstStoryArticle = kDatedNewsCount;

// Articles 0..50. Rows 8, 9, 18, 23 and 24 are one text, repeated on the eighth of the fourth month of
// five successive years.
inline constexpr std::array<DatedNewsItem, kDatedNewsCount> kDatedNews = {{
    DatedNewsItem{mainTextBlock("qz_main.news.01c0b4"), 3024, 4, 1, 1},
    DatedNewsItem{mainTextBlock("qz_main.news.01c418"), 3024, 4, 8, 2},
    DatedNewsItem{mainTextBlock("qz_main.news.01c303"), 3024, 4, 15, 5},
    DatedNewsItem{mainTextBlock("qz_main.news.01c60a"), 3024, 5, 1, 4},
    DatedNewsItem{mainTextBlock("qz_main.news.019f24"), 3024, 6, 30, 44},
    DatedNewsItem{mainTextBlock("qz_main.news.01ad7d"), 3024, 7, 1, 29},
    DatedNewsItem{mainTextBlock("qz_main.news.01a192"), 3024, 8, 25, 42},
    DatedNewsItem{mainTextBlock("qz_main.news.01beee"), 3024, 11, 15, 16},
    DatedNewsItem{mainTextBlock("qz_main.news.01c906"), 3025, 4, 8, 3},
    DatedNewsItem{mainTextBlock("qz_main.news.01c906"), 3026, 4, 8, 3},
    DatedNewsItem{mainTextBlock("qz_main.news.01afd5"), 3026, 6, 1, 22},
    DatedNewsItem{mainTextBlock("qz_main.news.01ac1a"), 3026, 8, 15, 30},
    DatedNewsItem{mainTextBlock("qz_main.news.01a9f0"), 3026, 9, 5, 31},
    DatedNewsItem{mainTextBlock("qz_main.news.01a84d"), 3026, 11, 30, 32},
    DatedNewsItem{mainTextBlock("qz_main.news.01b3c6"), 3027, 3, 15, 20},
    DatedNewsItem{mainTextBlock("qz_main.news.01a6a6"), 3027, 7, 15, 33},
    DatedNewsItem{mainTextBlock("qz_main.news.01a4fb"), 3027, 8, 17, 34},
    DatedNewsItem{mainTextBlock("qz_main.news.01a30c"), 3027, 11, 15, 35},
    DatedNewsItem{mainTextBlock("qz_main.news.01c906"), 3027, 4, 8, 3},
    DatedNewsItem{mainTextBlock("qz_main.news.01b214"), 3027, 5, 15, 21},
    DatedNewsItem{mainTextBlock("qz_main.news.01b971"), 3028, 1, 2, 17},
    DatedNewsItem{mainTextBlock("qz_main.news.01bc2f"), 3028, 1, 3, 18},
    DatedNewsItem{mainTextBlock("qz_main.news.01b667"), 3028, 1, 14, 19},
    DatedNewsItem{mainTextBlock("qz_main.news.01c906"), 3028, 4, 8, 3},
    DatedNewsItem{mainTextBlock("qz_main.news.01c906"), 3029, 4, 8, 3},
    DatedNewsItem{mainTextBlock("qz_main.news.01e383"), 3025, 1, 22, 85},
    DatedNewsItem{mainTextBlock("qz_main.news.01e668"), 3024, 11, 5, 86},
    DatedNewsItem{mainTextBlock("qz_main.news.01e8f3"), 3025, 3, 5, 87},
    DatedNewsItem{mainTextBlock("qz_main.news.01ea9c"), 3025, 4, 10, 88},
    DatedNewsItem{mainTextBlock("qz_main.news.01ed2c"), 3025, 9, 15, 89},
    DatedNewsItem{mainTextBlock("qz_main.news.01f01f"), 3025, 2, 14, 90},
    DatedNewsItem{mainTextBlock("qz_main.news.01f292"), 3026, 8, 28, 92},
    DatedNewsItem{mainTextBlock("qz_main.news.01f545"), 3028, 1, 12, 93},
    DatedNewsItem{mainTextBlock("qz_main.headline.01f82e"), 3027, 1, 28, 94},
    DatedNewsItem{mainTextBlock("qz_main.headline.01f8dc"), 3027, 10, 2, 95},
    DatedNewsItem{mainTextBlock("qz_main.headline.01f96d"), 3027, 3, 31, 96},
    DatedNewsItem{mainTextBlock("qz_main.headline.01f9fe"), 3027, 4, 30, 97},
    DatedNewsItem{mainTextBlock("qz_main.headline.01fa8d"), 3027, 6, 8, 98},
    DatedNewsItem{mainTextBlock("qz_main.headline.01fb1e"), 3027, 10, 31, 99},
    DatedNewsItem{mainTextBlock("qz_main.headline.01fc47"), 3027, 11, 28, 112},
    DatedNewsItem{mainTextBlock("qz_main.headline.01fcfa"), 3028, 6, 30, 101},
    DatedNewsItem{mainTextBlock("qz_main.headline.01fd83"), 3028, 8, 13, 102},
    DatedNewsItem{mainTextBlock("qz_main.headline.01fea8"), 3028, 8, 22, 103},
    DatedNewsItem{mainTextBlock("qz_main.headline.01ffb8"), 3028, 8, 30, 104},
    DatedNewsItem{mainTextBlock("qz_main.headline.020152"), 3028, 10, 11, 105},
    DatedNewsItem{mainTextBlock("qz_main.headline.0201d2"), 3028, 10, 28, 106},
    DatedNewsItem{mainTextBlock("qz_main.headline.020328"), 3028, 11, 23, 107},
    DatedNewsItem{mainTextBlock("qz_main.headline.0203a4"), 3029, 1, 15, 108},
    DatedNewsItem{mainTextBlock("qz_main.news.020515"), 3029, 4, 15, 109},
    DatedNewsItem{mainTextBlock("qz_main.news.0206af"), 3029, 4, 30, 110},
    DatedNewsItem{mainTextBlock("qz_main.news.020912"), 3029, 5, 15, 111},
}};

// Articles 51..59.
inline constexpr std::array<FlagNewsItem, kStoryNewsCount> kStoryNews = {{
    FlagNewsItem{mainTextBlock("qz_main.story.0155ac"), 41, 43},
    FlagNewsItem{mainTextBlock("qz_main.news.018c4e"), 46, 58},
    FlagNewsItem{mainTextBlock("qz_main.news.019dc0"), 46, 54},
    FlagNewsItem{mainTextBlock("qz_main.pm.018b08"), 55, 59},
    FlagNewsItem{mainTextBlock("qz_main.pm.0183ca"), 56, 60},
    FlagNewsItem{mainTextBlock("qz_main.pm.018545"), 56, 60},
    FlagNewsItem{mainTextBlock("qz_main.pm.0186de"), 56, 60},
    FlagNewsItem{mainTextBlock("qz_main.pm.01883a"), 56, 60},
    FlagNewsItem{mainTextBlock("qz_main.pm.018a2b"), 56, 60},
}};

// The lines that follow article 53 and the name of story location 4.
inline constexpr TextBlockRef kStoryNewsTail = mainTextBlock("qz_main.news.019e8f");

// The 60 article texts: the dated ones through the strict reader (its error passes to the caller),
// then the story ones through the lenient splitter. Article 53 ends with the location's name joined
// to its last line and the lines of the tail block; article 54 loses a leading "- ".
std::vector<std::vector<WideString>> buildNewsArticles(ByteSpan image, WideStringView storyLocation4Name);
// The campaign's articles, built with the name of its story location 4 (cached when it is a
// fallback).
void buildNewsArticles(Campaign& campaign, const CampaignGameData& data);

// The article numbers listed on this date, story articles first (only when they were built), then
// the dated ones from the first half-day of their date until the same half-day six months later.
std::vector<std::uint64_t> listAvailableNews(const std::array<std::uint8_t, kStoryFlagCount>& flags,
                                             const CampaignDate& date, std::size_t builtArticles);

// The story flag that reading the article sets; none for a number that is no article.
std::optional<std::size_t> newsFlagSetWhenRead(std::uint64_t article);
