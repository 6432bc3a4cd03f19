#pragma once
// The one top-level object of the program: it owns all state and most operations are its methods.
// Methods that belong to a subsystem live in that subsystem's folder, in files named app_*.cpp.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "audio/music_player.h"
#include "audio/speaker_player.h"
#include "campaign/campaign.h"
#include "campaign/campaign_game_data.h"
#include "campaign/campaign_message.h"
#include "campaign/campaign_state.h"
#include "campaign/contract_outcome.h"
#include "campaign/gam_image.h"
#include "campaign/mech_state_companion.h"
#include "campaign/save_list.h"
#include "campaign/saved_contract.h"
#include "campaign/story_actions.h"
#include "campaign/story_values.h"
#include "gamedata/cockpit_backdrop.h"
#include "gamedata/cockpit_layers.h"
#include "gamedata/cockpit_minimap.h"
#include "gamedata/cockpit_palette.h"
#include "gamedata/fnt_font.h"
#include "gamedata/main_image.h"
#include "gamedata/picture_set.h"
#include "gamedata/pilot_catalog.h"
#include "gamedata/planet_catalog.h"
#include "gamedata/raw_pictures.h"
#include "gamedata/sprite_archive.h"
#include "gamedata/status_pictures.h"
#include "launch/battle_context.h"
#include "launch/battle_session.h"
#include "launch/campaign_battle_outcome.h"
#include "launch/command_map_request.h"
#include "launch/consequence_commit.h"
#include "mechs/limb_correction_fingerprints.h"
#include "platform/host.h"
#include "platform/wide_string.h"
#include "presentation/battle_gl_viewport.h"
#include "presentation/render_scene.h"
#include "screens/frame_buffer.h"
#include "shell/automation_script.h"
#include "shell/debug_log.h"
#include "shell/frame_layout.h"
#include "shell/mech_lab_ambient.h"
#include "shell/mouse_look.h"
#include "shell/preferences.h"
#include "shell/screen_cursors.h"
#include "shell/screen_id.h"

inline constexpr std::uint64_t kBattleRuntimeAbiTag = 0x666CC492E5970E43ull;
inline constexpr int kIconResource = 101;
inline constexpr std::uint32_t kMainTimerId = 1;
inline constexpr std::uint32_t kMainTimerPeriodMs = 16;
inline constexpr WideStringView kWindowClassName = u"QZMainRecompWindow";
inline constexpr WideStringView kWindowTitle = u"Torvanet: Vessaly";

class App final : public platform::WindowEventSink {
  public:
    App(platform::Host& host, std::filesystem::path resourceRoot);
    ~App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    // Start-up: true when the window is up and the timer runs; false after a box said why not.
    bool initialize(int showCommand);

    // Window procedure and the timer loop. The window procedure is the action boundary
    // (shell/action_boundary.cpp): a screen's key, click or drawing that throws becomes a status
    // line there; dispatchEvent does the event's work.
    platform::EventResult windowProc(const platform::WindowEvent& event) override;
    platform::EventResult dispatchEvent(const platform::WindowEvent& event);
    void timerTick();
    void updateScreenTimers(std::uint32_t now);
    void paint();
    bool clientToFramePoint(std::int32_t cx, std::int32_t cy, std::int32_t& fx, std::int32_t& fy);
    FrameRect currentFrameLayout();

    // Screen switch.
    void setScreen(ScreenId id, bool fanfare);
    void returnToMainMenu(bool allowStoryPrompt);
    void leaveMissionDebrief();
    void showCampaignMessage(std::vector<CampaignMessagePage> pages, std::int32_t backdropKind,
                             ScreenId returnScreen, StoryActionId followUpAction);
    void clearCampaignMessage();
    bool hasPendingCampaignMessage() const;

    std::uint64_t biosTicksSinceMidnight();
    // The system tick count in ms (wrapping at 32 bits); in test-hook builds with the fixed-step
    // clock switched on, that clock instead (platform::automationFixedStepClock).
    std::uint32_t systemTickCount();
    void log(WideStringView text) { debugLog.write(text); }

