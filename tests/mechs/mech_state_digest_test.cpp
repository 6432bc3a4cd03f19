/*
 * Pins the exact sequence of values behind the mech state digests. Expected results are rebuilt
 * either from raw words or by feeding a second hasher by hand, so a field that is moved, added or
 * widened differently shows up as a mismatch. The summary digest covers the source tag, thirteen
 * byte values and the damage levels, then folds in the detailed digest as a single value. That
 * detailed digest runs through an optional damage section, two flags and three lists, in that
 * order.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "mechs/mech_state_digest.h"

namespace {

// FNV-1a over values written out as eight little-endian bytes each, independent of the hasher.
struct RawWords {
    // The standard FNV-1a starting value, written out so that it doesn't depend on the header's
    // constant.
    std::uint64_t state = 0xcbf29ce484222325ull;
    // Writes all eight bytes even for small values, as zero bytes also change the state through
    // the multiply.
    void word(std::uint64_t value) {
        for (int k = 0; k < 8; ++k)
            state = (state ^ ((value >> (8 * k)) & 0xFF)) * 0x100000001b3ull;
    }
};

// The validity flag matters: a default state is invalid and digests to plain 0.
ExactMechState summaryState() {
    ExactMechState state;
    state.valid = true;
    state.sourceTag = "roundtrip";
    state.heatSinksCurrent = state.heatSinksMaximum = 10;
    state.weaponLevels[3] = 2;
    state.armorLevels[8] = 1;
    return state;
}

TEST(MechStateDigest, ExactDigestOfTheSummary) {
    EXPECT_EQ(exactMechStateDigest(ExactMechState{}), 0u);

    ExactMechState plain;
    plain.valid = true;
    // The stream is 33 words: the tag length, twelve zero values, the condition and nineteen
    // damage levels.
    RawWords expected;
    expected.word(0);  // the empty source tag's length
    for (int k = 0; k < 12; ++k)
        expected.word(0);
    expected.word(100);  // the condition
    for (int k = 0; k < 19; ++k)
        expected.word(0);
    EXPECT_EQ(exactMechStateDigest(plain), expected.state);

    const ExactMechState state = summaryState();
    // The source tag is part of the digest, so equal states from different sources do not compare
    // equal.
    ExactMechState retagged = state;
    retagged.sourceTag = "exact_restore";
    EXPECT_NE(exactMechStateDigest(retagged), exactMechStateDigest(state));
    // Golden values recorded from this implementation's output; they guard against accidental change.
    EXPECT_EQ(exactMechStateDigest(state), 0x1a2b5ad84374d188ull);
    // Even a default, invalid detailed record changes the result, so having one differs from
    // having none.
    ExactMechState withDetail = state;
    withDetail.detailed = DetailedMechState{};
    EXPECT_NE(exactMechStateDigest(withDetail), exactMechStateDigest(state));
    EXPECT_EQ(exactMechStateDigest(withDetail), 0x44f492d330e1e770ull);
}

TEST(MechStateDigest, ExactDigestFoldsTheDetailedDigestAfterItsTag) {
    ExactMechState state = summaryState();
    state.detailed = DetailedMechState{};
    state.detailed->valid = true;
    state.detailed->armor[2].current = 5;
    ExactMechState summary = state;
    summary.detailed.reset();

    qz::FnvDigest expected;
    expected.mixText(state.sourceTag);
    // The two tens are the current and maximum heat sinks, and the closing 100 is the condition.
    const std::uint8_t bytes[13] = {0, 0, 0, 0, 10, 10, 0, 0, 0, 0, 0, 0, 100};
    for (const std::uint8_t b : bytes)
        expected.mixValue(b);
    for (const DamageLevel level : state.weaponLevels)
        expected.mixValue(level);
    for (const DamageLevel level : state.armorLevels)
        expected.mixValue(level);
    expected.mixTag(0x4558414354444D47);
    // The detailed record is hashed on its own and enters as one finished value; its fields are
    // not streamed into the outer hasher.
    expected.mixValue(detailedMechStateDigest(*state.detailed));
    EXPECT_EQ(exactMechStateDigest(state), expected.value());
}

TEST(MechStateDigest, DetailedDigestSections) {
    // A default record has no damage section, which leaves five zero words: two flags and three
    // list lengths.
    const DetailedMechState idle;
    RawWords expected;
    expected.word(0);  // destroyed
    expected.word(0);  // disabled
    for (int list = 0; list < 3; ++list)
        expected.word(0);
    EXPECT_EQ(detailedMechStateDigest(idle), expected.state);

    // An invalid record mixes no damage section at all, whatever it holds.
    qz::FnvDigest untouched;
    DetailedMechState invalid;
    invalid.cockpitHit = true;
    invalid.criticalChecks = 9;
    digestDetailedMechState(untouched, invalid);
    // Still at the starting value, so the destroyed flag and the lists are not written by this
    // function either.
    EXPECT_EQ(untouched.value(), qz::kFnvOffsetBasis);

    DetailedMechState valid;
    valid.valid = true;
    valid.modelTag = "dm";
    qz::FnvDigest section;
    digestDetailedMechState(section, valid);
    qz::FnvDigest manual;
    manual.mixTag(0x444D4745);
    manual.mixText("dm");
    // Five values per armor section, closing with a zero: id, level, maximum, current, 0.
    for (const ArmorSectionState& a : valid.armor) {
        for (const std::uint64_t v : {std::uint64_t{a.id}, std::uint64_t{a.level}, std::uint64_t{a.maximum},
                                      std::uint64_t{a.current}, std::uint64_t{0}}) {
            manual.mixValue(v);
        }
    }
    // Eight groups of four values, all zero in a default record.
    for (int k = 0; k < 8 * 4; ++k)
        manual.mixValue(std::uint64_t{0});
    for (int k = 0; k < 10; ++k) {
        for (const std::uint64_t v : {0, 0, 1, 1, 1, 0})
            manual.mixValue(v);  // id, level, functional, 1 of 1, hits
    }
    // Ten more groups of four, where the third value defaults to 1.
    for (int k = 0; k < 10; ++k) {
        for (const std::uint64_t v : {0, 0, 1, 0})
            manual.mixValue(v);
    }
    manual.mixValue(false);  // cockpit hit; no CRITSUFF section
    for (int k = 0; k < 5; ++k)
        manual.mixValue(std::uint64_t{0});
    EXPECT_EQ(section.value(), manual.value());

    // A nonzero entry changes the digest, and a jump jet mask gives a different result from an
    // ammunition hit.
    DetailedMechState ammunition = valid;
    ammunition.ammunitionCriticalHits[4] = 1;
    DetailedMechState jets = valid;
    jets.jumpJetDamageMask = 1;
    EXPECT_NE(detailedMechStateDigest(ammunition), detailedMechStateDigest(valid));
    EXPECT_NE(detailedMechStateDigest(jets), detailedMechStateDigest(ammunition));

    // The flags and lists follow the section, ids as signed 32-bit values.
    DetailedMechState listed = valid;
    listed.destroyed = true;
    // Stored unsigned but mixed as -1, so it adds eight FF bytes and not four FF bytes followed by
    // four zeros.
    listed.hiddenComponents = {0xFFFFFFFFu};
    qz::FnvDigest tail;
    digestDetailedMechState(tail, listed);
    tail.mixValue(true);
    tail.mixValue(false);
    // Lists are written as a length and then their elements. The hidden components are the second
    // of the three, so the calls are 0, then 1 and -1, then 0.
    tail.mixValue(std::uint64_t{0});
    tail.mixValue(std::uint64_t{1});
    tail.mixValue(std::int64_t{-1});
    tail.mixValue(std::uint64_t{0});
    EXPECT_EQ(detailedMechStateDigest(listed), tail.value());
}

}  // namespace
