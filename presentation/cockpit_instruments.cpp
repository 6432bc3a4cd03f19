// The cockpit's lamps, weapon list, damage diagram, gauges and retreat prompt.
#include "presentation/cockpit_instruments.h"

#include <algorithm>
#include <array>
#include <string>

#include "presentation/cockpit_layout.h"
#include "presentation/hud_colors.h"
#include "presentation/status_picture.h"
#include "screens/frame_fills.h"
#include "screens/text_drawing.h"

namespace {

using qz::battle::BattleSnapshot;
using qz::battle::CombatantSnapshot;

// Distance from one character to the next: five pixels of glyph and one of space, as the width
// sums below assume.
constexpr std::int32_t kCockpitAdvance = 6;
constexpr std::int32_t kLampRow = 107;
constexpr std::int32_t kObjectivePicture = 8;
// In frame pixels. A prompt picture uses only the corner; the size serves the box drawn when there
// is none.
constexpr UiRect kPromptBox{107, 87, 107, 27};

struct Lamp {
    char letter = ' ';
    std::int32_t x = 0;
    std::size_t system = 0;  // critical component of the damage state
};
// The order on the panel differs from that of the components, so each lamp names its own index
// into the damage state's criticals.
constexpr std::array<Lamp, 4> kLamps = {{{'S', 136, 2}, {'G', 146, 1}, {'E', 156, 0}, {'L', 166, 3}}};

// The end coordinates are exclusive, so x + 1 and y + 1 give a single pixel. The 64-bit
// coordinates let callers add offsets without overflow.
void pixel(const CockpitCanvas& canvas, std::int64_t x, std::int64_t y, std::uint32_t colour) {
    fillSpanRect(canvas.frame, x, y, x + 1, y + 1, colour);
}

void glyph(const CockpitCanvas& canvas, const FntFont& font, std::int32_t x, std::int32_t y, char c,
           std::uint32_t colour) {
    drawFontTextRgb(canvas.frame, font, x, y, std::string_view(&c, 1), colour);
}

// The colour for level 0 comes from the caller, as it is read from the lamp sprite; level 3 and
// above are black.
std::uint32_t conditionColour(std::uint8_t level, std::uint32_t functional) {
    switch (level) {
        case 0:
            return functional;
        case 1:
            return kArgbYellow;
        case 2:
            return kArgbLightRed;
        default:
            return kArgbBlack;
    }
}

// The walker the lamps show: the first that is the player's or of the player's side.
const CombatantSnapshot* lampWalker(const BattleSnapshot& s) {
    for (const CombatantSnapshot& c : s.combatants)
        if (c.isPlayer || c.identity.team == qz::battle::kTeamPlayer)
            return &c;
    return nullptr;
}

// Searches by the stored index, which need not be the position in the list. The first match wins,
// and null means there is none.
const RgbaPicture* pictureWithIndex(const std::vector<RgbaPicture>& pictures, std::int32_t index) {
    for (const RgbaPicture& p : pictures)
        if (p.index == index)
            return &p;
    return nullptr;
}

const PicsImage* pictureWithIndex(const std::vector<PicsImage>& pictures, std::int32_t index) {
    for (const PicsImage& p : pictures)
        if (p.index == index)
            return &p;
    return nullptr;
}

// Right-aligned, with the edge exclusive. With the edge at 100, a count of 120 is 6 * 3 - 1 = 17
// wide, starts at 83 and ends on column 99. A negative count is shown as 0.
void drawAmmunition(const CockpitCanvas& canvas, const FntFont& font, const WeaponListLayout& w,
                    std::int32_t y, std::int32_t count) {
    const std::string digits = std::to_string(std::max(count, 0));
    std::int32_t x = w.ammunitionRightEdge - (kCockpitAdvance * static_cast<std::int32_t>(digits.size()) - 1);
    for (char c : digits) {
        glyph(canvas, font, x, y, c, kArgbBrightGreen);
        x += kCockpitAdvance;
    }
}

}  // namespace

