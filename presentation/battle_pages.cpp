/*
 * Turns battle outcomes, snapshots and pilot and mech records into panels, text lines and pictures
 * on the canvas's frame buffer. Small file-local helpers fix the column, font and clip width for
 * the recurring kinds of line, so most of a page reads as a list of y positions and palette
 * indexes. Later calls paint over earlier ones, so fills and panels come before the text that
 * stands on them. Two pages need data prepared first: playerMechStatus folds battle damage into a
 * copy of a mech record for drawMechStatusPage, and missionPilotNames builds the table that
 * drawMissionStatusTexts looks names up in.
 */
#include "presentation/battle_pages.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>
#include <string_view>

#include "battle/battle_outcome.h"
#include "battle/live_object_status.h"
#include "gamedata/byte_strings.h"
#include "launch/launch_failure.h"
#include "presentation/status_picture.h"
#include "presentation/tactical_map_panel.h"
#include "screens/chrome_panels.h"
#include "screens/frame_fills.h"
#include "screens/mech_page_drawing.h"
#include "screens/number_text.h"
#include "screens/picture_drawing.h"
#include "screens/text_drawing.h"
#include "screens/battle_overlay.h"

namespace {

using qz::battle::BattleSnapshot;
using qz::battle::CombatantSnapshot;

// A direct colour value for drawFontTextRgb; the panel pages pass small palette indexes such as 7
// or 14 instead, which are looked up through interfacePictures.
constexpr std::uint32_t kCockpitTextColour = 0xFFFFFF55;  // opaque yellow

WideString wide(std::string_view text) {
    return widenBytes(text);
}

WideString number(std::int64_t value) {
    return formatDecimal(value);
}

// Toward zero, held inside the 64-bit range; a value that is not finite reads 0.
std::int64_t truncated(double value) {
    // This has to come before the clamp: NaN passes through std::clamp unchanged, and converting
    // it to an integer is undefined.
    if (!std::isfinite(value))
        return 0;
    // Just below 2^63 (about 9.223e18), so the cast is defined at both ends. -3.7 gives -3 and
    // 1e30 gives 9200000000000000000.
    constexpr double kLimit = 9.2e18;
    return static_cast<std::int64_t>(std::clamp(value, -kLimit, kLimit));
}

void smallLine(const BattlePageCanvas& c, std::int32_t x, std::int32_t y, WideStringView text,
               std::uint32_t colour, std::int32_t maxWidth) {
    drawSmallTextClipped(c.frame, c.interfacePictures, c.smallFont, x, y, text, colour, maxWidth);
}

// Starts at x 42 and is cut after 236 pixels, at x 278, which keeps long reason texts inside the
// panel.
void resultLine(const BattlePageCanvas& c, std::int32_t y, WideStringView text, std::uint32_t colour) {
    smallLine(c, 42, y, text, colour, 236);
}

// The headings are centred as if the panel held 37 characters.
void resultHeading(const BattlePageCanvas& c, std::int32_t y, WideStringView text, std::uint32_t colour) {
    // 37 characters of 8 pixels make 296, the panel's width, and 12 is its left edge. "DEFEAT" has
    // 6 characters: (31 * 8) / 2 + 12 = 136. The size is made signed before the subtraction, so a
    // heading longer than 37 characters moves left instead of wrapping to a huge number.
    const std::int32_t x = ((37 - static_cast<std::int32_t>(text.size())) * 8) / 2 + 12;
    drawCompactText(c.frame, c.interfacePictures, c.eightPixelFont, x, y, text, colour, 296);
}

// substr clamps the length, so a text shorter than the prefix compares unequal and does not throw.
// An empty prefix matches every text.
bool startsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

// The column right of the tactical map: the map ends at x 200, and these lines run from 210 to 294
// at most.
void columnLine(const BattlePageCanvas& c, std::int32_t y, WideStringView text, std::uint32_t colour) {
    smallLine(c, 210, y, text, colour, 84);
}

// Stands above the map, which starts at y 42, and is cut at x 194 so that it cannot reach the
// right-hand column.
void pageHeading(const BattlePageCanvas& c, WideStringView heading) {
    smallLine(c, 26, 32, heading, 7, 168);
}

}  // namespace

