/*
 * Pins the words for a commander's reputation and attitude and the age worked out from the
 * campaign date, mostly at the values where the result changes.
 */
#include <gtest/gtest.h>

#include "screens/commander_panel_text.h"

namespace {

TEST(CommanderPanelText, ReputationAndAttitudeWords) {
    EXPECT_EQ(reputationWord(0), u"RISKY");
    EXPECT_EQ(reputationWord(1), u"WORTH WATCHING");
    EXPECT_EQ(reputationWord(2), u"VETERAN");
    EXPECT_EQ(reputationWord(3), u"ELITE");
    EXPECT_EQ(reputationWord(4000000000u), u"ELITE");

    const std::pair<std::int32_t, WideStringView> attitudes[] = {
        {-1, u"NEGATIVE"}, {INT32_MIN, u"NEGATIVE"}, {0, u"NEUTRAL"},           {1, u"POSITIVE"},
        {9, u"POSITIVE"},  {10, u"CONFIDENT"},       {INT32_MAX, u"CONFIDENT"},
    };
    for (const auto& [attitude, word] : attitudes)
        EXPECT_EQ(attitudeWord(attitude), word) << attitude;
}

TEST(CommanderPanelText, AgeTurnsOnTheEighthOfTheFourthMonth) {
    struct Case {
        std::int32_t year, month, day, age;
    };
    // Months count from 0, so month 3 is the fourth. The age is the year minus 3006, less one
    // before the 8th of that month, and not below 0: 3024-3-7 gives 17, the next day 18.
    const Case cases[] = {
        {3024, 3, 8, 18},   {3024, 3, 7, 17}, {3024, 4, 1, 18},  {3024, 2, 31, 17}, {3024, 0, 1, 17},
        {3024, 11, 30, 18}, {3007, 3, 7, 0},  {3006, 11, 30, 0}, {2000, 5, 5, 0},
    };
    for (const Case& c : cases) {
        CampaignDate date;
        date.year = c.year;
        date.month = c.month;
        date.dayOfMonth = c.day;
        EXPECT_EQ(commanderAge(date), c.age) << c.year << "-" << c.month << "-" << c.day;
    }
}

}  // namespace
