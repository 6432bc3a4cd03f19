/*
 * Checks how standing mech models are built from presets and how animations replace their source
 * records. A component-frame animation holds a record sequence per component and is laid over a
 * standing definition, which keeps its hierarchy; an assembly-frame animation lists the records of
 * all slots frame by frame and yields a definition made of roots. In both, elapsed milliseconds
 * become a frame index through frameAt, and a model definition is then built for an index that
 * wraps around. Failures are compared by their exact message.
 */
#include <gtest/gtest.h>

#include "tests/support/error_text.h"

#include <stdexcept>
#include <string>
#include <vector>

#include "mechs/mech_animations.h"
#include "mechs/model_definition.h"

namespace {

using namespace mech3d;

using testsupport::errorOf;

// Keeps the components' own order, so a comparison also checks which slot holds which id.
std::vector<std::int32_t> componentIds(const MechModelDefinition& definition) {
    std::vector<std::int32_t> ids;
    for (const auto& c : definition.components)
        ids.push_back(c.componentId);
    return ids;
}

TEST(ModelDefinitions, StandingDefinitionFromThePreset) {
    const MechModelDefinition kestrin = mechModelDefinition("kestrin");
    EXPECT_EQ(kestrin.name, "kestrin_model_mapping_v1");
    EXPECT_EQ(kestrin.limbCorrection, 0);
    // Slot order is not id order: the torso has id 2 but sits in slot 4.
    EXPECT_EQ(componentIds(kestrin), (std::vector<std::int32_t>{1, 5, 4, 0, 2, 3}));
    // Parents are component ids, not slot indexes. The 2 refers to the torso in slot 4, and the
    // torso's own -1 marks the root.
    const std::int32_t parents[] = {2, 2, 2, 2, -1, 2};
    for (std::size_t i = 0; i < 6; ++i) {
        const ModelComponentDefinition& c = kestrin.components[i];
        EXPECT_EQ(c.parentId, parents[i]);
        // In the standing pose a slot shows the record with its own index.
        EXPECT_EQ(c.sourceRecord, static_cast<std::int32_t>(i));
        EXPECT_EQ(c.bindTransform, identityTransform());
        EXPECT_EQ(c.pivot, findMechPreset("kestrin").bindings[i].pivot);
    }
    EXPECT_EQ(kestrin.components[4].name, "kestrin_torso_bind_record_4");
    EXPECT_EQ(kestrin.components[2].kind, 1);
    EXPECT_EQ(mechModelDefinition("castovane").limbCorrection, 1);
    EXPECT_EQ(mechModelDefinition("castovane").components[0].name, "castovane_right_arm_bind_record_0");
    // Slot 0 is the left arm here but the right arm on castovane, so a part name can't be derived
    // from the slot alone.
    EXPECT_EQ(mechModelDefinition("talvek").components[0].name, "talvek_left_arm_bind_record_0");
    EXPECT_EQ(errorOf([] { mechModelDefinition("brenlet"); }), "unknown mech preset: brenlet");
}

TEST(ModelDefinitions, FromARecordListEveryComponentIsARoot) {
    const MechModelDefinition d = modelDefinitionFromRecords({54, 59, 64, 69, 74, 79}, "frames");
    EXPECT_EQ(d.name, "frames");
    EXPECT_EQ(d.limbCorrection, 0);
    // Ids are positions in the list, while the names below carry the record numbers: the first
    // entry is component 0 but is called record_54.
    EXPECT_EQ(componentIds(d), (std::vector<std::int32_t>{0, 1, 2, 3, 4, 5}));
    for (const auto& c : d.components) {
        EXPECT_EQ(c.parentId, -1);
        EXPECT_EQ(c.kind, 0);
        EXPECT_EQ(c.pivot, Vec3f{});
    }
    EXPECT_EQ(d.components.front().name, "record_54");
    EXPECT_EQ(d.components.back().name, "record_79");
    // An empty list is refused instead of giving a model without components.
    EXPECT_EQ(errorOf([] { modelDefinitionFromRecords({}, "x"); }),
              "mech model definition requires at least one source record");
}

TEST(MechAnimations, ClassifiesNamesPerChassis) {
    EXPECT_EQ(classifyMechAnimation("kestrin", "idle"), MechAnimationClass::Idle);
    EXPECT_EQ(classifyMechAnimation("kestrin", "walk"), MechAnimationClass::ComponentFrame);
    EXPECT_EQ(classifyMechAnimation("castovane", "destroyed_slot_probe"), MechAnimationClass::ComponentFrame);
    EXPECT_EQ(classifyMechAnimation("talvek", "death_backward_slot_probe"),
              MechAnimationClass::ComponentFrame);
    // The accepted names depend on the chassis: "destroyed" works here but is unknown for talvek,
    // and "jump_start" works for talvek but is unknown for kestrin.
    EXPECT_EQ(classifyMechAnimation("castovane", "destroyed"), MechAnimationClass::AssemblyFrame);
    EXPECT_EQ(classifyMechAnimation("talvek", "jump_start"), MechAnimationClass::AssemblyFrame);
    EXPECT_EQ(classifyMechAnimation("mordakel", "stand_fail"), MechAnimationClass::AssemblyFrame);
    EXPECT_EQ(errorOf([] { classifyMechAnimation("kestrin", "jump_start"); }),
              "unknown mech animation: kestrin/jump_start");
    EXPECT_EQ(errorOf([] { classifyMechAnimation("talvek", "destroyed"); }),
              "unknown mech animation: talvek/destroyed");
    // Names are matched with case, so "Walk" is not "walk".
    EXPECT_EQ(errorOf([] { classifyMechAnimation("talvek", "Walk"); }),
              "unknown mech animation: talvek/Walk");
    // The preset is looked up first, so an unknown chassis is reported as such even when the
    // animation name is a valid one.
    EXPECT_EQ(errorOf([] { classifyMechAnimation("brenlet", "walk"); }), "unknown mech preset: brenlet");
}

TEST(MechAnimations, WalkCycleRecordsLabelsAndTiming) {
    const ComponentFrameAnimation walk = componentFrameAnimation("kestrin", "walk");
    EXPECT_EQ(walk.name, "kestrin_walk");
    ASSERT_EQ(walk.sequences.size(), 6u);
    const ComponentFrameSequence& torso = walk.sequences[4];
    EXPECT_EQ(torso.componentId, 2);
    // Walk records start at 6 with eight per slot, so slot 4 starts at 6 + 4 * 8 = 38 and slot 5
    // ends at 53.
    EXPECT_EQ(torso.sourceRecords, consecutiveRecordIds(38, 8));
    EXPECT_EQ(torso.label, "kestrin_torso_walk");
    EXPECT_EQ(torso.frameDurationMs, 180);
    EXPECT_EQ(walk.sequences[0].sourceRecords.front(), 6);
    EXPECT_EQ(walk.sequences[5].sourceRecords.back(), 53);
    EXPECT_EQ(walk.frameCount(), 8);
    // Eight frames of 180 ms make a 1440 ms cycle: 1439 / 180 is 7, and 1440 is back at frame 0.
    EXPECT_EQ(walk.frameAt(1439), 7);
    EXPECT_EQ(walk.frameAt(1440), 0);
    // The division and the wrap have to happen in 64 bits; narrowing the time first would give
    // another frame.
    EXPECT_EQ(walk.frameAt(UINT64_MAX), static_cast<std::int32_t>((UINT64_MAX / 180) % 8));
    EXPECT_TRUE(consecutiveRecordIds(5, 0).empty());

    const MechModelDefinition standing = mechModelDefinition("kestrin");
    // Frame 3 of the torso is record 38 + 3 = 41. The component name is rebuilt from label, record
    // and frame, while the definition keeps the standing name.
    const MechModelDefinition frame3 = componentFrameModelDefinition(standing, walk, 3);
    EXPECT_EQ(frame3.components[4].name, "kestrin_torso_walk_record_41_frame_3");
    EXPECT_EQ(frame3.components[4].sourceRecord, 41);
    EXPECT_EQ(frame3.name, standing.name);
    // Negative indexes wrap from the end: -1 is frame 7, which for slot 0 is record 6 + 7 = 13.
    // The parent still comes from the standing definition.
    const MechModelDefinition last = componentFrameModelDefinition(standing, walk, -1);
    EXPECT_EQ(last.components[0].sourceRecord, 13);
    EXPECT_EQ(last.components[0].name, "kestrin_right_arm_walk_record_13_frame_7");
    EXPECT_EQ(last.components[0].parentId, 2);
}

TEST(MechAnimations, ComponentFrameEdgeCases) {
    // "idle" is a valid request that returns an empty animation; the error comes when a frame is
    // asked for.
    ComponentFrameAnimation idle = componentFrameAnimation("kestrin", "idle");
    EXPECT_TRUE(idle.name.empty());
    EXPECT_EQ(errorOf([&] { idle.frameAt(0); }), "model animation definition has no frames");
    ComponentFrameAnimation uneven = componentFrameAnimation("kestrin", "walk");
    // With three records against eight elsewhere, frame 4 picks index 4 % 3 = 1, which is record
    // 101.
    uneven.sequences[1].sourceRecords = {100, 101, 102};
    uneven.sequences[2].label.clear();
    const MechModelDefinition frame4 =
        componentFrameModelDefinition(mechModelDefinition("kestrin"), uneven, 4);
    EXPECT_EQ(frame4.components[1].sourceRecord, 101);                        // the short sequence repeats
    EXPECT_EQ(frame4.components[2].name, "kestrin_right_leg_bind_record_2");  // no label keeps the name
    // A zero duration has to be refused before it is used as a divisor.
    uneven.sequences[0].frameDurationMs = 0;
    EXPECT_EQ(errorOf([&] { uneven.frameAt(5); }), "component frame sequence duration must be positive");
    // The first sequence still has records, so the check must look beyond it to find this empty
    // one.
    uneven.sequences[3].sourceRecords.clear();
    EXPECT_EQ(errorOf([&] { uneven.frameCount(); }), "component frame sequence has no source records");
    ComponentFrameAnimation stray = componentFrameAnimation("kestrin", "walk");
    // Sequences are matched to components by id, not by position, so an id that the model lacks is
    // an error and not a skipped entry.
    stray.sequences[0].componentId = 9;
    EXPECT_EQ(errorOf([&] { componentFrameModelDefinition(mechModelDefinition("kestrin"), stray, 0); }),
              "animation sequence component not found in model definition");
    // "death" exists, but as an assembly-frame name, so the component-frame builder rejects it.
    EXPECT_EQ(errorOf([] { componentFrameAnimation("kestrin", "death"); }),
              "unknown component-frame mech animation: kestrin/death");
}

TEST(MechAnimations, SlotProbesPerDeathVariant) {
    const ComponentFrameAnimation probe = componentFrameAnimation("castovane", "destroyed_slot_probe");
    EXPECT_EQ(probe.name, "castovane_death_0_slot_probe");
    // Death records lie slot after slot: with base 54 and five frames, slot 1 covers 59 to 63.
    EXPECT_EQ(probe.sequences[1].sourceRecords, consecutiveRecordIds(59, 5));
    EXPECT_EQ(probe.sequences[1].label, "castovane_left_arm_destroyed_slot");
    const ComponentFrameAnimation backward = componentFrameAnimation("talvek", "death_backward_slot_probe");
    EXPECT_EQ(backward.name, "talvek_death_1_slot_probe");
    // The second variant starts at 90 with five frames per slot, so slot 5 starts at 90 + 5 * 5 =
    // 115.
    EXPECT_EQ(backward.sequences[5].sourceRecords, consecutiveRecordIds(115, 5));
    // Variant indexes count from zero, so the variant count itself is the first bad index: 1 for
    // kestrin, 2 for talvek.
    EXPECT_EQ(errorOf([] { buildSlotProbeAnimation(findMechPreset("kestrin"), 1); }),
              "death animation index out of range");
    EXPECT_EQ(errorOf([] { buildDeathAnimation(findMechPreset("talvek"), 2); }),
              "death animation index out of range");
}

// The at() call makes a missing frame throw instead of reading past the end.
std::vector<std::int32_t> records(const AssemblyFrameAnimation& a, std::size_t frame) {
    return a.frames.at(frame).sourceRecords;
}

TEST(MechAnimations, DeathAnimationsPerChassis) {
    const AssemblyFrameAnimation forward = assemblyFrameAnimation("talvek", "death_forward");
    EXPECT_EQ(forward.name, "talvek_death_0");
    ASSERT_EQ(forward.frames.size(), 6u);
    // A record is base + slot * frames + source frame. Playback opens on source frame 5 here, so
    // slot 0 shows 54 + 5 = 59 and slot 1 shows 54 + 6 + 5 = 65.
    EXPECT_EQ(records(forward, 0), (std::vector<std::int32_t>{59, 65, 71, 77, 83, 89}));
    // The label gives both the playback position, 0, and the source frame, 5, because the two
    // differ in this animation.
    EXPECT_EQ(forward.frames[0].label, "talvek_death_0_frame_0_source_5");
    EXPECT_EQ(forward.componentIds, (std::vector<std::int32_t>{1, 5, 4, 0, 2, 3}));
    EXPECT_EQ(forward.frameDurationMs, 180);
    // On a two-variant chassis plain "death" means the first variant.
    EXPECT_EQ(assemblyFrameAnimation("talvek", "death").name, "talvek_death_0");
    const AssemblyFrameAnimation back = assemblyFrameAnimation("talvek", "death_backward");
    EXPECT_EQ(back.name, "talvek_death_1");
    // The backward death opens on its source frame 0, so these are the slot starts, five apart
    // from 90.
    EXPECT_EQ(records(back, 0), (std::vector<std::int32_t>{90, 95, 100, 105, 110, 115}));
    EXPECT_EQ(back.frames[4].label, "talvek_death_1_frame_4_source_4");

    // On a one-variant chassis these three names lead to the same animation; its last frame begins
    // at 54 + 4 = 58.
    for (const char* name : {"destroyed", "damage_or_destroyed", "death"}) {
        const AssemblyFrameAnimation death = assemblyFrameAnimation("mordakel", name);
        EXPECT_EQ(death.name, "mordakel_death_0");
        ASSERT_EQ(death.frames.size(), 5u);
        EXPECT_EQ(records(death, 4), (std::vector<std::int32_t>{58, 63, 68, 73, 78, 83}));
    }
    // An idle assembly animation has a valid duration but no frames, so frameAt has nothing to
    // choose from and throws.
    const AssemblyFrameAnimation idle = assemblyFrameAnimation("kestrin", "idle");
    EXPECT_EQ(idle.frameDurationMs, 180);
    EXPECT_EQ(errorOf([&] { idle.frameAt(0); }), "assembly-frame animation definition has no frames");
    EXPECT_EQ(errorOf([] { assemblyFrameAnimation("talvek", "destroyed"); }),
              "unknown assembly-frame mech animation: talvek/destroyed");
    EXPECT_EQ(errorOf([] { assemblyFrameAnimation("skellion", "jump_land"); }),
              "unknown assembly-frame mech animation: skellion/jump_land");
}

TEST(MechAnimations, JumpFallAndStandUpSequences) {
    const AssemblyFrameAnimation jump = assemblyFrameAnimation("dravelin", "jump_start");
    EXPECT_EQ(jump.name, "dravelin_jump_start");
    ASSERT_EQ(jump.frames.size(), 7u);
    EXPECT_EQ(jump.frameDurationMs, 50);
    EXPECT_EQ(records(jump, 2), (std::vector<std::int32_t>{56, 62, 68, 74, 80, 86}));
    // Playback may hold a source frame: positions 2 and 3 show the same records. The label's
    // number is the source frame, so it repeats as well.
    EXPECT_EQ(records(jump, 3), records(jump, 2));
    EXPECT_EQ(jump.frames[2].label, "dravelin_jump_start_2");
    EXPECT_EQ(jump.frames[3].label, "dravelin_jump_start_2");
    const AssemblyFrameAnimation land = assemblyFrameAnimation("talvek", "jump_land");
    // Landing opens on source frame 5 of the first death range, the same records as the start of
    // talvek's forward death.
    EXPECT_EQ(records(land, 0), (std::vector<std::int32_t>{59, 65, 71, 77, 83, 89}));

    const AssemblyFrameAnimation fall = assemblyFrameAnimation("ostrevan", "fall");
    ASSERT_EQ(fall.frames.size(), 5u);
    // Falling takes its records from the second death range where there is one, 90 + 1 here;
    // mordakel has a single range and uses 54 + 1.
    EXPECT_EQ(records(fall, 1), (std::vector<std::int32_t>{91, 96, 101, 106, 111, 116}));
    EXPECT_EQ(records(assemblyFrameAnimation("mordakel", "fall"), 1),
              (std::vector<std::int32_t>{55, 60, 65, 70, 75, 80}));
    const AssemblyFrameAnimation stand = assemblyFrameAnimation("kestrin", "stand_up");
    EXPECT_EQ(stand.frames.size(), 4u);
    // Standing up starts at source frame 3, as the label shows, not at frame 0.
    EXPECT_EQ(stand.frames[0].label, "kestrin_stand_up_3");
    EXPECT_EQ(assemblyFrameAnimation("kestrin", "stand_fail").frames.size(), 5u);
    // Seven frames of 50 ms last 350 ms, so 349 is still frame 6 and 350 starts over.
    EXPECT_EQ(jump.frameAt(349), 6);
    EXPECT_EQ(jump.frameAt(350), 0);
}

TEST(MechAnimations, AssemblyFrameDefinitions) {
    const AssemblyFrameAnimation death = assemblyFrameAnimation("castovane", "death");
    const MechModelDefinition frame0 = assemblyFrameModelDefinition(death, 0);
    // The name joins the animation name and the frame label, and since the label already holds the
    // animation name, the prefix appears twice.
    EXPECT_EQ(frame0.name, "castovane_death_0_castovane_death_0_frame_0_source_0");
    EXPECT_EQ(frame0.components[0].name, "castovane_death_0_frame_0_source_0_slot_0_component_1_record_54");
    EXPECT_EQ(componentIds(frame0), (std::vector<std::int32_t>{1, 5, 4, 0, 2, 3}));
    // Unlike component frames, assembled frames carry no hierarchy.
    for (const auto& c : frame0.components)
        EXPECT_EQ(c.parentId, -1);
    // The index -1 wraps to frame 4, so slot 5 shows 54 + 5 * 5 + 4 = 83.
    EXPECT_EQ(assemblyFrameModelDefinition(death, -1).components[5].sourceRecord, 83);

    AssemblyFrameAnimation unlabeled = death;
    unlabeled.frames[2].label.clear();
    // Without an id list the slot number serves as the component id, so slot 3 becomes component 3
    // instead of 0.
    unlabeled.componentIds.clear();
    // Index 7 wraps to 7 % 5 = 2, and slot 3 then shows 54 + 3 * 5 + 2 = 71.
    const MechModelDefinition frame2 = assemblyFrameModelDefinition(unlabeled, 7);
    EXPECT_EQ(frame2.name, "castovane_death_0_assembly_frame_2");
    EXPECT_EQ(frame2.components[3].name, "assembly_frame_2_slot_3_component_3_record_71");
    AssemblyFrameAnimation mismatched = death;
    // Five ids for six records is an error; the fallback to slot numbers needs an empty list.
    mismatched.componentIds.pop_back();
    EXPECT_EQ(errorOf([&] { assemblyFrameModelDefinition(mismatched, 0); }),
              "assembly-frame animation component identity count mismatch");
    AssemblyFrameAnimation hollow = death;
    hollow.frames[1].sourceRecords.clear();
    EXPECT_EQ(errorOf([&] { hollow.frameCount(); }), "assembly-frame animation frame has no source records");
    // Restoring the frames leaves the duration as the one bad value, so the next message can't
    // come from the emptied frame.
    hollow = death;
    hollow.frameDurationMs = -5;
    EXPECT_EQ(errorOf([&] { hollow.frameAt(1); }), "assembly-frame animation duration must be positive");
}

}  // namespace
