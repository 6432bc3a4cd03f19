/*
 * Turns the current snapshot into log lines, and keeps in the BattleContext the serial or tick
 * last logged so that one event is not written twice. battleTickLogLines asks the helpers in a
 * fixed order: warning, weapon, target scan, collision. Each returns early when it has nothing
 * new; otherwise it stores its marker and appends its lines. Without a player combatant only the
 * target scan can be logged.
 */
#include "launch/battle_driver_log.h"

#include <cmath>
#include <cstdio>

#include "battle/status_utilities.h"

namespace {

using qz::battle::BattleSnapshot;
using qz::battle::CombatantSnapshot;

// Writes six decimals, so 0.5 becomes 0.500000. The buffer holds 63 characters and the end mark,
// and snprintf cuts off a longer number.
std::string fixed6(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%f", value);
    return text;
}

std::string presentation(const BattleContext& c) {
    return "render_frame=" + std::to_string(c.renderFrameCount) + " alpha=" + fixed6(c.interpolationFactor);
}

// Every value other than 1 and 2 reads as none.
const char* scanKindName(std::uint8_t kind) {
    if (kind == 2)
        return "objective";
    if (kind == 1)
        return "combatant";
    return "none";
}

void logWarning(BattleContext& c, const CombatantSnapshot& p, std::vector<std::string>& lines) {
    const qz::battle::WorseningRecord& w = p.worsening;
    // The marker starts at 0, so a record whose count is still 0 is not logged. The test is for a
    // different count, not a higher one.
    if (!w.worsening || w.countCopy == c.lastLoggedWarningSerial)
        return;
    c.lastLoggedWarningSerial = w.countCopy;
    lines.push_back("Major system warning: sim_tick=" + std::to_string(w.lastWorseningTick) +
                    " system=" + std::to_string(w.systemIndex) + " status=" + std::to_string(w.newLevel));
}

void logWeapon(BattleContext& c, const BattleSnapshot& s, const CombatantSnapshot& p,
               std::vector<std::string>& lines) {
    // The weaponLineLogged flag is needed because the tick marker also starts at 0: without it, a
    // first trigger at tick 0 would pass for one already logged.
    if (p.lastTriggerWeaponId == 0 || (c.weaponLineLogged && p.lastTriggerTick == c.lastLoggedFireTick))
        return;
    c.weaponLineLogged = true;
    c.lastLoggedFireTick = p.lastTriggerTick;
    const qz::battle::FireEvent& e = s.lastFireEvent;
    // The snapshot holds a single last fire event, which may belong to another shooter or an
    // earlier tick. Its details are used only when tick, shooter and weapon all agree with the
    // player's trigger.
    const bool matches = e.valid && e.tick == p.lastTriggerTick &&
                         qz::battle::isSameEntityId(static_cast<std::int32_t>(e.shooterId), p.id) &&
                         e.weaponId == p.lastTriggerWeaponId;
    // Accepted or rejected comes from the player's own record, and the shot details from the
    // event. Without a match the line is still written, with zeros and hit=no.
    lines.push_back("Phase 12 weapon: sim_tick=" + std::to_string(p.lastTriggerTick) +
                    " selected_weapon_id=" + std::to_string(p.lastTriggerWeaponId) +
                    " fire_request=" + (p.lastTriggerFired ? "accepted" : "rejected") +
                    " shot_sequence=" + std::to_string(matches ? e.eventId : 0) + " target_entity=" +
                    std::to_string(matches ? e.targetId : 0) + " hit=" + (matches && e.hit ? "yes" : "no") +
                    " damage_effect=" + std::to_string(matches ? e.damageResult : 0));
    lines.push_back("Phase 12 presentation: " + presentation(c));
}

void logTargetScan(BattleContext& c, const BattleSnapshot& s, std::vector<std::string>& lines) {
    const qz::battle::TargetScanState& scan = s.targetScan;
    // A count of 0 means that the scan has not changed yet, so there is nothing to report.
    if (scan.changeCount == 0 || scan.changeCount == c.lastLoggedTargetScanSequence)
        return;
    c.lastLoggedTargetScanSequence = scan.changeCount;
    // A distance that is infinite or not a number is logged as 0, because converting it to an
    // integer is undefined. A distance of 123.6 is logged as 124.
    const double distance = std::isfinite(scan.distance) ? std::round(scan.distance) : 0.0;
    lines.push_back("Phase 12 target scan: sim_tick=" + std::to_string(scan.lastChangeTick) +
                    " command_sequence=" + std::to_string(scan.changeCount) + " selected_kind=" +
                    scanKindName(scan.mode) + " selected_entity=" + std::to_string(scan.targetId) +
                    " distance_m=" + std::to_string(static_cast<long long>(distance)) +
                    " range_m=" + std::to_string(scan.range));
    lines.push_back("Phase 12 target presentation: " + presentation(c));
}

void logCollision(BattleContext& c, const BattleSnapshot& s, const CombatantSnapshot& p,
                  std::vector<std::string>& lines) {
    const qz::battle::CollisionEvent& e = s.lastCollision;
    // The player must have collided in this very tick; a recorded event alone is not enough. The
    // sequence number then stops the same collision from being logged again.
    if (!p.collidedThisTick || !e.recorded || e.sequence == c.lastLoggedCollisionSequence)
        return;
    c.lastLoggedCollisionSequence = e.sequence;
    // The damage entry at the end, like red_sky_frames in the next line, is fixed text and not
    // read from the snapshot.
    lines.push_back("Battle collision: sim_tick=" + std::to_string(e.tick) +
                    " sequence=" + std::to_string(e.sequence) + " kind=" + std::to_string(e.kind) +
                    " entity=" + std::to_string(e.firstId) + " other_entity=" + std::to_string(e.secondId) +
                    " terrain_obstacle=" + std::to_string(e.footprintOrdinal) +
                    " record=" + std::to_string(e.footprintRecordId) +
                    " displacement=" + fixed6(e.displacement) + " damage=deferred:0");
    lines.push_back("Collision presentation: " + presentation(c) + " red_sky_frames=2");
}

}  // namespace

std::vector<std::string> battleTickLogLines(BattleContext& context) {
    std::vector<std::string> lines;
    // The helpers write only the last-logged markers of the context, so the snapshot behind this
    // reference stays the same throughout.
    const BattleSnapshot& s = context.currentSnapshot;
    const CombatantSnapshot* player = s.findPlayerCombatant();
    if (player != nullptr) {
        logWarning(context, *player, lines);
        logWeapon(context, s, *player, lines);
    }
    logTargetScan(context, s, lines);
    if (player != nullptr)
        logCollision(context, s, *player, lines);
    return lines;
}