    // Operations of other subsystems that the shell calls.
    void loadGameResources();
    void loadCampaignTables();  // the market, salvage and repair tables of the main image
    void reloadAndRestart();    // the game data read again, then the splash (shell/startup.cpp)
    void loadChassisPictures();
    void registerBattleStatusImages();
    void loadHouseEmblems();
    void loadPortraitPictureSets();
    void loadDebriefPictures();
    void seedCampaignRng(std::uint64_t seed);
    void applyWindowMode();
    void toggleWindowMode();
    void cycleResolution(std::int32_t step);
    bool mouselookAllowed() const;
    void toggleMouselook();
    void resetMouselookInput();
    void foldRawMouse(const platform::RawMouse& raw);  // motion and buttons of one record
    void savePreferencesNow();
    bool snapshotAllowsMouselook() const;
    void renderFrame();
    void placeBattleViewport();
    bool handleCommandMapMouse(std::int32_t x, std::int32_t y, int button);
    void captureMouseForMouselook();
    void releaseMouselook();
    void handleRawMouse(const platform::RawMouse& raw);
    // Keys, characters and clicks (shell/): the messages first, then the screens' own handling.
    void handleKeyMessage(std::uint32_t virtualKey, bool repeat);
    void handleChar(std::uint32_t character);
    void handleKeyDown(std::uint32_t virtualKey);
    void handleEscapeKey();
    bool handleScreenKey(std::uint32_t virtualKey);  // false when the screen gives the key no meaning
    void handleMouseClick(std::int32_t x, std::int32_t y, bool right);
    void closeProgram();
    bool inputTakenByEndingOrNotice();
    void cycleMessageChoice(std::int32_t step);
    void cycleCrewSlot(std::int32_t step);
    void cycleCrewMechChoice(std::int32_t step);
    void selectCrewSlot(std::uint32_t slot);
    void handleStarmapKey(std::uint32_t virtualKey);
    void applyStarmapSearch();
    void chooseTravelOption();
    void handleStarmapClick(std::int32_t x, std::int32_t y);
    void handleTravelOptionsClick(std::int32_t x, std::int32_t y);
    void handleBattleStubClick(std::int32_t x, std::int32_t y);
    void handleBuyListClick(std::int32_t x, std::int32_t y);
    void handleRepairStatusClick(std::int32_t x, std::int32_t y);
    void handleDebriefClick(std::int32_t x, std::int32_t y);
    bool battleIsLive() const;  // launch/app_battle_driver.cpp
    // The launch slot's battle started, or its failure recorded (launch/app_battle_start.cpp).
    void startBattleRuntime();
    // The launch's side of a mission start and of the final story battle (launch/app_mission_start.cpp,
    // app_final_battle.cpp, app_outcome_area.cpp).
    std::vector<LanceEntry> buildLanceRoster() const;
    std::int32_t findMechOfCrewSlot(std::int32_t crewSlot) const;
    bool checkBattleReadiness(bool forced);
    void startContractMission();
    // The launch records of a battle (launch/app_contract_launch.cpp, app_final_battle.cpp): the
    // builders may change the mission sequence's stage caches and advance the campaign generator.
    qz::battle::CampaignLaunchSettings buildCampaignLaunchSettings(const ContractOffer& offer) const;
    qz::battle::BattleLaunchConfig buildContractLaunchConfig();
    void buildLaunchPlayerRoster(qz::battle::BattleLaunchConfig& config) const;
    void seedContractMission();
    void seedFinalBattleMission();
    qz::battle::BattleLaunchConfig buildFinalBattleLaunchConfig();
    void resetBattleOutcomeArea();
    // The fixed-step driver (launch/app_battle_driver.cpp): every tick due at `now`, then the
    // finaliser once the battle has reached its end; the controls sampled before each ordinary tick.
    void runBattleTicks(std::uint32_t now);
    void pollBattleInput(qz::battle::BattleRuntime& runtime);
    void submitCommandMapOrder(const CommandMapRequest& request);
    void completeTravel();
    bool runArrivalEncounters();
    bool tryMainMenuStoryPrompt();
    // A finished battle stage: the next stage relaunched in place, or the battle closed into its
    // outcome, binding, plan and debrief (launch/app_battle_finalise.cpp); the driver calls it.
    void finalizeCampaignBattleRuntimeOutcome();
    // The closed battle's plan committed, the battle's records cleared and the campaign resumed, or
    // the failure on the status line with nothing reset (launch/app_battle_commit.cpp).
    void transferBattleStateToCampaign();
    // The finished battle's plan applied to the campaign as one transaction, proved by a save round
    // trip and rolled back whole on any failure (launch/app_consequence_commit.cpp).
    ConsequenceCommitResult commitBattleConsequences();
    // The road to a battle when it fails (launch/app_launch_failure.cpp). A step that may throw runs
    // under runLaunchRoadStep: on a standard exception the campaign, its generators and the battle
    // session's records go back to how they were before the step, the running battle is dropped,
    // the speaker stops, the failure is recorded with "battle_launch_exception:" and the message,
    // the log gets logPrefix and the message, and (when asked) the battle screen shows it. False
    // after a failure.
    BattleSourceKind battleLaunchSource() const;
    void recordBattleLaunchFailure(const std::string& reason, BattleSourceKind source);
    // A step may name the source its failure is charged to; without one it is the current one.
    bool runLaunchRoadStep(const std::function<void()>& step, WideStringView logPrefix, bool showBattleScreen,
                           std::optional<BattleSourceKind> source = std::nullopt);
    // The first half of it: the step undone on a standard exception (the running battle dropped, the
    // speaker stopped), whose message is returned; nothing is recorded.
    std::optional<std::string> runUndoableLaunchStep(const std::function<void()>& step);
    CampaignFingerprint campaignFingerprint() const;  // launch/app_campaign_fingerprint.cpp
    void clearRepairAvailability();
    void requireMarket();
    void clampMarketListView();
    bool hasActiveContract() const;
    std::size_t contractOfferCount() const;
    std::size_t mechCount() const;
    std::size_t marketListingCount() const;

