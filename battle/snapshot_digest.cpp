/*
 * Reduces a battle snapshot to one 64-bit number by feeding its fields, in a fixed order, into a
 * single running FNV hasher. Both public digest functions at the end make the same walk through
 * mixedSnapshot and differ only in what they read from the finished hasher. SnapshotHasher owns
 * that hasher, and its overloads, picked by record type, append to it along with the free helpers.
 * The sequence of calls is the format: moving, adding or dropping one changes the digest of
 * snapshots that reach it. Many optional sections mix nothing when absent and open with a tag or a
 * short text when present, so an unused feature leaves the result unchanged.
 */
#include "battle/snapshot_digest.h"

#include <cmath>

#include "gamedata/fnv_digest.h"
#include "mechs/detailed_state_mixing.h"
#include "mechs/mech_state_digest.h"

namespace qz::battle {

namespace {

constexpr std::uint64_t kTagGenerator = 0x43423746;
// Where letters are given beside a tag, they are its bytes read from the highest down, as 53 48 4F
// 54 gives SHOT. The values are part of the digest, so changing one alters the result for each
// snapshot that contains its section.
constexpr std::uint64_t kTagRuleMode = 0x50483134504F4C59;        // PH14POLY
constexpr std::uint64_t kTagBlackSky = 0x424C41434B534B59;        // BLACKSKY
constexpr std::uint64_t kTagGrid = 0x43475244;                    // CGRD
constexpr std::uint64_t kTagFootprints = 0x434F4253;              // COBS
constexpr std::uint64_t kTagSurfaces = 0x53555246;                // SURF
constexpr std::uint64_t kTagSceneCatalog = 0x4F53434E;            // OSCN
constexpr std::uint64_t kTagPendingEnding = 0x434F4E434C444C59;   // CONCLDLY
constexpr std::uint64_t kTagShot = 0x53484F54;                    // SHOT
constexpr std::uint64_t kTagImpactList = 0x494D504C495354;        // IMPLIST
constexpr std::uint64_t kTagImpact = 0x494D50414354;              // IMPACT
constexpr std::uint64_t kTagProjectile = 0x50524F4A;              // PROJ
constexpr std::uint64_t kTagCollision = 0x434F4C4C;               // COLL
constexpr std::uint64_t kTagRadar = 0x52414452;                   // RADR
constexpr std::uint64_t kTagPendingOrders = 0x50454E444F524452;   // PENDORDR
constexpr std::uint64_t kTagScan = 0x5343414E;                    // SCAN
constexpr std::uint64_t kTagHitGeometry = 0x48495447454F4D31;     // HITGEOM1
constexpr std::uint64_t kTagContact = 0x434F4E54;                 // CONT
constexpr std::uint64_t kTagAiDiagnostic = 0x41494447;            // AIDG
constexpr std::uint64_t kTagStationaryAi = 0x504831334149;        // PH13AI
constexpr std::uint64_t kTagOutcome = 0x52455354;                 // REST
constexpr std::uint64_t kTagBoundary = 0x424F554E;                // BOUN
// Has the same value as kTagContact. The campaign section comes ahead of the terrain and the
// contact section inside a combatant, so their place in the sequence sets them apart, not the tag.
constexpr std::uint64_t kTagCampaign = 0x434F4E54;                // CONT
constexpr std::uint64_t kTagSpawnContext = 0x4F50504F;            // OPPO
constexpr std::uint64_t kTagRoster = 0x524F5354;                  // ROST
constexpr std::uint64_t kTagPlacement = 0x53545550;               // STUP
constexpr std::uint64_t kTagObjectivePlacement = 0x4F424A38;      // OBJ8
constexpr std::uint64_t kTagObjective = 0x4F424A45;               // OBJE
constexpr std::uint64_t kTagIntent = 0x494E544E;                  // INTN
constexpr std::uint64_t kTagObjectiveDamage = 0x4F424A44;         // OBJD
constexpr std::uint64_t kTagModel = 0x4D4F444C;                   // MODL
constexpr std::uint64_t kTagRetrieval = 0x5048313452545256;       // PH14RTRV
constexpr std::uint64_t kTagOrders = 0x4C414E43454F5244;          // LANCEORD
constexpr std::uint64_t kTagReplacementAi = 0x504831345245504C;   // PH14REPL
constexpr std::uint64_t kTagStationaryFire = 0x4F52414944454331;  // ORAIDEC1
constexpr std::uint64_t kTagLiveObject = 0x41494D4F;              // AIMO
constexpr std::uint64_t kTagGunnery = 0x47554E4E45525931;         // GUNNERY1
constexpr std::uint64_t kTagWeapons = 0x5745504E;                 // WEPN
constexpr std::uint64_t kWordGroupFire = 0x41575301;
constexpr std::uint64_t kWordGroupMember = 0x41575302;
constexpr std::uint64_t kTagHeat = 0x48454154;  // HEAT
constexpr std::uint64_t kTagCriticalEffects = 0x5347454C52554E31;
constexpr std::uint64_t kTagWorsening = 0x5347454C5741524E;
constexpr std::uint64_t kTagComponents = 0x4D535953;          // MSYS
constexpr std::uint64_t kTagAmmunition = 0x414D4D4F504F4F4C;  // AMMOPOOL

// Ids are signed in the records but mixed as their 32-bit pattern.
std::uint32_t asUnsigned(std::int32_t id) {
    return static_cast<std::uint32_t>(id);
}

// Negative zero compares equal to zero and therefore counts as unset, even though its bits differ.
// Callers use this to decide whether an optional section is opened at all.
bool nonZeroReal(double value) {
    return !(value == 0.0);  // a value that is not a number counts as set
}

}  // namespace

void digestMixWord(FnvDigest& hasher, std::uint64_t word) {
    hasher.mixWord(word);
}

void digestMixString(FnvDigest& hasher, std::string_view text) {
    hasher.mixText(text);
}

// Adds four reals with no tag or presence flag, so a caller that treats a pose as optional has to
// make that test itself.
void digestMixPose(FnvDigest& hasher, const Pose4& pose) {
    hasher.mixReal(pose.x);
    hasher.mixReal(pose.y);
    hasher.mixReal(pose.z);
    hasher.mixReal(pose.w);
}

// The presence flag goes in first, which keeps an absent value apart from a stored zero: absent
// mixes only false, while zero mixes true and then 0.
void digestMixOptionalInt(FnvDigest& hasher, const std::optional<std::int32_t>& value) {
    hasher.mixValue(value.has_value());
    if (value)
        hasher.mixValue(*value);
}

namespace {

// Mixes three reals where digestMixPose mixes four. Changing a field from one type to the other
// therefore changes the digest even if x, y and z stay the same.
void mixPoint(FnvDigest& h, const Point3& p) {
    h.mixReal(p.x);
    h.mixReal(p.y);
    h.mixReal(p.z);
}

// Mixes the length and then hands each item, in order, to the given callable. The callable writes
// to the hasher it captured, which must be the same one as h for the count and the items to end up
// in one sequence.
template <typename T, typename Mix>
void mixList(FnvDigest& h, const std::vector<T>& items, Mix mix) {
    // The count marks where a list ends. Two neighbouring lists holding one and one items mix
    // counts 1 and 1, while two and none mix 2 and 0, so the same items split differently stay
    // distinct. An empty list still mixes its zero. The cast keeps the width at 64 bits whatever
    // size_t is on the platform.
    h.mixValue(static_cast<std::uint64_t>(items.size()));
    for (const T& item : items)
        mix(item);
}

void mixTexts(FnvDigest& h, const std::vector<std::string>& texts) {
    mixList(h, texts, [&](const std::string& t) { h.mixText(t); });
}

void mixInts(FnvDigest& h, const std::vector<std::int32_t>& values) {
    mixList(h, values, [&](std::int32_t v) { h.mixValue(v); });
}

}  // namespace

// One mixer per record kind; each tests its record's presence first.
class SnapshotHasher {
  public:
    // Public because mixedSnapshot also writes top-level fields straight into it, between calls to
    // the mixers. The running state is never reset here, so one SnapshotHasher serves one digest.
    FnvDigest h;

