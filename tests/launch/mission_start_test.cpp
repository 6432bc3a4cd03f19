#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <numbers>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "campaign/contract_acceptance.h"
#include "campaign/mission_catalog.h"
#include "gamedata/byte_strings.h"
#include "launch/launch_failure.h"
#include "tests/support/fighting_contract.h"
#include "tests/campaign/app_fixture.h"
#include "tests/support/synthetic_folder.h"
#include "tests/support/synthetic_story_values.h"

namespace {

using qz::battle::BattleLaunchConfig;
using qz::battle::LaunchRosterEntry;

// A campaign on the synthetic folder (its scenario file included) with contracts on the board and
// the commander in the start's walker.
class MissionStartTest : public CampaignAppTest {
  protected:
    MissionStartTest() {
        openLog();
        testsupport::writeNamedFiles(app->resourceRoot, testsupport::syntheticFolderFiles());
        app->storyValues = testsupport::syntheticStoryValues();
        app->seedCampaignRng(0x00424242);
        app->loadGameResources();
        app->campaign.reputationRating = 2;
    }

    // The first catalog row of a mission kind, with its title.
    MissionCatalogEntry rowOfKind(std::int32_t kind) const {
        const std::optional<MissionCatalogEntry> row = testsupport::firstTitledRow(
            app->contractTitles, [kind](const MissionCatalogEntry& r) { return r.kind == kind; });
        if (!row)
            ADD_FAILURE() << "no titled row of kind " << kind;
        return row.value_or(MissionCatalogEntry{});
    }

    // The board's first offer as the only one, made a contract of the row.
    ContractOffer offerOf(const MissionCatalogEntry& row, std::uint8_t missionType) const {
        return testsupport::fightingOffer(app->campaign.contractOffers.at(0), row, missionType);
    }

    void accept(const ContractOffer& offer) {
        app->campaign.contractAccepted = false;
        app->campaign.contractOffers = {offer};
        app->cursors.selectedOffer = 0;
        app->acceptContract();
        ASSERT_TRUE(app->campaign.contractAccepted);
    }