    platform::Host& host;

    // Shell members.
    DebugLog debugLog;
    bool consoleOpen = false;
    bool swallowConsoleChar = false;
    WideString consoleLine;
    int showCommand = 0;
    platform::WindowHandle window = nullptr;
    MouseLook mouseLook;
    bool inSizeMove = false;
    Preferences preferences;
    std::filesystem::path preferencesPath;
    bool applyingWindowMode = false;
    bool preferencesSaveFailed = false;
    bool keyIsRepeat = false;
    std::int32_t lastMouseX = 0;
    std::int32_t lastMouseY = 0;
    bool lastMouseValid = false;
    WideString lastLoggedActionFailure;  // a failure that repeats (a drawing, each frame) is logged once
#ifdef QZ_TEST_HOOKS
    // Tests: run as each frame's screen is drawn, so that a drawing can be made to throw.
    std::function<void()> drawingFault;
    // Automated runs: the fixed-step clock, advanced 16 ms at each timer message
    // (platform::automationFixedStepClock); unset, the system's tick count is read.
    std::optional<std::uint32_t> fixedStepClock;
    // Automated runs: when the timer closes the window (platform::automationQuitAfterMs).
    std::optional<std::uint32_t> automationQuitAt;
    bool automationQuitDone = false;
    // The steps of QZ_AUTOMATION_SCRIPT (shell/automation_script.h); true when they closed the window.
    AutomationRun automation;
    bool runAutomationScript();
    // While a script runs, the battle's last tick and the digest of its final snapshot on standard
    // error, so that a scripted run can compare the battle across builds.
    void reportBattleEndToAutomation() const;
    // Called with each step number 7..17 of the consequence commit before the step; what it throws
    // is that step's failure.
    std::function<void(int)> consequenceCommitProbe;
#endif

    // Resource members.
    std::filesystem::path resourceRoot;
    std::filesystem::path executableDirectory;
    // The picture sets; pics1Pictures' palette colours all 2D drawing.
    PictureSet pics1Pictures;
    PictureSet picsAPictures;
    PictureSet picsTPictures;
    PictureSet picsGPictures;
    PictureSet menuBackdrops;
    PictureSet barBackdrop;
    PictureSet barPictures;
    PictureSet messageBackdrop;
    PictureSet picsCPictures;
    PictureSet chassisIcons;
    PictureSet chassisPictures;
    PictureSet statusPictures;
    StatusRegistrations statusRegistrations{};  // by armour layout
    PictureSet houseEmblems;
    PictureSet houseWidePictures;
    PictureSet houseSmallPictures;
    PictureSet housePlanetPictures;
    PictureSet debriefPictures;
    PictureSet travelBackdrop;
    PictureSet pics2Pictures;
    PictureSet picsFPictures;
    PictureSet endingBackground;
    // The large picture file read and decoded once for the load that takes its pictures; empty
    // outside loadGameResources.
    std::optional<PicsFileContents> loadingPicsFile;
    ByteImage mainImage;
    FntFont font8x8b;
    FntFont font6x6;
    FntFont fontFox88;
    // The texts read from the main image with the game data; the house lists by employer house.
    std::vector<WideString> companyLines;
    std::vector<WideString> endgameLines;
    std::vector<WideString> victoryResultLines;
    std::vector<WideString> defeatResultLines;
    std::array<std::vector<WideString>, 5> victoryResultLinesByHouse;
    std::array<std::vector<WideString>, 5> defeatResultLinesByHouse;
    std::vector<WideString> deathDebriefLines;
    FrameBuffer frame;
    bool originalFilesAccepted = false;
    WideString screenNotice;