    // An outcome that is not valid adds nothing, not even a false flag, so a battle still running
    // digests as if the section did not exist. The remaining fields may then hold leftovers
    // without affecting the result.
    void mixSubRecord(const BattleOutcome& o) {
        if (!o.valid)
            return;
        h.mixTag(kTagOutcome);
        h.mixValue(o.result);
        h.mixText(o.reason);
        h.mixValue(o.code);
        h.mixValue(o.tick);
        h.mixValue(o.elapsedMs);
        h.mixValue(asUnsigned(o.entityId));
        h.mixValue(o.edgeCode);
        h.mixValue(o.edge);
        h.mixValue(o.edgeMask);
        h.mixValue(o.allowedExit);
    }

    void mixSubRecord(const BattlefieldBoundary& b) {
        if (b.active == 0)
            return;
        h.mixTag(kTagBoundary);
        h.mixText(b.provenanceTag);
        h.mixValue(b.originalMinX);
        h.mixValue(b.originalMaxX);
        h.mixValue(b.originalMinZ);
        h.mixValue(b.originalMaxZ);
        h.mixReal(b.minX);
        h.mixReal(b.maxX);
        h.mixReal(b.minZ);
        h.mixReal(b.maxZ);
        // The proven flags are mixed beside the numbers they qualify, so two boundaries with equal
        // limits still differ when only the standing of those limits has changed.
        h.mixValue(b.boundsProven);
        h.mixValue(b.exitStatusProven);
        h.mixValue(b.maskSemanticsProven);
        h.mixValue(b.playerExitMask);
        h.mixValue(b.opposingExitMask);
        h.mixValue(b.flagB);
        h.mixValue(b.resultCodesProven);
        h.mixValue(b.ordinaryExitCode);
        h.mixValue(b.allowedExitCode);
        h.mixValue(b.passive);
    }

    void mixSubRecord(const CollisionEvent& c) {
        if (!c.recorded)
            return;
        h.mixTag(kTagCollision);
        h.mixValue(c.sequence);
        h.mixValue(c.tick);
        h.mixValue(c.kind);
        h.mixValue(asUnsigned(c.firstId));
        h.mixValue(asUnsigned(c.secondId));
        h.mixValue(c.firstIndex);
        h.mixValue(c.secondIndex);
        h.mixValue(asUnsigned(c.footprintOrdinal));
        h.mixValue(c.footprintRecordId);
        h.mixReal(c.normalX);
        h.mixReal(c.normalZ);
        h.mixReal(c.penetration);
        h.mixReal(c.displacement);
        h.mixReal(c.speedBefore);
        h.mixReal(c.speedAfter);
        h.mixValue(c.flagA);
        // Reduced to zero or non-zero, so 1 and 7 give the same digest here, whereas flagA above
        // goes in with its own value.
        h.mixValue(c.flagB != 0);
        h.mixValue(c.spare);
        h.mixText(c.tag);
    }

    // Reached through the campaign settings, so a valid lance is left out of the digest when the
    // campaign kind is none.
    void mixSubRecord(const OpposingLance& o) {
        if (!o.valid)
            return;
        h.mixTag(kTagSpawnContext);
        h.mixText(o.contextTag);
        h.mixValue(o.forceCounts.heavy);
        h.mixValue(o.forceCounts.medium);
        h.mixValue(o.forceCounts.light);
        h.mixValue(o.remainingCounts.heavy);
        h.mixValue(o.remainingCounts.medium);
        h.mixValue(o.remainingCounts.light);
        h.mixValue(o.maxEntries);
        // No count precedes these flags. If their number changed, the fields after them would
        // shift in the sequence and digests of valid lances would change.
        for (const bool flag : o.constructionFlags)
            h.mixValue(flag);
        h.mixValue(o.chassisRolled);
        // The record keeps no 32-bit value and flag of its own there: the entry count and the
        // valid flag take their places.
        h.mixValue(static_cast<std::uint32_t>(o.entries.size()));
        h.mixValue(o.valid);
        // mixList puts the 64-bit count in again after the 32-bit one above, so a lance of three
        // entries mixes the number 3 twice. Dropping either as redundant would change the digest.
        mixList(h, o.entries, [&](const OpposingLanceEntry& e) {
            h.mixValue(e.slot);
            h.mixValue(e.classIndex);
            h.mixValue(e.classCode);
            h.mixValue(e.weightClass);
            h.mixValue(e.firstRow);
            h.mixValue(e.lastRow);
            mixTexts(h, e.candidateIds);
            // The flag is mixed even when false, and the type follows only when it is true. An id
            // left in an entry with no type chosen therefore has no influence.
            h.mixValue(e.typeChosen);
            if (e.typeChosen)
                h.mixValue(e.droskTypeId);
            h.mixText(e.chassisId);
            h.mixValue(e.originalSlot);
            h.mixValue(e.ordinal);
        });
    }

    // The kind decides whether the section exists but is not mixed itself; kindTag stands for it.
    // Two settings that differ only in a kind other than none would digest alike.
    void mixSubRecord(const CampaignLaunchSettings& s) {
        if (s.kind == kCampaignKindNone)
            return;
        h.mixTag(kTagCampaign);
        h.mixText(s.kindTag);
        h.mixValue(s.employerHouse);
        h.mixText(s.employerName);
        h.mixValue(s.targetHouse);
        h.mixText(s.targetName);
        h.mixValue(s.targetKnown);
        h.mixText(s.planetName);
        h.mixValue(s.planetCode);
        digestMixOptionalInt(h, s.terrainType);
        // Only variant 1 leaves a mark. Variants 0 and 2 mix nothing here and so look the same,
        // which means that giving another variant a meaning of its own needs a further marker.
        if (s.offerVariant == 1)
            h.mixTag(kTagBlackSky);
        h.mixValue(s.scenarioIndex);
        h.mixText(s.scenarioTag);
        h.mixValue(s.heavyCount);
        h.mixValue(s.mediumCount);
        h.mixValue(s.lightCount);
        h.mixValue(s.flagA);
        h.mixValue(s.flagB);
        // If the lance is not valid this adds nothing, and the pay follows directly after flagB.
        mixSubRecord(s.spawnContext);
        // The casts fix the type handed to the hasher at 32 bits, independent of how the three
        // fields are declared.
        h.mixValue(static_cast<std::int32_t>(s.pay));
        h.mixValue(static_cast<std::int32_t>(s.salvagePercent));
        h.mixValue(static_cast<std::int32_t>(s.advancePercent));
    }

    void mixSubRecord(const OppositionRoster& r) {
        if (!r.present)
            return;
        h.mixTag(kTagRoster);
        h.mixText(r.sourceTag);
        // Both optionals mix their presence before their value, so a missing context and a context
        // of zero remain different.
        h.mixValue(r.specialContext.has_value());
        if (r.specialContext)
            h.mixValue(*r.specialContext);
        h.mixValue(r.missionSelector.has_value());
        if (r.missionSelector)
            h.mixValue(*r.missionSelector);
        h.mixValue(r.present);
        h.mixValue(r.proven);
        h.mixValue(r.ordered);
        h.mixValue(r.spawned);
        mixList(h, r.entries, [&](const OppositionRosterEntry& e) {
            // Cast to an unsigned byte here, while the slot list below passes its droskTypeId in
            // the declared type. The two lines are not interchangeable, because each is part of
            // the existing sequence.
            h.mixValue(static_cast<std::uint8_t>(e.droskTypeId));
            h.mixText(e.presetId);
            h.mixValue(e.count);
        });
        mixList(h, r.slots, [&](const OppositionRosterSlot& e) {
            h.mixValue(e.index);
            h.mixValue(e.droskTypeId);
            h.mixText(e.presetId);
            h.mixValue(e.originalSlot);
            h.mixValue(e.ordinal);
        });
    }