// Works from top to bottom: headings, four lines of run facts, then one of two blocks between y 96
// and 144, an optional state line and the button. It only draws; the line about committing on
// CONTINUE describes what the plan allows, and nothing is committed here.
void drawBattleResultSummary(const BattlePageCanvas& c, const BattleResultPage& page) {
    const CampaignBattleOutcome& outcome = page.outcome;
    // The fill covers x 18 to 302 and y 14 to 186, slightly smaller than the frame panel, which is
    // drawn second so that its border stays on top.
    fillRectColorIndex(c.frame, c.interfacePictures, 18, 14, 284, 172, 8);
    drawFramePanel(c.frame, c.chrome, 12, 10, 296, 180);
    const bool finalBattle = outcome.source == kBattleSourceFinal;
    resultHeading(c, 22, finalBattle ? u"FINAL BATTLE RESULT" : u"BATTLE RUNTIME RESULT", 7);
    // Every result that isDefeatOrWithdraw accepts shows the one word DEFEAT; the others show
    // their own name.
    resultHeading(
        c, 38, isDefeatOrWithdraw(outcome.result) ? u"DEFEAT" : wide(battleResultName(outcome.result)), 14);
    resultLine(c, 58,
               u"RAW " + number(outcome.rawCode) + u"  TICK " +
                   formatDecimal(static_cast<std::int64_t>(outcome.outcomeTick)),
               7);
    resultLine(c, 68,
               u"RAN " + formatDecimal(static_cast<std::int64_t>(outcome.driverTickCount)) +
                   u" TICKS  UNITS " + formatDecimal(static_cast<std::int64_t>(outcome.finalCombatantCount)),
               7);
    resultLine(c, 78, wide(battleReasonText(outcome.reason)), 7);
    resultLine(c, 86, u"SOURCE " + wide(battleSourceName(outcome.source)), 7);

    // Pay, reputation, salvage and time are shown only for a plan that may be committed. Otherwise
    // the same rows explain why nothing is settled, so no figures appear that will not be applied.
    if (page.plan.commitEligible) {
        resultLine(c, 96, u"IMMUTABLE CONSEQUENCE PLAN", 14);
        resultLine(c, 108, u"COMMIT ON CONTINUE YES", 11);
        resultLine(
            c, 120,
            u"PAY " + formatGroupedNumber(page.plan.payment) + u"  REP +" + number(page.plan.reputationGain),
            7);
        resultLine(c, 132,
                   u"SALV " + formatGroupedNumber(page.plan.salvage) + u" TIME " +
                       number(page.plan.dateTicks) + u" XP YES",
                   7);
        resultLine(c, 144, page.mechReturnReady ? u"MECH DAMAGE RETAINED" : u"MECH RETURN UNAVAILABLE", 14);
    } else {
        resultLine(c, 96, u"CONSEQUENCE COMMIT NO", 14);
        // The reason is recognised by its leading text alone, so whatever writes it must keep
        // using kLaunchExceptionPrefix. For other reasons the row at y 108 stays blank.
        if (startsWith(outcome.reason, kLaunchExceptionPrefix))
            resultLine(c, 108, u"SEE QZLOG.TXT FOR FULL ERROR", 14);
        // The final battle leads back to the campaign without a settlement. Its last row still
        // reports retained mech damage when a mech return is ready, and otherwise uses different
        // words from the eligible block above.
        if (finalBattle) {
            resultLine(c, 120, u"CONTINUE -> CAMPAIGN", 11);
            resultLine(c, 132, u"EXTENDED ENDING DEFERRED", 14);
            resultLine(c, 144, page.mechReturnReady ? u"MECH DAMAGE RETAINED" : u"SETTLEMENT COMMITTED NO",
                       7);
        } else {
            resultLine(c, 120, u"NO SETTLEMENT FOR OUTCOME", 7);
        }
    }

    // The comparison is shown only once a finalisation fingerprint exists; without one the row is
    // left out and claims neither OK nor CHANGED.
    if (page.stateGuard.finalisationFingerprint.valid) {
        const bool unchanged = page.stateGuard.unchanged;
        const WideString counts = formatDecimal(static_cast<std::int64_t>(page.binding.boundCount)) + u"/" +
                                  formatDecimal(static_cast<std::int64_t>(page.binding.participantCount)) +
                                  u" LANCE-" +
                                  formatDecimal(static_cast<std::int64_t>(page.binding.unlaunchedCount));
        // With 3 of 4 participants bound and 1 unlaunched, an unchanged state reads "STATE OK MAP
        // 3/4 LANCE-1" in colour 11. A changed one differs in its first words and uses 12.
        resultLine(c, 154, (unchanged ? u"STATE OK MAP " : u"STATE CHANGED MAP ") + counts,
                   unchanged ? 11 : 12);
    }
    drawCaption(c.frame, c.interfacePictures, c.eightPixelFont, UiRect{82, 164, 156, 16}, u"CONTINUE",
                page.optionCursor == 0, 0);
}