    // The campaign (what a save carries and a failed load restores), the battle session and the
    // screens' cursors. The planet catalog and the tables of the main image are game data.
    Campaign campaign;
    BattleSession battle;
    std::vector<PlanetRecord> planets;
    std::int32_t backdropKind = 0;
    ScreenId returnScreen = ScreenId::MainMenu;
    StoryActionId followUpAction = 0;
    std::uint8_t unpaidCrewNotice = 0;  // 0 none, 1 not paid this month, 2 second month in a row
    std::vector<WideString> debriefLines;
    WideString statusLine;
    ScreenId screen = ScreenId::PelmoraSplash;
    std::uint32_t screenEnteredAt = 0;
    ScreenCursors cursors;
    std::uint32_t endingPage = 0;
    MechLabAmbientTimer mechLabAmbient;
    qz::audio::MusicPlayer music;
    qz::audio::SpeakerPlayer speaker;
    CampaignRng campaignRng;
    DroskRng campaignDrosk;
    WideStringView commanderName = kCommanderName;
    ContractTitleTable contractTitles;  // read with the game data
    StoryValues storyValues;            // what only the old data can give; empty while unknown
    bool storyValuesReported = false;   // the unknown ones logged once, at the first encounter
    bool storyValuesFromFile = false;   // the values above and the fingerprints came from qzvalues.ini
    mech3d::LimbCorrectionFingerprints limbFingerprints;  // the heaviest chassis' limb repair
    // The market, salvage and repair tables read with the game data.
    MarketTables marketTables;
    SalvageTables salvageTables;
    RepairPriceTable repairPrices;
    // Saves: the restore list and the typed save name.
    SaveList saveList{};
    std::string saveNameInput;  // at most 8 characters
    // The visit the contract registry counts under.
    std::int32_t visitKey = 0;