    // Slots have no tag and no early return: an invalid one still mixes its label, index and pose.
    // The list count and the position within the list are what identify it.
    void mixSubRecord(const PlacementSlot& p) {
        h.mixValue(p.valid);
        h.mixText(p.label);
        h.mixValue(p.index);
        digestMixPose(h, p.pose);
        h.mixReal(p.cellX);
        h.mixReal(p.cellZ);
        h.mixValue(p.rawValid);
        // The raw pair is skipped when its flag is clear, so stale raw coordinates do not count.
        // The flag itself has already been mixed, which keeps a missing pair apart from a pair of
        // zeros.
        if (p.rawValid != 0) {
            h.mixValue(p.rawX);
            h.mixValue(p.rawY);
        }
    }

    // Makes no presence test of its own. The caller checks present first; calling this directly
    // for an absent transform would add the tag and its unused fields.
    void mixSubRecord(const DedicatedTransform& d) {
        h.mixTag(kTagObjectivePlacement);
        h.mixText(d.tag);
        h.mixValue(d.side);
        h.mixValue(d.mode);
        h.mixValue(d.bank);
        h.mixValue(d.fileOffset);
        h.mixValue(d.recordA);
        h.mixValue(d.recordB);
        digestMixPose(h, d.pose);
        h.mixReal(d.cellX);
        h.mixReal(d.cellZ);
    }

    void mixSubRecord(const PlacementDiagnostic& p) {
        if (p.valid == 0)
            return;
        h.mixTag(kTagPlacement);
        h.mixText(p.sourceTag);
        h.mixValue(p.scenarioIndex);
        h.mixValue(p.catalogIdKnown);
        h.mixValue(p.briefingIdKnown);
        h.mixValue(p.catalogId);
        h.mixValue(p.missionNumber);
        h.mixValue(p.missionRow);
        h.mixValue(p.directSelector);
        h.mixValue(p.extendedRow);
        h.mixValue(p.directRow);
        h.mixText(p.selectorKindText);
        h.mixValue(p.variantByte);
        mixTexts(h, p.tileStems);
        h.mixValue(p.playerMode);
        h.mixValue(p.opposingMode);
        h.mixValue(p.playerBank);
        h.mixValue(p.opposingBank);
        h.mixValue(p.objectiveSlotKnown);
        h.mixValue(p.objectiveSlot);
        h.mixText(p.objectiveOwner);
        digestMixPose(h, p.playerStart);
        // Player slots come before opposing ones, each list with its own count, so moving a slot
        // from the end of one list to the start of the other changes the digest.
        mixList(h, p.playerSlots, [&](const PlacementSlot& s) { mixSubRecord(s); });
        mixList(h, p.opposingSlots, [&](const PlacementSlot& s) { mixSubRecord(s); });
        if (p.dedicatedTransform.present != 0)
            mixSubRecord(p.dedicatedTransform);
        // The salvage rules' setup value has no place in the digest.
    }

    void mixSubRecord(const MissionObjective& o) {
        if (!o.active)
            return;
        h.mixTag(kTagObjective);
        h.mixText(o.kindWord);
        h.mixText(o.provenanceTag);
        h.mixText(o.boundEntity);
        // These fields, bound included, enter only when semanticFlag is set. A change to bound on
        // an objective without the flag goes unseen by the digest.
        if (o.semanticFlag) {
            h.mixTag(kTagIntent);
            h.mixValue(o.semanticKind);
            h.mixText(o.structureName);
            h.mixText(o.semanticTag);
            h.mixValue(o.bound);
        }
        h.mixValue(o.transformProven);
        h.mixValue(o.activeObjectProven);
        h.mixValue(o.semanticsProven);
        h.mixValue(o.damagePolicyProven);
        h.mixValue(o.damageSuppressed);
        h.mixValue(o.depletionPolicyProven);
        h.mixValue(o.depletionWins);
        h.mixValue(o.depletionLoses);
        h.mixValue(o.selectorValue);
        // The damage block opens as soon as one of the four differs from its rest state. A
        // maxDamage of 40 with damage 0 opens it, while an objective with all four at rest mixes
        // neither tag nor zeros.
        if (o.maxDamage > 0 || o.damage > 0 || o.depleted || o.lastAttackerId != 0) {
            h.mixTag(kTagObjectiveDamage);
            h.mixValue(o.damage);
            h.mixValue(o.maxDamage);
            h.mixValue(o.depleted);
            h.mixValue(asUnsigned(o.lastAttackerId));
        }
        digestMixPose(h, o.position);
        h.mixReal(o.placementA);
        h.mixReal(o.placementB);
        if (o.model.placed) {
            h.mixTag(kTagModel);
            h.mixText(o.model.visualSource);
            h.mixText(o.model.modelFile);
            h.mixValue(o.model.modelRecord);
            h.mixText(o.model.axisOrder);
            h.mixReal(o.model.scale);
            // The visual flags count only as set or clear, so the model section does not react to
            // which non-zero value they hold.
            h.mixValue(o.model.visualFlagA != 0);
            h.mixValue(o.model.visualFlagB != 0);
        }
    }

    void mixSubRecord(const RetrievalContactState& r) {
        if (!r.active)
            return;
        h.mixTag(kTagRetrieval);
        // Necessarily true at this point because of the return above, but still part of the byte
        // sequence, so removing it would change existing digests.
        h.mixValue(r.active);
        h.mixValue(r.phase);
        h.mixText(r.tag);
        digestMixPose(h, r.point);
        h.mixValue(asUnsigned(r.contactEntityId));
        h.mixReal(r.radius);
        h.mixValue(r.contactTick);
    }

    // Used in two places: for the record a combatant holds and for the one carried inside a fire
    // event. A field added here therefore affects both, and an invalid record is silent in both.
    void mixSubRecord(const StationaryFireRecord& s) {
        if (!s.valid)
            return;
        h.mixTag(kTagStationaryFire);
        h.mixValue(s.decisionNumber);
        h.mixValue(s.updateNumber);
        h.mixValue(s.tick);
        h.mixValue(s.fireTick);
        h.mixValue(asUnsigned(s.combatantId));
        // Written as an explicit byte of 1 or 0, so the type passed to the hasher does not follow
        // the declaration of singleTarget.
        h.mixValue(static_cast<std::uint8_t>(s.singleTarget ? 1 : 0));
        h.mixValue(asUnsigned(s.targetId));
        h.mixValue(asUnsigned(s.weaponId));
        h.mixValue(s.code);
        h.mixReal(s.targetDistance);
        h.mixValue(s.readyWeapons);
        h.mixValue(s.longestRange);
        h.mixReal(s.reach);
        h.mixValue(s.targetNearest);
        h.mixValue(s.allAligned);
        h.mixValue(s.laneFlagC);
        h.mixValue(s.laneFlagD);
        h.mixValue(s.distanceKnown);
        h.mixValue(s.shooterAngle);
        h.mixValue(s.bearing);
        h.mixValue(s.bearingOffset);
        h.mixValue(s.arcLimit);
        h.mixValue(s.pitchAngle);
        h.mixValue(s.pitchAngleCopy);
        h.mixValue(s.pitchTolerance);
        h.mixValue(s.pitchOk);
        h.mixValue(asUnsigned(s.friendlyId));
        h.mixReal(s.friendlyDistance);
        h.mixValue(s.friendlyFlagA);
        h.mixValue(s.friendlyFlagB);
        h.mixReal(s.minRange);
        h.mixReal(s.maxRange);
        h.mixValue(s.rangeFlag);
        h.mixValue(static_cast<std::int16_t>(s.bestDamage));
        h.mixValue(s.band);
        h.mixValue(s.toHitNumber);
        h.mixValue(s.roll);
        h.mixValue(s.hit);
        h.mixValue(s.arc);
        h.mixValue(s.locationRoll);
        h.mixValue(s.section);
        h.mixValue(s.fireFlagA);
        h.mixValue(s.fireFlagB);
        h.mixText(s.tag);
    }

