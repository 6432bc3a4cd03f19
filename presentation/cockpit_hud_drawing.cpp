/*
 * Draws the cockpit overlay over the 3D view with immediate-mode GL. Sprites are first uploaded as
 * textures and then found by id; the HUD pass places them together with the heading tape and
 * bitmap text. Crosshair and bracket are plain quads in the same pixel projection, which a scope
 * object sets up and takes down. The bracket must read the camera's matrices before that
 * projection replaces them. The retreat prompt saves its own GL state and works in whole-frame
 * pixels, while the other passes subtract the view's origin from frame positions.
 */
#include "presentation/cockpit_hud_drawing.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "presentation/battle_gl_viewport.h"
#include "presentation/cockpit_layout.h"
#include "presentation/cockpit_radar.h"
#include "presentation/gl_drawing.h"

namespace {

namespace gl = platform::gl;

constexpr double kDegreesPerRadian = 180.0 / std::numbers::pi;
// Degrees on either side of the heading. The tape has one layout pixel to a degree, so this is
// also half its width in pixels.
constexpr double kTickReach = 40.0;
// Wider than the tick reach, so a numeral centred just past the end of the tape is still drawn. At
// heading 47 the numeral for 90 appears at offset 43, though its tick does not.
constexpr double kDigitReach = 43.0;
// The prompt and warning positions are in pixels of the whole frame. The warning has the view's
// origin subtracted when drawn; the prompt uses a projection that already starts there.
constexpr std::int32_t kPromptX = 107;
constexpr std::int32_t kPromptY = 87;
constexpr std::int32_t kWarningX = 88;
constexpr std::int32_t kWarningY = 88;
constexpr const char* kReactorWarning = "FUSION REACTOR SHUT DOWN";

std::uint8_t weightClassOf(const BattleRenderScene& scene) {
    return static_cast<std::uint8_t>(scene.cockpit.weightClass);
}

// Emits four vertices only, so it must be called between begin and end of a quad batch. The far
// edges are exclusive: x to x + 1 covers one layout pixel.
void quad(const platform::GlFunctions& g, double x0, double y0, double x1, double y1) {
    g.vertex2f(static_cast<float>(x0), static_cast<float>(y0));
    g.vertex2f(static_cast<float>(x1), static_cast<float>(y0));
    g.vertex2f(static_cast<float>(x1), static_cast<float>(y1));
    g.vertex2f(static_cast<float>(x0), static_cast<float>(y1));
}

void setColour(const platform::GlFunctions& g, const std::array<float, 3>& c) {
    g.color3f(c[0], c[1], c[2]);
}

// The overlay's state: no depth test, the layout's 3D rectangle over the view in its own pixels.
// Put back by the destructor.
class OverlayState {
  public:
    // Use it as a named local: a temporary would put the matrices back before anything is drawn.
    // The function table is held by reference and must outlive it.
    OverlayState(const platform::GlFunctions& g, const UiRect& view) : g_(g) {
        depthTest_ = g.isEnabled(gl::kDepthTest) != 0;
        g.disable(gl::kDepthTest);
        g.matrixMode(gl::kProjection);
        g.pushMatrix();
        g.loadIdentity();
        // Bottom and top are swapped so that y grows downwards, as in the layout.
        g.ortho(0.0, view.width, view.height, 0.0, -1.0, 1.0);
        g.matrixMode(gl::kModelview);
        g.pushMatrix();
        g.loadIdentity();
    }
    // Pops both stacks that the constructor pushed and leaves modelview as the current matrix
    // mode, whatever it was before. Depth testing comes back only if it was on at the start.
    ~OverlayState() {
        g_.matrixMode(gl::kProjection);
        g_.popMatrix();
        g_.matrixMode(gl::kModelview);
        g_.popMatrix();
        if (depthTest_)
            g_.enable(gl::kDepthTest);
    }
    // A copy would pop the matrix stacks a second time.
    OverlayState(const OverlayState&) = delete;
    OverlayState& operator=(const OverlayState&) = delete;

