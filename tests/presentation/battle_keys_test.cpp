// The battle keys in every presentation, on a battle context with a live runtime.
#include "presentation/battle_keys.h"

#include <gtest/gtest.h>

#include "battle/runtime_abi.h"
#include "platform/keys.h"
#include "presentation/presentation_mode.h"
#include "tests/presentation/lance_snapshots.h"

namespace {

namespace key = platform::key;
// F2 and F3 are computed from F1, which relies on the platform's function key codes being
// consecutive.
constexpr std::uint32_t kF2 = key::F1 + 1;
constexpr std::uint32_t kF3 = key::F1 + 2;
// The time handed in with every press. It differs from the fixture's step clock of 100, so a
// restarted clock shows up as exactly this value.
constexpr std::uint32_t kNow = 777000;

// GoogleTest builds a new fixture for each test, so no state leaks between tests. Within one test
// all presses work on the same context, and their effects add up unless the test resets them.
class BattleKeysTest : public ::testing::Test {
  protected:
    BattleKeysTest() {
        // The runtime is optional and has to exist before any key is taken; one test resets it to
        // show that.
        context.runtime.emplace(qz::battle::BattleLaunchConfig{}, qz::battle::battleRuntimeAbiTag());
        context.currentSnapshot = lancetest::orderSnapshot();
        context.live = true;
        context.active = true;
        // One lance member is enough for G to open the mech status page; with an empty list G is
        // not taken.
        context.lanceMechIndices = {0};
        // This and the step clock start at values that a restart must change (5 to 0, 100 to
        // kNow), so a restart that did not happen cannot pass unnoticed.
        context.lastRenderTime = 5;
        context.stepClock = 100;
    }
    // The braces fill the key event by position: key, repeat flag, time, mouselook.
    BattleKeyOutcome press(std::uint32_t k, bool repeated = false, bool mouselook = false) {
        return applyBattleKey(context, {k, repeated, kNow, mouselook});
    }
    // Character literals such as 'C' choose this overload. It has no mouselook parameter, so a
    // press with mouselook on has to cast the character and use the other one.
    BattleKeyOutcome press(char c, bool repeated = false) {
        return press(static_cast<std::uint32_t>(c), repeated);
    }

