/*
 * Article numbers run through one sequence, the dated rows and then the story rows, and building,
 * listing and the flag lookup each split it at kFirstStoryArticle. Building turns text blocks into
 * lines at those positions. Listing works from story flags, a date and the number of built
 * articles, and yields numbers only; the flag lookup takes such a number back to its table row.
 * Moving a row in either table therefore shifts the text, the listing and the flag together.
 */
#include "campaign/news_net.h"

#include <algorithm>
#include <utility>

#include "campaign/campaign_message.h"
#include "campaign/story_location_names.h"

namespace {

constexpr std::size_t kLocationNameArticle = 53;
constexpr std::size_t kHyphenArticle = 54;
constexpr std::uint8_t kPartnerArticlesFlag = 60;  // set when read; listed only with flags 56 and 59

// A month (12 x year + month index) and a half-day of it, compared month first.
struct NewsInstant {
    std::int64_t month = 0;
    std::int64_t halfDay = 0;
    auto operator<=>(const NewsInstant&) const = default;
};

}  // namespace

std::vector<std::vector<WideString>> buildNewsArticles(ByteSpan image, WideStringView storyLocation4Name) {
    std::vector<std::vector<WideString>> articles;
    articles.reserve(kNewsArticleCount);
    for (const DatedNewsItem& item : kDatedNews)
        articles.push_back(readTextBlock(image, item.text));
    for (std::size_t row = 0; row < kStoryNews.size(); ++row) {
        std::vector<WideString> lines = splitTextBlockLines(image, kStoryNews[row].text);
        const std::size_t article = kFirstStoryArticle + row;
        if (article == kLocationNameArticle) {
            // The name goes in before the tail lines, so that it joins the last line of the
            // article's own block and not the last line of the tail.
            appendWrappedWord(lines, storyLocation4Name);
            for (WideString& line : splitTextBlockLines(image, kStoryNewsTail))
                lines.push_back(std::move(line));
        } else if (article == kHyphenArticle && !lines.empty() && lines.front().size() >= 2 &&
                   lines.front()[0] == u'-' && lines.front()[1] == u' ') {
            lines.front().erase(0, 2);
        }
        articles.push_back(std::move(lines));
    }
    return articles;
}

void buildNewsArticles(Campaign& campaign, const CampaignGameData& data) {
    // The new articles are complete before they replace campaign.newsArticles, so an error from
    // the strict reader leaves the old ones in place.
    const WideString location4 = storyLocationName(campaign, data, 4);
    campaign.newsArticles = buildNewsArticles(data.mainImage, location4);
}

std::vector<std::uint64_t> listAvailableNews(const std::array<std::uint8_t, kStoryFlagCount>& flags,
                                             const CampaignDate& date, std::size_t builtArticles) {
    std::vector<std::uint64_t> listed;
    if (builtArticles > kFirstStoryArticle) {
        // The cap keeps j - kFirstStoryArticle inside kStoryNews, however large builtArticles is.
        for (std::size_t j = kFirstStoryArticle; j < std::min(builtArticles, kNewsArticleCount); ++j) {
            const FlagNewsItem& item = kStoryNews[j - kFirstStoryArticle];
            // Articles 55..59 need flag 59 as well as their required 56; 59 is the flag that
            // reading article 54 sets.
            const bool shown = item.flagSetWhenRead == kPartnerArticlesFlag ? flags[56] != 0 && flags[59] != 0
                                                                            : flags[item.requiredFlag] != 0;
            if (shown)
                listed.push_back(j);
        }
    }
    const NewsInstant now{12 * std::int64_t{date.year} + date.month, date.halfDay};
    for (std::size_t j = 0; j < kDatedNews.size(); ++j) {
        const DatedNewsItem& item = kDatedNews[j];
        // Day d starts at half-day 2d - 2, so day 8 gives 14. Article 1, of 3024-4-8, starts in
        // month 12 x 3024 + 3 = 36291 and is listed through half-day 14 of month 36297, that
        // half-day included. Counting months in one number lets the window run over a year's end
        // without a special case.
        const std::int64_t firstHalfDay = std::max(2 * item.day - 2, 0);
        const std::int64_t start = 12 * std::int64_t{item.year} + item.month - 1;
        if (now >= NewsInstant{start, firstHalfDay} && now <= NewsInstant{start + 6, firstHalfDay})
            listed.push_back(j);
    }
    return listed;
}

std::optional<std::size_t> newsFlagSetWhenRead(std::uint64_t article) {
    if (article < kFirstStoryArticle)
        return static_cast<std::size_t>(kDatedNews[article].flagSetWhenRead);
    if (article < kNewsArticleCount)
        return kStoryNews[article - kFirstStoryArticle].flagSetWhenRead;
    return std::nullopt;
}