    // Serves the last fire event, the list of events and the launch event inside a projectile.
    // Each valid event brings its own tag; an invalid one adds nothing, though a list that holds
    // it still counts it.
    void mixSubRecord(const FireEvent& e) {
        if (!e.valid)
            return;
        h.mixTag(kTagShot);
        h.mixValue(e.eventId);
        h.mixValue(e.tick);
        h.mixValue(e.shooterId);
        h.mixValue(e.weaponId);
        h.mixValue(e.targetKind);
        h.mixValue(e.targetId);
        h.mixValue(e.targetProjectileId);
        h.mixValue(e.outcome);
        h.mixReal(e.distance);
        h.mixReal(e.weaponRange);
        h.mixValue(e.inRange);
        h.mixValue(e.solutionValid);
        h.mixValue(e.solutionClearLine);
        h.mixValue(e.solutionInArc);
        h.mixValue(e.gunnery);
        h.mixValue(e.toHitNumber);
        h.mixValue(e.roll);
        // For a shot without a valid stationary record this adds nothing, and hit comes straight
        // after roll.
        mixSubRecord(e.stationaryFire);
        h.mixValue(e.hit);
        h.mixValue(e.locationMethod);
        h.mixValue(e.locationResolved);
        h.mixValue(e.hitSection);
        mixPoint(h, e.rayOrigin);
        mixPoint(h, e.rayDirection);
        mixPoint(h, e.impactPoint);
        h.mixValue(e.hitComponentId);
        h.mixValue(e.targetProfileFingerprint);
        h.mixValue(e.rayHit);
        h.mixValue(e.delivery);
        h.mixValue(e.projectileId);
        h.mixValue(e.deliveryTick);
        h.mixValue(e.damage);
        h.mixValue(e.clusterRoll);
        h.mixValue(e.clusterRolled);
        h.mixValue(e.deliveryFlag);
        h.mixValue(e.weaponDamage);
        h.mixValue(e.weaponHasDamage);
        h.mixValue(e.damageResult);
        h.mixValue(e.hitRegion);
        // The nine values go in as before, change and after for damage, armour and internal
        // structure in turn. A braced list in a range loop must hold a single type, so a field of
        // another type needs its own mixValue call, placed with care for the order.
        for (const std::int32_t v :
             {e.damageBefore, e.damageApplied, e.damageAfter, e.armourBefore, e.armourAbsorbed, e.armourAfter,
              e.internalBefore, e.internalAbsorbed, e.internalAfter})
            h.mixValue(v);
        h.mixValue(e.criticalRolled);
        // The same pattern for the critical-hit bytes. They are mixed whether or not
        // criticalRolled is set, so leftovers in them do influence the digest of a valid event.
        for (const std::uint8_t v : {e.criticalRoll, e.criticalsExpected, e.criticalsApplied,
                                     e.criticalTransfers, e.criticalKind, e.criticalIndex, e.criticalSection})
            h.mixValue(v);
        h.mixValue(e.postHitFlagA);
        h.mixValue(e.postHitFlagB);
        h.mixValue(e.postHitFlagC);
        h.mixValue(e.postHitFlagD);
        h.mixValue(e.postHitValue);
        h.mixText(e.provenance);
    }

    void mixSubRecord(const ImpactEffect& e) {
        if (!e.valid)
            return;
        h.mixTag(kTagImpact);
        h.mixValue(e.eventId);
        h.mixValue(e.tick);
        h.mixValue(e.shooterId);
        h.mixValue(e.weaponId);
        h.mixValue(e.targetKind);
        h.mixValue(e.targetId);
        h.mixValue(e.projectileId);
        h.mixValue(e.delivery);
        h.mixValue(e.kind);
        mixPoint(h, e.point);
    }

    // An inactive projectile contributes none of its fields, yet the list around it still counts
    // it. Removing a dead entry from the vector therefore changes the digest, even though the
    // entry itself was silent.
    void mixSubRecord(const Projectile& p) {
        if (!p.active)
            return;
        h.mixTag(kTagProjectile);
        h.mixValue(p.id);
        h.mixValue(p.launchTick);
        h.mixValue(p.shooterId);
        h.mixValue(p.weaponId);
        h.mixText(p.weaponName);
        digestMixPose(h, p.shooterPose);
        h.mixReal(p.torsoYaw);
        mixPoint(h, p.mountPoint);
        h.mixValue(p.mountValid);
        h.mixValue(p.mountFlagB);
        h.mixValue(p.targetKind);
        h.mixValue(p.targetId);
        h.mixValue(p.bound);
        mixPoint(h, p.segmentStart);
        mixPoint(h, p.position);
        mixPoint(h, p.direction);
        mixPoint(h, p.boundOffset);
        h.mixValue(static_cast<std::int8_t>(p.projectileKind));
        h.mixValue(p.speed);
        h.mixValue(p.lifetime);
        h.mixValue(p.lifeLeft);
        h.mixValue(p.damageCode);
        h.mixValue(p.profileRecord);
        h.mixReal(p.launchOffset);
        h.mixValue(p.launchOffsetFlag);
        h.mixReal(p.substepCarry);
        h.mixReal(p.lifeCarry);
        h.mixValue(p.boundCopy);
        h.mixValue(p.boundCopyFlag);
        h.mixValue(p.profileDigest);
        h.mixValue(p.profileFlag);
        h.mixValue(p.interceptable);
        // The event that launched the projectile is nested here with its own tag when valid, so a
        // shot in flight keeps influencing the digest after it has left the snapshot's event list.
        mixSubRecord(p.launchEvent);
        h.mixText(p.provenance);
    }

    // Has neither tag nor presence test, because its two callers decide: an order block by
    // comparing itself with a default one, a pending command by its hasOrder flag.
    void mixSubRecord(const CommandOrder& o) {
        h.mixValue(asUnsigned(o.orderSubjectId));
        h.mixValue(asUnsigned(o.orderIssuerId));
        h.mixValue(o.orderTick);
        h.mixValue(o.orderCommand);
        h.mixValue(o.orderTargetMode);
        h.mixValue(asUnsigned(o.orderTargetId));
        for (const double v : o.orderValues)
            h.mixReal(v);
    }

    // Presence is judged by comparison with a default block instead of a flag. One differing
    // field, such as engagedTick, brings in the whole section, and a block put back to its
    // defaults digests as if no order had been given.
    void mixSubRecord(const OrderBlock& b) {
        if (b == OrderBlock{})
            return;
        h.mixTag(kTagOrders);
        h.mixValue(b.orderCount);
        mixSubRecord(b.order);
        h.mixValue(b.orderTick);
        h.mixValue(b.aiStatus);
        h.mixValue(b.aiStatusDetail);
        h.mixValue(b.engaged);
        h.mixValue(b.engagedTick);
        h.mixValue(b.nearOrderPoint);
        h.mixValue(b.nearOrderPointTick);
        h.mixValue(b.targetLostTick);
    }