  private:
    const platform::GlFunctions& g_;
    bool depthTest_ = false;
};

// In free aim the sight keeps to row 0 and the pitch step is ignored.
std::int32_t pitchRowOf(const CombatantVisual& visual) {
    return visual.freeAim ? 0 : visual.pitchStep;
}

// Halves round away from zero, so the tape is symmetrical: 2.5 becomes 3 and -2.5 becomes -3.
std::int32_t roundedOffset(double m) {
    return static_cast<std::int32_t>(std::lround(m));
}

}  // namespace

// Opens its own quad batch, since a texture cannot be bound inside one. Texturing must be on;
// under GL's default texture mode the current colour tints the sprite. The sprite's texture stays
// bound afterwards. Texture row 0 goes to the smaller y, which is the top in the overlay's
// projection.
void HudSprite::draw(const platform::GlFunctions& g, float x, float y) const {
    const auto w = static_cast<float>(width), h = static_cast<float>(height);
    g.bindTexture(gl::kTexture2d, texture);
    g.begin(gl::kQuads);
    g.texCoord2f(0.0f, 0.0f);
    g.vertex2f(x, y);
    g.texCoord2f(1.0f, 0.0f);
    g.vertex2f(x + w, y);
    g.texCoord2f(1.0f, 1.0f);
    g.vertex2f(x + w, y + h);
    g.texCoord2f(0.0f, 1.0f);
    g.vertex2f(x, y + h);
    g.end();
}

// Skipped sprites leave no gap in the result, so a position in it need not match the input; look
// sprites up by id. The caller owns the texture names, and a GL context must be current.
std::vector<HudSprite> uploadSpriteTextures(const platform::GlFunctions& g,
                                            const std::vector<RgbaPicture>& sprites) {
    std::vector<HudSprite> uploaded;
    uploaded.reserve(sprites.size());
    for (const RgbaPicture& sprite : sprites) {
        // Worked out in 64 bits with negative sizes taken as 0, so that large dimensions cannot
        // overflow and pass the size test.
        const std::uint64_t bytes = static_cast<std::uint64_t>(std::max(0, sprite.width)) *
                                    static_cast<std::uint64_t>(std::max(0, sprite.height)) * 4u;
        if (sprite.width <= 0 || sprite.height <= 0 || sprite.pixels.size() < bytes)
            continue;  // GL would read past the pixels
        platform::GlUint name = 0;
        g.genTextures(1, &name);
        g.bindTexture(gl::kTexture2d, name);
        // Nearest filtering keeps the pixels hard-edged when enlarged. It also needs no mipmaps,
        // without which GL's default minifying filter would leave the texture incomplete.
        g.texParameteri(gl::kTexture2d, gl::kTextureMinFilter, gl::kNearest);
        g.texParameteri(gl::kTexture2d, gl::kTextureMagFilter, gl::kNearest);
        g.texParameteri(gl::kTexture2d, gl::kTextureWrapS, gl::kClamp);
        g.texParameteri(gl::kTexture2d, gl::kTextureWrapT, gl::kClamp);
        g.pixelStorei(gl::kUnpackAlignment, 1);
        g.texImage2D(gl::kTexture2d, 0, static_cast<platform::GlInt>(gl::kRgba), sprite.width, sprite.height,
                     0, gl::kRgba, gl::kUnsignedByte, sprite.pixels.data());
        uploaded.push_back({sprite.index, sprite.width, sprite.height, name});
    }
    g.bindTexture(gl::kTexture2d, 0);
    return uploaded;
}

const HudSprite* findHudSprite(const std::vector<HudSprite>& sprites, std::int32_t spriteId) {
    for (const HudSprite& sprite : sprites)
        if (sprite.spriteId == spriteId)
            return &sprite;
    return nullptr;
}

// Takes off or adds one turn at most, so the difference must lie from -540 to below 540; two
// headings within 0..360 always do. For 10 against 350 the difference -340 becomes 20; for 355
// against 10, 345 becomes -15.
double wrapHeadingOffset(double a, double d) {
    double m = a - d;
    if (m >= 180.0)
        m -= 360.0;
    if (m < -180.0)
        m += 360.0;
    return m;
}

