#pragma once
// The battle's side of the App: the launch's records from acceptance to commit, the running battle
// with its snapshots, the outcome, the debrief kind, and the battle screen's viewport and cockpit
// caches. The launch's records are reset whole when a contract ends or a game is loaded; the
// viewport and the caches live as long as the App.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "battle/battle_launch_config.h"
#include "battle/campaign_launch_settings.h"
#include "gamedata/cockpit_backdrop.h"
#include "gamedata/cockpit_layers.h"
#include "gamedata/cockpit_minimap.h"
#include "gamedata/cockpit_palette.h"
#include "gamedata/sprite_archive.h"
#include "launch/battle_context.h"
#include "launch/campaign_battle_outcome.h"
#include "launch/campaign_fingerprint.h"
#include "launch/consequence_plan.h"
#include "launch/damage_translation_audit.h"
#include "launch/mech_state_return.h"
#include "launch/mission_records.h"
#include "launch/persistence_binding.h"
#include "launch/post_result_receipt.h"
#include "platform/wide_string.h"

// The presentation's object (presentation/battle_gl_viewport.h); only its owner needs the type.
struct BattleGlViewport;

// The cockpit resources of the battle presentation, each keyed by the paths it came from.
struct CockpitCaches {
    CockpitImage backdrop;
    CockpitDynamicLayers layers;
    std::string layersKey;
    CockpitPaletteArgb palette;
    std::string paletteKey;
    CockpitMinimap minimap;
    std::string minimapKey;
    IndexedSpriteArchive sprites;
    std::string spritesKey;
};

// The session's records: everything but the viewport and the caches. They copy as values, so that
// a key or click action that fails can be undone by putting back a copy taken before it; the
// viewport (one object, owned once) and the caches (keyed by the files they came from, right
// whichever action loaded them) stay where they are. A failed step of the road to a battle puts
// back every record but the running battle (launch/app_launch_failure.cpp): a new member joins that
// copy.
struct BattleSessionRecords {
    bool pending = false;       // a contract battle waits for its launch
    bool finalPending = false;  // the final story battle waits for its launch
    CampaignBattleOutcome outcome;
    // What the finaliser makes of a finished battle beside the outcome, reset together with it: the
    // campaign's fingerprints at launch and finalisation, the participants bound to the campaign's
    // walkers and pilots, their exact damage states for return, the damage audit and the consequence
    // plan.
    PersistentStateGuard stateGuard;
    PersistenceBinding binding;
    ExactMechStateReturn mechStateReturn;
    DamageTranslationReport damageReport;
    CampaignConsequencePlan plan;
    std::uint64_t lastCommittedPlanId = 0;  // not saved; battle start sets it to 0
    BattleContext context;
    // The launch slot, the accepted contract's launch settings, the lance and the mission sequence.
    std::optional<qz::battle::BattleLaunchConfig> pendingLaunch;
    qz::battle::CampaignLaunchSettings launchSettings;
    std::vector<LanceEntry> lance;  // at most four
    MissionSequenceState missionSequence;
    // What the debrief shows of the last mission: its kind, the salvage and the payment it brought.
    DebriefKind debriefKind = DebriefKind::Victory;
    std::uint64_t debriefSalvage = 0;
    std::uint64_t debriefPayment = 0;
    // The commander's name on the debrief, read from the base image on entering it and after a
    // load, not at every frame.
    WideString debriefCommanderName;
    PostResultReceipt receipt;     // the last hand-over's
    bool debugBattleTest = false;  // a console test battle is under way; the hand-over clears it
};

struct BattleSession : BattleSessionRecords {
    std::unique_ptr<BattleGlViewport> viewport;
    CockpitCaches cockpit;
    // The view is created once per program run: a failure is logged once and never retried.
    bool glViewportCreationAttempted = false;
    // The last blocked-scene text logged; emptied when a scene is shown, so that it is logged again.
    std::string lastBlockedGlSceneText;

    // The outcome and the records that go with it back to their defaults.
    void resetOutcomeRecords() {
        outcome = CampaignBattleOutcome{};
        stateGuard = PersistentStateGuard{};
        binding = PersistenceBinding{};
        mechStateReturn = ExactMechStateReturn{};
        damageReport = DamageTranslationReport{};
        plan = CampaignConsequencePlan{};
    }
};