    // The whole section depends on aiActive. Plans, waypoints and counters left behind by an
    // inactive controller are ignored, so they need no clearing for two digests to agree.
    void mixSubRecord(const ReplacementAiState& a) {
        if (!a.aiActive)
            return;
        h.mixTag(kTagReplacementAi);
        h.mixValue(a.aiActive);
        h.mixValue(a.aiRole);
        h.mixValue(a.aiDecisionCount);
        h.mixValue(a.aiLastUpdateTick);
        h.mixValue(a.teamRank);
        h.mixValue(a.teamSize);
        digestMixPose(h, a.anchor);
        digestMixPose(h, a.goal);
        h.mixValue(a.planKind);
        // Target, weapon and threat ids pass through asUnsigned in this section, so an id of -1 is
        // mixed as 4294967295.
        h.mixValue(asUnsigned(a.planTargetId));
        h.mixValue(asUnsigned(a.plannedWeaponId));
        h.mixReal(a.engageDistance);
        h.mixValue(a.aiPhase);
        h.mixValue(a.stuckCount);
        h.mixValue(a.evadeTicks);
        h.mixValue(a.evadeCount);
        h.mixReal(a.bestDistance);
        digestMixPose(h, a.waypoint);
        h.mixValue(a.pathActive);
        h.mixValue(a.pathCount);
        h.mixValue(a.pathFailures);
        h.mixValue(a.nextPathTick);
        h.mixValue(a.collided);
        h.mixValue(a.planBlockedByFriendly);
        h.mixValue(a.planLineBlocked);
        h.mixValue(a.planInArc);
        h.mixReal(a.planBearingError);
        h.mixValue(a.planNextFireTick);
        h.mixValue(a.targetHoldUntil);
        h.mixValue(a.nextTorsoStepTick);
        h.mixValue(a.opportunityTarget);
        h.mixValue(a.turnToTarget);
        h.mixValue(a.strafing);
        h.mixValue(a.strafeSide);
        h.mixValue(a.nextStrafeSideCheck);
        digestMixPose(h, a.strafePoint);
        h.mixValue(a.atGoal);
        h.mixValue(a.atGoalTick);
        h.mixValue(a.guardReleased);
        h.mixValue(asUnsigned(a.retaliationTargetId));
        h.mixValue(a.retaliationUntilTick);
        h.mixValue(a.retreating);
        h.mixValue(asUnsigned(a.retreatThreatId));
        digestMixPose(h, a.retreatPoint);
    }

    // Clear and stepCount are cast to unsigned 16 bits and walked is reduced to a flag. There is
    // no presence test, so a live object mixes its first and its latest probe even if neither has
    // run.
    void mixProbe(const ProbeSummary& p) {
        h.mixValue(static_cast<std::uint16_t>(p.clear));
        h.mixValue(p.walked != 0);
        h.mixValue(static_cast<std::uint16_t>(p.stepCount));
    }

    // Covers the record that the slot placement creates, together with the state its later updates
    // fill in. Without a valid record the combatant's digest goes straight on to the animation
    // clock.
    void mixSubRecord(const OriginalLiveObject& o) {
        if (!o.valid)
            return;
        h.mixTag(kTagLiveObject);
        h.mixText(o.tag);
        h.mixValue(o.slot);
        h.mixValue(o.side);
        h.mixValue(o.commandWord);
        // The image goes in byte by byte with no length before it, so a change in its size would
        // shift what follows.
        for (const std::uint8_t b : o.image)
            h.mixValue(b);
        h.mixValue(o.x);
        h.mixValue(o.y);
        h.mixValue(o.z);
        // The order here is the digest's own: driftZ comes before driftY, unlike the x, y, z order
        // of the position just above. Sorting the list would change the results.
        for (const std::int16_t v : {o.pitch, o.roll, o.heading, o.pitchStep, o.rollStep, o.turnStep,
                                     o.driftX, o.driftZ, o.driftY, o.speed})
            h.mixValue(v);
        h.mixValue(static_cast<std::uint16_t>(o.stopLatch));
        h.mixValue(o.onSceneRecord);
        // The scene record and face count only while the object is on one. The flag is mixed in
        // both cases, so being on record 0 differs from being on none.
        if (o.onSceneRecord) {
            h.mixValue(o.sceneRecord);
            h.mixValue(o.sceneFace);
        }
        h.mixValue(o.moved);
        h.mixValue(o.started);
        // The values of the first update and those of the latest one are mixed as two runs of the
        // same shape: status, target id, target slot, probe, the two scores, invariant, tick.
        // Being untagged, they are told apart by position, and the first run must stay in front.
        h.mixValue(o.firstMoved);
        h.mixValue(o.firstStatus);
        h.mixValue(asUnsigned(o.firstTargetId));
        h.mixValue(o.firstTargetSlot);
        mixProbe(o.firstProbe);
        h.mixValue(o.firstOwnScore);
        h.mixValue(o.firstTargetScore);
        h.mixValue(o.firstWinnerInvariant);
        h.mixValue(o.firstUpdateTick);
        h.mixValue(o.updateCount);
        h.mixValue(o.pipelineStatus);
        h.mixValue(asUnsigned(o.targetId));
        h.mixValue(o.targetSlot);
        mixProbe(o.probeSummary);
        h.mixValue(o.ownScore);
        h.mixValue(o.targetScore);
        h.mixValue(o.winnerInvariant);
        h.mixValue(o.lastUpdateTick);
        h.mixValue(o.poseCheckPassed);
        h.mixValue(o.poseCheckDetail);
        h.mixValue(o.moveCount);
        h.mixValue(o.lastMoveTick);
    }

    void mixSubRecord(const RosterIdentity& i) {
        h.mixValue(i.team);
        h.mixValue(i.houseKnown);
        // The index is taken only when the house is known. The originalSlot below follows the same
        // rule, so an unknown slot is not confused with slot 0.
        if (i.houseKnown)
            h.mixValue(i.houseIndex);
        h.mixText(i.houseName);
        h.mixText(i.sourceTag);
        h.mixText(i.entityId);
        h.mixValue(i.originalSlotKnown);
        if (i.originalSlotKnown)
            h.mixValue(i.originalSlot);
        // A skill of 1 is the silent default. A gunnery of 3 adds the tag and 3, and 0 also counts
        // as a departure; changing the default would alter digests on both sides of it. Piloting
        // follows the same rule with a text as its marker.
        if (i.gunnery != 1) {
            h.mixTag(kTagGunnery);
            h.mixValue(i.gunnery);
        }
        if (i.piloting != 1) {
            h.mixText("piloting_skill_v1");
            h.mixValue(i.piloting);
        }
    }