// Goes round the whole circle and keeps what falls within reach, so north needs no special case.
// At heading 2 the mark for 0 gets offset -2 and height 6, the one for 5 gets offset 3 and height
// 1, and the one for 355 gets offset -7.
HeadingTape headingTape(double compassDegrees) {
    HeadingTape tape;
    for (std::int32_t a = 0; a < 360; a += 5) {
        const double m = wrapHeadingOffset(a, compassDegrees);
        if (std::fabs(m) <= kTickReach)
            tape.ticks.push_back({roundedOffset(m), a % 30 == 0 ? 6 : a % 10 == 0 ? 3 : 1});
    }
    for (std::int32_t i = 0; i < 12; ++i) {
        const double m = wrapHeadingOffset(30.0 * i, compassDegrees);
        if (std::fabs(m) <= kDigitReach)
            tape.digits.push_back({i, roundedOffset(m)});
    }
    return tape;
}

std::optional<BracketBox> projectBracket(const BoxCorners& box, const std::array<float, 16>& mv,
                                         const std::array<float, 16>& p,
                                         const std::array<std::int32_t, 4>& viewport,
                                         std::int32_t layoutWidth, std::int32_t layoutHeight) {
    // Column-major product: the elements of one row lie four apart, as GL returns its matrices.
    const auto times = [](const std::array<float, 16>& m, const std::array<double, 4>& v) {
        std::array<double, 4> out{};
        for (std::size_t row = 0; row < 4; ++row)
            out[row] = m[row] * v[0] + m[4 + row] * v[1] + m[8 + row] * v[2] + m[12 + row] * v[3];
        return out;
    };
    const double vx = viewport[0], vy = viewport[1], vw = viewport[2], vh = viewport[3];
    const double lw = layoutWidth, lh = layoutHeight;
    std::optional<BracketBox> result;
    // Bits 0, 1 and 2 of the corner number choose the maximum in x, y and z. Corner 5 is therefore
    // maxX, minY, maxZ.
    for (int corner = 0; corner < 8; ++corner) {
        const std::array<double, 4> world{(corner & 1) != 0 ? box.maxX : box.minX,
                                          (corner & 2) != 0 ? box.maxY : box.minY,
                                          (corner & 4) != 0 ? box.maxZ : box.minZ, 1.0};
        const std::array<double, 4> clip = times(p, times(mv, world));
        // Written as a negation so that a NaN w is skipped too. Dividing by a w near zero or below
        // it would throw the corner far off or mirror it.
        if (!(clip[3] > 1e-6))
            continue;  // behind the eye
        const double ndcX = clip[0] / clip[3], ndcY = clip[1] / clip[3];
        // From -1..1 to window pixels and then to layout units. With a viewport 1280 wide at x 0
        // and a layout width of 320, ndc 0 gives 640 and then 160. The lower limit of 1 prevents
        // division by an empty viewport.
        const double x = ((ndcX + 1.0) * vw * 0.5 + vx) * lw / std::max(vw, 1.0);
        // GL counts window rows from the bottom, so the result is taken from the layout height.
        // With heights 800 and 200, ndc 0.5 gives 600, then 150, and so 50 from the top.
        const double y = lh - ((ndcY + 1.0) * vh * 0.5 + vy) * lh / std::max(vh, 1.0);
        if (!std::isfinite(x) || !std::isfinite(y))
            continue;
        if (!result) {
            result = BracketBox{x, x, y, y};
        } else {
            result->left = std::min(result->left, x);
            result->right = std::max(result->right, x);
            result->top = std::min(result->top, y);
            result->bottom = std::max(result->bottom, y);
        }
    }
    // A box partly outside is returned with its edges beyond the layout; bracketRing clamps them.
    if (result && (result->right < 0.0 || result->left > lw || result->bottom < 0.0 || result->top > lh))
        return std::nullopt;
    return result;
}