// Cursor values 0, 1 and 2 highlight win, lose and die in that order; a larger value highlights
// none. The captions are 16 high and 24 apart, so a new one needs a taller panel than the present
// 50 to 158.
void drawBattleStubPage(const BattlePageCanvas& c, bool finalBattle, std::uint32_t optionCursor) {
    fillRectColorIndex(c.frame, c.interfacePictures, 76, 54, 168, 100, 8);
    drawFramePanel(c.frame, c.chrome, 70, 50, 180, 108);
    if (finalBattle) {
        drawCompactText(c.frame, c.interfacePictures, c.eightPixelFont, 88, 58, u"FINAL MISSION STUB", 7,
                        180);
        drawCompactText(c.frame, c.interfacePictures, c.eightPixelFont, 104, 66, u"OSKEL VARN BASE", 7, 180);
    }
    drawCaption(c.frame, c.interfacePictures, c.eightPixelFont, UiRect{82, 72, 156, 16}, u"WIN BATTLE",
                optionCursor == 0, 0);
    drawCaption(c.frame, c.interfacePictures, c.eightPixelFont, UiRect{82, 96, 156, 16}, u"LOSE BATTLE",
                optionCursor == 1, 0);
    drawCaption(c.frame, c.interfacePictures, c.eightPixelFont, UiRect{82, 120, 156, 16}, u"DIE IN BATTLE",
                optionCursor == 2, 0);
}

// Has to be drawn before drawTacticalMapPage or drawExternalViewPage: neither calls a fill or a
// frame panel itself, so without this their columns would land on whatever the frame already held.
void drawBattleOverlayBackground(const BattlePageCanvas& c) {
    fillRectColorIndex(c.frame, c.interfacePictures, 18, 14, 284, 172, 8);
    drawFramePanel(c.frame, c.chrome, 12, 10, 296, 180);
    drawCompactText(c.frame, c.interfacePictures, c.eightPixelFont, 76, 18, u"BATTLE RUNTIME ACTIVE", 7, 296);
}

// Expects the panel to be on the frame already. The tick, unit count and result come from the
// snapshot passed in, while the frame count, interpolation and throttle come from the context.
void drawTacticalMapPage(const BattlePageCanvas& c, const BattleSnapshot& snapshot,
                         const BattleContext& context, GlViewState glState) {
    pageHeading(c, u"NORTH-UP TACTICAL MAP");
    drawTacticalMap(c.frame, c.interfacePictures, c.smallFont, snapshot, UiRect{24, 42, 176, 132});
    columnLine(c, 46, u"RUNNING", 14);
    columnLine(c, 60, u"TICK " + formatDecimal(static_cast<std::int64_t>(snapshot.tick)), 7);
    columnLine(c, 70, u"FRAME " + formatDecimal(static_cast<std::int64_t>(context.renderFrameCount)), 7);
    // Both values are shown as percentages, but the throttle is cut toward zero: 0.456 reads
    // SPD45. A throttle that is not finite reads SPD0.
    columnLine(c, 84,
               u"A" + number(roundToInt32(context.interpolationFactor * 100.0)) + u" SPD" +
                   number(truncated(context.throttle * 100.0)),
               7);
    columnLine(c, 98, u"UNITS " + formatDecimal(static_cast<std::int64_t>(snapshot.combatants.size())), 7);
    columnLine(c, 108, wide(qz::battle::resultName(snapshot.terminalResult)), 7);
    // There is no default case, so a new GlViewState value would leave this row blank until it
    // gets a case here.
    switch (glState) {
        case GlViewState::Showing:
            columnLine(c, 118, u"OPENGL ACTIVE", 14);
            break;
        case GlViewState::SceneReady:
            columnLine(c, 118, u"GL SCENE READY", 14);
            break;
        case GlViewState::Blocked:
            columnLine(c, 118, u"GL SCENE BLOCKED", 12);
            break;
    }
    // A colour key: each of these three lines is drawn in the colour it names, so word and palette
    // index have to change together.
    columnLine(c, 132, u"P WHITE", 15);
    columnLine(c, 142, u"E RED", 12);
    columnLine(c, 152, u"T CYAN", 11);
    columnLine(c, 164, u"C COCKPIT", 7);
    columnLine(c, 174, u"F3 EXTERNAL", 7);
}