    // Frame rendering and the opening and message screens (screens/app_*.cpp).
    void drawMissingDataPage();
    void drawScreen();
    void drawStatusAndConsole();
    void drawRepairNotice();
    void drawDebugConsole();
    void drawEmployerPortrait();
    void drawMessageBackdrop();
    void drawIntroText();
    void drawWelcomeScreen();
    void drawCampaignMessageBox();
    void drawCampaignMessageFallback();
    bool advanceTitleSequence();
    void advanceCampaignMessage();
    // Main menu (screens/app_main_menu.cpp).
    void drawCampaignBackdrop();
    void drawMainMenuPictures(std::int32_t unused = 0);
    bool mainMenuButtonAvailable(std::uint32_t button) const;
    void selectMainMenuButton(std::uint32_t button);
    void drawStatusMenu();
    void selectStatusMenuItem(std::uint32_t row);
    void drawNewsNet();
    void pageNewsNet(std::uint32_t button);
    void listAvailableNews();
    // System menu, save and restore (screens/app_system_menu.cpp).
    void drawSystemMenu();
    void selectSystemMenuItem(std::uint32_t row);
    void drawSaveNameInput();
    void drawRestoreList();
    void restoreSelectedGame();
    // Bar and crew (screens/app_bar_crew.cpp).
    void drawBarScreen();
    void selectBarMenuItem(std::uint32_t row);
    void closeRecruitDialog();
    void drawCrewScreen();
    void assignCrewMech();
    // Contracts (screens/app_contract_screens.cpp).
    void drawContractMenu();
    void selectContractMenuItem(std::uint32_t row);
    void drawContractNegotiation();
    void selectNegotiationButton(std::uint32_t button);
    void selectNegotiationTerm(std::int32_t term);
    void adjustNegotiationTerm(std::int32_t step);
    // Mech lab pages (screens/app_mech_lab_pages.cpp).
    void drawMechLabBackdrop();
    void drawNoticeBox(WideStringView first, WideStringView second);
    void drawMechLabMenu();
    void selectMechLabItem(std::uint32_t row);
    void drawMechReviewList();
    void openReviewedMech();
    void drawMechStatusScreen();
    void selectMechStatusItem();
    void drawReloadPrompt();
    void answerReloadPrompt();
    void drawSellOffer();
    void answerSellOffer();
    // Ammunition and repairs (screens/app_repair_screens.cpp).
    void drawExtraAmmoScreen();
    void drawRepairScreen();
    void repairSelectedSystem();
    // Market (screens/app_market_screens.cpp).
    void drawMarketList();
    void openMarketMech();
    void drawMarketMechStatus();
    void selectMarketMechItem();
    void drawMarketMechDamage();
    // Starmap and travel (screens/app_starmap_screens.cpp).
    void drawStarmap();
    void drawTravelAnimation();
    std::vector<std::int32_t> housePlanetIndices() const;
    void selectHousePlanet();
    // Debrief and ending (screens/app_debrief_ending.cpp).
    void drawMissionDebrief();
    void drawCampaignEnding();
    void chooseMissionStubOutcome();
    // Battle screen (launch/app_battle_screen.cpp) and the debug console's commands
    // (shell/debug_console.cpp).
    void drawBattleResult();
    // The pages of a running battle (presentation/app_battle_pages.cpp).
    void drawBattleOverlay(const qz::battle::BattleSnapshot& snapshot);
    void drawMissionStatusOrCommandMap(const qz::battle::BattleSnapshot& snapshot,
                                       const BattleRenderScene& scene);
    void drawExternalViewOverlay(const qz::battle::BattleSnapshot& snapshot,
                                 const PresentationReadiness& readiness, const BattleRenderScene& scene);
    bool handleBattleKey(std::uint32_t virtualKey);  // presentation/app_battle_keys.cpp
    void runDebugCommand();
    void addCheatMech(ChassisType row, std::string_view commandName);
    void cheatSetPilotSkill(std::uint8_t level);
    void cheatSetReputation(std::uint8_t rating);
    // The console's test battles (shell/debug_test_battles.cpp).
    void launchBattleTest(std::string_view chassisId, std::int32_t kind, bool withOrders);
    void launchFinalBattleTest();
    // The cockpit frame and its cached resources (presentation/app_cockpit_overlay.cpp).
    bool ensureCockpitBackdrop(const BattleRenderScene& scene);
    bool ensureCockpitLayers(const BattleRenderScene& scene);
    bool ensureCockpitPalette(const BattleRenderScene& scene);
    bool ensureCockpitMinimap(const BattleRenderScene& scene);
    bool ensureSpriteArchive(const BattleRenderScene& scene);
    void drawCockpitOverlay(const qz::battle::BattleSnapshot& snapshot, const BattleRenderScene& scene);
    void drawCockpitRadar(const qz::battle::BattleSnapshot& snapshot, const BattleRenderScene& scene);
    void drawDamageDiagram(const qz::battle::BattleSnapshot& snapshot, const BattleRenderScene& scene);
    void drawTacticalMapPanel(const qz::battle::BattleSnapshot& snapshot, const UiRect& rect);
    // Battle set-up (launch/app_battle_setup.cpp): the scenario file, the render asset root and the
    // terrain collision data of a launch, and the stages of a multi-stage mission.
    std::filesystem::path findScenarioFile();
    std::filesystem::path findTerpckTable(const qz::battle::BattleLaunchConfig& config);
    void prepareBattleTerrainCollision(qz::battle::BattleLaunchConfig& config,
                                       const std::filesystem::path& renderAssetRoot);
    void rebuildExplicitLaunchRoster(const qz::battle::BattleSnapshot& finalSnapshot);
    void applySequenceStageCatalogEntry(qz::battle::BattleLaunchConfig& config) const;
    void applyExplicitLaunchRoster(qz::battle::BattleLaunchConfig& config) const;