// Stands one unit clear of the box, then 2 further for each ring: a box from 100 to 150 gives 99
// and 151 for ring 0, 97 and 153 for ring 1. Right and bottom are exclusive edges, hence their
// range 1..w and 1..h. An edge beyond the layout is clamped before the step outwards, so there the
// rings share one line. The layout must be at least 1 x 1, as std::clamp needs ordered limits.
BracketRing bracketRing(const BracketBox& b, std::int32_t ring, std::int32_t layoutWidth,
                        std::int32_t layoutHeight) {
    const double w = layoutWidth, h = layoutHeight, g = 2.0 * ring;
    return {std::clamp(std::clamp(b.left - 1.0, 0.0, w - 1.0) - g, 0.0, w - 1.0),
            std::clamp(std::clamp(b.top - 1.0, 0.0, h - 1.0) - g, 0.0, h - 1.0),
            std::clamp(std::clamp(b.right + 1.0, 1.0, w) + g, 1.0, w),
            std::clamp(std::clamp(b.bottom + 1.0, 1.0, h) + g, 1.0, h)};
}

// Call it with the GL context current and before the passes that look sprites up. The key limits
// uploading to a change of layers; outside the cockpit the present textures are kept.
void BattleGlViewport::uploadCockpitTextures() {
    if (scene.mode != kPresentationCockpit || !cache.cockpitLayers.ok || cache.cockpitLayerKey == textureKey)
        return;
    // Comes before the new uploads because they overwrite the lists that hold the old texture
    // names.
    deleteTextures();
    const platform::GlFunctions& g = gl();
    strutsTextures = uploadSpriteTextures(g, cache.cockpitLayers.struts);
    cockpitTextures = uploadSpriteTextures(g, cache.cockpitLayers.cockpit);
    hudNumberTextures = uploadSpriteTextures(g, cache.cockpitLayers.numerals);
    // Set last, once the three lists belong to the new layers.
    textureKey = cache.cockpitLayerKey;
}

// Draws each set bit of a glyph as a one-pixel quad in the current colour, so the caller must set
// the colour and turn texturing off. It opens its own batch and cannot be called within another.
void BattleGlViewport::drawHudText(std::string_view text, float x, float y) const {
    const FntFont& font = cache.cockpitLayers.font;
    // The letter A stands as the test for a usable font; without it nothing is drawn.
    if (!font.hasGlyph('A'))
        return;
    const platform::GlFunctions& g = gl();
    g.begin(gl::kQuads);
    for (const char character : text) {
        const auto c = static_cast<std::uint8_t>(character);
        if (font.hasGlyph(c)) {
            for (std::int32_t j = 0; j < font.glyphHeight; ++j) {
                const std::uint8_t row = font.glyphRow(c, j);
                // The high bit is the leftmost pixel: a row of 0xA0 lights columns 0 and 2.
                for (std::int32_t k = 0; k < font.glyphWidth && k < kMaxGlyphWidth; ++k)
                    if ((row & (0x80u >> k)) != 0)
                        quad(g, x + k, y + j, x + k + 1, y + j + 1);
            }
        }
        // Advances for a character without a glyph too, which leaves a blank of normal width.
        x += static_cast<float>(font.glyphWidth);
    }
    g.end();
}