// Uses the same map rectangle and column as the tactical page, so both can stand on the same
// background panel.
void drawExternalViewPage(const BattlePageCanvas& c, const BattleSnapshot& snapshot,
                          const BattleContext& context, const PresentationReadiness& readiness,
                          const BattleRenderScene& scene, bool viewShowing) {
    pageHeading(c, u"SNAPSHOT EXTERNAL PRESENTATION");
    drawTacticalMap(c.frame, c.interfacePictures, c.smallFont, snapshot, UiRect{24, 42, 176, 132});
    columnLine(c, 46, u"EXTERNAL", 14);
    columnLine(c, 60, u"SIM " + formatDecimal(static_cast<std::int64_t>(snapshot.tick)), 7);
    columnLine(c, 70, u"FRAME " + formatDecimal(static_cast<std::int64_t>(context.renderFrameCount)), 7);
    columnLine(c, 80, u"ALPHA " + number(roundToInt32(context.interpolationFactor * 100.0)), 7);
    columnLine(c, 92, u"BODY " + number(readiness.bodyHeadingDegrees), 7);
    columnLine(c, 102, u"CAM " + number(readiness.cameraHeadingDegrees), 7);
    // Coordinates lose their fraction toward zero, so -12.9 reads -12, and one that is not finite
    // reads 0.
    columnLine(c, 116, u"X " + number(truncated(readiness.playerX)), 7);
    columnLine(c, 126, u"Z " + number(truncated(readiness.playerZ)), 7);
    columnLine(c, 140, u"F3 COCKPIT", 7);
    columnLine(c, 150, u"C MAP", 7);
    // A view on screen takes precedence over the scene's state. The number of combatants in the
    // scene is shown only when the scene is ready but not being displayed.
    if (viewShowing)
        columnLine(c, 164, u"OPENGL ACTIVE", 11);
    else if (scene.ready)
        columnLine(c, 164, u"SCENE " + formatDecimal(static_cast<std::int64_t>(scene.combatants.size())), 14);
    else
        columnLine(c, 164, u"SCENE BLOCKED", 12);
}

std::array<WideString, kMissionPilotNameCount> missionPilotNames(WideStringView commanderName,
                                                                 const std::vector<PilotCandidate>& catalog) {
    std::array<WideString, kMissionPilotNameCount> names;
    names[0] = WideString(commanderName);
    // Both limits are needed: a catalog of 5 fills entries 1 to 5 and leaves 6 to 26 empty, and
    // one of 40 supplies only its first 26 names.
    for (std::size_t i = 1; i < names.size() && i - 1 < catalog.size(); ++i)
        names[i] = catalog[i - 1].name;
    return names;
}

CrewNames commandMapCrewNames(const std::vector<MissionParticipant>& participants,
                              const std::array<PilotRecord, 4>& pilots) {
    CrewNames names;
    for (const MissionParticipant& participant : participants) {
        // Checked while the slot is still signed, because -1 cast to an index would become a huge
        // number and read far outside the four pilots.
        if (participant.crewSlot < 0 || participant.crewSlot > 3)
            continue;
        const PilotRecord& pilot = pilots[static_cast<std::size_t>(participant.crewSlot)];
        // Participants without a pilot name get no pair, so the list can be shorter than the
        // participants and must be searched by entity id, not by position. Pairs keep the
        // participants' order.
        if (!pilot.name.empty())
            names.emplace_back(participant.entityId, toAsciiString(pilot.name));
    }
    return names;
}