// Sprite 0 supplies both the size of the lamps and their colour for a working system. Without a
// usable sprite no lamp is drawn.
void drawCockpitStatusPanel(const CockpitCanvas& canvas, const BattleSnapshot& snapshot,
                            const CockpitDynamicLayers& layers) {
    const RgbaPicture* lamp = pictureWithIndex(layers.cockpit, 0);
    if (lamp == nullptr || lamp->pixels.empty() || lamp->width <= 0 || lamp->height <= 0)
        return;
    // Index of the middle pixel, counted in pixels: for a 7 x 5 sprite it is 7 * 2 + 3 = 17, so
    // its colour starts at byte 68.
    const std::size_t centre =
        static_cast<std::size_t>(lamp->width) * static_cast<std::size_t>(lamp->height / 2) +
        static_cast<std::size_t>(lamp->width / 2);
    // The byte count is divided rather than the index multiplied, which avoids overflow and
    // ensures that all four bytes of the pixel exist.
    if (centre >= lamp->pixels.size() / 4)
        return;
    const std::uint8_t* rgb = &lamp->pixels[centre * 4];
    // Repacks the bytes as opaque ARGB and ignores the sprite's alpha: 0x12, 0x34, 0x56 become
    // 0xFF123456.
    const std::uint32_t functional =
        0xFF000000u | std::uint32_t{rgb[0]} << 16 | std::uint32_t{rgb[1]} << 8 | rgb[2];

    const CombatantSnapshot* walker = lampWalker(snapshot);
    for (const Lamp& l : kLamps) {
        // Level 0 stands when there is no walker or no valid damage state, so the lamps then show
        // the working colour.
        std::uint8_t level = 0;
        if (walker != nullptr && walker->damageState.valid) {
            const CriticalSystemState& system = walker->damageState.criticals[l.system];
            level = conditionLevel(system.level, system.hits, system.functional);
        }
        fillRectRgb(canvas.frame, l.x, kLampRow, lamp->width, lamp->height,
                    conditionColour(level, functional));
        // After the fill, which would otherwise cover the letter.
        glyph(canvas, layers.font, l.x + 1, kLampRow + 1, l.letter, kArgbBlack);
    }
}

// Works in two passes: the lamps for all rows of the layout, then the text for the weapons that
// exist. Rows without a weapon, or a missing player, still get their unlit lamps.
void drawCockpitWeaponList(const CockpitCanvas& canvas, const BattleSnapshot& snapshot,
                           std::uint8_t weightClass, const FntFont& cockpitFont) {
    const WeaponListLayout& w = weaponListLayout(weightClass);
    const CombatantSnapshot* player = snapshot.findPlayerCombatant();
    const std::size_t weaponCount = player != nullptr ? player->weapons.size() : 0;
    for (std::uint64_t r = 0; r < w.rowCount; ++r) {
        const qz::battle::CombatantWeapon* weapon = r < weaponCount ? &player->weapons[r] : nullptr;
        // Each test begins with the weapon, which is non-null only if the player is; the group
        // fire mode is therefore never read through a null player.
        const auto colours =
            weaponListColors(weapon != nullptr && weapon->selected, weapon != nullptr && weapon->groupMember,
                             weapon != nullptr && player->groupFireMode);
        // The lamp starts one pixel above and to the left of its layout position. Its colours are
        // stored row after row.
        const std::int64_t top = std::int64_t{w.rowY(r)} - 1;
        for (std::size_t s = 0; s < kWeaponLampHeight; ++s)
            for (std::size_t c = 0; c < kWeaponLampWidth; ++c)
                pixel(canvas, std::int64_t{w.lampX} + static_cast<std::int64_t>(c) - 1,
                      top + static_cast<std::int64_t>(s), colours[s * kWeaponLampWidth + c]);
    }
    // Weapons beyond the layout's rows are left out.
    for (std::size_t i = 0; i < std::min<std::size_t>(weaponCount, w.rowCount); ++i) {
        const qz::battle::CombatantWeapon& weapon = player->weapons[i];
        const std::int32_t y = w.rowY(i);
        const auto [text, letter] = weaponRowColor(
            weightClass, weapon.status, isTargetInRange(snapshot, weapon), weapon.cooldownRemaining != 0);
        std::int32_t x = w.nameX;
        for (char c : weapon.label) {
            // Stops before a glyph that would not fit whole. With the edge at 100 the last
            // possible start is 94, which ends on column 98.
            if (x + 5 > w.ammunitionRightEdge - 1)
                break;
            glyph(canvas, cockpitFont, x, y, c, text);
            x += kCockpitAdvance;
        }
        if (weapon.usesAmmunition && weapon.ammunitionAvailable)
            drawAmmunition(canvas, cockpitFont, w, y, weapon.ammunitionCount);
        // The range class is itself the code of the character shown.
        glyph(canvas, cockpitFont, w.letterX, y, static_cast<char>(weapon.rangeClass), letter);
    }
}

