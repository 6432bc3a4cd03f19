/*
 * Exercises contract offers from the small term formulas up to whole boards. Tables are read from
 * a built image, sometimes altered to force a path, and go with a request and a generator into
 * generateContractOffers, which hands back a state, a date byte and the offers. The call advances
 * the caller's generator, so several tests compare its final words as well as the result: an
 * added, missing or reordered draw shifts what follows. The order they expect is request check,
 * quiet-day draw, offer count, standing check, then the offers one by one.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <stdexcept>

#include "campaign/contract_generation.h"
#include "campaign/contract_terms.h"
#include "tests/support/main_image_builder.h"
#include "tests/support/synthetic_folder.h"

namespace {

using testsupport::MainImageBuilder;

ContractTables defaultTables() {
    return readContractTables(MainImageBuilder().placePlanetRecords().placeContractTables().image());
}

// Planet contract levels 0..4, so that category 4 finds planets in the house ranges too.
ContractTables tablesWithLevelFour() {
    return readContractTables(MainImageBuilder()
                                  .placePlanetRecords(testsupport::contractPlanetCatalog())
                                  .placeContractTables()
                                  .image());
}

// A valid request in the quiet phase: house 1, force band 60 and standing 3 against 1. Tests
// change single fields, so altering a value here moves results in many of them, the golden board
// included.
ContractGenerationRequest quietRequest() {
    ContractGenerationRequest request;
    request.employerHouse = 1;
    request.year = 3024;
    request.month = 3;
    request.halfDay = 1;
    request.forceBand = 60;
    request.engagedPilots = 2;
    request.mechCount = 2;
    request.positiveStanding = 3;
    request.negativeStanding = 1;
    return request;
}

// A generator whose first draw of next(100) lies in [low, high].
CampaignRng seedWithFirstDraw(std::uint16_t low, std::uint16_t high) {
    // Words start at w = 1 because a generator of two zero words is rejected. The draw is made on
    // a copy, so the caller gets a generator that has yet to make it. There is no end condition:
    // the range has to be one that next(100) can hit, within 0 to 100.
    for (std::uint32_t w = 1;; ++w) {
        CampaignRng rng{static_cast<std::uint16_t>(w * 40503u), static_cast<std::uint16_t>(w)};
        CampaignRng probe = rng;
        const std::uint16_t value = probe.next(100);
        if (value >= low && value <= high)
            return rng;
    }
}

TEST(ContractTerms, ForceBandAndWeightBand) {
    // Neighbouring values stand on both sides of each step: with 4 as the second argument the band
    // changes between 8 and 9, 20 and 21, and 35 and 36.
    EXPECT_EQ(contractForceBand(36, 4), 70);
    EXPECT_EQ(contractForceBand(35, 4), 60);
    EXPECT_EQ(contractForceBand(21, 4), 60);
    EXPECT_EQ(contractForceBand(20, 4), 50);
    EXPECT_EQ(contractForceBand(9, 4), 50);
    EXPECT_EQ(contractForceBand(8, 4), 40);
    EXPECT_EQ(contractForceBand(0, 0), 0);
    const std::uint8_t bands[] = {1, 1, 1, 2, 2, 2, 3, 3, 3, 3, 0};
    for (ChassisType type = 0; type <= 10; ++type)
        EXPECT_EQ(chassisWeightBand(type), bands[type]) << type;
    EXPECT_EQ(chassisWeightBand(0xFFFF), 0);
}

TEST(ContractTerms, SplitForceCounts) {
    struct Case {
        std::int32_t value;
        std::uint32_t roll;
        ForceCounts counts;
    };
    // The roll trades heavy walkers for medium ones: 100 gives four heavy at 0, three and one at
    // 5, two and two at 8, and four heavy again at 11. Even 225 stays at four walkers, and a
    // negative value still yields one light walker.
    const Case cases[] = {
        {40, 0, {1, 1, 0}},   {14, 0, {0, 0, 2}},  {6, 0, {0, 0, 1}},   {100, 9, {2, 2, 0}},
        {100, 0, {4, 0, 0}},  {100, 5, {3, 1, 0}}, {100, 7, {3, 1, 0}}, {100, 8, {2, 2, 0}},
        {100, 11, {4, 0, 0}}, {-50, 0, {0, 0, 1}}, {225, 4, {4, 0, 0}}, {225, 6, {3, 1, 0}},
        {225, 10, {2, 2, 0}}, {97, 0, {3, 1, 0}},  {89, 0, {3, 0, 1}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(splitForceCounts(c.value, c.roll), c.counts) << c.value << " roll " << c.roll;
}

TEST(ContractTerms, AmountByHouseWrapsItsProductAt16Bits) {
    // House 4 gives the same amount at each roll, which shows the base: 2100 for 40 matches 100 *
    // (40 / 2 + 1). By the same sum 509 gives 255 and so 25500, while 510 gives 256, whose low
    // byte is 0.
    for (std::uint32_t roll = 0; roll < 12; ++roll)
        EXPECT_EQ(contractAmountByHouse(40, 4, roll), 2100);
    EXPECT_EQ(contractAmountByHouse(40, 1, 0), 2330);
    EXPECT_EQ(contractAmountByHouse(98, 0, 4), 4900);    // 75000 wraps to 9464
    // The product is taken as a signed 16-bit number, so a raise can turn into a cut: 42000 -
    // 65536 is -23536, and 1860 falls below the base of 2100.
    EXPECT_EQ(contractAmountByHouse(40, 1, 9), 1860);    // 42000 wraps to -23536
    EXPECT_EQ(contractAmountByHouse(40, 9, 0), 2100);    // houses above 4 read as 4
    EXPECT_EQ(contractAmountByHouse(0, 0, 9), 100);      // held to 100..9990
    EXPECT_EQ(contractAmountByHouse(510, 1, 0), 100);    // the base byte wraps to 0
    EXPECT_EQ(contractAmountByHouse(509, 4, 0), 9990);   // base 25500 held to 9990
    EXPECT_EQ(contractAmountByHouse(70000, 4, 0), 100);  // held to 65535, whose base byte is 0
    // A quarter of the amount in whole tens, at least 100: 2330 / 40 is 58, giving 580, and 120
    // would give 30.
    EXPECT_EQ(contractPayScale(2330), 580);
    EXPECT_EQ(contractPayScale(120), 100);
    EXPECT_EQ(contractPayScale(-5000), 100);
}

TEST(ContractTerms, SharesFollowTheStanding) {
    // e is four times the positive less the negative standing, here 4 * (5 - 2). The last two
    // shares are a quarter of the first two, rounded down: 25 / 4 is 6 and 20 / 4 is 5.
    EXPECT_EQ(contractShares(1, 5, 2), (ContractShares{25, 20, 6, 5}));  // e = 12 held to 10
    EXPECT_EQ(contractShares(3, 0, 2), (ContractShares{17, 12, 4, 3}));  // e = -8
    EXPECT_EQ(contractShares(0, 0, 3), (ContractShares{0, 0, 0, 0}));
    EXPECT_EQ(contractShares(7, 0, 0), (ContractShares{20, 25, 5, 6}));
    // The difference of these standings does not fit in 32 bits. The shares must still come out at
    // the low limit of e, not at whatever a wrapped difference would give.
    EXPECT_EQ(contractShares(2, -2147483647 - 1, 2147483647), (ContractShares{10, 5, 2, 1}));
}

TEST(ContractGeneration, RejectedRequestsDrawNothing) {
    struct Case {
        std::uint8_t house;
        std::int32_t forceBand;
        CampaignRng rng;
    };
    // A house above 4, a band on either side of 0..150, and a generator of zeros. The year 3030
    // gives date byte 75 although the request fails, so a rejected result still tells the phase.
    const Case cases[] = {{5, 60, {1, 2}}, {1, 151, {1, 2}}, {1, -1, {1, 2}}, {1, 60, {0, 0}}};
    const ContractTables tables = defaultTables();
    for (const Case& c : cases) {
        ContractGenerationRequest request = quietRequest();
        request.employerHouse = c.house;
        request.forceBand = c.forceBand;
        request.year = 3030;
        CampaignRng rng = c.rng;
        const ContractGeneration result = generateContractOffers(tables, request, rng);
        EXPECT_EQ(result.state, kContractRejected);
        EXPECT_EQ(result.dateByte, 75);
        EXPECT_TRUE(result.offers.empty());
        EXPECT_EQ(rng, c.rng);
    }
}

TEST(ContractGeneration, DatePhases) {
    struct Case {
        std::int32_t year, month, halfDay;
        std::uint8_t dateByte;
    };
    // Months count from 0 to 11 and half-days run up to 59. Half-day 40 is the edge in month 7 of
    // 3028 alone: month 8 at half-day 0 is already busy, month 6 at 59 still quiet.
    const Case cases[] = {{3024, 3, 1, 0},  {3028, 7, 39, 0}, {3028, 7, 40, 50},
                          {3028, 8, 0, 50}, {3029, 0, 0, 50}, {3029, 11, 59, 50},
                          {3030, 0, 0, 75}, {4000, 0, 0, 75}, {3028, 6, 59, 0}};
    const ContractTables tables = tablesWithLevelFour();
    for (const Case& c : cases) {
        ContractGenerationRequest request = quietRequest();
        request.year = c.year;
        request.month = c.month;
        request.halfDay = c.halfDay;
        CampaignRng rng{0x2468, 0x1357};
        EXPECT_EQ(generateContractOffers(tables, request, rng).dateByte, c.dateByte)
            << c.year << " " << c.month;
    }
}

TEST(ContractGeneration, QuietDaysComeBeforeTheStandingCheck) {
    const ContractTables tables = defaultTables();
    ContractGenerationRequest request = quietRequest();
    request.negativeStanding = 8;

    // A first draw of 3 or less: no offers today, even from an employer who would refuse.
    const CampaignRng quiet = seedWithFirstDraw(0, 3);
    CampaignRng rng = quiet;
    ContractGeneration result = generateContractOffers(tables, request, rng);
    EXPECT_EQ(result.state, kContractNoOffersToday);
    EXPECT_TRUE(result.offers.empty());
    CampaignRng expected = quiet;
    // The bound does not affect how the generator moves on, so next(0) repeats one step whatever
    // bound the real draw used.
    expected.next(0);
    EXPECT_EQ(rng, expected);

    // Otherwise the count is drawn and the employer refuses.
    const CampaignRng open = seedWithFirstDraw(4, 100);
    rng = open;
    result = generateContractOffers(tables, request, rng);
    EXPECT_EQ(result.state, kContractEmployerRefuses);
    expected = open;
    expected.next(0);
    expected.next(0);
    EXPECT_EQ(rng, expected);

    // Only the low 16 bits of the negative standing count.
    request.negativeStanding = 0x10007;
    // 0x10007 leaves 7, just under the 8 that was refused above.
    rng = open;
    EXPECT_EQ(generateContractOffers(tables, request, rng).state, kContractOffersMade);

    // The busy phase skips the quiet-day draw.
    request.negativeStanding = 8;
    request.year = 3029;
    // This generator would end a quiet phase with no offers; here its first draw becomes the offer
    // count, so a single step passes before the refusal.
    rng = quiet;
    EXPECT_EQ(generateContractOffers(tables, request, rng).state, kContractEmployerRefuses);
    expected = quiet;
    expected.next(0);
    EXPECT_EQ(rng, expected);
}

// One open slot (5, category 1) and a force band of 0: the draws of each offer are, in order, the
// pay-cap roll, the slot count, the category draw, the descriptor, and the direct target.
TEST(ContractGeneration, DrawOrderOfASimpleBoard) {
    ContractTables tables = defaultTables();
    const std::uint8_t house = 2;
    tables.classTable[house].fill(0);
    tables.classTable[house][5] = 1;
    ContractGenerationRequest request = quietRequest();
    request.employerHouse = house;
    request.forceBand = 0;

    for (std::uint32_t seed = 1; seed < 40; ++seed) {
        const CampaignRng start{static_cast<std::uint16_t>(seed * 7919u),
                                static_cast<std::uint16_t>(seed * 104729u)};
        CampaignRng mirror = start;
        std::vector<GeneratedOffer> expected;
        if (mirror.next(100) <= 3)
            continue;
        // Two to six offers, as next(4) yields 0 to 4.
        const std::size_t wanted = mirror.next(4) + 2u;
        const std::vector<std::uint64_t>& list = tables.missionsByCategory[1];
        while (expected.size() < wanted) {
            GeneratedOffer offer;
            // Drawn once per offer, outside the retry below: a repeated mission costs new slot,
            // category and descriptor draws but keeps its pay cap.
            offer.payCap = static_cast<std::uint16_t>(contractAmountByHouse(0, house, mirror.next(9)));
            offer.pay = 100;
            std::uint64_t u = 0;
            do {
                mirror.next(10);
                mirror.next(0);
                // A list of n missions takes draws 0 to 2n - 2, halved: for n = 3, draws 0..4 give
                // 0, 0, 1, 1, 2, so the last mission has one draw where the others have two.
                u = list[mirror.next(2 * static_cast<std::uint32_t>(list.size()) - 2) / 2];
            } while (std::any_of(expected.begin(), expected.end(),
                                 [&](const GeneratedOffer& o) { return o.descriptorIndex == u; }));
            offer.descriptorIndex = u;
            offer.targetSlot = 5;
            offer.category = 1;
            // Direct targets are stored as planet index plus one; the draw picks one of eight, and
            // subtracting 1 gives the index.
            offer.targetPlanetIndex =
                static_cast<std::uint16_t>(tables.directTargets[house][5][mirror.next(7)] - 1);
            offer.lightCount = 1;
            const ContractShares shares = contractShares(house, 3, 1);
            offer.salvage = static_cast<std::uint16_t>(shares.salvage);
            offer.advance = static_cast<std::uint16_t>(shares.advance);
            offer.salvageCap = static_cast<std::uint16_t>(shares.salvageCap);
            offer.advanceCap = static_cast<std::uint16_t>(shares.advanceCap);
            expected.push_back(offer);
        }
        CampaignRng rng = start;
        const ContractGeneration result = generateContractOffers(tables, request, rng);
        ASSERT_EQ(result.state, kContractOffersMade) << seed;
        EXPECT_EQ(result.offers, expected) << seed;
        EXPECT_EQ(rng, mirror) << seed;
    }
}

// Every board of the default tables keeps the old rules' invariants.
TEST(ContractGeneration, BoardsKeepTheirRules) {
    const ContractTables tables = tablesWithLevelFour();
    std::set<std::int32_t> states;
    std::size_t extendedSeen = 0;
    for (std::uint32_t seed = 1; seed <= 300; ++seed) {
        ContractGenerationRequest request = quietRequest();
        request.employerHouse = static_cast<std::uint8_t>(seed % 5);
        // Runs over 0 to 150, the whole accepted range, while the seed also turns through the five
        // houses and puts each third board in the busy phase.
        request.forceBand = static_cast<std::int32_t>(seed * 7 % 151);
        request.year = seed % 3 == 0 ? 3029 : 3024;
        const CampaignRng start{static_cast<std::uint16_t>(seed * 2654435761u),
                                static_cast<std::uint16_t>(seed)};
        CampaignRng rng = start;
        const ContractGeneration result = generateContractOffers(tables, request, rng);
        CampaignRng again = start;
        ASSERT_EQ(generateContractOffers(tables, request, again).offers, result.offers);
        states.insert(result.state);
        if (result.state != kContractOffersMade) {
            EXPECT_TRUE(result.offers.empty());
            continue;
        }
        EXPECT_GE(result.offers.size(), request.year == 3029 ? 3u : 2u);
        EXPECT_LE(result.offers.size(), 6u);
        std::set<std::uint64_t> descriptors;
        for (const GeneratedOffer& o : result.offers) {
            EXPECT_TRUE(descriptors.insert(o.descriptorIndex).second) << "repeated descriptor";
            const MissionDescriptor& m = tables.missions[o.descriptorIndex];
            EXPECT_EQ(m.category, o.category);
            const std::uint8_t slotClass = tables.classTable[request.employerHouse][o.targetSlot];
            EXPECT_NE(slotClass, 0);
            // In the busy phase a category may be forced to 4 whatever the slot's class, so the
            // limit is checked outside that phase.
            if (request.year != 3029) {
                EXPECT_LE(o.category, slotClass);
            }
            if (o.category != 1 && o.targetSlot < 5) {
                const std::uint16_t first = tables.rangeStart[o.targetSlot];
                EXPECT_GE(o.targetPlanetIndex, first);
                // The bound is inclusive: first + rangeCount itself may be picked.
                EXPECT_LE(o.targetPlanetIndex, first + tables.rangeCount[o.targetSlot]);
                EXPECT_GE(tables.planetContractLevel[o.targetPlanetIndex], o.category);
            } else {
                const auto& targets = tables.directTargets[request.employerHouse][o.targetSlot];
                EXPECT_NE(std::find(targets.begin(), targets.begin() + 8, o.targetPlanetIndex + 1),
                          targets.begin() + 8);
            }
            EXPECT_LE(o.heavyCount + o.mediumCount + o.lightCount, 12);
            if (m.extended != 0) {
                ++extendedSeen;
                // Extended missions skip the floor of 100 that contractPayScale applies, so a cap
                // of 120 would pay 30. Their walker counts come in threes; the remainders add up
                // to 0 only if each count divides by 3.
                EXPECT_EQ(o.pay, o.payCap / 40 * 10);
                EXPECT_EQ(o.heavyCount % 3 + o.mediumCount % 3 + o.lightCount % 3, 0);
            } else {
                EXPECT_EQ(o.pay, contractPayScale(o.payCap));
            }
        }
    }
    // Without these two, a run that made no board or met no extended mission would pass with its
    // checks unexecuted.
    EXPECT_TRUE(states.count(kContractOffersMade));
    EXPECT_GT(extendedSeen, 0u);
}

TEST(ContractGeneration, ForceBandZeroOffersOneLightWalker) {
    const ContractTables tables = defaultTables();
    for (std::uint8_t house = 0; house < 5; ++house) {
        std::set<std::uint16_t> caps;
        for (std::uint32_t seed = 1; seed <= 40; ++seed) {
            ContractGenerationRequest request = quietRequest();
            request.employerHouse = house;
            request.forceBand = 0;
            request.engagedPilots = 1;  // no extended missions
            CampaignRng rng{static_cast<std::uint16_t>(seed * 31337u),
                            static_cast<std::uint16_t>(seed * 977u)};
            for (const GeneratedOffer& o : generateContractOffers(tables, request, rng).offers) {
                EXPECT_EQ(o.heavyCount + o.mediumCount, 0);
                EXPECT_EQ(o.lightCount, 1);
                EXPECT_EQ(o.pay, 100);
                EXPECT_FALSE(tables.missions[o.descriptorIndex].extended);
                caps.insert(o.payCap);
            }
        }
        // Indexed by house. These are the caps allowed, not caps that must all occur, as 40 seeds
        // need not hit each roll.
        const std::set<std::uint16_t> allowed[] = {{100}, {110, 120}, {100}, {100, 110}, {100}};
        for (const std::uint16_t cap : caps)
            EXPECT_TRUE(allowed[house].count(cap)) << int{house} << " cap " << cap;
    }
}

TEST(ContractGeneration, OnlyTheBusyPhaseAndLaterForceCategoryFour) {
    ContractTables tables = tablesWithLevelFour();
    for (auto& row : tables.classTable)
        row[6] = 0;  // no slot opens category 4 by itself
    auto categoryFourShare = [&](std::int32_t year) {
        std::size_t four = 0;
        std::size_t all = 0;
        for (std::uint32_t seed = 1; seed <= 200; ++seed) {
            ContractGenerationRequest request = quietRequest();
            request.year = year;
            CampaignRng rng{static_cast<std::uint16_t>(seed * 40503u), static_cast<std::uint16_t>(seed * 3u)};
            for (const GeneratedOffer& o : generateContractOffers(tables, request, rng).offers) {
                four += o.category == 4 ? 1 : 0;
                ++all;
            }
        }
        // With no offers at all this is 0 / 0, a NaN, which fails the comparisons below instead of
        // passing as a share of zero.
        return static_cast<double>(four) / static_cast<double>(all);
    };
    EXPECT_EQ(categoryFourShare(3024), 0.0);
    const double busy = categoryFourShare(3029);  // a draw of 50 or more: 51 of 101
    const double late = categoryFourShare(3030);  // 75 or more: 26 of 101
    // About 800 offers each: the shares lie near 51/101 and 26/101, a little lower because a
    // category-4 mission already on the board is drawn again.
    EXPECT_GT(busy, 0.38);
    EXPECT_LT(busy, 0.56);
    EXPECT_GT(late, 0.16);
    EXPECT_LT(late, 0.32);
}

TEST(ContractGeneration, BudgetsEndInAnEmptyBoard) {
    ContractTables tables = defaultTables();
    ContractGenerationRequest request = quietRequest();
    tables.classTable[request.employerHouse].fill(0);
    tables.classTable[request.employerHouse][5] = 1;
    // One mission for two or more offers: the second offer can never be found.
    tables.missionsByCategory[1] = {3};
    // A first draw of 4 or more gets past the quiet day, which would otherwise end with a
    // different state.
    CampaignRng rng = seedWithFirstDraw(4, 100);
    ContractGeneration result = generateContractOffers(tables, request, rng);
    EXPECT_EQ(result.state, kContractRejected);
    EXPECT_TRUE(result.offers.empty());
    EXPECT_EQ(result.dateByte, 0);

    // Empty category lists.
    tables = defaultTables();
    // No mission can be drawn from an empty list: the bound 2 * size - 2 would wrap below zero.
    for (auto& list : tables.missionsByCategory)
        list.clear();
    rng = seedWithFirstDraw(4, 100);
    EXPECT_EQ(generateContractOffers(tables, request, rng).state, kContractRejected);

    // A direct target of 0.
    tables = defaultTables();
    tables.classTable[request.employerHouse].fill(0);
    tables.classTable[request.employerHouse][5] = 1;
    // Targets are stored plus one, so 0 means no planet and must not be turned into index 65535.
    tables.directTargets[request.employerHouse][5].fill(0);
    rng = seedWithFirstDraw(4, 100);
    EXPECT_EQ(generateContractOffers(tables, request, rng).state, kContractRejected);

    // A house range that runs past the planets and hosts nothing (category 2), and no direct
    // targets (category 1).
    tables = defaultTables();
    // Class 2 allows categories 1 and 2, so both ways to a target have to be blocked; leaving one
    // open would let some boards succeed.
    tables.classTable[request.employerHouse].fill(0);
    tables.classTable[request.employerHouse][2] = 2;
    tables.directTargets[request.employerHouse][2].fill(0);
    tables.rangeStart[2] = 140;
    tables.rangeCount[2] = 10;
    tables.planetContractLevel.fill(0);
    for (std::uint16_t low : {4, 30, 60, 90}) {
        rng = seedWithFirstDraw(low, 100);
        EXPECT_EQ(generateContractOffers(tables, request, rng).state, kContractRejected);
    }

    // finishContractGeneration drops what was collected and keeps the date byte.
    ContractGeneration partial;
    partial.dateByte = 50;
    partial.offers.resize(2);
    const ContractGeneration finished = finishContractGeneration(partial);
    EXPECT_EQ(finished.state, kContractRejected);
    EXPECT_EQ(finished.dateByte, 50);
    EXPECT_TRUE(finished.offers.empty());
}

TEST(ContractGeneration, ACategoryBeyondTheListsIsAnOutOfRangeError) {
    ContractTables tables = defaultTables();
    ContractGenerationRequest request = quietRequest();
    tables.classTable[request.employerHouse].fill(0);
    tables.classTable[request.employerHouse][5] = 9;
    bool thrown = false;
    // Class 9 permits a category past the lists but does not force it; lower ones or a quiet day
    // can come first, so seeds are tried until one reaches it.
    for (std::uint32_t seed = 1; seed <= 50 && !thrown; ++seed) {
        CampaignRng rng{static_cast<std::uint16_t>(seed * 12345u), static_cast<std::uint16_t>(seed)};
        try {
            generateContractOffers(tables, request, rng);
        } catch (const std::out_of_range&) {
            thrown = true;
        }
    }
    EXPECT_TRUE(thrown);
}

// The synthetic folder's planets give every contract level up to 4 in each house's range: from the
// busy phase on, an offer whose category is forced to 4 must find its target there, or the whole
// board is lost.
TEST(ContractGeneration, TheSyntheticFolderMakesBoardsInEveryDatePhase) {
    const ContractTables tables = readContractTables(testsupport::syntheticMainImage());
    struct Phase {
        const char* name;
        std::int32_t year;
        std::int32_t month;
    };
    const Phase phases[] = {{"quiet", 3027, 5}, {"busy", 3028, 8}, {"late", 3030, 0}};
    for (const Phase& phase : phases) {
        for (std::uint8_t house = 0; house < 5; ++house) {
            for (std::uint16_t lance : {1, 2}) {
                std::size_t rejected = 0;
                for (std::uint32_t seed = 1; seed <= 40; ++seed) {
                    ContractGenerationRequest request = quietRequest();
                    request.employerHouse = house;
                    request.year = phase.year;
                    request.month = phase.month;
                    request.forceBand = 20;
                    request.engagedPilots = request.mechCount = lance;
                    CampaignRng rng{static_cast<std::uint16_t>(seed * 40503u),
                                    static_cast<std::uint16_t>(seed)};
                    // A quiet day without offers is a normal outcome and is not counted; a lost
                    // board is.
                    rejected +=
                        generateContractOffers(tables, request, rng).state == kContractRejected ? 1 : 0;
                }
                EXPECT_EQ(rejected, 0u) << phase.name << ", house " << int{house} << ", lance " << lance;
            }
        }
    }
}

// Recorded from this implementation once its rows had been checked by hand against the rules
// (forces 60, 90 and 30 by offer number, house 1's pay caps, shares 23/18 of 3 - 1 standing): it
// guards the draw order against regressions.
TEST(ContractGeneration, GoldenBoardOfTheSyntheticImage) {
    const ContractTables tables = readContractTables(testsupport::completeCampaignImage());
    // The words that seedCampaignRng makes from ticks 0x00032A5C; changing either one redraws the
    // whole board.
    CampaignRng rng{0x0615 ^ 0x0003, 0x1988 ^ 0x2A5C};
    const ContractGeneration result = generateContractOffers(tables, quietRequest(), rng);
    EXPECT_EQ(result.state, kContractOffersMade);
    EXPECT_EQ(result.dateByte, 0);
    // A row can be checked from its cap: 3000 / 40 * 10 is 750 pay, and the shares 23 and 18, from
    // e = 4 * (3 - 1) = 8, give 5 and 4 as quarters.
    const std::vector<GeneratedOffer> golden = {
        {10, 19, 0, 2, 2, 0, 1, 750, 5, 4, 3000, 23, 18}, {7, 48, 0, 1, 3, 1, 0, 1120, 5, 4, 4490, 23, 18},
        {2, 3, 5, 1, 1, 0, 0, 460, 5, 4, 1840, 23, 18},   {9, 31, 5, 1, 2, 0, 1, 750, 5, 4, 3000, 23, 18},
        {6, 3, 5, 1, 3, 1, 0, 1170, 5, 4, 4680, 23, 18},  {3, 78, 3, 1, 1, 0, 0, 450, 5, 4, 1820, 23, 18},
    };
    EXPECT_EQ(result.offers, golden);
    // The final words catch an extra draw after the last offer, which the rows alone would not
    // show.
    EXPECT_EQ(rng, (CampaignRng{0x501F, 0xC506}));
}

}  // namespace