void drawMissionStatusTexts(FrameBuffer& frame, const FntFont& font, const BattleSnapshot& snapshot,
                            const std::vector<MissionParticipant>& participants,
                            const std::array<PilotRecord, 4>& pilots,
                            const std::array<WideString, kMissionPilotNameCount>& pilotNames) {
    if (!snapshot.missionLaunch.valid)
        return;
    auto text = [&](std::int32_t x, std::int32_t y, std::string_view line) {
        drawFontTextRgb(frame, font, x, y, line, kCockpitTextColour);
    };
    text(20, 150, "YOUR NEXT MISSION:");
    text(25, 165, snapshot.missionLaunch.title);
    text(207, 22, "CREW STATUS:");
    text(207, 70, "MECH STATUS:");
    // A participant gets rows only after passing three checks: a crew slot from 0 to 3, a
    // combatant still in the snapshot, and an entry inside the name table. Failing one drops both
    // its crew row and its mech row.
    for (const MissionParticipant& participant : participants) {
        const std::int32_t slot = participant.crewSlot;
        if (slot < 0 || slot > 3)
            continue;
        // Matched by entity id, since the order of the snapshot's combatants need not follow that
        // of the participants.
        const auto combatant = std::find_if(
            snapshot.combatants.begin(), snapshot.combatants.end(),
            [&](const CombatantSnapshot& c) { return c.identity.entityId == participant.entityId; });
        if (combatant == snapshot.combatants.end())
            continue;
        // Slot 0 takes the commander's entry whatever its pilot record says. The others shift by
        // one: recruit index 4 reads entry 5. Widening to 64 bits before adding keeps the largest
        // index from overflowing.
        const std::int64_t entry =
            slot == 0 ? 0
                      : static_cast<std::int64_t>(pilots[static_cast<std::size_t>(slot)].recruitIndex) + 1;
        // A recruit index of 26 gives entry 27, one past the end, and is skipped here before it
        // can index the array.
        if (entry < 0 || entry >= static_cast<std::int64_t>(kMissionPilotNameCount))
            continue;
        // Rows are placed by slot, not by how many were drawn, so a missing unit leaves a gap and
        // the others stay put. Slot 2 has its crew row at y 46 and its mech row at 94.
        const std::int32_t crewY = 30 + 8 * slot;
        text(211, crewY, toAsciiString(pilotNames[static_cast<std::size_t>(entry)]));
        text(283, crewY, ":OK");
        std::string chassis = combatant->presetId;
        // Underscores become spaces and letters capitals, so "heavy_mk2" reads "HEAVY MK2". The
        // cast to unsigned char is required because toupper is undefined for negative char values.
        for (char& ch : chassis)
            ch = ch == '_' ? ' ' : static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        const std::int32_t mechY = 78 + 8 * slot;
        text(211, mechY, chassis);
        text(283, mechY, ":");
        // The slot is known to be 0 to 3 here, so narrowing it to a byte loses nothing. Only the
        // operational flag of the answer is used below.
        const qz::battle::LiveObjectStatus status = qz::battle::originalLiveObjectStatus(
            static_cast<std::uint8_t>(slot), static_cast<std::int32_t>(truncated(combatant->position.x)),
            static_cast<std::int32_t>(truncated(combatant->position.z)), 0, combatant->damageState,
            combatant->weapons);
        text(289, mechY, status.operational ? "OK" : "JUNK");
    }
}

