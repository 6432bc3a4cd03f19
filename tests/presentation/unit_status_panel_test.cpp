// The command map's unit status columns: their lines in every stage and their drawing.
#include "presentation/unit_status_panel.h"

#include <gtest/gtest.h>

#include "presentation/command_map.h"
#include "tests/presentation/lance_snapshots.h"
#include "tests/support/fnt_writer.h"

namespace {

using lancetest::byId;

std::string lineAt(const StatusColumn& column, std::int32_t y) {
    for (const PanelLine& line : column.lines)
        if (line.y == y)
            return line.text;
    return "<none>";
}

std::uint32_t colourAt(const StatusColumn& column, std::int32_t y) {
    for (const PanelLine& line : column.lines)
        if (line.y == y)
            return line.colour;
    return 0;
}

// Each test edits snapshot, state and crew in place, and columns() rebuilds everything from them,
// so a change shows at the next call. A StatusColumn kept in a variable does not follow later
// edits.
class UnitPanel : public ::testing::Test {
  protected:
    std::vector<StatusColumn> columns() const { return unitStatusColumns(snapshot, state, crew); }

    qz::battle::BattleSnapshot snapshot = lancetest::orderSnapshot();
    CommandMapState state;
    CrewNames crew;
};

// Four units of side 0 compete for three columns: ids 2, 3 and 5 get them in that order and id 8
// is left out.
TEST_F(UnitPanel, ThreeColumnsOfTheLowestIds) {
    snapshot.combatants.push_back(lancetest::walker(2, "talvek", 0, "player:3", 1000.0, 1000.0));
    snapshot.combatants.push_back(lancetest::walker(8, "talvek", 0, "player:4", 1000.0, 1000.0));
    byId(snapshot, 2).status = 2;
    byId(snapshot, 2).dying = true;
    crew = {{"player:1", "ARVEN TOLLIMAKER"}};
    const std::vector<StatusColumn> c = columns();
    ASSERT_EQ(c.size(), 3u);
    EXPECT_EQ(c[0].x, 16);
    EXPECT_EQ(c[2].x, 228);
    EXPECT_EQ(lineAt(c[0], 145), "DESTROYED");  // id 2 keeps its column
    // The fallback name counts columns, not crew ids: this unit is "player:3" but stands in the
    // first column.
    EXPECT_EQ(lineAt(c[0], 129), "CREW 1");
    EXPECT_EQ(lineAt(c[1], 129), "ARVEN TOLLI");  // id 3, "player:1": the crew pair, 11 characters
    EXPECT_EQ(lineAt(c[2], 129), "CREW 3");       // id 5 has no pair
    EXPECT_EQ(lineAt(c[2], 137), "OSTREVAN");
    EXPECT_EQ(c[1].marker->color, kArgbLightBlue);
    EXPECT_EQ(c[2].marker->color, kArgbCyan);
    // The selected unit (the first active one, id 3) has the cursor frame round its order line.
    EXPECT_FALSE(c[0].outline);
    EXPECT_EQ(c[1].outline, (UiRect{119, 155, 81, 9}));
}

TEST_F(UnitPanel, StatusWords) {
    // The fields are set one after another and not reset, so each step also shows which of them
    // wins over those set before.
    qz::battle::CombatantSnapshot& u = byId(snapshot, lancetest::kMateB);
    const auto word = [&] { return lineAt(columns()[0], 145); };
    EXPECT_EQ(word(), "UNENGAGED");
    u.aiTargetKind = 1;
    EXPECT_EQ(word(), "CHARGING");
    u.aiTargetKind = 2;
    EXPECT_EQ(word(), "CHARGING BASE");
    u.orders.orderCount = 1;
    u.orders.aiStatus = 5;
    EXPECT_EQ(word(), "AT LOCATION");
    // The base target is still set, yet the word is not CHARGING BASE: with an order present its
    // aiStatus decides.
    u.orders.aiStatus = 12;
    EXPECT_EQ(word(), "UNENGAGED");
    u.status = 1;
    EXPECT_EQ(word(), "DISABLED");
    u.dying = true;
    EXPECT_EQ(word(), "DESTROYED");
    // Escaped wins even over dying, which is still true here.
    u.status = 3;
    EXPECT_EQ(word(), "ESCAPED");
}

TEST_F(UnitPanel, OrderAndTargetLines) {
    qz::battle::CombatantSnapshot& u = byId(snapshot, lancetest::kMateB);
    // The stages below replace lines only in the selected unit's column, so the selection is made
    // explicit.
    state.selectedUnitId = lancetest::kMateB;
    EXPECT_EQ(lineAt(columns()[0], 157), "ACT ON OWN");
    EXPECT_EQ(lineAt(columns()[0], 165), "NONE");
    u.aiTargetKind = 1;
    u.aiTargetId = lancetest::kEnemyA;
    EXPECT_EQ(lineAt(columns()[0], 165), "CASTOVANE");
    u.aiTargetId = 77;  // gone: the order's place, else none
    u.orders.orderCount = 1;
    u.orders.order.orderCommand = 4;
    u.orders.order.orderTargetMode = kTargetLocation;
    EXPECT_EQ(lineAt(columns()[0], 157), "MOVE (ATTACK)");
    EXPECT_EQ(lineAt(columns()[0], 165), "LOCATION");
    // The unit's current target comes before its order's place, which is still LOCATION.
    u.aiTargetKind = 2;
    EXPECT_EQ(lineAt(columns()[0], 165), "BASE");

    // While an order is being composed its command and target show.
    state.stage = kCommandStageLocation;
    state.order.orderCommand = 1;
    EXPECT_EQ(lineAt(columns()[0], 157), "AMBUSH");
    EXPECT_EQ(lineAt(columns()[0], 165), "LOCATION");
    state.stage = kCommandStageTarget;
    state.order.orderTargetMode = kTargetUnit;
    state.order.orderTargetId = lancetest::kEnemyB;
    EXPECT_EQ(lineAt(columns()[0], 165), "MORDAKEL");
    // NO TARGETS belongs to the target stage; a unit that merely has no target shows NONE.
    state.order.orderTargetMode = kTargetNone;  // an empty target list
    state.order.orderTargetId = 0;
    EXPECT_EQ(lineAt(columns()[0], 165), "NO TARGETS");
    EXPECT_EQ(lineAt(columns()[1], 157), "ACT ON OWN");  // the other column shows its own order
}

TEST_F(UnitPanel, DamageAndWeaponColours) {
    qz::battle::CombatantSnapshot& u = byId(snapshot, lancetest::kMateB);
    const auto damage = [&] { return colourAt(columns()[0], 173); };
    EXPECT_EQ(damage(), kArgbGreen);
    // The limit is half: 11 of 20 is still yellow, 10 of 20 is already light red, and 0 is black.
    u.damageState = lancetest::damageState(11, 20);
    EXPECT_EQ(damage(), kArgbYellow);
    u.damageState = lancetest::damageState(10, 20);
    EXPECT_EQ(damage(), kArgbLightRed);
    u.damageState = lancetest::damageState(0, 20);
    EXPECT_EQ(damage(), kArgbBlack);

    const auto weapons = [&] { return colourAt(columns()[0], 181); };
    EXPECT_EQ(weapons(), kArgbGreen);  // no weapons
    u.weapons.resize(2);
    // The worst weapon sets the colour, so one damaged weapon beside an intact one is enough for
    // yellow.
    u.weapons[1].damageLevel = 1;
    EXPECT_EQ(weapons(), kArgbYellow);
    u.weapons[0].damageLevel = 7;
    EXPECT_EQ(weapons(), kArgbBlack);
    // Cleared so that the black below comes from the weapon that no longer functions, not from
    // level 7.
    u.weapons[0].damageLevel = 0;
    u.weapons[1].functional = false;
    EXPECT_EQ(weapons(), kArgbBlack);
}

TEST_F(UnitPanel, MenuAndPages) {
    qz::battle::CombatantSnapshot& u = byId(snapshot, lancetest::kMateB);
    state.selectedUnitId = lancetest::kMateB;
    state.stage = kCommandStageOrderMenu;
    state.orderRow = 4;
    StatusColumn c = columns()[0];
    EXPECT_EQ(lineAt(c, 129), "ACT ON OWN");
    EXPECT_EQ(lineAt(c, 169), "MOVE (AVOID)");
    // Menu rows are 8 pixels apart and the frame starts 2 above the text: row 4 has its text at
    // 129 + 32 = 161 and its frame at 159.
    EXPECT_EQ(c.outline, (UiRect{14, 127 + 32, 81, 9}));
    EXPECT_FALSE(c.marker);

    state.stage = kCommandStageDamage;
    // The CT line reads these as armour 12 of 30 and structure 9 of 20. Together 21 of 50 is below
    // half, hence light red.
    u.damageState.armor[5] = {5, 0, 30, 12, 0};
    u.damageState.internal[5] = {5, 20, 9, 0};
    state.page = 0;
    c = columns()[0];
    EXPECT_EQ(lineAt(c, 129), "DAMAGE");
    EXPECT_EQ(lineAt(c, 141), "RA 20/20 20");
    EXPECT_EQ(lineAt(c, 181), "CT 12/30 9");
    EXPECT_EQ(colourAt(c, 181), kArgbLightRed);
    state.page = 1;
    c = columns()[0];
    EXPECT_EQ(lineAt(c, 141), "RC 20/20 9");  // the rear shares the centre torso's structure
    EXPECT_EQ(lineAt(c, 165), "ENGINE");
    // Six entries fit on a page. Nine armour lines come first, so criticals[9] is entry 18, the
    // first of page 3.
    state.page = 3;
    u.damageState.criticals[9].functional = false;
    c = columns()[0];
    ASSERT_EQ(c.lines.size(), 2u);  // the fourth page holds only the jump jets
    EXPECT_EQ(lineAt(c, 141), "JUMP JETS");
    EXPECT_EQ(colourAt(c, 141), kArgbBlack);

    state.stage = kCommandStageWeapons;
    // The damage and weapon lists share this page number, so it has to go back to 0.
    state.page = 0;
    qz::battle::CombatantWeapon gun;
    gun.label = "LONGNAMEGUN";
    gun.location = "RA";
    gun.usesAmmunition = true;
    gun.ammunitionAvailable = true;
    gun.ammunitionCount = 12;
    qz::battle::CombatantWeapon unfed = gun;
    unfed.ammunitionAvailable = false;
    unfed.damageLevel = 2;
    qz::battle::CombatantWeapon laser;
    laser.label = "M LAS";
    laser.location = "CT";
    u.weapons = {gun, unfed, laser, laser, laser, laser, laser};
    c = columns()[0];
    EXPECT_EQ(lineAt(c, 129), "WEAPONS");
    // A line holds 13 characters, and the label gives way: with " RA 12" behind it 7 characters
    // remain, with " RA ?" 8. The question mark replaces the count when no ammunition is
    // available, although the count is still 12.
    EXPECT_EQ(lineAt(c, 141), "LONGNAM RA 12");
    EXPECT_EQ(lineAt(c, 149), "LONGNAME RA ?");
    EXPECT_EQ(colourAt(c, 149), kArgbLightRed);
    EXPECT_EQ(lineAt(c, 157), "M LAS CT");
    state.page = 1;
    c = columns()[0];
    ASSERT_EQ(c.lines.size(), 2u);  // the seventh weapon on the second page
    EXPECT_EQ(lineAt(c, 141), "M LAS CT");
}

TEST_F(UnitPanel, Drawing) {
    const FntFont font = testsupport::inventedFont(6, 6);
    FrameBuffer frame;
    // A colour the panel does not use, so that any pixel still holding it was not drawn on.
    frame.pixels.assign(FrameBuffer::pixelCount, 0x01020304u);
    byId(snapshot, lancetest::kMateB).damageState = lancetest::damageState(0, 20);
    drawUnitStatusPanel(frame, font, snapshot, state, crew);
    EXPECT_EQ(frame.at(14, 127), kArgbBlack);  // the column's area is black from x - 2
    EXPECT_EQ(frame.at(13, 127), 0x01020304u);
    EXPECT_EQ(frame.at(14, 155), kArgbYellow);  // the cursor frame
    // "DAMAGE" in black on a red box of 6 x 6 cells.
    std::size_t red = 0;
    std::size_t black = 0;
    // Six letters of 6 pixels make the box 36 wide. Red and black must add up to all 216 pixels,
    // and some black must be there, or the word itself is missing.
    for (int y = 173; y < 179; ++y)
        for (int x = 16; x < 16 + 36; ++x) {
            red += frame.at(x, y) == kArgbRed ? 1 : 0;
            black += frame.at(x, y) == kArgbBlack ? 1 : 0;
        }
    EXPECT_EQ(red + black, 36u * 6u);
    EXPECT_GT(black, 0u);
    EXPECT_EQ(frame.at(16 + 36, 173), kArgbBlack);      // the column's fill beyond the box
    // The marker follows the longest name: 11 characters of 6 pixels are 66.
    EXPECT_EQ(frame.at(16 + 66, 131), kArgbLightBlue);  // the marker glyph of "player:1"

    // Upper case and at most 13 characters.
    FrameBuffer text;
    drawStatusPanelText(text, font, 0, 0, "abcdefghijklmnopq", kArgbWhite);
    FrameBuffer upper;
    drawStatusPanelText(upper, font, 0, 0, "ABCDEFGHIJKLM", kArgbWhite);
    EXPECT_EQ(text.pixels, upper.pixels);

    // A frame of another size or a font without glyphs draws nothing.
    FrameBuffer small;
    // With only 100 pixels, drawing at the usual positions would write past the end of the buffer.
    small.pixels.assign(100, 0x01020304u);
    drawUnitStatusPanel(small, font, snapshot, state, crew);
    EXPECT_EQ(small.pixels, std::vector<std::uint32_t>(100, 0x01020304u));
    FrameBuffer untouched;
    drawUnitStatusPanel(untouched, FntFont{}, snapshot, state, crew);
    EXPECT_EQ(untouched.pixels, FrameBuffer{}.pixels);
    EXPECT_EQ(chassisDisplayName("dravelin"), "DRAVELIN");
    // Only letters change; digits, underscore and hyphen stay as they are.
    EXPECT_EQ(chassisDisplayName("odd_id-2"), "ODD_ID-2");
}

}  // namespace
