/*
 * Pins the table of mech presets and the lookups derived from it: listing, model table paths, kill
 * flags, cockpit id and animation names. Callers find a row by its exact id and read its six
 * bindings, whose order the derived lists follow. Rows come in two kinds, with one or two death
 * variants, and the kind goes along with the animation names offered and with left and right part
 * names being swapped. Unknown ids fail with a message that quotes them.
 */
#include <gtest/gtest.h>

#include "tests/support/error_text.h"

#include <stdexcept>
#include <string>
#include <vector>

#include "mechs/mech_presets.h"

namespace {

using namespace mech3d;

using testsupport::errorOf;

// Expected rows are matched to the listing by index and to the presets by id, so a reordered table
// fails even if its contents are right.
TEST(MechPresets, RowsInTableOrderWithFilesLabelsAndDeathRecords) {
    struct Row {
        const char* id;
        const char* label;
        const char* file;
        std::int32_t variants;
        // Index 0 is the first death variant and index 1 the second; rows with one variant hold
        // zeros in the second place. Ranges must not overlap: six slots of six frames from 54 end
        // at 89, and the second range starts at 90.
        std::array<std::int32_t, 2> base;
        std::array<std::int32_t, 2> frames;
    };
    const Row expected[] = {
        {"castovane", "Castovane model mapping v1", "CZTPCK.TBL", 1, {54, 0}, {5, 0}},
        {"mordakel", "Mordakel model mapping v1", "MRDPCK.TBL", 1, {54, 0}, {5, 0}},
        {"skellion", "Skellion model mapping v1", "SKLPCK.TBL", 1, {54, 0}, {5, 0}},
        {"kestrin", "Kestrin model mapping v1", "KESPCK.TBL", 1, {54, 0}, {5, 0}},
        {"tessarin", "Tessarin model mapping v1", "TESPCK.TBL", 1, {54, 0}, {5, 0}},
        {"talvek", "Talvek model mapping v1", "TALPCK.TBL", 2, {54, 90}, {6, 5}},
        {"ostrevan", "Ostrevan model mapping v1", "OSTPCK.TBL", 2, {54, 90}, {6, 5}},
        {"dravelin", "Dravelin model mapping v1", "DRVPCK.TBL", 2, {54, 90}, {6, 5}},
    };
    const std::vector<MechPresetListing> listing = listMechPresets();
    // Stops the test on a wrong size, since the loop indexes the listing directly.
    ASSERT_EQ(listing.size(), 8u);
    for (std::size_t i = 0; i < 8; ++i) {
        SCOPED_TRACE(expected[i].id);
        const MechPreset& preset = findMechPreset(expected[i].id);
        EXPECT_EQ(preset.label, expected[i].label);
        EXPECT_EQ(preset.modelTableFile, expected[i].file);
        EXPECT_EQ(preset.deathVariantCount, expected[i].variants);
        EXPECT_EQ(preset.deathRecordBase, expected[i].base);
        EXPECT_EQ(preset.deathFrameCount, expected[i].frames);
        EXPECT_EQ(listing[i].id, expected[i].id);
        EXPECT_EQ(listing[i].label, expected[i].label);
        EXPECT_EQ(listing[i].modelTablePath,
                  std::filesystem::path("Sorted Original Files") / "TBL" / "viewer8" / expected[i].file);
        // Idle and walk, a slot probe per variant and three assembly names: 2 + 1 + 3 = 6, or 2 +
        // 2 + 3 = 7 with two variants.
        EXPECT_EQ(listing[i].animationNames.size(), expected[i].variants == 1 ? 6u : 7u);
    }
    EXPECT_EQ(mechPresetModelTablePath("kestrin").filename(), "KESPCK.TBL");
}

TEST(MechPresets, BindingsShareOneSkeletonAndMirrorNamesInTheLastThreeRows) {
    const std::int32_t ids[] = {1, 5, 4, 0, 2, 3};
    // These are component ids, so the 2 means the torso, which is the fifth row; -1 marks it as
    // the root.
    const std::int32_t parents[] = {2, 2, 2, 2, -1, 2};
    const std::int32_t kinds[] = {2, 2, 1, 1, 2, 2};
    // Losing an arm doesn't kill the mech; either leg, the torso or the cockpit does.
    const std::int32_t kills[] = {0, 0, 1, 1, 1, 1};
    const char* names[] = {"right_arm", "left_arm", "right_leg", "left_leg", "torso", "cockpit"};
    // Only the names swap sides. Ids, parents and kinds stay with the slot, so component 1 is the
    // right arm on castovane and the left arm on talvek.
    const char* mirrored[] = {"left_arm", "right_arm", "left_leg", "right_leg", "torso", "cockpit"};
    for (const MechPresetListing& entry : listMechPresets()) {
        const MechPreset& preset = findMechPreset(entry.id);
        // The mirrored rows are the same three that have two death variants.
        const bool mirror = entry.id == "talvek" || entry.id == "ostrevan" || entry.id == "dravelin";
        for (std::size_t s = 0; s < 6; ++s) {
            SCOPED_TRACE(entry.id + " binding " + std::to_string(s));
            const ComponentBinding& b = preset.bindings[s];
            EXPECT_EQ(b.componentId, ids[s]);
            EXPECT_EQ(b.parentId, parents[s]);
            EXPECT_EQ(b.sourceRecord, static_cast<std::int32_t>(s));
            EXPECT_EQ(b.kind, kinds[s]);
            EXPECT_EQ(b.killsMech, kills[s]);
            EXPECT_EQ(b.partName, mirror ? mirrored[s] : names[s]);
            // The remaining six rows have zero pivots in all slots; these two are sampled after
            // the loop.
            if (entry.id != "skellion" && entry.id != "kestrin") {
                EXPECT_EQ(b.pivot, Vec3f{});
            }
        }
    }
    // Pivots are indexed by slot, not component id, so binding 3 is component 0 and binding 5 is
    // component 3.
    const MechPreset& skellion = findMechPreset("skellion");
    EXPECT_EQ(skellion.bindings[0].pivot, (Vec3f{-194.5f, 112.5f, 24.0f}));
    EXPECT_EQ(skellion.bindings[3].pivot, (Vec3f{133.5f, -124.0f, 77.5f}));
    EXPECT_EQ(skellion.bindings[5].pivot, (Vec3f{-28.0f, 217.5f, 216.0f}));
    const MechPreset& kestrin = findMechPreset("kestrin");
    EXPECT_EQ(kestrin.bindings[1].pivot, (Vec3f{138.0f, 240.0f, -27.5f}));
    EXPECT_EQ(kestrin.bindings[2].pivot, (Vec3f{-101.0f, -53.5f, -38.0f}));
    EXPECT_EQ(kestrin.bindings[4].pivot, (Vec3f{0.0f, 195.0f, 17.0f}));
}

TEST(MechPresets, AnimationNamesByRowKind) {
    const MechPreset& castovane = findMechPreset("castovane");
    // The listing order is fixed: idle, walk, the slot probes, then the assembly-frame names.
    EXPECT_EQ(listMechPresets().front().animationNames,
              (std::vector<std::string>{"idle", "walk", "destroyed_slot_probe", "damage_or_destroyed",
                                        "destroyed", "death"}));
    EXPECT_EQ(castovane.assemblyFrameNameCount, 3);
    // Idle and walk appear in the listing but not here; the row's own component-frame names start
    // with the slot probe.
    EXPECT_EQ(castovane.componentFrameNames[0], "destroyed_slot_probe");
    EXPECT_EQ(castovane.componentFrameNameCount, 1);
    EXPECT_EQ(
        listMechPresets().back().animationNames,
        (std::vector<std::string>{"idle", "walk", "death_forward_slot_probe", "death_backward_slot_probe",
                                  "death", "death_forward", "death_backward"}));
    const MechPreset& talvek = findMechPreset("talvek");
    // With two variants the assembly names are "death", "death_forward" and "death_backward", so
    // the backward one has index 2.
    EXPECT_EQ(talvek.assemblyFrameNames[2], "death_backward");
    EXPECT_EQ(talvek.componentFrameNames[1], "death_backward_slot_probe");
}

TEST(MechPresets, LookupsAreExactAndNameTheIdentifierInTheirErrors) {
    EXPECT_EQ(findMechPreset("castovane").id, "castovane");
    // Repeated lookups return the same object, not a fresh copy.
    EXPECT_EQ(&findMechPreset("castovane"), &findMechPreset("castovane"));
    EXPECT_EQ(errorOf([] { findMechPreset("brenlet"); }), "unknown mech preset: brenlet");
    // Ids are not normalized: a capital letter or a trailing space makes them unknown, and an
    // empty id leaves nothing after the colon in the message.
    EXPECT_EQ(errorOf([] { findMechPreset("Kestrin"); }), "unknown mech preset: Kestrin");
    EXPECT_EQ(errorOf([] { findMechPreset(""); }), "unknown mech preset: ");
    EXPECT_EQ(errorOf([] { findMechPreset("kestrin "); }), "unknown mech preset: kestrin ");
    // The derived lookups report a bad id with the same text as findMechPreset.
    EXPECT_EQ(errorOf([] { mechPresetModelTablePath("grathmoor"); }), "unknown mech preset: grathmoor");
    EXPECT_EQ(errorOf([] { catalogCockpitComponentId("x"); }), "unknown mech preset: x");
    EXPECT_EQ(errorOf([] { chassisComponentKillFlags("brenlet"); }), "unknown mech preset: brenlet");
    // The cockpit is component 3 on all chassis, although its binding is the last of the six.
    for (const MechPresetListing& entry : listMechPresets())
        EXPECT_EQ(catalogCockpitComponentId(entry.id), 3);
    EXPECT_EQ(chassisRecordPrefix(findMechPreset("mordakel")), "mordakel_");
}

TEST(MechPresets, KillFlagsFollowTheBindings) {
    const std::vector<ComponentKillFlag> talvek = chassisComponentKillFlags("talvek");
    // Flags come in binding order. A name is the chassis prefix, the part name and an ending
    // chosen by the flag: 0 gives "_can_be_disabled", 1 gives "_kills_mech". Talvek's swapped
    // names carry over, so component 1 is its left arm.
    const std::vector<ComponentKillFlag> expected = {
        {1, 0, "talvek_left_arm_can_be_disabled"}, {5, 0, "talvek_right_arm_can_be_disabled"},
        {4, 1, "talvek_left_leg_kills_mech"},      {0, 1, "talvek_right_leg_kills_mech"},
        {2, 1, "talvek_torso_kills_mech"},         {3, 1, "talvek_cockpit_kills_mech"},
    };
    ASSERT_EQ(talvek.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(talvek[i].componentId, expected[i].componentId);
        EXPECT_EQ(talvek[i].killsMech, expected[i].killsMech);
        EXPECT_EQ(talvek[i].name, expected[i].name);
    }
    // The same slot and component id as talvek's left arm, named for the other side.
    EXPECT_EQ(chassisComponentKillFlags("castovane")[0].name, "castovane_right_arm_can_be_disabled");
    EXPECT_EQ(chassisComponentKillFlags("castovane")[4].name, "castovane_torso_kills_mech");
}

TEST(MechPresets, SecondDeathAnimationOnlyForDeathBackwardOfTwoVariantRows) {
    EXPECT_TRUE(findMechPreset("talvek").isSecondDeathAnimation("death_backward"));
    EXPECT_FALSE(findMechPreset("talvek").isSecondDeathAnimation("death_forward"));
    EXPECT_FALSE(findMechPreset("kestrin").isSecondDeathAnimation("death"));
    // Asking a one-variant row about "death_backward" throws instead of returning false, because
    // the name is not one of its animations.
    EXPECT_EQ(errorOf([] { findMechPreset("kestrin").isSecondDeathAnimation("death_backward"); }),
              "unknown assembly-frame mech animation: kestrin/death_backward");
}

}  // namespace
