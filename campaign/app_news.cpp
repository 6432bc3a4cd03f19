/*
 * Builds the news articles and lists those available for the story flags and date.
 */
#include "campaign/news_net.h"
#include "shell/app.h"

void App::buildNewsArticles() {
    ::buildNewsArticles(campaign, gameData());
}

void App::listAvailableNews() {
    campaign.availableNews =
        ::listAvailableNews(campaign.storyFlags, campaign.date, campaign.newsArticles.size());
}
