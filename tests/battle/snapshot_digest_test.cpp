/*
 * Pins down the byte stream behind a snapshot's digest. The mixing primitives are checked against
 * a separate hash over literal bytes, and an empty snapshot against a hand-written run of words.
 * The other tests take the digest of one battle snapshot, alter a field and compare: a field that
 * belongs to the digest must change it, and a field left out must not.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "battle/battle_runtime.h"
#include "battle/runtime_abi.h"
#include "battle/snapshot_digest.h"
#include "tests/support/battle_launch_builder.h"

namespace {

using qz::FnvDigest;
using qz::battle::BattleSnapshot;
using qz::battle::snapshotDigest;

// FNV-1a over 64 bits: XOR the byte in, then multiply by the prime, wrapping modulo 2^64. Written
// out here instead of calling FnvDigest, so that an error there cannot hide in the expected value.
// A zero byte still multiplies the state, so a missing or extra zero shows up.
std::uint64_t fnvOfBytes(std::initializer_list<std::uint8_t> bytes) {
    std::uint64_t state = 0xcbf29ce484222325ull;
    for (const std::uint8_t b : bytes) {
        state ^= b;
        state *= 0x100000001b3ull;
    }
    return state;
}

// The player comes from the config's defaults and lands at index 0, the opponent at index 1; the
// change lists below rely on this. Returned by value, so the snapshot outlives the local runtime.
BattleSnapshot battleSnapshot() {
    qz::battle::BattleLaunchConfig c;
    c.opposingRoster.push_back(testsupport::rosterEntry("castovane", 1, 20000.0, 10000.0, -2.0));
    const qz::battle::BattleRuntime runtime(c, qz::battle::battleRuntimeAbiTag());
    return runtime.initialSnapshot();
}

TEST(SnapshotDigest, PrimitivesMixTheirDocumentedBytes) {
    FnvDigest empty;
    qz::battle::digestMixString(empty, "");
    EXPECT_EQ(empty.value(), fnvOfBytes({0, 0, 0, 0, 0, 0, 0, 0}));

    FnvDigest half;
    // Reals are mixed in whole thousandths as little-endian 64-bit words. 0.0005 scales to 0.5 and
    // rounds away from zero to 1, -0.0005 becomes -1, and 4.0 becomes 4000 = 0x0FA0, low byte
    // first. Truncation would give 0 for the first two.
    qz::battle::digestMixPose(half, {0.0005, -0.0005, 0.0, 4.0});
    EXPECT_EQ(half.value(), fnvOfBytes({1,    0,    0,    0,    0,    0,    0,    0,     //
                                        0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,  //
                                        0,    0,    0,    0,    0,    0,    0,    0,     //
                                        0xA0, 0x0F, 0,    0,    0,    0,    0,    0}));

    FnvDigest absent;
    qz::battle::digestMixOptionalInt(absent, std::nullopt);
    EXPECT_EQ(absent.value(), fnvOfBytes({0, 0, 0, 0, 0, 0, 0, 0}));
    FnvDigest present;
    // A word of 1 goes ahead of the value, which keeps a present 0 apart from no value. The value
    // itself is sign-extended to 64 bits.
    qz::battle::digestMixOptionalInt(present, -2);
    EXPECT_EQ(present.value(),
              fnvOfBytes({1, 0, 0, 0, 0, 0, 0, 0, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}));
}

TEST(SnapshotDigest, AnEmptySnapshotMixesOnlyItsUngatedSections) {
    // tick, elapsed, the terrain's three scalars, its absent theme, four bounds, no tile names,
    // the pending-order tag and count, no combatants and the eye's eight values.
    BattleSnapshot s;
    FnvDigest expected;
    // The number of zero words matters as much as their place: 2 + 8 + 5 + 8 = 23 words go in. A
    // section that starts mixing a word for its default state breaks this test.
    for (int i = 0; i < 2; ++i)
        expected.mixWord(0);
    for (int i = 0; i < 3 + 1 + 4; ++i)
        expected.mixWord(0);
    expected.mixWord(0);                   // no tile names
    expected.mixWord(0);                   // the projectile count, mixed without a tag
    expected.mixWord(0x50454E444F524452);  // PENDORDR
    expected.mixWord(0);
    expected.mixWord(0);  // combatants
    for (int i = 0; i < 8; ++i)
        expected.mixWord(0);
    EXPECT_EQ(snapshotDigest(s), expected.value());
}

struct Change {
    const char* name;
    std::function<void(BattleSnapshot&)> apply;
};

TEST(SnapshotDigest, EveryHashedFieldChangesIt) {
    const BattleSnapshot base = battleSnapshot();
    const std::uint64_t digest = snapshotDigest(base);
    // A second pass must agree, or the inequalities below would prove nothing.
    EXPECT_EQ(snapshotDigest(base), digest);
    // The steps of 0.001 are one unit at the digest's resolution. The swap in the last case alters
    // no walker, just their order.
    const Change changes[] = {
        {"generator word", [](BattleSnapshot& s) { s.rng.words[5] ^= 1; }},
        {"generator cursor", [](BattleSnapshot& s) { s.rng.cursorB = 14; }},
        {"tick", [](BattleSnapshot& s) { s.tick = 1; }},
        {"elapsed", [](BattleSnapshot& s) { s.elapsedMs = 100; }},
        {"rule mode", [](BattleSnapshot& s) { s.behaviourMode = 11; }},
        {"outcome", [](BattleSnapshot& s) { s.outcome.valid = true; }},
        {"pending ending", [](BattleSnapshot& s) { s.pendingEnding.started = true; }},
        {"pending order", [](BattleSnapshot& s) { s.pendingOrders.emplace_back(); }},
        {"radar", [](BattleSnapshot& s) { s.radar.changeCount = 1; }},
        {"scan", [](BattleSnapshot& s) { s.targetScan.changeCount = 1; }},
        {"position", [](BattleSnapshot& s) { s.combatants[1].position.x += 0.001; }},
        {"heading", [](BattleSnapshot& s) { s.combatants[0].heading += 0.001; }},
        {"gunnery", [](BattleSnapshot& s) { s.combatants[0].identity.gunnery = 2; }},
        {"piloting", [](BattleSnapshot& s) { s.combatants[0].identity.piloting = 3; }},
        {"status", [](BattleSnapshot& s) { s.combatants[1].status = 2; }},
        {"weapon", [](BattleSnapshot& s) { s.combatants[0].weapons.emplace_back(); }},
        {"armour", [](BattleSnapshot& s) { s.combatants[0].damageState.armor[0].current -= 1; }},
        {"critical checks", [](BattleSnapshot& s) { s.combatants[1].damageState.criticalChecks = 1; }},
        {"ammunition bin hit",
         [](BattleSnapshot& s) { s.combatants[1].damageState.ammunitionCriticalHits[5] = 1; }},
        {"hits scored", [](BattleSnapshot& s) { s.combatants[0].hitsScored = 1; }},
        {"simple cooldown", [](BattleSnapshot& s) { s.combatants[1].cooldownTicks = 3; }},
        {"heat",
         [](BattleSnapshot& s) {
             // Switch and value change together, so this case shows that the pair reaches the
             // digest, not which of the two did.
             s.combatants[0].heat.heatEnabled = true;
             s.combatants[0].heat.heat = 10;
         }},
        {"fire event", [](BattleSnapshot& s) { s.fireEvents.emplace_back(); }},
        {"impact effect", [](BattleSnapshot& s) { s.impactEffects.emplace_back(); }},
        {"eye pitch", [](BattleSnapshot& s) { s.eye.ridgePitch = 0.01; }},
        {"eye pitch NaN", [](BattleSnapshot& s) { s.eye.posturePitch = std::nan(""); }},
        {"boundary", [](BattleSnapshot& s) { s.boundary.active = 1; }},
        {"combatant order", [](BattleSnapshot& s) { std::swap(s.combatants[0], s.combatants[1]); }},
    };
    for (const Change& change : changes) {
        // A fresh copy for each change, so that effects cannot add up or cancel out.
        BattleSnapshot s = base;
        change.apply(s);
        EXPECT_NE(snapshotDigest(s), digest) << change.name;
    }
}

TEST(SnapshotDigest, FieldsLeftOutChangeNothing) {
    const BattleSnapshot base = battleSnapshot();
    const std::uint64_t digest = snapshotDigest(base);
    // The last case adds 0.0001, a tenth of the digest's resolution, which is lost in rounding.
    const Change changes[] = {
        {"terminal result", [](BattleSnapshot& s) { s.terminalResult = 2; }},
        {"mission launch",
         [](BattleSnapshot& s) {
             s.missionLaunch = {};
             s.missionLaunch.missionId = 7;
         }},
        {"original max speed", [](BattleSnapshot& s) { s.combatants[0].originalMaxSpeed += 5; }},
        {"max speeds",
         [](BattleSnapshot& s) {
             s.combatants[0].maxForwardSpeed = 1.0;
             s.combatants[0].maxReverseSpeed = 2.0;
         }},
        {"jump data",
         [](BattleSnapshot& s) {
             s.combatants[0].thrusting = true;
             // Flipped, not set, so that the field differs from the base whatever the preset
             // carries.
             s.combatants[0].hasJumpJets = !s.combatants[0].hasJumpJets;
             s.combatants[0].jumpRange += 3;
             s.combatants[0].jumpRating += 3;
         }},
        {"sub-unit real", [](BattleSnapshot& s) { s.combatants[0].heading += 0.0001; }},
    };
    for (const Change& change : changes) {
        BattleSnapshot s = base;
        change.apply(s);
        EXPECT_EQ(snapshotDigest(s), digest) << change.name;
    }
}

// The salvage rules' setup value rides in the placement record but has no place in the digest.
TEST(SnapshotDigest, ThePlacementSetupValueIsNotMixed) {
    BattleSnapshot s = battleSnapshot();
    // A default placement adds no word, as the empty snapshot shows. Without this line the setup
    // value could go unnoticed for the wrong reason.
    s.placement.valid = 1;
    const std::uint64_t digest = snapshotDigest(s);
    s.placement.setupValue = 1;
    EXPECT_EQ(snapshotDigest(s), digest);
    // Shows that the record itself is mixed: the setup value stays at 1, so this byte is the sole
    // difference.
    s.placement.variantByte += 1;
    EXPECT_NE(snapshotDigest(s), digest);
}

}  // namespace