    void mixSubRecord(const CombatantWeapon& w) {
        h.mixValue(asUnsigned(w.id));
        // The marker sits right after the id and appears only for members of the group, so a
        // weapon outside it mixes exactly its plain fields and no false flag.
        if (w.groupMember)
            h.mixWord(kWordGroupMember);
        h.mixValue(w.slot);
        h.mixText(w.weaponId);
        h.mixText(w.label);
        h.mixText(w.location);
        h.mixValue(w.rangeClass);
        h.mixValue(w.damageLevel);
        h.mixValue(w.functional);
        h.mixValue(w.usesAmmunition);
        h.mixValue(w.ammunitionKind);
        h.mixValue(w.ammunitionAvailable);
        h.mixValue(w.ammunitionCount);
        h.mixValue(w.cooldownRemaining);
        h.mixValue(w.cooldownTicks);
        h.mixValue(w.cooldownTenths);
        h.mixValue(w.hasCooldown);
        h.mixValue(w.cooldownFlagB);
        h.mixValue(w.damage);
        h.mixValue(w.hasDamage);
        h.mixValue(w.heat);
        h.mixValue(w.hasHeat);
        h.mixValue(w.criticalSlots);
        h.mixValue(w.hasCriticalSlots);
        h.mixValue(w.minimumRange);
        h.mixValue(w.shortRange);
        h.mixValue(w.mediumRange);
        h.mixValue(w.longRange);
        h.mixValue(w.hasLongRange);
        h.mixReal(w.maxRange);
        h.mixValue(w.hasProjectile);
        h.mixValue(w.projectileKind);
        // The projectile values carry no count, and they are mixed even when hasProjectile is
        // false.
        for (const std::uint16_t v : w.projectileValues)
            h.mixValue(v);
        h.mixValue(w.projectileEnabled);
        h.mixValue(w.status);
        h.mixValue(w.selected);
        h.mixValue(w.shotsFired);
    }

    void mixWeaponState(const CombatantSnapshot& c) {
        // The section is dropped only when all of these are at zero and there are no weapons. The
        // selected weapon, the group-fire mode and the last-trigger fields do not open it, so with
        // the rest at zero a change in them alone does not show.
        if (c.cooldownTicks == 0 && c.shotsFired == 0 && c.hitsScored == 0 && c.lastTargetId == 0 &&
            c.lastHitRegion == 0 && c.lastAttackerId == 0 && c.weapons.empty())
            return;
        h.mixTag(kTagWeapons);
        h.mixValue(c.cooldownTicks);
        h.mixValue(c.shotsFired);
        h.mixValue(c.hitsScored);
        h.mixValue(asUnsigned(c.lastTargetId));
        h.mixValue(c.lastHitRegion);
        h.mixValue(asUnsigned(c.lastAttackerId));
        h.mixValue(asUnsigned(c.selectedWeaponId));
        // The group-fire word is mixed only when the mode is on. It lies between the selected
        // weapon and the last trigger, a different place from the per-weapon group word.
        if (c.groupFireMode)
            h.mixWord(kWordGroupFire);
        h.mixValue(c.lastTriggerTick);
        h.mixValue(c.lastTriggerWeaponId);
        h.mixValue(c.lastTriggerFired);
        mixList(h, c.weapons, [&](const CombatantWeapon& w) { mixSubRecord(w); });
    }

    void mixSubRecord(const HeatState& s) {
        if (!s.heatEnabled)
            return;
        h.mixTag(kTagHeat);
        h.mixValue(s.heat);
        h.mixReal(s.heatSubstepCarry);
        h.mixValue(s.heatSubsteps);
        h.mixValue(s.overheated);
        h.mixValue(s.overheatChangeTick);
        h.mixValue(s.weaponHeatThisTick);
        h.mixValue(s.jumpHeatThisTick);
        h.mixValue(s.jumpHeatTick);
        h.mixValue(s.movementHeatThisTick);
        h.mixValue(s.movementHeatTick);
        h.mixValue(s.engineHeatThisTick);
        h.mixValue(s.engineHeatTick);
        h.mixValue(s.dissipatedThisTick);
        h.mixValue(s.dissipatedTick);
        h.mixValue(s.dissipationMultiplier);
        // The first flag goes in with its stored value and the later ones only as zero or
        // non-zero. The index 0 requires the container to hold at least one element.
        h.mixValue(s.fixedFlags[0]);
        for (std::size_t i = 1; i < s.fixedFlags.size(); ++i)
            h.mixValue(s.fixedFlags[i] != 0);
    }

    void mixSubRecord(const CriticalSystemEffects& e) {
        if (!e.valid)
            return;
        h.mixTag(kTagCriticalEffects);
        h.mixValue(e.sensorsLevel);
        h.mixValue(e.gyrosLevel);
        h.mixValue(e.engineLevel);
        h.mixValue(e.lifeSupportLevel);
        h.mixValue(e.displayVisibleA);
        h.mixValue(e.displayVisibleB);
        h.mixValue(e.sensorsWorkingA);
        h.mixValue(e.sensorsWorkingB);
        h.mixReal(e.speedFactor);
        h.mixValue(e.immobilised);
        h.mixValue(e.engineDestroyed);
        h.mixValue(e.lifeSupportDestroyed);
        h.mixValue(e.engineHeat);
        // The word is split into two yes-or-no answers, its low byte and the bits above it. A
        // value of 0x0001 gives true and false, 0x0100 gives false and true, and 0x0001 and 0x0002
        // cannot be told apart.
        h.mixValue((e.fixedWord & 0xFFu) != 0);
        h.mixValue((e.fixedWord >> 8) != 0);
        h.mixValue(e.fixedByte != 0);
    }

    // Only a combatant with worsening set contributes; old counts and levels are left out
    // otherwise.
    void mixSubRecord(const WorseningRecord& w) {
        if (!w.worsening)
            return;
        h.mixTag(kTagWorsening);
        h.mixValue(w.countCopy);
        h.mixValue(w.lastWorseningTick);
        h.mixValue(w.systemIndex);
        h.mixValue(w.oldLevel);
        h.mixValue(w.newLevel);
    }

    void mixSubRecord(const CatalogComponentProjection& p) {
        if (!p.valid)
            return;
        h.mixTag(kTagComponents);
        h.mixText(p.tag);
        h.mixValue(p.destroyed);
        h.mixValue(p.mobilityOk);
        h.mixValue(p.cockpitOk);
        h.mixValue(p.weaponsOk);
        h.mixValue(p.jumpJetsOk);
        // Groups are mixed in list order, and each ends with its own counted list of component
        // ids. That inner count keeps the ids of one group from running into the next group's key.
        mixList(h, p.groups, [&](const ComponentStatusGroup& g) {
            h.mixText(g.key);
            h.mixText(g.label);
            h.mixValue(g.kind);
            h.mixValue(g.status);
            h.mixValue(g.hitCount);
            h.mixValue(g.hitThreshold);
            h.mixValue(g.lostWithWalker);
            h.mixValue(g.secondFlag);
            mixInts(h, g.componentIds);
        });
    }