// Mode 1 shows the scanned walker, mode 2 the objective, and any other mode leaves the area
// untouched. It also stays untouched when the target's id, chassis or picture cannot be found.
void drawDamageDiagram(const CockpitCanvas& canvas, const BattleSnapshot& snapshot, std::uint8_t weightClass,
                       const IndexedSpriteArchive& sprites, const CockpitPaletteArgb& cockpitPalette) {
    const qz::battle::TargetScanState& target = snapshot.targetScan;
    const CombatantSnapshot* targetWalker = nullptr;
    std::int32_t chassis = -1;
    std::int32_t index = kObjectivePicture;
    if (target.mode == 1) {
        for (const CombatantSnapshot& c : snapshot.combatants)
            if (c.id == target.targetId) {
                targetWalker = &c;
                break;
            }
        if (targetWalker == nullptr)
            return;
        // The chassis number serves twice: as the index of the picture and as the key to the
        // section lookups for each pixel. A negative one means that the preset has no picture.
        chassis = statusPictureChassisIndex(targetWalker->presetId);
        if (chassis < 0)
            return;
        index = chassis;
    } else if (target.mode != 2) {
        return;
    }
    const PicsImage* picture = pictureWithIndex(sprites.pictures, index);
    // The section lookups use picture coordinates, so only a picture of exactly the expected size
    // can match them.
    if (picture == nullptr || picture->width != static_cast<std::int32_t>(kStatusPictureWidth) ||
        picture->height != static_cast<std::int32_t>(kStatusPictureHeight))
        return;

    const DamageDiagramRect r = damageDiagramOrigin(weightClass);
    const qz::battle::MissionObjective& objective = snapshot.objective;
    // An objective has one level for the whole picture: 3 when depleted, 1 once it has taken
    // damage, else 0. The amount of damage makes no difference before depletion.
    std::uint8_t objectiveLevel = 0;
    if (objective.depleted)
        objectiveLevel = 3;
    else if (objective.damage > 0 && objective.maxDamage > 0)
        objectiveLevel = 1;
    for (std::int32_t j = 0; j < r.height; ++j) {
        for (std::int32_t c = 0; c < r.width; ++c) {
            // The cockpit shows a window of the picture. The source column shifts the reading
            // only, while the drawing still starts at the window's left edge.
            const std::uint8_t nibble = picture->nibbleAt(r.sourceColumn + c, j);
            std::uint8_t colour = 0;
            if (targetWalker == nullptr) {
                colour = sectionStateColorIndex(nibble, true, objectiveLevel, objective.depleted);
            } else {
                const auto cx = static_cast<std::uint32_t>(r.sourceColumn + c);
                const auto cy = static_cast<std::uint32_t>(j);
                const auto u = static_cast<std::uint32_t>(chassis);
                const bool inSection = statusPictureSection(u, cx, cy) != 0;
                const std::optional<std::uint8_t> location = statusPictureLocationAt(u, cx, cy);
                // Pixels that belong to no location, and walkers without a valid damage state, are
                // drawn as undamaged.
                const std::uint8_t level = location && targetWalker->damageState.valid
                                               ? sectionCondition(targetWalker->damageState, *location)
                                               : 0;
                colour = sectionStateColorIndex(nibble, inSection, level, targetWalker->dying);
            }
            // The mask keeps the palette index within 0..15.
            pixel(canvas, std::int64_t{r.x} + c, std::int64_t{r.y} + j, cockpitPalette.colors[colour & 15u]);
        }
    }
}