// Takes the first lance index as the player's mech. An empty lance or an index outside the records
// returns a summary without a mech, which the page shows as unavailable.
MechStatusSummary playerMechStatus(const BattleContext& context, const std::vector<MechRecord>& mechs) {
    MechStatusSummary summary;
    if (context.lanceMechIndices.empty())
        return summary;
    const std::int32_t index = context.lanceMechIndices.front();
    if (index < 0 || static_cast<std::size_t>(index) >= mechs.size())
        return summary;
    // A copy on purpose: the battle's damage is written into it for display, and the stored
    // campaign record stays as it was.
    MechRecord mech = mechs[static_cast<std::size_t>(index)];
    const BattleSnapshot& snapshot = context.currentSnapshot;
    const auto player = std::find_if(snapshot.combatants.begin(), snapshot.combatants.end(),
                                     [](const CombatantSnapshot& c) { return c.isPlayer; });
    // Without a player combatant or a valid damage state the copy is returned as stored, so the
    // page then shows the condition from before the battle.
    if (player != snapshot.combatants.end() && player->damageState.valid) {
        const DetailedMechState& state = player->damageState;
        for (std::uint8_t location = 0; location < 9; ++location) {
            const std::uint8_t condition = sectionCondition(state, location);
            // Only conditions 1 to 3 are carried over; anything else is stored as 0. A 2 stays 2,
            // while a 4 becomes 0.
            mech.armorLevels[location] = condition >= 1 && condition <= 3 ? condition : 0;
        }
        mechConditionPercent(mech);
        // Maps the record's eight system levels to component numbers, skipping 4: level 4 is read
        // from component 5 and level 7 from component 8. drawMechStatusPage labels the levels by
        // position, so this order and its labels must change together.
        constexpr std::array<std::size_t, 8> kSystemComponents = {0, 1, 2, 3, 5, 6, 7, 8};
        for (std::size_t i = 0; i < kSystemComponents.size(); ++i) {
            const CriticalSystemState& component = state.criticals[kSystemComponents[i]];
            mech.systemLevels[i] = conditionLevel(component.level, component.hits, component.functional);
        }
        // Heat sinks and jump jets are kept as current and maximum counts, not as a condition
        // level, which is why the page draws them with drawCountLine.
        const CriticalSystemState& sinks = state.criticals[kCriticalHeatSinks];
        mech.heatSinks = sinks.current;
        mech.heatSinksMax = sinks.maximum;
        const CriticalSystemState& jets = state.criticals[kCriticalJumpJets];
        mech.jumpJets = jets.current;
        mech.jumpJetsMax = jets.maximum;
        // Weapons are paired by position, so the damage state must list them in the record's order
        // and have at least as many entries.
        for (std::size_t i = 0; i < mech.weapons.size(); ++i) {
            const WeaponDamageState& weapon = state.weapons[i];
            mech.weapons[i].state = conditionLevel(weapon.level, weapon.hits, weapon.functional);
        }
    }
    summary.mech = std::move(mech);
    return summary;
}

namespace {

// Right-aligns a label so that it ends at x 84, four pixels before the values at 88, counting 6
// pixels a character. "ENGINE:" is 42 wide and starts at 42. From 14 characters on the width
// reaches 80 and the label starts at 4 instead.
std::int32_t labelX(WideStringView label) {
    const std::int32_t width = 6 * static_cast<std::int32_t>(label.size());
    return width >= 80 ? 4 : 84 - width;
}

// Passes no width limit, unlike smallLine, so callers must choose texts that fit their column.
void statusText(const BattlePageCanvas& c, std::int32_t x, std::int32_t y, WideStringView text,
                std::uint32_t colour) {
    drawSmallText(c.frame, c.interfacePictures, c.smallFont, x, y, text, colour);
}

// The border and the one-pixel divider at x 157, which separates the text side from the picture
// side.
void drawStatusOutline(const BattlePageCanvas& c) {
    drawRectOutline(c.frame, c.interfacePictures, 0, 0, FrameBuffer::width, FrameBuffer::height, 10);
    fillRectColorIndex(c.frame, c.interfacePictures, 157, 1, 1, 198, 10);
}

}  // namespace

// Any condition other than 0 turns both the label and its word to colour 12, so damaged systems
// stand out as whole lines.
void drawConditionLine(const BattlePageCanvas& c, std::int32_t y, WideStringView label,
                       ConditionLevel condition) {
    const std::uint32_t colour = condition != 0 ? 12 : 7;
    statusText(c, labelX(label), y, label, colour);
    statusText(c, 88, y, conditionWord(condition), colour);
}

void drawCountLine(const BattlePageCanvas& c, std::int32_t y, WideStringView label, std::int32_t current,
                   std::int32_t maximum) {
    // Losses are marked only when there was something to lose: 8 of 10 uses colour 12, while 0 of
    // 0, a mech without jump jets for instance, stays at 7.
    const std::uint32_t colour = maximum > 0 && current < maximum ? 12 : 7;
    statusText(c, labelX(label), y, label, colour);
    statusText(c, 88, y, number(current) + u" OF " + number(maximum), colour);
}