    // Campaign methods (campaign/app_*.cpp). The game data that the campaign's rules read.
    CampaignGameData gameData() const;
    std::vector<LanceSlotChoice> lanceSlotMechChoices(std::int32_t slot) const;
    void negotiationRound();
    void loadContractTitles();
    void resetCampaignStanding();
    void resetStartingRoster();
    void startNewCampaign();
    void sellSelectedMech();
    void buySelectedMarketMech();
    void buyExtraAmmo();
    std::uint32_t reloadCost(const MechRecord& mech) const;
    std::int32_t marketSalePrice(const MechRecord& mech) const;
    MarketSlot marketSlotFromMech(const MechRecord& mech) const;
    void refreshMechCondition(MechRecord& mech) const;
    void damageRandomWeapon(MechRecord& mech, ConditionLevel state, PreDamageGenerator& generator) const;
    // Saves (campaign/app_saves.cpp, app_load_game.cpp, app_contract_board.cpp).
    GamImage gamBaseImage() const;
    bool saveCampaign(const std::filesystem::path& path);
    void saveUnderCurrentName();
    void loadGame(const std::filesystem::path& path);
    std::vector<CompanionRosterEntry> companionRosterFromMechs() const;
    bool verifySaveRoundTrip() const;  // the campaign survives a save and a load, proved in memory
    RecruitPool recruitPoolFromCatalog() const;
    void reloadCrewMirrorTemplate();
    void storeContractBoard(const ContractTables& tables, const ContractGeneration& generation);
    // The planet catalog's queries (campaign/app_planets.cpp).
    std::size_t planetCount() const;
    std::int32_t planetIndexById(std::int32_t id) const;  // -1 outside 1..146 or absent
    std::int32_t planetIndexByCode(std::uint8_t savedCode) const;
    std::int32_t planetIndexByName(WideStringView query) const;
    std::string currentPlanetNameBytes() const;
    WideString currentPlanetName() const;
    bool isCurrentPlanetNamed(std::string_view name) const;
    std::int32_t currentPlanetHouse() const;
    std::int32_t currentPlanetClimate() const;
    std::int32_t currentPlanetTier() const;
    bool currentPlanetFlag() const;
    std::int32_t currentPlanetPictureIndex() const;
    // New campaign, calendar, travel and contracts (campaign/app_new_campaign.cpp, app_calendar.cpp,
    // app_travel.cpp, app_contract_board.cpp, app_story_locations.cpp).
    std::int32_t startPlanet();
    void resetContractVisitReceipts();
    void chooseStoryLocations();
    void advanceCalendar(std::int32_t halfDays);
    void refreshMarket();
    void generateRecruitBoard();
    void refreshPlanetEconomy();
    void payCrew(std::uint32_t months);
    WideString dateText() const;
    void planTravel();
    void generateContractBoard();
    void applyContractOutcome(std::int32_t result);
    void completeContractWithoutBattle();
    SettlementTerms contractSettlementTerms() const;
    std::int32_t contractDurationOf(const ContractOffer& offer) const;
    std::int32_t rosterReadiness() const;
    void acceptContract();
    // Crew, recruitment and advancement (campaign/app_crew.cpp).
    void openRecruitDialog();
    void answerRecruitOffer();
    void dismissCrewMember(std::uint64_t slot, bool hiredFlag);
    void advancePilotSkills();
    void recordEmployerStatistics(std::int32_t result);
    // Story actions, locations, encounters and news (campaign/app_story_actions.cpp,
    // app_story_locations.cpp, app_encounters.cpp, app_news.cpp).
    CampaignMessagePage buildCampaignMessage(const TextBlockRef& text,
                                             std::vector<MessageChoice> choices) const;
    CampaignMessagePage buildAttackDelayPrompt() const;
    EndingPageLayout endingPageParameters(std::uint32_t page) const;
    bool isCurrentPlanet(WideStringView name) const;
    void showStoryMessage(StoryMessage message);
    void runStoryAction(StoryActionId id);
    void launchFinalStoryBattle();
    void offerEndingChoice();
    void reportUnknownStoryValues();
    // Reads qzvalues.ini anew with the planet catalog; without the file the values stay as they are
    // unless an earlier read gave them.
    void loadStoryValuesFile();
    WideString storyLocationName();
    WideString storyLocation2Name();
    WideString storyLocation3Name();
    WideString storyLocation4Name();
    WideString storyLocation5Name();
    bool tryBarStory();
    bool tryArrivalStoryMessage();
    bool tryMechLabStory();
    bool tryPlanetStory();
    void buildNewsArticles();
};