// Later parts cover earlier ones: muzzle flashes lie under the struts, and tape and text go on
// top. Texturing is switched on for sprites and off for quads and text, which would otherwise be
// coloured by the last bound sprite.
void BattleGlViewport::drawCockpitHud() const {
    if (scene.mode != kPresentationCockpit || !cache.cockpitLayers.ok)
        return;
    const platform::GlFunctions& g = gl();
    const CockpitLayout& layout = cockpitLayout(weightClassOf(scene));
    const UiRect& view = layout.view;
    const OverlayState overlay(g, view);
    g.enable(gl::kTexture2d);
    g.enable(gl::kBlend);
    g.blendFunc(gl::kSrcAlpha, gl::kOneMinusSrcAlpha);
    // White leaves the sprites' own colours unchanged.
    g.color4f(1.0f, 1.0f, 1.0f, 1.0f);

    for (const MuzzleFlashVisual& flash : scene.muzzleFlashes) {
        if (const HudSprite* sprite = findHudSprite(cockpitTextures, flash.sprite)) {
            // Flashes stand on the bottom edge, 20 pixels in from the left or right side.
            const std::int32_t x = flash.isRight ? view.width - sprite->width - 20 : 20;
            sprite->draw(g, static_cast<float>(x), static_cast<float>(view.height - sprite->height));
        }
    }
    for (const CockpitSpritePlacement& placement : cockpitSpritePlacements(layout.kind)) {
        if (const HudSprite* sprite = findHudSprite(strutsTextures, placement.sprite))
            sprite->draw(g, static_cast<float>(placement.x - view.x),
                         static_cast<float>(placement.y - view.y));
    }

    if (const MechRenderRecord* own = ownMechRecord()) {
        const double d = std::fmod(compassHeadingDegrees(own->visual.heading), 360.0);
        const double twist = own->visual.torsoYaw * kDegreesPerRadian;
        // The other rows of the tape hang from this one. For the light cockpit, top 11 puts the
        // numerals at 15, the baseline at 28 and the tallest ticks on rows 22 to 27.
        const std::int32_t top = layout.kind == kCockpitLight ? 11 : 4;
        const std::int32_t digitRow = top + 4;
        const std::int32_t baseline = top + 17;
        const std::int32_t centre = view.width / 2;
        const HeadingTape tape = headingTape(d);

        g.disable(gl::kTexture2d);
        setColour(g, hudColour);
        g.begin(gl::kQuads);
        for (const HeadingTick& tick : tape.ticks)
            quad(g, centre + tick.offset, baseline - tick.height, centre + tick.offset + 1, baseline);
        // 81 pixels wide, so that it reaches under the ticks at -40 and at 40.
        quad(g, centre - 40, baseline, centre + 41, baseline + 1);
        g.end();

        g.enable(gl::kTexture2d);
        g.color4f(hudColour[0], hudColour[1], hudColour[2], 1.0f);
        for (const HeadingDigit& digit : tape.digits) {
            if (const HudSprite* sprite = findHudSprite(hudNumberTextures, digit.digit))
                sprite->draw(g, static_cast<float>(digit.offset + centre - sprite->width / 2),
                             static_cast<float>(digitRow));
        }
        // Moves against the sign of the torso yaw, one pixel to a degree: a yaw of 10 degrees puts
        // it 10 pixels left of centre. The pointer below the tape stays fixed.
        if (const HudSprite* marker = findHudSprite(cockpitTextures, 3))
            marker->draw(g, static_cast<float>(centre - marker->width / 2 - roundedOffset(twist)),
                         static_cast<float>(top));
        if (const HudSprite* pointer = findHudSprite(cockpitTextures, 2))
            pointer->draw(g, static_cast<float>(centre - pointer->width / 2),
                          static_cast<float>(baseline + 2));

        const CrosshairLayout readOut = crosshairLayout(layout.kind, pitchRowOf(own->visual));
        const std::string zoomText = "ZOOM X" + std::to_string(zoom);
        const auto firstX = static_cast<float>(readOut.leftX - view.x);
        const auto secondX = static_cast<float>(readOut.rightX - view.x);
        const auto row = static_cast<float>(readOut.bottomY - view.y);
        g.disable(gl::kTexture2d);
        setColour(g, hudColour);
        // The heavy layout has the zoom on the left and AWS on the right; the others have them the
        // other way round.
        if (readOut.heavy) {
            drawHudText(zoomText, firstX, row);
            if (scene.awsFlag)
                drawHudText("AWS", secondX, row);
        } else {
            if (scene.awsFlag)
                drawHudText("AWS", firstX, row);
            drawHudText(zoomText, secondX, row);
        }
    }
    // Outside the block above, so the warning appears even when the player's own render record is
    // not found.
    if (scene.reactorShutDown) {
        g.disable(gl::kTexture2d);
        g.color4f(1.0f, 1.0f / 3.0f, 1.0f / 3.0f, 1.0f);
        drawHudText(kReactorWarning, static_cast<float>(kWarningX - view.x),
                    static_cast<float>(kWarningY - view.y));
    }
    // Leaves fixed values instead of the earlier ones: white, no texture, blending and texturing
    // off. Later drawing is then not tinted or textured by this pass.
    g.color4f(1.0f, 1.0f, 1.0f, 1.0f);
    g.bindTexture(gl::kTexture2d, 0);
    g.disable(gl::kBlend);
    g.disable(gl::kTexture2d);
}

