/*
 * Checks how the news articles are built from the executable's text blocks and which of them are
 * listed on a given date. Articles share one running number: 0 to 50 are the dated rows and 51 to
 * 59 the story rows, so story row n is article 51 + n. Listing takes the story flags, the date and
 * the number of articles built, and gives back article numbers. The last test takes the same path
 * through the app, which keeps both the texts and the list in the campaign.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "campaign/news_net.h"
#include "tests/campaign/story/story_fixture.h"
#include "tests/support/error_text.h"

namespace {

using Flags = std::array<std::uint8_t, kStoryFlagCount>;
using Listed = std::vector<std::uint64_t>;

// Month and half-day count from zero: month 3 is the fourth month, and half-day 59 of one month is
// followed by half-day 0 of the next.
CampaignDate dateOf(std::int32_t year, std::int32_t month, std::int32_t halfDay) {
    CampaignDate date;
    date.year = year;
    date.month = month;
    date.halfDay = halfDay;
    return date;
}

// Each entry is used as an index without a check, so it must lie from 0 to kStoryFlagCount - 1; a
// repeated entry changes nothing.
Flags flagsOf(const std::vector<int>& set) {
    Flags flags{};
    for (const int flag : set)
        flags[static_cast<std::size_t>(flag)] = 1;
    return flags;
}

TEST(NewsNetTables, TheTablesNameTheirBlocksAndFlags) {
    EXPECT_EQ(kDatedNews[0].text.key, "qz_main.news.01c0b4");
    EXPECT_EQ(kDatedNews[0].text.length, 587u);
    EXPECT_EQ(kDatedNews[0].text.lineCount, 17u);
    EXPECT_EQ(kDatedNews[50].text.key, "qz_main.news.020912");
    EXPECT_EQ(kStoryNews[8].text.key, "qz_main.pm.018a2b");
    for (const std::size_t row : {8u, 9u, 18u, 23u, 24u}) {
        EXPECT_EQ(kDatedNews[row].text.key, "qz_main.news.01c906") << row;
        EXPECT_EQ(kDatedNews[row].month, 4) << row;
        EXPECT_EQ(kDatedNews[row].day, 8) << row;
    }
    struct Case {
        std::uint64_t article;
        std::optional<std::size_t> flag;
    };
    // 60 is one past the last article and ~0 the largest value the type holds; both must give no
    // flag instead of indexing a table.
    for (const Case& c : {Case{0, 1}, Case{8, 3}, Case{39, 112}, Case{50, 111}, Case{51, 43}, Case{53, 54},
                          Case{59, 60}, Case{60, std::nullopt}, Case{~std::uint64_t{0}, std::nullopt}})
        EXPECT_EQ(newsFlagSetWhenRead(c.article), c.flag) << c.article;
}

TEST(NewsNetListing, DatedArticlesStayListedForSixMonths) {
    struct Case {
        std::string name;
        CampaignDate date;
        Listed listed;
    };
    // Both ends of the span count: article 0 appears at month 3, half-day 0, is still there at
    // month 9, half-day 0, and drops out one half-day later. The table is not in date order, which
    // is why a list can hold 14, 18 and 19 without 15 to 17.
    const Case cases[] = {
        {"the half-day before the first article", dateOf(3024, 2, 59), {}},
        {"the first half-day of the fourth month of 3024", dateOf(3024, 3, 0), {0}},
        {"six months on, the same half-day", dateOf(3024, 9, 0), {0, 1, 2, 3, 4, 5, 6}},
        {"one half-day later", dateOf(3024, 9, 1), {1, 2, 3, 4, 5, 6}},
        {"the synthetic campaign's start", dateOf(3027, 5, 23), {14, 18, 19, 33, 35, 36, 37}},
        {"the last article's last months", dateOf(3029, 10, 28), {50}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(listAvailableNews(Flags{}, c.date, kNewsArticleCount), c.listed) << c.name;
}

TEST(NewsNetListing, StoryArticlesComeFirstOnceTheirFlagsAreSet) {
    struct Case {
        std::string name;
        std::vector<int> flags;
        std::size_t built;
        Listed listed;
    };
    const CampaignDate date = dateOf(3024, 3, 0);  // article 0 only
    // The built count cuts off story articles by number: with 53 built, flag 46 still lists 52 but
    // not 53. Article 0 is a dated one and stays even with a count of 0.
    const Case cases[] = {
        {"no flag", {}, 60, {0}},
        {"flag 41 lists 51", {41}, 60, {51, 0}},
        {"flag 46 lists 52 and 53", {46}, 60, {52, 53, 0}},
        {"flag 55 lists 54", {55}, 60, {54, 0}},
        {"flag 56 alone lists none of 55..59", {56}, 60, {0}},
        {"flags 56 and 59 list 55..59", {56, 59}, 60, {55, 56, 57, 58, 59, 0}},
        {"everything", {41, 46, 55, 56, 59}, 60, {51, 52, 53, 54, 55, 56, 57, 58, 59, 0}},
        {"story articles only as far as they were built", {41, 46}, 53, {51, 52, 0}},
        {"without articles the dated ones are still listed", {41, 46}, 0, {0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(listAvailableNews(flagsOf(c.flags), date, c.built), c.listed) << c.name;
}

TEST(NewsNetArticles, TheSixtyTextsWithTheirAdditions) {
    ByteImage image = testsupport::completeMainImage();
    // Article 54's block begins with "- ".
    const TextBlockRef pm = kStoryNews[3].text;
    // Overwrites the first two characters in place, so the block's length and the offsets of other
    // blocks stay as they were.
    image[pm.offset] = '-';
    image[pm.offset + 1] = ' ';
    const std::vector<std::vector<WideString>> articles = buildNewsArticles(image, u"VELD");
    ASSERT_EQ(articles.size(), kNewsArticleCount);
    EXPECT_EQ(articles[0], readTextBlock(image, kDatedNews[0].text));
    EXPECT_EQ(articles[9], articles[8]);
    EXPECT_EQ(articles[51], splitTextBlockLines(image, kStoryNews[0].text));

    // Article 53: its block, the name joined to the last line, then the tail block's lines.
    const std::vector<WideString> block = splitTextBlockLines(image, kStoryNews[2].text);
    const std::vector<WideString> tail = splitTextBlockLines(image, kStoryNewsTail);
    ASSERT_EQ(tail.size(), 5u);
    ASSERT_EQ(articles[53].size(), block.size() + tail.size());
    EXPECT_EQ(articles[53][block.size() - 1], block.back() + u" VELD");
    EXPECT_EQ(std::vector<WideString>(articles[53].begin() + static_cast<std::ptrdiff_t>(block.size()),
                                      articles[53].end()),
              tail);

    // "PM 018b08 LINE 1" became "-  018b08 LINE 1", which loses its first two characters.
    EXPECT_TRUE(articles[54][0].starts_with(u" 018b08 LINE 1")) << toAsciiString(articles[54][0]);
}

TEST(NewsNetArticles, ADatedTextTheStrictReaderRefusesFailsTheBuild) {
    ByteImage image = testsupport::completeMainImage();
    // 0x80 is the first value outside ASCII, and one such byte in one dated block stops the whole
    // build.
    image[kDatedNews[5].text.offset + 3] = 0x80;
    EXPECT_EQ(testsupport::errorOf([&] { buildNewsArticles(image, u"VELD"); }),
              "QZ_MAIN.EXE text block contains non-ASCII data: qz_main.news.01ad7d");
    // Story texts never fail.
    image = testsupport::completeMainImage();
    // The image is made afresh above, as the dated block's bad byte would otherwise still stop the
    // build.
    image[kStoryNews[0].text.offset + 3] = 0x80;
    EXPECT_EQ(buildNewsArticles(image, u"VELD").size(), kNewsArticleCount);
}

class NewsNetTest : public StoryTest {};

TEST_F(NewsNetTest, ANewCampaignBuildsTheArticlesWithLocationFoursName) {
    app->seedCampaignRng(4242);
    app->startNewCampaign();
    ASSERT_EQ(app->campaign.newsArticles.size(), kNewsArticleCount);
    const WideString location4 = app->campaign.storyLocationNames[4];
    // With an empty name the ends_with check below would accept any line that ends in a blank.
    ASSERT_FALSE(location4.empty());
    const std::vector<WideString>& article = app->campaign.newsArticles[53];
    // The tail block's lines follow the joined one, so the block's own line count is needed to
    // find it.
    const std::size_t blockLines = splitTextBlockLines(app->mainImage, kStoryNews[2].text).size();
    EXPECT_TRUE(article[blockLines - 1].ends_with(u" " + location4));

    app->listAvailableNews();
    EXPECT_EQ(app->campaign.availableNews, (Listed{14, 18, 19, 33, 35, 36, 37}));
    app->campaign.storyFlags[41] = 1;
    app->listAvailableNews();
    EXPECT_EQ(app->campaign.availableNews.front(), 51u);
}

}  // namespace
