#pragma once
// The 2D pages of the battle screen: the result summary after a battle, the stub page before any,
// and, while a battle runs, the frame behind the view, the diagnostics columns of the tactical map
// and the outside view, the mission status texts and the player's mech status page. Each draws
// from what it is handed; nothing here keeps state.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "battle/battle_snapshot.h"
#include "campaign/mech_record.h"
#include "campaign/pilot_record.h"
#include "gamedata/fnt_font.h"
#include "gamedata/picture_set.h"
#include "gamedata/pilot_catalog.h"
#include "gamedata/status_pictures.h"
#include "launch/battle_context.h"
#include "launch/campaign_battle_outcome.h"
#include "launch/consequence_plan.h"
#include "launch/entry_state_guard.h"
#include "launch/persistence_binding.h"
#include "presentation/presentation_mode.h"
#include "presentation/render_scene.h"
#include "presentation/unit_status_panel.h"
#include "screens/frame_buffer.h"

struct BattlePageCanvas {
    FrameBuffer& frame;
    const PictureSet& interfacePictures;  // resolves the palette colours
    const PictureSet& chrome;             // the frame panels
    const FntFont& smallFont;
    const FntFont& eightPixelFont;
};

// What the result summary reads of the finished battle.
struct BattleResultPage {
    const CampaignBattleOutcome& outcome;
    const CampaignConsequencePlan& plan;
    bool mechReturnReady = false;
    const PersistentStateGuard& stateGuard;
    const PersistenceBinding& binding;
    std::uint32_t optionCursor = 0;  // 0: CONTINUE highlighted
};

void drawBattleResultSummary(const BattlePageCanvas& canvas, const BattleResultPage& page);

// The three hand-picked endings, with the final battle's heading when that battle waits.
void drawBattleStubPage(const BattlePageCanvas& canvas, bool finalBattle, std::uint32_t optionCursor);

// The panel a running battle's pages stand in, with its heading.
void drawBattleOverlayBackground(const BattlePageCanvas& canvas);

// The GL line of the diagnostics columns.
enum class GlViewState { Showing, SceneReady, Blocked };

// Mode 2: the heading, the tactical map and the column of the running battle.
void drawTacticalMapPage(const BattlePageCanvas& canvas, const qz::battle::BattleSnapshot& snapshot,
                         const BattleContext& context, GlViewState glState);
// Mode 4: the heading, the tactical map and the column of the outside view.
void drawExternalViewPage(const BattlePageCanvas& canvas, const qz::battle::BattleSnapshot& snapshot,
                          const BattleContext& context, const PresentationReadiness& readiness,
                          const BattleRenderScene& scene, bool viewShowing);

// The table the mission status names the crew from: entry 0 the commander, entry i the pilot of
// recruit index i - 1 in the player's pilot catalog (empty where the catalog has none).
inline constexpr std::size_t kMissionPilotNameCount = 27;
std::array<WideString, kMissionPilotNameCount> missionPilotNames(WideStringView commanderName,
                                                                 const std::vector<PilotCandidate>& catalog);

// Mode 1: (entity id, pilot name) for each participant in crew slots 0..3 whose pilot has a name.
CrewNames commandMapCrewNames(const std::vector<MissionParticipant>& participants,
                              const std::array<PilotRecord, 4>& pilots);

// Mode 0 over the cockpit backdrop: the next mission, and the crew and walkers still in the
// battle, in the cockpit font. Nothing without mission parameters in the snapshot.
void drawMissionStatusTexts(FrameBuffer& frame, const FntFont& cockpitFont,
                            const qz::battle::BattleSnapshot& snapshot,
                            const std::vector<MissionParticipant>& participants,
                            const std::array<PilotRecord, 4>& pilots,
                            const std::array<WideString, kMissionPilotNameCount>& pilotNames);

// The player's walker with the battle's damage written into it; no walker without a lance walker.
struct MechStatusSummary {
    std::optional<MechRecord> mech;
};
MechStatusSummary playerMechStatus(const BattleContext& context, const std::vector<MechRecord>& mechs);

// One line of the mech status page: a condition word or "current OF maximum".
void drawConditionLine(const BattlePageCanvas& canvas, std::int32_t y, WideStringView label,
                       ConditionLevel condition);
void drawCountLine(const BattlePageCanvas& canvas, std::int32_t y, WideStringView label, std::int32_t current,
                   std::int32_t maximum);

// The whole frame: systems and weapons on the left, the status picture on the right.
void drawMechStatusPage(const BattlePageCanvas& canvas, const MechStatusSummary& status,
                        const PictureSet& statusPictures, const StatusRegistrations& registrations);