// Shown only at zoom 1 and while the display is visible. It does not switch texturing off, so that
// must be off on entry.
void BattleGlViewport::drawCrosshair() const {
    if (scene.mode != kPresentationCockpit || zoom != 1 || !scene.displayVisible)
        return;
    const MechRenderRecord* own = ownMechRecord();
    if (own == nullptr)
        return;
    const platform::GlFunctions& g = gl();
    const CockpitLayout& layout = cockpitLayout(weightClassOf(scene));
    const CrosshairLayout crosshair = crosshairLayout(layout.kind, pitchRowOf(own->visual));
    const double cx = crosshair.centreX - layout.view.x, cy = crosshair.rowY - layout.view.y;
    const OverlayState overlay(g, layout.view);
    setColour(g, hudColour);
    g.begin(gl::kQuads);
    // Four arms of five pixels around a three-pixel gap. The horizontal ones cover cx - 6 to cx -
    // 2 and cx + 2 to cx + 6, so the pixel at cx is the exact middle.
    quad(g, cx - 6, cy, cx - 1, cy + 1);
    quad(g, cx + 2, cy, cx + 7, cy + 1);
    quad(g, cx, cy - 6, cx + 1, cy - 1);
    quad(g, cx, cy + 2, cx + 1, cy + 7);
    g.end();
}

// Must run while the camera's matrices are loaded and modelview is the current mode, because the
// model's placement is multiplied onto them.
void BattleGlViewport::drawTargetBracket() const {
    if (scene.mode != kPresentationCockpit || scene.targetKind == 0)
        return;
    struct Placement {
        double x = 0.0, y = 0.0, z = 0.0, heading = 0.0;
    } place;
    BoxCorners box;
    std::int32_t rings = 0;
    if (scene.targetKind == 2) {
        const MeshExtents& e = cache.objectiveExtents;
        if (!scene.objectiveActive || !e.valid)
            return;
        place = {scene.objectiveX, scene.objectiveY, scene.objectiveZ, scene.objectiveHeading};
        box = {e.minX, e.minY, e.minZ, e.maxX, e.maxY, e.maxZ};
        // The number of rings tells targets apart: two for a damageable objective or a walker of
        // team 0, one for another objective or team 1. Any other team gets no bracket.
        rings = scene.objectiveDamageable ? 2 : 1;
    } else if (scene.targetKind == 1) {
        const MechRenderRecord* target = findMechRenderRecord(cache.mechs, scene.targetId);
        if (target == nullptr || !target->mesh.bounds.valid)
            return;
        const CombatantVisual& v = target->visual;
        const mech3d::MeshBounds& b = target->mesh.bounds;
        place = {v.x, v.y, v.z, v.heading};
        box = {b.min.x, b.min.y, b.min.z, b.max.x, b.max.y, b.max.z};
        rings = v.team == 0 ? 2 : v.team == 1 ? 1 : 0;
    }
    if (rings == 0)
        return;

    const platform::GlFunctions& g = gl();
    // The box placed as its model is drawn, through the camera now loaded.
    std::array<float, 16> modelview = identityGlMatrix(), projection = identityGlMatrix();
    std::array<std::int32_t, 4> glViewport{0, 0, width, height};
    // The transforms reach a point in reverse order. The box is first centred on x and z with its
    // base at height 0, then turned about y, then moved to its place. A box from -2 to 4 in x is
    // shifted by -1.
    g.pushMatrix();
    g.translatef(static_cast<float>(place.x), static_cast<float>(place.y), static_cast<float>(place.z));
    g.rotatef(static_cast<float>(place.heading * kDegreesPerRadian), 0.0f, 1.0f, 0.0f);
    g.translatef(static_cast<float>(-(box.minX + box.maxX) / 2.0), static_cast<float>(-box.minY),
                 static_cast<float>(-(box.minZ + box.maxZ) / 2.0));
    g.getFloatv(gl::kModelviewMatrix, modelview.data());
    // Popped as soon as it has been read, so that the early return below leaves the camera's
    // matrix as it was.
    g.popMatrix();
    g.getFloatv(gl::kProjectionMatrix, projection.data());
    g.getIntegerv(gl::kViewport, glViewport.data());

    const CockpitLayout& layout = cockpitLayout(weightClassOf(scene));
    const std::int32_t w = layout.view.width, h = layout.view.height;
    const std::optional<BracketBox> bracket = projectBracket(box, modelview, projection, glViewport, w, h);
    if (!bracket)
        return;
    // Only now, after the matrices have been read: this replaces both.
    const OverlayState overlay(g, layout.view);
    setColour(g, hudColour);
    g.begin(gl::kQuads);
    for (std::int32_t n = 0; n < rings; ++n) {
        const BracketRing r = bracketRing(*bracket, n, w, h);
        quad(g, r.x0, r.y0, r.x1, r.y0 + 1);  // top
        quad(g, r.x0, r.y1 - 1, r.x1, r.y1);  // bottom
        quad(g, r.x0, r.y0, r.x0 + 1, r.y1);  // left
        quad(g, r.x1 - 1, r.y0, r.x1, r.y1);  // right
    }
    g.end();
}