    void mixSubRecord(const CombatantSnapshot& c);
    void mixTerrain(const TerrainLayout& t);
    void mixEye(const EyePose& e);
};

// Has no presence test: the id and the basic state go in for each combatant. Optional sections are
// placed between the fixed fields, so where a section stands matters as much as its tag.
void SnapshotHasher::mixSubRecord(const CombatantSnapshot& c) {
    h.mixValue(asUnsigned(c.id));
    h.mixText(c.presetId);
    // Either condition is enough, so a fingerprint left without a bound profile still shows up,
    // together with the false flag.
    if (c.hitProfileBound || c.hitProfileFingerprint != 0) {
        h.mixTag(kTagHitGeometry);
        h.mixValue(c.hitProfileBound);
        h.mixValue(c.hitProfileFingerprint);
    }
    h.mixValue(c.isPlayer);
    mixSubRecord(c.identity);
    mixPoint(h, c.position);
    h.mixReal(c.heading);
    h.mixReal(c.throttle);
    h.mixReal(c.turn);
    h.mixReal(c.targetSpeed);
    h.mixReal(c.speed);
    h.mixValue(c.aimYawSteps);
    h.mixReal(c.torsoYaw);
    h.mixValue(c.aimPitchSteps);
    // Mouse aim is marked by a text where other sections use a numeric tag. With it off, the yaw,
    // pitch and zoom are ignored even if they still hold values.
    if (c.mouseAim) {
        h.mixText("mouse_look");
        h.mixReal(c.mouseYaw);
        h.mixReal(c.mousePitch);
        h.mixValue(c.zoomFactor);
    }
    // Level ground with no contact and no pitch stays silent. Once one of the four differs, the
    // whole group goes in, including pitchSubstepSeconds, which does not open the section by
    // itself.
    if (nonZeroReal(c.groundHeight) || c.terrainPitch != 0 || c.terrainPitchRate != 0 ||
        c.terrainContact.has_value()) {
        h.mixText("original_ridge");
        h.mixReal(c.groundHeight);
        h.mixValue(c.terrainPitch);
        h.mixValue(c.terrainPitchRate);
        h.mixReal(c.pitchSubstepSeconds);
        // A missing contact is mixed as all one bits, since 0 may be a real contact. Contact 7 at
        // level 2 gives 7 and 2, contact 7 without a level gives 7 and 255, and no contact gives
        // all ones and 255 even if a level is still stored.
        h.mixWord(c.terrainContact.value_or(~std::uint64_t{0}));
        h.mixValue(c.terrainContact ? c.terrainContactLevel.value_or(255) : std::uint8_t{255});
    }
    h.mixValue(c.clampedThisTick);
    // A positive radius alone opens this section, so a combatant with a collision body carries it
    // from the start, before it has touched anything.
    if (c.collisionRadius > 0.0 || c.collidedThisTick || c.collisionCount != 0 ||
        c.collisionEventCooldown != 0) {
        h.mixTag(kTagContact);
        h.mixValue(c.collidedThisTick);
        h.mixValue(c.collisionCount);
        h.mixValue(c.lastCollisionTick);
        h.mixValue(c.collisionEventCooldown);
        h.mixReal(c.collisionRadius);
    }
    if (c.aiState != 0 || c.aiTargetKind != 0 || c.aiTargetId != 0) {
        h.mixTag(kTagAiDiagnostic);
        h.mixValue(c.aiState);
        h.mixValue(c.aiTargetKind);
        h.mixValue(asUnsigned(c.aiTargetId));
        digestMixPose(h, c.aiTargetPose);
        h.mixReal(c.aiTargetDistance);
    }
    mixSubRecord(c.replacementAi);
    mixSubRecord(c.orders);
    // The jump controller's state is gated by aiFlight alone. Of the destination only x and z are
    // taken, so a change in its y does not reach the digest.
    if (c.aiFlight) {
        h.mixText("ai_jump_v1");
        h.mixValue(c.jumpState);
        h.mixValue(c.takeoffReason);
        h.mixValue(c.jumpPhase);
        h.mixValue(c.jumpPhaseCounter);
        h.mixReal(c.flightSubstepSeconds);
        h.mixValue(c.jumpFuel16);
        h.mixValue(c.verticalSpeed16);
        h.mixValue(c.forwardSpeed16);
        h.mixValue(c.turnRate16);
        h.mixValue(c.flightFlagsSum);
        h.mixValue(c.takeoffRolls);
        h.mixValue(c.takeoffs);
        h.mixValue(c.landings);
        h.mixValue(c.lastTakeoffRoll);
        h.mixValue(static_cast<std::uint8_t>(c.aiMoveIntent ? 1 : 0));
        h.mixValue(static_cast<std::uint8_t>(c.aiPathBlocked ? 1 : 0));
        h.mixValue(c.aiMoveCode);
        h.mixReal(c.aiDestination.x);
        h.mixReal(c.aiDestination.z);
    }
    // The section can open on cadence or update count while the fire record is still invalid. The
    // nested call then adds nothing and the section consists of the tag and two values.
    if (nonZeroReal(c.aiCadence) || c.aiUpdateCount != 0 || c.stationaryFire.valid) {
        h.mixTag(kTagStationaryAi);
        h.mixReal(c.aiCadence);
        h.mixValue(c.aiUpdateCount);
        mixSubRecord(c.stationaryFire);
    }
    mixSubRecord(c.liveObject);
    h.mixValue(c.animationClockMs);
    h.mixValue(c.deathAnimation);
    h.mixValue(c.jumpReady);
    h.mixValue(c.thrustHold);
    h.mixValue(c.forwardThrust);
    h.mixValue(c.airborne);
    h.mixValue(c.hardLanding);
    h.mixValue(c.landingFall);
    const PostureState& p = c.posture;
    // The posture state itself does not open the section; an attempt to stand, a fall or a running
    // animation does. With all three at zero, a different state value goes unseen here.
    if (p.standAttempts != 0 || p.fallCount != 0 || p.animation != 0) {
        h.mixText("posture_v1");
        h.mixValue(p.state);
        h.mixValue(p.animation);
        h.mixValue(p.frame);
        h.mixValue(p.changeTick);
        h.mixValue(p.standAttempts);
        h.mixValue(p.fallCount);
        h.mixValue(p.lastRoll);
        h.mixValue(p.leftLegLandingDamage);
        h.mixValue(p.rightLegLandingDamage);
    }
    h.mixReal(c.jumpFuel);
    h.mixReal(c.maxJumpFuel);
    h.mixReal(c.jumpFuelReserve);
    h.mixReal(c.verticalSpeed);
    h.mixReal(c.jumpImpulseLeft);
    h.mixReal(c.landingSpeed);
    h.mixValue(c.status);
    h.mixValue(c.keepActive);
    h.mixValue(c.carriedFlagB != 0);
    // The calls from here to worsening each make their own test and may add nothing. Their order
    // is still fixed, because two or more of them can be present together.
    mixWeaponState(c);
    mixSubRecord(c.heat);
    mixSubRecord(c.criticalEffects);
    mixSubRecord(c.worsening);
    h.mixText(c.visualStateName);
    h.mixText(c.animationName);
    h.mixValue(c.dying);
    // The three id lists are untagged and mixed in the order in which they are stored. The same
    // ids in another order give another digest, so whoever fills the lists has to keep a stable
    // order.
    mixInts(h, c.destroyedComponentIds);
    mixInts(h, c.hiddenComponentIds);
    mixInts(h, c.removedComponentIds);
    mixSubRecord(c.components);
    // Hands over the running hasher, so the mech state is mixed in place and becomes part of this
    // sequence; a change in that function changes the snapshot digests too.
    digestDetailedMechState(h, c.damageState);
    // Untracked ammunition is left out entirely. When tracked, the pools go in without a count, so
    // the tag is the only sign of where they begin.
    if (c.ammunitionTracked) {
        h.mixTag(kTagAmmunition);
        for (const std::int32_t count : c.ammunition)
            h.mixValue(count);
    }
    // The entry state is digested separately and enters as a single word. No tag announces it, and
    // an invalid entry state leaves no trace.
    if (c.entryState.valid)
        h.mixWord(exactMechStateDigest(c.entryState));
}

// The active flag is mixed and not tested, so an inactive terrain still contributes its scenario,
// limits and tile names.
void SnapshotHasher::mixTerrain(const TerrainLayout& t) {
    h.mixValue(t.active);
    h.mixValue(t.scenarioIndex);
    h.mixValue(t.variant);
    digestMixOptionalInt(h, t.terrainTheme);
    // The same tag as in the campaign section, mixed on the same kind of test: a variantFlag of 1
    // leaves the mark and other values leave none.
    if (t.variantFlag == 1)
        h.mixTag(kTagBlackSky);
    h.mixReal(t.minX);
    h.mixReal(t.maxX);
    h.mixReal(t.minZ);
    h.mixReal(t.maxZ);
    // The grid is represented by its size, non-zero cell count and gridDigest; the cells are not
    // visited here. A change in the cells is noticed only if those summary values were brought up
    // to date beforehand.
    if (t.gridPresent) {
        h.mixTag(kTagGrid);
        h.mixText(t.gridTag);
        h.mixValue(t.gridWidth);
        h.mixValue(t.gridHeight);
        h.mixReal(t.gridCellSize);
        h.mixValue(t.gridNonZeroCells);
        h.mixValue(t.gridDigest);
    }
    // A count of zero suppresses the stored digest too, so an empty set of footprints looks the
    // same whatever its digest field holds. Surfaces below follow the same rule.
    if (t.footprintCount != 0) {
        h.mixTag(kTagFootprints);
        h.mixValue(t.footprintCount);
        h.mixValue(t.footprintDigest);
    }
    if (t.surfaceCount != 0) {
        h.mixTag(kTagSurfaces);
        h.mixValue(t.surfaceCount);
        h.mixValue(t.surfaceDigest);
    }
    if (t.sceneCatalogPresent) {
        h.mixTag(kTagSceneCatalog);
        h.mixText(t.sceneCatalogTag);
        h.mixValue(t.sceneRecordCount);
        h.mixValue(t.sceneObjectCount);
        h.mixValue(t.sceneQueryCount);
        h.mixValue(t.sceneCatalogDigest);
    }
    mixTexts(h, t.tileNames);
}

// An invalid eye is still mixed in full, with its flag first, so leftover coordinates in it do
// change the digest.
void SnapshotHasher::mixEye(const EyePose& e) {
    h.mixValue(e.valid);
    h.mixValue(asUnsigned(e.entityId));
    h.mixReal(e.x);
    h.mixReal(e.y);
    h.mixReal(e.z);
    h.mixReal(e.heading);
    h.mixReal(e.forwardOffset);
    h.mixReal(e.height);
    // Each pitch carries a name because zero pitches are skipped. With only mouseLookPitch at 0.1,
    // the name mouse_look_camera and 0.1 go in; without the name, the same angle in posturePitch
    // would give the same digest.
    const std::pair<const char*, double> pitches[] = {{"posture_camera", e.posturePitch},
                                                      {"mouse_look_camera", e.mouseLookPitch},
                                                      {"ridge_camera", e.ridgePitch}};
    for (const auto& [name, value] : pitches) {
        if (!nonZeroReal(value))
            continue;
        h.mixText(name);
        h.mixReal(value);
    }
}

namespace {

// Walks the snapshot once from the generator to the eye. Fields of its own are written through h
// and records through the hasher's overloads, both into the same state. The return copies that
// state out before the local hasher is destroyed.
FnvDigest mixedSnapshot(const BattleSnapshot& s) {
    SnapshotHasher hasher;
    FnvDigest& h = hasher.h;
    // The untouched default seed table mixes nothing, so a battle that never drew a number keeps
    // the digest it had before the generator section existed.
    if (!(s.rng == DroskRng{})) {
        h.mixTag(kTagGenerator);
        // Once the generator differs from its default, the seed words and both cursors are mixed
        // together. Two battles that agree in everything visible but have drawn a different number
        // of times therefore separate here.
        for (const std::uint16_t word : s.rng.words)
            h.mixValue(word);
        h.mixValue(s.rng.cursorA);
        h.mixValue(s.rng.cursorB);
    }
    h.mixValue(s.tick);
    h.mixValue(s.elapsedMs);
    // The mode is mixed only for mode 11 or when a rule tag is set. A snapshot in mode 9 with an
    // empty tag adds nothing here, so its mode does not show in this section.
    if (s.behaviourMode == 11 || !s.ruleTag.empty()) {
        h.mixTag(kTagRuleMode);
        h.mixValue(s.behaviourMode);
        h.mixText(s.ruleTag);
    }
    hasher.mixSubRecord(s.campaignSettings);
    hasher.mixSubRecord(s.opposition);
    hasher.mixTerrain(s.terrain);
    hasher.mixSubRecord(s.placement);
    hasher.mixSubRecord(s.objective);
    hasher.mixSubRecord(s.retrievalContact);
    hasher.mixSubRecord(s.boundary);
    hasher.mixSubRecord(s.outcome);
    // Distinct from the outcome just above: this one is gated by started, and both can be present
    // at once, so their order has to stay.
    if (s.pendingEnding.started) {
        const PendingEnding& p = s.pendingEnding;
        h.mixTag(kTagPendingEnding);
        h.mixValue(p.result);
        h.mixText(p.reason);
        h.mixValue(p.commanderKilled);
        h.mixValue(p.startTick);
        h.mixValue(p.endTick);
        h.mixValue(asUnsigned(p.entityId));
    }
    hasher.mixSubRecord(s.lastFireEvent);
    // An empty list adds neither tag nor count. With events present, the list opens with the same
    // tag that each valid event then mixes again for itself, and the last fire event before it is
    // mixed independently of the list.
    if (!s.fireEvents.empty()) {
        h.mixTag(kTagShot);
        mixList(h, s.fireEvents, [&](const FireEvent& e) { hasher.mixSubRecord(e); });
    }
    if (!s.impactEffects.empty()) {
        h.mixTag(kTagImpactList);
        mixList(h, s.impactEffects, [&](const ImpactEffect& e) { hasher.mixSubRecord(e); });
    }
    // Unlike the two lists above, the projectile list has no guard and no tag of its own, so its
    // zero count is mixed even when nothing is in flight.
    mixList(h, s.projectiles, [&](const Projectile& p) { hasher.mixSubRecord(p); });
    hasher.mixSubRecord(s.lastCollision);
    // Radar settings count only after the first change. With changeCount at 0, the enabled flag
    // and the range are ignored whatever they hold; the target scan below works the same way.
    if (s.radar.changeCount != 0) {
        h.mixTag(kTagRadar);
        h.mixValue(s.radar.enabled);
        h.mixValue(s.radar.rangeStep);
        h.mixValue(s.radar.range);
        h.mixValue(s.radar.changeCount);
        h.mixValue(s.radar.lastChangeTick);
    }
    // This tag is mixed unconditionally and the count follows, so even a snapshot with nothing
    // pending contains both.
    h.mixTag(kTagPendingOrders);
    mixList(h, s.pendingOrders, [&](const InputCommand& command) {
        h.mixValue(command.tick);
        h.mixValue(asUnsigned(command.combatantId));
        // The hasOrder flag is not mixed. A command without an order contributes its tick and
        // combatant id, and other content a command may carry is not looked at here.
        if (command.hasOrder)
            hasher.mixSubRecord(command.order);
    });
    if (s.targetScan.changeCount != 0) {
        h.mixTag(kTagScan);
        h.mixValue(s.targetScan.mode);
        h.mixValue(asUnsigned(s.targetScan.targetId));
        h.mixValue(s.targetScan.range);
        h.mixReal(s.targetScan.distance);
        h.mixValue(s.targetScan.changeCount);
        h.mixValue(s.targetScan.lastChangeTick);
    }
    // Combatants are mixed in vector order, not sorted by id, so the same walkers listed in a
    // different order produce a different digest.
    mixList(h, s.combatants, [&](const CombatantSnapshot& c) { hasher.mixSubRecord(c); });
    hasher.mixEye(s.eye);
    return h;
}

}  // namespace

// Nothing is cached: each call walks the whole snapshot again, so a caller that needs the value
// repeatedly should keep it.
std::uint64_t snapshotDigest(const BattleSnapshot& snapshot) {
    return mixedSnapshot(snapshot).value();
}

// Makes a second full pass if called beside snapshotDigest, and takes the hasher's byte tally in
// place of its value. Two snapshots can agree in this number and still differ in content.
std::uint64_t snapshotDigestBytes(const BattleSnapshot& snapshot) {
    return mixedSnapshot(snapshot).mixedBytes();
}

}  // namespace qz::battle
