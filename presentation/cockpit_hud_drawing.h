#pragma once
// The cockpit's overlay in the GL view, in the 320x200 coordinates of the cockpit layout (an
// orthographic projection maps the layout's 3D rectangle onto the view): the sprite textures, the
// heading tape, the target bracket. The passes themselves are members of the viewport; these are
// their pieces that need no context.
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "gamedata/cockpit_bitmap.h"
#include "platform/gl_functions.h"
#include "presentation/hud_sprite.h"

// One texture a sprite, nearest filtering, clamped, RGBA; texture 0 bound afterwards. A sprite
// whose pixels do not fill its size gets no texture.
std::vector<HudSprite> uploadSpriteTextures(const platform::GlFunctions& gl,
                                            const std::vector<RgbaPicture>& sprites);

// The sprite of that id, or none.
const HudSprite* findHudSprite(const std::vector<HudSprite>& sprites, std::int32_t spriteId);

// a - d in degrees, turned into -180..180 (180 itself becomes -180).
double wrapHeadingOffset(double a, double d);

// The compass tape at compass heading d (degrees, 0..360): a tick every 5 degrees within 40 of the
// heading (6 high at multiples of 30, 3 at other multiples of 10, else 1), and the 12 digits of
// the multiples of 30 within 43, each at its offset from the tape's centre.
struct HeadingTick {
    std::int32_t offset = 0;  // lround(m)
    std::int32_t height = 0;  // 1, 3 or 6
    friend bool operator==(const HeadingTick&, const HeadingTick&) = default;
};
struct HeadingDigit {
    std::int32_t digit = 0;   // sprite id: 0 for 0 degrees .. 11 for 330
    std::int32_t offset = 0;  // lround(m)
    friend bool operator==(const HeadingDigit&, const HeadingDigit&) = default;
};
struct HeadingTape {
    std::vector<HeadingTick> ticks;
    std::vector<HeadingDigit> digits;
};
HeadingTape headingTape(double compassDegrees);

// The target's box on the overlay: its eight corners projected with the modelview and projection
// matrices (column after column) into the GL viewport (x, y, width, height), then to layout units
// (y down). None when no corner lies in front of the eye (clip w above 1e-6) or the box lies wholly
// outside 0..layoutWidth x 0..layoutHeight.
struct BracketBox {
    double left = 0.0;
    double right = 0.0;
    double top = 0.0;
    double bottom = 0.0;
};
struct BoxCorners {
    double minX = 0.0, minY = 0.0, minZ = 0.0;
    double maxX = 0.0, maxY = 0.0, maxZ = 0.0;
};
std::optional<BracketBox> projectBracket(const BoxCorners& box, const std::array<float, 16>& modelview,
                                         const std::array<float, 16>& projection,
                                         const std::array<std::int32_t, 4>& viewport,
                                         std::int32_t layoutWidth, std::int32_t layoutHeight);

// Ring n of the bracket, 2n further out, held inside the layout (x0, y0)-(x1, y1).
struct BracketRing {
    double x0 = 0.0, y0 = 0.0, x1 = 0.0, y1 = 0.0;
};
BracketRing bracketRing(const BracketBox& box, std::int32_t ring, std::int32_t layoutWidth,
                        std::int32_t layoutHeight);