    // A generator state whose next draw of bound 100 is the roll.
    void nextRollIs(std::uint16_t roll) {
        for (std::uint32_t word0 = 1; word0 < 0x10000; word0 += 0x0F0F) {
            for (std::uint32_t word1 = 0; word1 < 0x10000; ++word1) {
                CampaignRng probe{static_cast<std::uint16_t>(word0), static_cast<std::uint16_t>(word1)};
                const CampaignRng start = probe;
                if (probe.next(100) == roll) {
                    app->campaignRng = start;
                    return;
                }
            }
        }
        FAIL() << "no state rolls " << roll;
    }
};

TEST_F(MissionStartTest, AcceptancePaysTheAdvanceAndLeavesTheLaunchToTheMissionStart) {
    ContractOffer offer = offerOf(rowOfKind(kMissionDeathmatch), 11);
    app->battle.pendingLaunch = BattleLaunchConfig{};
    app->battle.missionSequence.kind = kSequenceContract;
    app->battle.outcome.valid = true;
    app->campaign.readinessRefusals = 2;
    app->campaign.contractProgress.pending = 0;
    const std::uint64_t wealth = app->campaign.wealth;
    CampaignRng rng = app->campaignRng;
    rng.next(100);
    accept(offer);

    EXPECT_EQ(app->campaign.wealth, wealth + 75000);
    ASSERT_TRUE(app->campaign.contractBalance);
    EXPECT_EQ(app->campaign.contractBalance->advancePaid, 75000u);
    EXPECT_EQ(app->campaign.contractBalance->balanceK, 175);
    EXPECT_EQ(app->campaignRng, rng);  // one draw, for the extra walker
    ASSERT_TRUE(app->campaign.savedContract);
    EXPECT_EQ(app->campaign.savedContract->balanceK, 175);
    EXPECT_EQ(app->campaign.savedContract->gamBytes[6], 11);
    EXPECT_EQ(app->campaign.readinessRefusals, 0);
    EXPECT_EQ(app->campaign.contractProgress.pending, 1);
    const qz::battle::CampaignLaunchSettings& settings = app->battle.launchSettings;
    EXPECT_EQ(settings.kind, 1);
    EXPECT_EQ(settings.employerName, "BRANNIC");
    EXPECT_EQ(settings.targetName, "YEVRA");
    EXPECT_EQ(settings.pay, 250u);
    EXPECT_EQ(settings.advancePercent, 30u);
    EXPECT_EQ(settings.heavyCount, app->campaign.activeContract.heavyCount);
    EXPECT_EQ(settings.mediumCount, app->campaign.activeContract.mediumCount);
    EXPECT_FALSE(app->battle.pendingLaunch);
    EXPECT_EQ(app->battle.missionSequence.kind, kSequenceNone);
    for (const SalvageEntry& slot : app->battle.missionSequence.salvageSlots)
        EXPECT_EQ(slot, (SalvageEntry{65535, 0}));
    EXPECT_FALSE(app->battle.outcome.valid);
    EXPECT_EQ(app->cursors.mainMenuCursor, 2u);
    EXPECT_EQ(app->screen, ScreenId::ContractAcceptedMessage);

    // A second acceptance while the contract stands changes nothing and draws nothing.
    const Campaign accepted = app->campaign;
    const CampaignRng after = app->campaignRng;
    app->campaign.contractOffers.push_back(offer);
    app->acceptContract();
    app->campaign.contractOffers.pop_back();
    EXPECT_EQ(app->campaign, accepted);
    EXPECT_EQ(app->campaignRng, after);
}

class MissionOfEachKind : public MissionStartTest, public ::testing::WithParamInterface<std::int32_t> {};

TEST_P(MissionOfEachKind, AcceptThenStartLeavesTheWholeLaunchRecord) {
    const MissionCatalogEntry row = rowOfKind(GetParam());
    accept(offerOf(row, 11));
    app->startContractMission();

    EXPECT_EQ(app->screen, ScreenId::TravelAnimation);
    EXPECT_TRUE(app->battle.pending);
    EXPECT_FALSE(app->battle.finalPending);
    ASSERT_TRUE(app->battle.pendingLaunch);
    const BattleLaunchConfig& c = *app->battle.pendingLaunch;
    const MissionSequenceState& sequence = app->battle.missionSequence;
    const qz::battle::CampaignLaunchSettings& settings = app->battle.launchSettings;

    EXPECT_EQ(c.tickSeconds, 0.05);
    EXPECT_EQ(c.forwardSpeedFactor, 750.0);
    EXPECT_EQ(c.reverseSpeedFactor, 250.0);
    EXPECT_EQ(c.acceleration, 500.0);
    EXPECT_EQ(c.deceleration, 750.0);
    EXPECT_EQ(c.turnRate, std::numbers::pi / 8.0);
    EXPECT_EQ(c.criticalEffects, 1);
    EXPECT_EQ(c.playerTeam, 0);
    EXPECT_EQ(c.playerHouse, std::uint8_t{1});
    EXPECT_EQ(c.playerTeamName, "BRANNIC");
    EXPECT_EQ(c.sourceTag, "accepted_campaign_contract");
    EXPECT_EQ(c.playerEntityId, "player:0");
    EXPECT_EQ(c.campaignSettings.kindTag, "campaign_contract");
    EXPECT_EQ(c.campaignSettings.pay, 250u);
    EXPECT_TRUE(c.campaignSettings.spawnContext.spawned);
    EXPECT_EQ(c.scenarioPath, app->findScenarioFile());
    EXPECT_EQ(c.terrainType, settings.terrainType);

    if (GetParam() == kMissionExtended) {
        // An extended mission is played as one of the sequences 0..7, from its first stage.
        EXPECT_EQ(sequence.kind, kSequenceContract);
        EXPECT_EQ(sequence.stageCount, 3u);
        EXPECT_LE(sequence.sequenceNumber, 7);
        EXPECT_EQ(sequence.ammunitionSnapshot, app->campaign.ammoInHold);
        EXPECT_EQ(c.missionParameters.missionId, sequence.stageCatalogIds[0]);
        EXPECT_EQ(c.scenarioIndex, scenarioIndex(settings.scenarioIndex, sequence.sequenceNumber, 0));
    } else {
        EXPECT_EQ(sequence.kind, kSequenceNone);
        EXPECT_EQ(c.missionParameters, missionLaunchParameters(row));
        EXPECT_EQ(c.scenarioIndex, settings.scenarioIndex);
    }
    for (const SalvageEntry& slot : sequence.salvageSlots)
        EXPECT_EQ(slot, (SalvageEntry{65535, 65535}));

    // The commander in the start's walker, on the set-up's start.
    EXPECT_EQ(c.placement.valid, 1);
    ASSERT_TRUE(c.commanderEntry);
    EXPECT_EQ(c.commanderEntry->chassisId, "talvek");
    EXPECT_EQ(c.commanderEntry->entityId, "player:0");
    EXPECT_EQ(c.commanderEntry->x, c.playerX);
    EXPECT_EQ(c.commanderEntry->z, c.playerZ);
    EXPECT_EQ(c.playerChassisId, "talvek");
    EXPECT_TRUE(c.alliedRoster.empty());

    // The opposition the heavy and medium estimate rolled (the acceptance may have added one).
    ASSERT_TRUE(sequence.cachedLance);
    ASSERT_GE(c.opposingRoster.size(), 1u);
    ASSERT_LE(c.opposingRoster.size(), 4u);
    EXPECT_EQ(c.opposingRoster.size(), sequence.cachedLance->entries.size());
    for (std::size_t i = 0; i < c.opposingRoster.size(); ++i) {
        const LaunchRosterEntry& e = c.opposingRoster[i];
        EXPECT_EQ(e.entityId, "opposing:" + std::to_string(sequence.cachedLance->entries[i].ordinal));
        EXPECT_EQ(e.chassisId, sequence.cachedLance->entries[i].chassisId);
        EXPECT_EQ(e.house, std::uint8_t{3});
        EXPECT_EQ(e.teamName, "YEVRA");
        EXPECT_EQ(e.gunnery, 2);
        EXPECT_EQ(e.entryState.sourceTag, "campaign_opposition_pristine_launch_state");
        EXPECT_TRUE(e.ammunition);
    }
    EXPECT_TRUE(c.oppositionRoster.present);
    EXPECT_EQ(c.auxSwitch2, 1);
    EXPECT_EQ(c.deterministicCombat, 1);
    EXPECT_EQ(c.individualWeapons, 1);
    EXPECT_EQ(c.featureSwitch3, 1);
    EXPECT_EQ(c.originalHeat, 1);
    EXPECT_EQ(c.auxSwitch3, 0);
    EXPECT_EQ(c.auxSwitch4, 3);
    EXPECT_EQ(c.fireRange, 50000.0);
    EXPECT_EQ(c.fireCooldownTicks, 3u);
    EXPECT_EQ(c.hitDamage, 1);
    EXPECT_EQ(c.simpleCombatValue, 3);
    EXPECT_EQ(c.behaviourMode, qz::battle::kBehaviourNone);

    ASSERT_TRUE(sequence.variantDraw);
    EXPECT_EQ(c.variantFlag, *sequence.variantDraw == 0 ? 1 : 0);
    EXPECT_EQ(c.droskState, app->campaignDrosk);
    ASSERT_TRUE(app->campaign.savedContract);
    EXPECT_EQ(app->campaign.savedContract->gamBytes[0], 3);
    EXPECT_EQ(app->campaign.savedContract->gamBytes[7], app->campaign.gamByte1805);
}

INSTANTIATE_TEST_SUITE_P(Kinds, MissionOfEachKind,
                         ::testing::Values(kMissionDefence, kMissionDeathmatch, kMissionSprint,
                                           kMissionRetrieval, kMissionAssault, kMissionExtended));

TEST_F(MissionStartTest, LowMissionTypesMayEndAsAGarrisonTour) {
    struct Case {
        const char* name;
        std::uint8_t missionType;
        std::optional<std::uint16_t> roll;  // none: the type never rolls
        bool battle;
    };
    const Case cases[] = {
        {"type 0 at 15", 0, 15, false},
        {"type 0 at 16", 0, 16, true},
        {"type 10 at 15", 10, 15, false},
        {"type 10 at 16", 10, 16, true},
        {"a negative type rolls", 200, 0, false},
        {"type 9 always fights", 9, std::nullopt, true},
        {"type 11 always fights", 11, std::nullopt, true},
    };
    // A tour regenerates the board, so every contract is taken from the first one.
    const ContractOffer fought = offerOf(rowOfKind(kMissionDeathmatch), 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ContractOffer offer = fought;
        offer.missionType = c.missionType;
        accept(offer);
        nextRollIs(c.roll.value_or(0));
        const CampaignRng before = app->campaignRng;
        const std::uint64_t wealth = app->campaign.wealth;
        app->startContractMission();
        EXPECT_EQ(app->campaignRng == before, !c.roll.has_value());
        if (c.battle) {
            EXPECT_EQ(app->screen, ScreenId::TravelAnimation);
            EXPECT_TRUE(app->battle.pendingLaunch);
            EXPECT_TRUE(app->campaign.contractAccepted);
        } else {
            EXPECT_EQ(app->screen, ScreenId::MissionDebrief);
            EXPECT_FALSE(app->battle.pendingLaunch);
            EXPECT_FALSE(app->battle.pending);
            EXPECT_FALSE(app->campaign.contractAccepted);
            EXPECT_GE(app->campaign.wealth, wealth);
            ASSERT_EQ(app->debriefLines.size(), 2u);
            EXPECT_EQ(app->debriefLines[1], u"UNEVENTFUL TOUR OF GARRISON DUTY.");
        }
    }
}

TEST_F(MissionStartTest, MarketOnlyWalkersStayOutOfTheLance) {
    // A lance mate in a market-only walker stays home; the one behind him fights as "player:1".
    app->campaign.pilots[1].engaged = true;
    app->campaign.pilots[2].engaged = true;
    app->campaign.mechs.push_back(makeMechFromChassis(1, 1));
    app->campaign.mechs.push_back(makeMechFromChassis(7, 2));
    accept(offerOf(rowOfKind(kMissionDeathmatch), 11));
    app->startContractMission();
    ASSERT_EQ(app->battle.lance.size(), 2u);
    EXPECT_EQ(app->battle.lance[1].crewSlot, 2);
    ASSERT_TRUE(app->battle.pendingLaunch);
    ASSERT_EQ(app->battle.pendingLaunch->alliedRoster.size(), 1u);
    EXPECT_EQ(app->battle.pendingLaunch->alliedRoster[0].chassisId, "mordakel");
    EXPECT_EQ(app->battle.pendingLaunch->alliedRoster[0].entityId, "player:1");

    // A commander in one has no walker: the start warns as for none and no lance mate leads.
    app->campaign.mechs[0] = makeMechFromChassis(5, 0);
    accept(offerOf(rowOfKind(kMissionDeathmatch), 11));
    app->startContractMission();
    EXPECT_EQ(app->screen, ScreenId::CampaignMessage);
    ASSERT_EQ(app->campaign.messagePages.size(), 1u);
    EXPECT_EQ(app->campaign.messagePages[0].lines.size(), 2u);
    EXPECT_EQ(app->campaign.messagePages[0].lines[0], u"GOING INTO BATTLE WITHOUT A MECH");
    EXPECT_EQ(app->campaign.readinessRefusals, 1);
    EXPECT_FALSE(app->battle.pendingLaunch);
    EXPECT_TRUE(app->campaign.contractAccepted);
}

TEST_F(MissionStartTest, TheThirdUnforcedRefusalCancelsTheContract) {
    app->campaign.mechs[0].pilotSlot = -1;
    ContractOffer offer = offerOf(rowOfKind(kMissionDeathmatch), 11);
    offer.employerHouse = (static_cast<std::uint8_t>(app->currentPlanetHouse()) + 1) % 5;
    accept(offer);
    const std::int32_t planetHouse = app->currentPlanetHouse();
    const std::array<std::int32_t, 5> negative = app->campaign.houseStanding.negative;

    app->startContractMission();
    app->startContractMission();
    EXPECT_EQ(app->campaign.readinessRefusals, 2);
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(app->checkBattleReadiness(true));
    EXPECT_EQ(app->campaign.readinessRefusals, 2);
    EXPECT_TRUE(app->campaign.contractAccepted);

    app->campaign.wealth = 50000;  // less than the advance of 75,000
    app->startContractMission();
    EXPECT_FALSE(app->campaign.contractAccepted);
    EXPECT_EQ(app->campaign.wealth, 0u);
    EXPECT_FALSE(app->campaign.contractBalance);
    EXPECT_EQ(app->campaign.readinessRefusals, 0);
    EXPECT_EQ(app->campaign.contractProgress.pending, 0);
    EXPECT_EQ(app->campaign.activeContract, ContractOffer{});
    EXPECT_EQ(app->battle.launchSettings.kind, qz::battle::kCampaignKindNone);
    EXPECT_TRUE(app->battle.launchSettings.kindTag.empty());
    EXPECT_FALSE(app->battle.pendingLaunch);
    EXPECT_TRUE(app->battle.lance.empty());
    std::array<std::int32_t, 5> expected = negative;
    ++expected[static_cast<std::size_t>(planetHouse)];
    EXPECT_EQ(app->campaign.houseStanding.negative, expected);
    EXPECT_FALSE(app->campaign.contractOffers.empty());
    ASSERT_EQ(app->campaign.messagePages.size(), 1u);
    EXPECT_EQ(app->campaign.messagePages[0].lines.size(), 3u);
    EXPECT_EQ(app->screen, ScreenId::CampaignMessage);
}

TEST_F(MissionStartTest, AnOpponentOverflowLeavesAFailureRecordAndTheCampaignAsItWas) {
    accept(offerOf(rowOfKind(kMissionDeathmatch), 11));
    app->seedContractMission();
    // A cached lance of five walkers, one more than the opposing slots.
    DroskRng roll;
    OpposingLance lance = rollOpposingLance({1, 1, 1}, roll, "campaign_hml_to_drosk_context_3_5");
    for (std::uint8_t slot = 3; slot < 5; ++slot) {
        OpposingLanceEntry extra = lance.entries[0];
        extra.slot = extra.ordinal = slot;
        lance.entries.push_back(extra);
    }
    app->battle.missionSequence.cachedLance = lance;
    app->battle.missionSequence.cacheStage = 0;
    EXPECT_THROW(app->buildContractLaunchConfig(), std::runtime_error);

    const Campaign campaign = app->campaign;
    const DroskRng drosk = app->campaignDrosk;
    EXPECT_FALSE(app->runLaunchRoadStep([&] { app->battle.pendingLaunch = app->buildContractLaunchConfig(); },
                                        u"Mission start failed: ", true, kBattleSourceContract));
    EXPECT_EQ(app->campaign, campaign);
    EXPECT_EQ(app->campaignDrosk, drosk);
    EXPECT_FALSE(app->battle.pendingLaunch);
    EXPECT_TRUE(app->battle.outcome.valid);
    EXPECT_EQ(app->battle.outcome.source, kBattleSourceContract);
    EXPECT_EQ(app->battle.outcome.reason,
              "battle_launch_exception:contract opposition exceeds available opposing placement slots");
    EXPECT_EQ(app->screen, ScreenId::MissionBattleStub);
    EXPECT_TRUE(
        logHas(u"Mission start failed: contract opposition exceeds available opposing placement slots"));
}

TEST_F(MissionStartTest, TheSameSeedGivesTheSameRecord) {
    accept(offerOf(rowOfKind(kMissionAssault), 11));
    app->campaignDrosk.draw(100);  // wherever the generator stood, the seed decides
    app->seedContractMission();
    const DroskRng seeded = app->campaignDrosk;
    const BattleLaunchConfig first = app->buildContractLaunchConfig();
    // A second build in the same stage fields the same opposition and variant.
    const BattleLaunchConfig again = app->buildContractLaunchConfig();
    EXPECT_EQ(again.opposingRoster, first.opposingRoster);
    EXPECT_EQ(again.variantFlag, first.variantFlag);

    app->seedContractMission();
    EXPECT_EQ(app->campaignDrosk, seeded);
    const BattleLaunchConfig second = app->buildContractLaunchConfig();
    EXPECT_EQ(second.droskState, first.droskState);
    EXPECT_EQ(second.opposingRoster, first.opposingRoster);
    EXPECT_EQ(second.commanderEntry, first.commanderEntry);
    EXPECT_EQ(second.variantFlag, first.variantFlag);
    EXPECT_EQ(second.scenarioIndex, first.scenarioIndex);
    EXPECT_EQ(second.missionParameters, first.missionParameters);
    EXPECT_EQ(second.campaignSettings.spawnContext.entries.size(),
              first.campaignSettings.spawnContext.entries.size());

    // Another half-day reseeds every word by one and the same amount.
    app->campaign.date.halfDay = (app->campaign.date.halfDay + 1) % 60;
    app->seedContractMission();
    const auto shift = static_cast<std::uint16_t>(app->campaignDrosk.words[0] - seeded.words[0]);
    for (std::size_t i = 0; i < kDroskWordCount; ++i)
        EXPECT_EQ(static_cast<std::uint16_t>(app->campaignDrosk.words[i] - seeded.words[i]), shift);
}

TEST_F(MissionStartTest, TheFinalBattleFacesItsNamedOpposition) {
    app->campaign.contractProgress.outcome = {1, 2, 3};
    app->launchFinalStoryBattle();
    EXPECT_EQ(app->screen, ScreenId::MissionBattleStub);
    EXPECT_TRUE(app->battleIsLive()) << app->battle.outcome.reason;
    EXPECT_TRUE(app->battle.finalPending);
    EXPECT_FALSE(app->battle.pending);
    EXPECT_EQ(app->campaign.contractProgress.outcome, (std::array<std::uint8_t, 3>{}));
    const MissionSequenceState& sequence = app->battle.missionSequence;
    EXPECT_EQ(sequence.kind, kSequenceFinalBattle);
    EXPECT_EQ(sequence.stageCount, 2u);
    EXPECT_EQ(sequence.sequenceNumber, 8);
    EXPECT_EQ(sequence.ammunitionSnapshot, app->campaign.ammoInHold);
    for (const SalvageEntry& slot : sequence.salvageSlots)
        EXPECT_EQ(slot, (SalvageEntry{65535, 65535}));

    // The start took the record out of the launch slot; the same seeding builds it again.
    EXPECT_FALSE(app->battle.pendingLaunch);
    app->seedFinalBattleMission();
    const BattleLaunchConfig c = app->buildFinalBattleLaunchConfig();
    EXPECT_EQ(c.sourceTag, "campaign_story_oskel_varn_final");
    EXPECT_EQ(c.playerEntityId, "player:0");
    EXPECT_FALSE(c.playerHouse);
    EXPECT_TRUE(c.playerTeamName.empty());
    EXPECT_EQ(c.tickSeconds, 0.05);
    EXPECT_EQ(c.turnRate, std::numbers::pi / 8.0);
    EXPECT_EQ(c.criticalEffects, 1);
    const PlanetRecord& planet = app->planets[static_cast<std::size_t>(app->campaign.currentPlanet)];
    EXPECT_EQ(c.scenarioIndex, scenarioIndex(planet.id, 8, 0));
    EXPECT_EQ(c.missionParameters.missionId, sequence.stageCatalogIds[0]);
    ASSERT_TRUE(c.commanderEntry);
    EXPECT_EQ(c.commanderEntry->chassisId, "talvek");
    const char* const chassis[] = {"castovane", "castovane", "castovane", "mordakel"};
    ASSERT_EQ(c.opposingRoster.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
        const LaunchRosterEntry& e = c.opposingRoster[i];
        EXPECT_EQ(e.chassisId, chassis[i]);
        EXPECT_EQ(e.entityId, "opposing:" + std::to_string(i));
        EXPECT_EQ(e.teamName, "OSKEL VARN");
        EXPECT_FALSE(e.house);
        EXPECT_EQ(e.gunnery, 3);
        EXPECT_EQ(e.entryState.sourceTag, "campaign_opposition_pristine_launch_state");
        EXPECT_TRUE(e.ammunition);
    }
    EXPECT_EQ(c.behaviourMode, qz::battle::kBehaviourSimple);
    EXPECT_EQ(c.auxSwitch4, 3);
    EXPECT_EQ(c.fireRange, 50000.0);
    // With the scenario file the battle starts from the default table and the variant is hashed.
    EXPECT_EQ(c.droskState, DroskRng{});
    EXPECT_FALSE(sequence.variantDraw);

    // Seeding again gives the same generator.
    const DroskRng seeded = app->campaignDrosk;
    app->seedFinalBattleMission();
    EXPECT_EQ(app->campaignDrosk, seeded);
}

TEST_F(MissionStartTest, WithoutTheScenarioFileTheFinalRecordIsEmptyAndTakesTheGenerator) {
    std::filesystem::remove(app->findScenarioFile());
    app->launchFinalStoryBattle();
    // Without opponents the start refuses the battle and empties the slot.
    EXPECT_EQ(app->battle.outcome.reason, "campaign_battle_no_opposing_roster");
    EXPECT_EQ(app->battle.outcome.source, kBattleSourceFinal);
    EXPECT_FALSE(app->battle.finalPending);
    EXPECT_FALSE(app->battle.pendingLaunch);
    app->seedFinalBattleMission();
    const BattleLaunchConfig c = app->buildFinalBattleLaunchConfig();
    EXPECT_FALSE(c.commanderEntry);
    EXPECT_TRUE(c.alliedRoster.empty());
    EXPECT_TRUE(c.opposingRoster.empty());
    ASSERT_TRUE(app->battle.missionSequence.variantDraw);
    EXPECT_EQ(c.variantFlag, *app->battle.missionSequence.variantDraw == 0 ? 1 : 0);
    EXPECT_EQ(c.droskState, app->campaignDrosk);
    EXPECT_NE(c.droskState, DroskRng{});
}

}  // namespace