    BattleContext context;
};

// One press and its expected result. The modes, as the row names use them, are 0 mission status, 1
// command map, 2 tactical map, 3 cockpit and 4 external view.
struct KeyRow {
    const char* name;
    std::uint8_t mode;
    std::uint32_t key;
    bool repeated;
    // Separate from having an effect: a swallowed key is taken although neither the mode nor the
    // log changes, as with Esc on the mission status.
    bool taken;
    std::uint8_t modeAfter;
    const char* log;  // the one line written, or none
};

TEST_F(BattleKeysTest, EveryKeyInEveryMode) {
    // The rows run in order on one context. Only the five fields set at the top of the loop are
    // restored, so the throttle and the control requests carry over from row to row and are not
    // checked here.
    const KeyRow rows[] = {
        {"status C", 0, 'C', false, true, 3, "Phase 11 mission status dismissed; cockpit runtime active."},
        {"status Enter", 0, key::Return, false, true, 3,
         "Phase 11 mission status dismissed; cockpit runtime active."},
        {"status Esc swallowed", 0, key::Escape, false, true, 0, nullptr},
        {"status F2 swallowed", 0, kF2, false, true, 0, nullptr},
        {"status Up swallowed", 0, key::Up, false, true, 0, nullptr},
        {"status repeated C", 0, 'C', true, true, 0, nullptr},
        {"map C", 1, 'C', false, true, 1, nullptr},  // a request: the driver switches
        {"map X", 1, 'X', false, true, 1, nullptr},
        {"tactical C", 2, 'C', false, true, 3, "Phase 11 battle presentation: cockpit"},
        {"tactical F2", 2, kF2, false, true, 3, "Phase 11 battle presentation: cockpit"},
        {"tactical F3", 2, kF3, false, true, 4, "Phase 11 battle presentation: external"},
        {"tactical Esc", 2, key::Escape, false, false, 2, nullptr},
        {"tactical G", 2, 'G', false, false, 2, nullptr},
        {"tactical T", 2, 'T', false, false, 2, nullptr},
        {"tactical R", 2, 'R', false, false, 2, nullptr},
        {"tactical Enter", 2, key::Return, false, false, 2, nullptr},
        {"tactical H", 2, 'H', false, true, 2, "Phase 11 cockpit HUD color: brown"},
        {"tactical Z", 2, 'Z', false, true, 2, "Phase 11 cockpit zoom: x2"},
        {"tactical Up", 2, key::Up, false, true, 2, nullptr},
        {"tactical X", 2, 'X', false, false, 2, nullptr},
        {"cockpit C", 3, 'C', false, true, 1, "Phase 11 battle presentation: cockpit_command_map"},
        {"cockpit repeated C", 3, 'C', true, true, 3, nullptr},
        {"cockpit repeated Q", 3, 'Q', true, true, 3, nullptr},
        {"cockpit Q", 3, 'Q', false, false, 3, nullptr},
        {"cockpit F2", 3, kF2, false, true, 2, "Phase 11 battle presentation: tactical_map"},
        {"cockpit F3", 3, kF3, false, true, 4, "Phase 11 battle presentation: external"},
        {"cockpit G", 3, 'G', false, true, 3, "Phase 11 battle mech status opened; simulation paused."},
        {"cockpit T", 3, 'T', false, true, 3, "Phase 12 cockpit radar toggle queued for simulation tick."},
        {"cockpit R", 3, 'R', false, true, 3,
         "Phase 12 cockpit radar range cycle queued for simulation tick."},
        {"cockpit Enter", 3, key::Return, false, true, 3,
         "Phase 12 target scan cycle queued for simulation tick."},
        {"cockpit repeated T", 3, 'T', true, false, 3, nullptr},
        {"cockpit Esc", 3, key::Escape, false, true, 3, nullptr},
        {"cockpit Left", 3, key::Left, false, true, 3, nullptr},
        {"cockpit Right", 3, key::Right, true, true, 3, nullptr},
        {"cockpit Tab", 3, key::Tab, false, true, 3, nullptr},
        {"cockpit repeated Tab", 3, key::Tab, true, false, 3, nullptr},
        {"cockpit U repeated", 3, 'U', true, true, 3, nullptr},
        {"external C", 4, 'C', false, true, 3, "Phase 11 battle presentation: cockpit"},
        {"external F3", 4, kF3, false, true, 3, "Phase 11 battle presentation: cockpit"},
        {"external F2", 4, kF2, false, true, 2, "Phase 11 battle presentation: tactical_map"},
        {"external Enter", 4, key::Return, false, false, 4, nullptr},
        {"external Down", 4, key::Down, false, true, 4, nullptr},
        {"external J", 4, 'J', false, true, 4, nullptr},
    };
    for (const KeyRow& row : rows) {
        context.presentationMode = row.mode;
        // The H row depends on this start: one step on from index 3 is logged as brown. Likewise Z
        // goes from zoom 1 to the logged x2.
        context.hudColourIndex = 3;
        context.zoomLevel = 1;
        // The cockpit G row leaves the status page open, and an open page would swallow the T of
        // the next row.
        context.statusPageOpen = false;
        // The cockpit Esc row opens the prompt, which would otherwise catch the Left key of the
        // row after it.
        context.retreatPromptOpen = false;
        const BattleKeyOutcome outcome = press(row.key, row.repeated);
        EXPECT_EQ(outcome.taken, row.taken) << row.name;
        EXPECT_EQ(context.presentationMode, row.modeAfter) << row.name;
        if (row.log != nullptr)
            EXPECT_EQ(outcome.logLines, std::vector<std::string>{row.log}) << row.name;
        else
            EXPECT_TRUE(outcome.logLines.empty()) << row.name;
        // C on the command map is the one row that yields a request. It leaves the mode at 1,
        // because the switch is left to whoever receives the request.
        EXPECT_EQ(outcome.request.has_value(), row.mode == 1 && row.key == 'C') << row.name;
    }
}

// The two conditions are broken one at a time: live is restored before the runtime goes, so the
// second refusal can only come from the missing runtime.
TEST_F(BattleKeysTest, NothingIsTakenOutsideALiveBattle) {
    context.live = false;
    EXPECT_FALSE(press('C').taken);
    context.live = true;
    context.runtime.reset();
    EXPECT_FALSE(press('C').taken);
}

TEST_F(BattleKeysTest, SwitchesRestartTheClockAndAskForAFrame) {
    context.presentationMode = 0;
    // Any value other than 1.0 would do; it makes the reset to 1.0 visible.
    context.interpolationFactor = 0.25;
    press('C');
    EXPECT_EQ(context.stepClock, kNow);
    EXPECT_EQ(context.lastRenderTime, 0u);
    EXPECT_EQ(context.interpolationFactor, 1.0);

    // Holding C switches once; the repeats are swallowed.
    context.stepClock = 100;
    // The first C went from mode 0 to 3, so this one goes from the cockpit to the command map, 3
    // to 1.
    press('C');
    EXPECT_EQ(context.presentationMode, 1);
    press('C', true);
    press('C', true);
    EXPECT_EQ(context.presentationMode, 1);
}

TEST_F(BattleKeysTest, ThrottleZoomAndHudColour) {
    context.presentationMode = 3;
    // The first press is fresh and the other three are repeats, so holding the key has to keep
    // raising the throttle.
    for (int i = 0; i < 4; ++i)
        press(key::Up, i > 0);  // the throttle keys ignore the repeat flag
    EXPECT_EQ(context.throttle, 1.0);
    // One more press at the top must not go past 1.0.
    press(key::Up, true);
    EXPECT_EQ(context.throttle, 1.0);
    // Nine presses down from 1.0 have to end exactly on the lower limit of -1.0.
    for (int i = 0; i < 9; ++i)
        press(key::Down);
    EXPECT_EQ(context.throttle, -1.0);

    // Zoom runs through 1, 2 and 3 and then wraps, so four presses from 1 give 2, 3, 1, 2.
    std::vector<std::int32_t> zooms;
    for (int i = 0; i < 4; ++i) {
        press('Z');
        zooms.push_back(context.zoomLevel);
    }
    EXPECT_EQ(zooms, (std::vector<std::int32_t>{2, 3, 1, 2}));

    // Started near the end of the colour list: the first press gives darkgreen, and the second
    // wraps to green at index 0.
    context.hudColourIndex = 15;
    EXPECT_EQ(press('H').logLines.front(), "Phase 11 cockpit HUD color: darkgreen");
    EXPECT_EQ(press('H').logLines.front(), "Phase 11 cockpit HUD color: green");
    EXPECT_EQ(context.hudColourIndex, 0u);
}

TEST_F(BattleKeysTest, ControlRequestsAndWeaponKeys) {
    context.presentationMode = 4;
    press('J');
    // N goes against M, and comma against period, two presses to one. The requests accumulate, so
    // a net of one step is left in each: 1 for pitch and -1 for torso yaw. The repeated M has to
    // count for its pair to come out at one.
    press('N');
    press('N');
    press('M', true);
    press(key::OemComma);
    press(key::OemPeriod);
    press(key::OemPeriod);
    press('U', true);
    EXPECT_TRUE(context.jumpRequest);
    EXPECT_EQ(context.pitchRequest, 1);
    EXPECT_EQ(context.torsoYawRequest, -1);
    EXPECT_FALSE(context.standUpRequest);  // a repeated U is taken and ignored
    press('U');
    EXPECT_TRUE(context.standUpRequest);

    press('0');
    // A repeated weapon key queues nothing, which is why three presses leave two commands.
    press('7', true);
    press(key::Oem4);
    // An ASSERT, because the lines below index the queue and must not run if it is shorter.
    ASSERT_EQ(context.uiQueue.size(), 2u);
    // The digit 0 stands for weapon 10, since 1 to 9 select the weapons of the same number.
    EXPECT_EQ(context.uiQueue[0].selectWeaponId, 10);
    EXPECT_EQ(context.uiQueue[1].weaponCycle, -1);

    // A turns the torso back to the front by the player's current twist, or with mouselook on asks
    // the mouselook to re-centre.
    lancetest::byId(context.currentSnapshot, lancetest::kPlayer).aimYawSteps = 3;
    EXPECT_TRUE(press('A').taken);
    // The twist of 3 is subtracted from the request already waiting: -1 - 3 = -4.
    EXPECT_EQ(context.torsoYawRequest, -4);
    const BattleKeyOutcome mouselook = press(static_cast<std::uint32_t>('A'), false, true);
    EXPECT_TRUE(mouselook.recentreMouselook);
    // With mouselook on, the press only sets the outcome's flag; the yaw request stays at -4
    // instead of dropping to -7.
    EXPECT_EQ(context.torsoYawRequest, -4);
    context.currentSnapshot.combatants.clear();
    EXPECT_TRUE(press('A').taken);  // taken even without a player
}

TEST_F(BattleKeysTest, MapBattleKeyTemplates) {
    struct Row {
        std::uint32_t key;
        qz::battle::InputCommand expected;
    };
    // Starts from a default command and lets the caller set one field. Comparing whole commands
    // then also proves that the key sets no other field.
    const auto with = [](auto set) {
        qz::battle::InputCommand c;
        set(c);
        return c;
    };
    const Row rows[] = {
        {key::Tab, with([](auto& c) { c.groupFire = true; })},
        {key::Space, with([](auto& c) { c.fire = true; })},
        {'O', with([](auto& c) { c.groupMemberToggle = true; })},
        {'W', with([](auto& c) { c.groupFireModeToggle = true; })},
        {key::Add, with([](auto& c) { c.weaponCycle = 1; })},
        {key::Oem6, with([](auto& c) { c.weaponCycle = 1; })},
        {key::Subtract, with([](auto& c) { c.weaponCycle = -1; })},
        {key::Oem4, with([](auto& c) { c.weaponCycle = -1; })},
        {'1', with([](auto& c) { c.selectWeaponId = 1; })},
        {'9', with([](auto& c) { c.selectWeaponId = 9; })},
        {'0', with([](auto& c) { c.selectWeaponId = 10; })},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(mapBattleKey(row.key, false), row.expected) << row.key;
        // None of these keys maps to a command when repeated, so holding one does not queue it
        // again.
        EXPECT_FALSE(mapBattleKey(row.key, true)) << row.key;
    }
    EXPECT_FALSE(mapBattleKey('X', false));
}

TEST_F(BattleKeysTest, EscapeInTheCockpit) {
    context.presentationMode = 3;
    // An ending under way that is not the commander's: the request ends it; C, F2, F3 and G clear it.
    context.runtime->pendingEnding.started = true;
    // The casts give the list a single element type, which the loop needs to deduce it. G comes
    // last because it opens the status page, which would swallow the next Esc.
    for (std::uint32_t k : {static_cast<std::uint32_t>('C'), kF2, kF3, static_cast<std::uint32_t>('G')}) {
        // C, F2 and F3 each leave the cockpit, so every pass has to go back to it before pressing
        // Esc.
        context.presentationMode = 3;
        press(key::Escape);
        EXPECT_TRUE(context.endRequest);
        EXPECT_FALSE(context.retreatPromptOpen);
        press(k);
        EXPECT_FALSE(context.endRequest) << k;
    }
    // Closes the page that G opened in the last pass; otherwise the Esc below would be swallowed
    // and the check would prove nothing.
    context.statusPageOpen = false;
    context.presentationMode = 3;
    // The commander's own death: nothing.
    context.runtime->pendingEnding.commanderKilled = true;
    press(key::Escape);
    EXPECT_FALSE(context.endRequest);
    EXPECT_FALSE(context.retreatPromptOpen);

    // A finished battle opens no prompt; nor does a repeated Esc.
    context.runtime->pendingEnding = {};
    // A default outcome is enough: having one at all marks the battle as finished.
    context.runtime->finalOutcomeState = qz::battle::BattleOutcome{};
    press(key::Escape);
    EXPECT_FALSE(context.retreatPromptOpen);
    // Cleared so that the repeat flag is the only thing left to keep the prompt shut.
    context.runtime->finalOutcomeState.reset();
    press(key::Escape, true);
    EXPECT_FALSE(context.retreatPromptOpen);

    // Otherwise the prompt opens over a picture that stands still.
    context.previousSnapshot = {};
    context.interpolationFactor = 0.5;
    press(key::Escape);
    EXPECT_TRUE(context.retreatPromptOpen);
    // The previous snapshot becomes a match for the current one, so blending between the two shows
    // no movement while the prompt is open.
    EXPECT_EQ(context.previousSnapshot.tick, context.currentSnapshot.tick);
    EXPECT_EQ(context.previousSnapshot.combatants.size(), context.currentSnapshot.combatants.size());
    EXPECT_EQ(context.interpolationFactor, 1.0);
    EXPECT_EQ(context.lastRenderTime, 0u);
}

TEST_F(BattleKeysTest, TheRetreatPromptTakesTheNextKey) {
    context.presentationMode = 3;
    context.retreatPromptOpen = true;
    EXPECT_TRUE(press('Y', true).taken);  // a repeated key is ignored
    EXPECT_TRUE(context.retreatPromptOpen);
    // N closes the prompt without confirming and restarts the step clock at the time of the press.
    press('N');
    EXPECT_FALSE(context.retreatPromptOpen);
    EXPECT_FALSE(context.retreatConfirmed);
    EXPECT_EQ(context.stepClock, kNow);

    context.retreatPromptOpen = true;
    press('Y');
    EXPECT_TRUE(context.retreatConfirmed);
    // Until the input poll takes the confirmation every key is swallowed.
    EXPECT_TRUE(press(kF2).taken);
    EXPECT_TRUE(press('X').taken);
    EXPECT_EQ(context.presentationMode, 3);
}

TEST_F(BattleKeysTest, TheMechStatusPage) {
    context.presentationMode = 3;
    context.lanceMechIndices.clear();
    EXPECT_FALSE(press('G').taken);  // no lance: G falls through to the mapped keys
    EXPECT_FALSE(context.statusPageOpen);

    context.lanceMechIndices = {2};
    press('G');
    // The rest of the test needs the page open, so it stops here if G failed.
    ASSERT_TRUE(context.statusPageOpen);
    EXPECT_TRUE(press(key::Escape).taken);  // every other key is swallowed
    EXPECT_TRUE(context.statusPageOpen);
    // C leaves the page straight for the command map, 3 to 1, and logs the page's own line instead
    // of the usual presentation line.
    const BattleKeyOutcome toMap = press('C');
    EXPECT_FALSE(context.statusPageOpen);
    EXPECT_EQ(context.presentationMode, 1);
    EXPECT_EQ(toMap.logLines, std::vector<std::string>{"Phase 11 battle mech status -> command map."});

    // C left the mode at 1, and G opens the page directly only from the cockpit; on the map it
    // becomes a request.
    context.presentationMode = 3;
    press('G');
    context.stepClock = 0;
    const BattleKeyOutcome back = press('Q');
    EXPECT_EQ(context.presentationMode, 3);
    EXPECT_EQ(context.stepClock, kNow);
    EXPECT_EQ(back.logLines, std::vector<std::string>{"Phase 11 battle mech status -> cockpit."});
}

TEST_F(BattleKeysTest, CommandMapKeysBecomeRequests) {
    context.presentationMode = 1;
    const BattleKeyOutcome q = press('Q');
    // Stops the test before an empty request is dereferenced.
    ASSERT_TRUE(q.request);
    EXPECT_TRUE(q.request->switchToCockpit);
    // The Q request was only returned, not carried out, so the mode is still 1 and G and Esc are
    // read as map keys too.
    EXPECT_TRUE(press('G').request->openStatusPage);
    EXPECT_TRUE(press(key::Escape).request->switchToCockpit);  // back from the unit lines

    press(key::Down);
    EXPECT_EQ(context.commandMap.lineCursor, 1);
    press(key::Down, true);  // the menu ignores the repeat
    EXPECT_EQ(context.commandMap.lineCursor, 1);

    // While an earlier order's tick waits, the action is dropped.
    context.oneShotStepPending = true;
    // The key is still taken, so it goes no further, but the cursor stays at 1 and no request
    // comes out.
    const BattleKeyOutcome dropped = press(key::Down);
    EXPECT_TRUE(dropped.taken);
    EXPECT_FALSE(dropped.request);
    EXPECT_EQ(context.commandMap.lineCursor, 1);
}

}  // namespace