// Clears the whole frame first, so it needs no background panel and erases whatever was drawn
// before it. The right half is built in a fixed order: picture, condition marks, recolouring, then
// the outline again.
void drawMechStatusPage(const BattlePageCanvas& c, const MechStatusSummary& status,
                        const PictureSet& statusPictures, const StatusRegistrations& registrations) {
    fillRectColorIndex(c.frame, c.interfacePictures, 0, 0, FrameBuffer::width, FrameBuffer::height, 0);
    drawStatusOutline(c);
    if (!status.mech) {
        statusText(c, 9, 92, u"MECH STATUS UNAVAILABLE", 12);
        return;
    }
    const MechRecord& mech = *status.mech;
    const WideStringView name = mech.chassisName;
    // Centred in the 157 pixels left of the divider: a 5-letter name starts at (157 - 30) / 2 =
    // 63. Names of up to 26 characters fit.
    statusText(c, (157 - 6 * static_cast<std::int32_t>(name.size())) / 2, 4, name, 12);
    const auto& systems = mech.systemLevels;
    drawConditionLine(c, 18, u"ENGINE:", systems[0]);
    drawConditionLine(c, 24, u"GYROS:", systems[1]);
    drawConditionLine(c, 30, u"SENSORS:", systems[2]);
    drawConditionLine(c, 36, u"LIFE SUPPORT:", systems[3]);
    drawCountLine(c, 42, u"HEAT SINKS:", mech.heatSinks, mech.heatSinksMax);
    drawConditionLine(c, 48, u"LA ACTUATOR:", systems[4]);
    drawConditionLine(c, 54, u"RA ACTUATOR:", systems[5]);
    drawConditionLine(c, 60, u"LL ACTUATOR:", systems[6]);
    drawConditionLine(c, 66, u"RL ACTUATOR:", systems[7]);
    drawCountLine(c, 72, u"JUMP JETS:", mech.jumpJets, mech.jumpJetsMax);

    statusText(c, 4, 87, u"WPN", 7);
    statusText(c, 46, 87, u"LOC", 7);
    statusText(c, 76, 87, u"CONDITION", 7);
    std::int32_t y = 96;
    for (const MechWeapon& weapon : mech.weapons) {
        // Empty weapon slots are skipped without advancing y, so the list has no gaps. Thirteen
        // rows of 6 pixels fit between y 96 and the key hints at 176.
        if (weapon.name.empty())
            continue;
        const std::uint32_t colour = weapon.state != 0 ? 12 : 7;
        statusText(c, 4, y, weapon.name, colour);
        statusText(c, 46, y, weapon.location, colour);
        statusText(c, 76, y, conditionWord(weapon.state), colour);
        y += 6;
    }
    statusText(c, 4, 176, u"G/Q - RETURN TO COCKPIT", 7);
    statusText(c, 4, 184, u"C - GO TO COMMAND SCREEN", 7);

    // Searched by the picture's own index, which need not equal its position in the set. If none
    // matches or its height is 0, the picture is left out and the steps after it still run.
    const auto picture = std::find_if(statusPictures.pictures.begin(), statusPictures.pictures.end(),
                                      [&](const PicsImage& p) { return p.index == mech.largePicture; });
    if (picture != statusPictures.pictures.end() && picture->height > 0) {
        // Opaque, and only the columns that fit right of the divider.
        drawPictureWithin(c.frame, *picture, statusPictures, 162, 3, false,
                          FrameArea{162, 3, 162 + 158, FrameBuffer::height});
    }
    // Uses the picture's origin of 162, 3, so moving one means moving the other. It must follow
    // the picture, which is opaque and would cover the marks.
    drawStatusPictureConditions(c.frame, c.interfacePictures, registrations, mech, 162, 3);
    // Comes after both the picture and the marks so that it works on their finished pixels; it
    // covers x 162 to 313 and y 3 to 195.
    recolorRect(c.frame, c.interfacePictures, 162, 3, 152, 193);
    // Repeated because the picture may reach the frame's right and bottom edges and paint over the
    // border drawn at the start.
    drawStatusOutline(c);
}