// The step counts come from barGaugeGeometry and are not limited here. Each gauge is painted from
// back to front, so the order of the fills matters.
void drawCockpitBarGauges(const CockpitCanvas& canvas, const BattleSnapshot& snapshot,
                          std::uint8_t weightClass) {
    const CombatantSnapshot* player = snapshot.findPlayerCombatant();
    if (player == nullptr)
        return;
    const BarGaugeGeometry g = barGaugeGeometry(*player, weightClass);
    FrameBuffer& frame = canvas.frame;
    // One column of the speed bar: a top pixel in the first colour and six pixels below it in the
    // second.
    const auto column = [&](std::int64_t x, std::uint32_t top, std::uint32_t below) {
        fillSpanRect(frame, x, g.speedBarY, x + 1, std::int64_t{g.speedBarY} + 1, top);
        fillSpanRect(frame, x, std::int64_t{g.speedBarY} + 1, x + 1, std::int64_t{g.speedBarY} + 7, below);
    };
    // Lays 29 grey columns, two pixels apart, at offsets 0 to 56. The coloured steps fall on the
    // same columns and paint over them.
    for (std::int64_t k = 0; k <= 28; ++k)
        column(g.speedBarX + 2 * k, kArgbGrey, kArgbDarkGrey);
    // Reverse runs left from offset 16 and forward runs right from 20, leaving 18 for the zero
    // mark. Nine reverse steps reach offset 0, and nineteen forward steps reach 56.
    for (std::int64_t n = 0; n < g.reverseSteps; ++n)
        column(g.speedBarX + 16 - 2 * n, kArgbLightRed, kArgbRed);
    for (std::int64_t n = 0; n < g.forwardSteps; ++n)
        column(g.speedBarX + 20 + 2 * n, kArgbBrightGreen, kArgbGreen);
    column(std::int64_t{g.speedBarX} + 18, kArgbWhite, kArgbYellow);

    // Grows upwards from the lowest row with every second row left free: three steps fill
    // heatBarY, heatBarY - 2 and heatBarY - 4.
    for (std::int64_t i = 0; i < g.heatSteps; ++i) {
        const std::int64_t y = g.heatBarY - 2 * i;
        fillSpanRect(frame, g.heatBarX, y, std::int64_t{g.heatBarX} + 11, y + 1, kArgbRed);
        for (std::int64_t dx : {3, 9, 10})
            pixel(canvas, g.heatBarX + dx, y, kArgbLightRed);
    }

    // Nothing but the jump gauge may follow, since this leaves the method for a walker without
    // one.
    if (!g.jumpGaugeShown || !player->hasJumpJets)
        return;
    const UiRect& bar = g.jumpBar;
    if (g.fuelLevel >= 1) {
        // The fuel stands on a fixed bottom 40 rows below the bar's top, so level 10 starts at row
        // 30 of the bar and level 40 fills it. Level 0 draws nothing.
        const std::int32_t top = bar.y + 40 - g.fuelLevel;
        fillRectRgb(frame, bar.x, top, 6, g.fuelLevel, kArgbLightBlue);
        fillRectRgb(frame, bar.x + 6, top, 1, g.fuelLevel, kArgbCyan);
    }
    // Drawn after the fuel so that the marker stays visible over it. The lighter end covers the
    // last red pixel and reaches one further.
    fillRectRgb(frame, bar.x - 1, g.fuelMarkerRow, 8, 1, kArgbRed);
    fillRectRgb(frame, bar.x + 6, g.fuelMarkerRow, 2, 1, kArgbLightRed);
    // A 3 x 3 block shown while the jets are not ready, with its upper right corner lit: two
    // pixels in the first row and one in the second.
    if (!player->jumpReady) {
        const UiRect& w = g.jumpWarning;
        for (std::int32_t dy = 0; dy < 3; ++dy)
            for (std::int32_t dx = 0; dx < 3; ++dx) {
                const bool light = (dy == 0 && (dx == 1 || dx == 2)) || (dy == 1 && dx == 2);
                pixel(canvas, std::int64_t{w.x} + dx, std::int64_t{w.y} + dy,
                      light ? kArgbLightRed : kArgbRed);
            }
    }
}

// Copies the picture if it is complete, and otherwise draws a plain box with the same question, so
// the player is always asked.
void drawRetreatPrompt(const CockpitCanvas& canvas, const CockpitDynamicLayers& layers) {
    const CockpitImage& prompt = layers.retreatPrompt;
    // Negative sizes count as 0, which makes them fail the test for a non-empty picture.
    const std::size_t needed = static_cast<std::size_t>(std::max(prompt.width, 0)) *
                               static_cast<std::size_t>(std::max(prompt.height, 0));
    if (prompt.ok && needed > 0 && prompt.pixels.size() >= needed) {
        // Clipped to the frame, so that a larger picture in the player's files cannot write past it.
        const std::int32_t rows = std::min(prompt.height, FrameBuffer::height - kPromptBox.y);
        const std::int32_t columns = std::min(prompt.width, FrameBuffer::width - kPromptBox.x);
        for (std::int32_t r = 0; r < rows; ++r) {
            // Steps by the picture's full width even when fewer columns are copied; stepping by
            // the clipped width would slant the image.
            const std::uint32_t* source = prompt.pixels.data() + static_cast<std::size_t>(r) * prompt.width;
            std::copy(source, source + columns, canvas.frame.row(kPromptBox.y + r) + kPromptBox.x);
        }
        return;
    }
    // The box is filled first, as the two lines of text are drawn on top of it.
    fillRectColorIndex(canvas.frame, canvas.interfacePictures, kPromptBox.x, kPromptBox.y, kPromptBox.width,
                       kPromptBox.height, 0);
    drawSmallTextClipped(canvas.frame, canvas.interfacePictures, canvas.smallFont, 118, 94, u"DO YOU WANT TO",
                         7, 100);
    drawSmallTextClipped(canvas.frame, canvas.interfacePictures, canvas.smallFont, 121, 102, u"RETREAT (Y/N)",
                         7, 100);
}
