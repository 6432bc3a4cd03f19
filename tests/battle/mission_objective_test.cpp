/*
 * Checks which combinations of flags, damage counters and result codes
 * MissionObjective::validate() accepts, and when an objective counts as a damageable target. The
 * validation test is a table: each row edits a fresh active objective and names the exact error
 * text, or null for a row that must pass. The fully proven objective from boundProtect() serves as
 * the positive example, and the last test breaks it one property at a time. Error texts are
 * compared in full, so rewording one in validate() means changing its row too.
 */
#include <gtest/gtest.h>

#include <functional>

#include "battle/mission_objective.h"

namespace {

using qz::battle::MissionObjective;

// The base for the table rows. It passes validate() as it stands, so an error in a row comes from
// that row's own change.
MissionObjective activeObjective() {
    MissionObjective o;
    o.active = true;
    return o;
}

// A bound protected structure with every proof.
MissionObjective boundProtect() {
    MissionObjective o = activeObjective();
    o.semanticKind = 1;
    o.semanticFlag = true;
    o.structureName = "garrison_structure";
    o.semanticTag = "tag";
    // These flags depend on one another: an active object needs a proven transform, bound needs
    // proven semantics, and semantics need bound. Dropping one of them can make the whole
    // objective invalid.
    o.bound = o.transformProven = o.activeObjectProven = o.semanticsProven = true;
    return o;
}

struct ObjectiveCase {
    const char* name;
    std::function<void(MissionObjective&)> change;
    const char* message;  // nullptr: valid
};

TEST(MissionObjective, ValidateCases) {
    const ObjectiveCase cases[] = {
        {"active and empty", [](MissionObjective&) {}, nullptr},
        {"inactive carrying a proof",
         [](MissionObjective& o) {
             // Only an active objective may carry proofs or a code, so switching one off means
             // clearing those fields as well.
             o.active = false;
             o.transformProven = true;
         },
         "invalid battle objective cannot carry proven metadata"},
        {"inactive with a code",
         [](MissionObjective& o) {
             o.active = false;
             // Even 0 counts as a code here, since the unset value is -1.
             o.selectorValue = 0;
         },
         "invalid battle objective cannot carry proven metadata"},
        {"negative damage", [](MissionObjective& o) { o.damage = -1; },
         "battle objective runtime damage cannot be negative"},
        {"attacker without maximum", [](MissionObjective& o) { o.lastAttackerId = 3; },
         "battle objective runtime damage requires a positive maximum damage"},
        {"over maximum",
         [](MissionObjective& o) {
             // 6 of 5 is one over. Damage equal to the maximum is allowed, as the row with 5 of 5
             // shows.
             o.maxDamage = 5;
             o.damage = 6;
         },
         "battle objective runtime damage cannot exceed maximum damage"},
        {"depleted early",
         [](MissionObjective& o) {
             o.maxDamage = 5;
             // 4 of 5 leaves one point to go, so the depleted flag contradicts the counter.
             o.damage = 4;
             o.depleted = true;
         },
         "depleted battle objective requires full runtime damage"},
        {"depleted in full",
         [](MissionObjective& o) {
             o.maxDamage = 5;
             o.damage = 5;
             o.depleted = true;
         },
         nullptr},
        {"object without transform", [](MissionObjective& o) { o.activeObjectProven = true; },
         "proven battle objective active object requires a proven transform"},
        {"intent without title",
         [](MissionObjective& o) {
             o.semanticFlag = true;
             o.semanticKind = 2;
         },
         "proven battle objective mission intent requires typed title metadata"},
        {"title without intent", [](MissionObjective& o) { o.structureName = "x"; },
         "unproven battle objective mission intent cannot carry title metadata"},
        {"bound without proofs", [](MissionObjective& o) { o.bound = true; },
         "bound battle objective mission intent requires proven active-object semantics"},
        {"semantics without bound",
         [](MissionObjective& o) {
             o.transformProven = true;
             o.semanticsProven = true;
         },
         "proven battle objective mission semantics require a bound mission intent"},
        {"suppressed without policy", [](MissionObjective& o) { o.damageSuppressed = true; },
         "suppressed battle objective damage requires a proven policy"},
        {"win without policy",
         [](MissionObjective& o) {
             o.depletionWins = true;
             o.selectorValue = 0;
         },
         "battle objective depletion outcome requires a proven policy"},
        {"win and loss, code 0",
         [](MissionObjective& o) {
             // With both outcomes set the win comes first, so the code must be 0. The next row has
             // the same flags with code 1 and is refused, and so is a loss alone with code 0.
             o.depletionPolicyProven = o.depletionWins = o.depletionLoses = true;
             o.selectorValue = 0;
         },
         nullptr},
        {"win and loss, code 1",
         [](MissionObjective& o) {
             o.depletionPolicyProven = o.depletionWins = o.depletionLoses = true;
             o.selectorValue = 1;
         },
         "battle objective depletion result code conflicts with DROSK precedence"},
        {"loss with code 0",
         [](MissionObjective& o) {
             o.depletionPolicyProven = o.depletionLoses = true;
             o.selectorValue = 0;
         },
         "battle objective depletion result code conflicts with DROSK precedence"},
        {"code without condition",
         [](MissionObjective& o) {
             // A proven policy is not enough for a code; depletionWins or depletionLoses must also
             // be set to give the code something to report.
             o.depletionPolicyProven = true;
             o.selectorValue = 1;
         },
         "battle objective depletion result requires an outcome condition"},
    };
    for (const ObjectiveCase& c : cases) {
        // Built anew for each row, so no change carries over to the next.
        MissionObjective o = activeObjective();
        c.change(o);
        if (!c.message) {
            EXPECT_NO_THROW(o.validate()) << c.name;
            continue;
        }
        try {
            o.validate();
            // Reached only when validate() returns normally. An exception that is not a
            // std::runtime_error is not caught below and ends the whole test, leaving the later
            // rows unchecked.
            ADD_FAILURE() << c.name << ": no error";
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), c.message) << c.name;
        }
    }
    EXPECT_NO_THROW(boundProtect().validate());
}

TEST(MissionObjective, DamageableTargetIsABoundProtectedStructure) {
    MissionObjective o = boundProtect();
    EXPECT_TRUE(o.isDamageableTarget());
    // Kind 2 is enough to rule the target out, although every proof is still in place.
    o.semanticKind = 2;
    EXPECT_FALSE(o.isDamageableTarget());
    // Start again from the full objective, otherwise the kind changed above would hide the effect
    // of the missing proof.
    o = boundProtect();
    o.semanticsProven = false;
    EXPECT_FALSE(o.isDamageableTarget());
}

}  // namespace