// Draws the picture one quad to a pixel, and nothing if it is missing or has fewer pixels than its
// size needs.
void BattleGlViewport::drawRetreatPrompt() const {
    const CockpitImage& prompt = cache.cockpitLayers.retreatPrompt;
    if (scene.mode != kPresentationCockpit || !retreatPromptOpen || !prompt.ok || prompt.width <= 0 ||
        prompt.height <= 0 ||
        prompt.pixels.size() <
            static_cast<std::size_t>(prompt.width) * static_cast<std::size_t>(prompt.height))
        return;
    const platform::GlFunctions& g = gl();
    const UiRect& view = cockpitLayout(weightClassOf(scene)).view;
    // Attributes do not include the matrices themselves, so those are pushed separately. The final
    // popAttrib restores the enables, the colour and the matrix mode.
    g.pushAttrib(gl::kAllAttribBits);
    g.disable(gl::kDepthTest);
    g.disable(gl::kTexture2d);
    g.disable(gl::kBlend);
    g.matrixMode(gl::kProjection);
    g.pushMatrix();
    g.loadIdentity();
    g.ortho(view.x, view.x + view.width, view.y + view.height, view.y, -1.0, 1.0);  // frame pixels
    g.matrixMode(gl::kModelview);
    g.pushMatrix();
    g.loadIdentity();
    g.begin(gl::kQuads);
    for (std::int32_t r = 0; r < prompt.height; ++r) {
        for (std::int32_t c = 0; c < prompt.width; ++c) {
            const std::uint32_t pixel =
                prompt.pixels[static_cast<std::size_t>(r) * static_cast<std::size_t>(prompt.width) +
                              static_cast<std::size_t>(c)];
            const GlColour colour = argbColour(pixel);
            g.color3f(colour.red, colour.green, colour.blue);
            quad(g, kPromptX + c, kPromptY + r, kPromptX + c + 1, kPromptY + r + 1);
        }
    }
    g.end();
    g.matrixMode(gl::kProjection);
    g.popMatrix();
    g.matrixMode(gl::kModelview);
    g.popMatrix();
    g.popAttrib();
}
