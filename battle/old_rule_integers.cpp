/*
 * Reproduces the old game's integer arithmetic: magnitudes, an approximate distance, conversions
 * between old units and world coordinates, an aim test and the byte image of a default live
 * object. The aim test draws on the magnitude, distance and rounding helpers, and the default
 * record is written and read back through the image word helpers. The functions share no changing
 * state. Refused input shows as a flag left unset or a zero, so callers must look at the flag
 * before the values.
 */
#include "battle/old_rule_integers.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "battle/combatant.h"
#include "battle/fixed_angles.h"
#include "gamedata/battle_math.h"

namespace qz::battle {

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;
constexpr double kIntegralSlack = 1e-9;
constexpr double kAngleSlack = 1e-7;
constexpr std::int32_t kAimHalfWidth = 180;

// Saturates at the 32-bit limits and turns infinity or NaN into 0, since casting such a double to
// an integer is undefined.
std::int32_t roundedOld(double value) {
    if (!std::isfinite(value))
        return 0;
    const double r = std::round(value);
    if (r <= static_cast<double>(std::numeric_limits<std::int32_t>::min()))
        return std::numeric_limits<std::int32_t>::min();
    if (r >= static_cast<double>(std::numeric_limits<std::int32_t>::max()))
        return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(r);
}

// Stricter than roundedOld: 7.5 or an out-of-range value is refused, and out is left untouched.
bool integral32(double value, std::int64_t& out) {
    if (!std::isfinite(value))
        return false;
    const double r = std::round(value);
    if (std::fabs(value - r) > kIntegralSlack || r < -2147483648.0 || r > 2147483647.0)
        return false;
    out = static_cast<std::int64_t>(r);
    return true;
}

bool fits32(std::int64_t v) {
    return v >= std::numeric_limits<std::int32_t>::min() && v <= std::numeric_limits<std::int32_t>::max();
}

}  // namespace

// 32768 gives 32767, while -32768 gives 32768. Negating in 64 bits lets the lowest 32-bit value
// yield 2147483648 without overflow.
std::uint32_t magnitude16(std::int32_t v) {
    if (v == 32768)
        return 32767;
    const std::int64_t wide = v;
    return static_cast<std::uint32_t>(wide < 0 ? -wide : wide);
}

bool absAtMost16(std::int32_t v, std::uint16_t limit) {
    const std::uint32_t m = magnitude16(v);
    return m <= 0xFFFFu && m <= limit;
}

bool absBelow16(std::int32_t v, std::uint16_t limit) {
    const std::uint32_t m = magnitude16(v);
    return m <= 0xFFFFu && m < limit;
}

OctagonalDistanceRecord octagonalDistanceRecord(std::int32_t dx, std::int32_t dz) {
    OctagonalDistanceRecord r;
    r.dx = dx;
    r.dz = dz;
    r.magnitudeX = magnitude16(dx);
    r.magnitudeZ = magnitude16(dz);
    r.minimum = std::min(r.magnitudeX, r.magnitudeZ);
    r.maximum = std::max(r.magnitudeX, r.magnitudeZ);
    // The larger side plus three eighths of the smaller, rounded down: 300 and -400 give 400 + 900
    // / 8 = 512, where the true length is 500. The sum is held in 64 bits so that it cannot wrap
    // before the range test.
    const std::uint64_t value = static_cast<std::uint64_t>(r.maximum) + (3ull * r.minimum) / 8;
    const bool extreme =
        dx == std::numeric_limits<std::int32_t>::min() || dz == std::numeric_limits<std::int32_t>::min();
    r.ok = !extreme && value <= 0xFFFFFFFFull;
    // A refused distance reads 0, the same as two equal points, so ok must be tested first.
    r.value = r.ok ? static_cast<std::uint32_t>(value) : 0;
    return r;
}

OctagonalDistance octagonalDistance(std::int32_t dx, std::int32_t dz) {
    const OctagonalDistanceRecord r = octagonalDistanceRecord(dx, dz);
    return OctagonalDistance{r.value, r.ok};
}

double worldXFromOld(std::int32_t x, double cellSize) {
    // Old coordinates start at the field's centre and world ones at its corner: x of
    // -kOldFieldHalfX maps to 0.
    return (static_cast<double>(x) + kOldFieldHalfX) * (cellSize / kOldCellUnits);
}

double worldZFromOld(std::int32_t z, double cellSize) {
    // The z axis runs the other way: +kOldFieldHalfZ maps to 0 and falling old z gives rising
    // world z.
    return (kOldFieldHalfZ - static_cast<double>(z)) * (cellSize / kOldCellUnits);
}

double worldYFromOld(std::int32_t y, std::int32_t height, double cellSize) {
    // The half height is an integer division, so a height of 7 lowers the point by 3.
    return (static_cast<double>(y) - static_cast<double>(height / 2)) * (cellSize / kOldCellUnits);
}

double worldHeadingFromOld(std::int16_t angle) {
    // The two headings differ by half a turn; the remainder keeps the result between -pi and pi.
    return std::remainder(static_cast<double>(angle) * kTwoPi / 65536.0 + std::numbers::pi, kTwoPi);
}

std::int32_t oldXFromWorld(double x, double cellSize) {
    return roundedOld(x / (cellSize / kOldCellUnits) - kOldFieldHalfX);
}

std::int32_t oldZFromWorld(double z, double cellSize) {
    return roundedOld(kOldFieldHalfZ - z / (cellSize / kOldCellUnits));
}

std::int16_t oldHeadingFromWorld(double heading) {
    // Inverse of worldHeadingFromOld: pi gives 0 and pi / 2 gives -16384. A heading that is not
    // finite becomes 0.
    const double turned = std::remainder(heading - std::numbers::pi, kTwoPi) * 65536.0 / kTwoPi;
    return wrap16(std::isfinite(turned) ? std::llround(turned) : 0);
}

AimCheck originalAimCheck(const Combatant& shooter, const Combatant& target) {
    AimCheck check;
    std::int64_t sx = 0, sy = 0, sz = 0, tx = 0, ty = 0, tz = 0;
    // Positions must be whole numbers and the heading a whole step of 1/65536 turn, within a small
    // slack. Otherwise the check goes back without valid being set.
    if (!integral32(shooter.position.x, sx) || !integral32(shooter.position.y, sy) ||
        !integral32(shooter.position.z, sz) || !integral32(target.position.x, tx) ||
        !integral32(target.position.y, ty) || !integral32(target.position.z, tz))
        return check;
    const double turned = std::remainder(shooter.heading, kTwoPi) * 65536.0 / kTwoPi;
    if (!std::isfinite(turned) || std::fabs(turned - std::round(turned)) > kAngleSlack)
        return check;
    const std::int64_t dx = tx - sx;
    const std::int64_t dy = ty - sy;
    const std::int64_t dz = tz - sz;
    // The difference of two 32-bit values can need 33 bits, so it is tested before the narrowing
    // casts.
    if (!fits32(dx) || !fits32(dy) || !fits32(dz))
        return check;
    const OctagonalDistance d =
        octagonalDistance(static_cast<std::int32_t>(dx), static_cast<std::int32_t>(dz));
    if (!d.ok || d.value > static_cast<std::uint32_t>(std::numeric_limits<std::int32_t>::max()))
        return check;
    check.valid = true;
    check.distance = static_cast<std::int32_t>(d.value);
    check.shooterAngle = wrap16(std::llround(turned));
    check.bearing = fixedAtan2(static_cast<std::int32_t>(dx), static_cast<std::int32_t>(dz));
    // Wrapping gives the shorter way round: from 32000 to a bearing of -32000 the difference of
    // -64000 becomes 1536.
    check.bearingOffset = wrap16(static_cast<std::int32_t>(check.bearing) - check.shooterAngle);
    // The quotient is kept at or below one by swapping the division past the half width, which
    // keeps the table index under 512: distance 181 gives 509, and so does 179.
    std::int32_t j = 0;
    if (check.distance == 0)
        j = 0;
    else if (check.distance == kAimHalfWidth)
        j = 512;
    else if (check.distance > kAimHalfWidth)
        j = 1024 - kFixedAtanTable[static_cast<std::size_t>(92160 / check.distance)];
    else
        j = kFixedAtanTable[static_cast<std::size_t>(check.distance * 512 / kAimHalfWidth)];
    // The arc narrows with distance: 0 gives 1024 * 16 = 16384, a quarter turn each side, and 180
    // gives 512 * 16 = 8192, an eighth.
    check.arcLimit = wrap16((1024 - j) * 16);
    // Clamping at 0 keeps a negative limit from turning into a huge unsigned one. The arc includes
    // its limit, while the pitch tolerance below excludes its own.
    check.inArc = magnitude16(check.bearingOffset) <=
                  static_cast<std::uint32_t>(std::max<std::int16_t>(check.arcLimit, 0));
    check.pitchAngle = fixedAtan2(static_cast<std::int32_t>(dy), check.distance);
    check.pitchAngleCopy = check.pitchAngle;
    check.pitchOk = magnitude16(check.pitchAngle) < static_cast<std::uint32_t>(kAimPitchTolerance);
    check.fireOk = check.pitchOk && check.inArc;
    // Reported separately; fireOk does not depend on exact alignment.
    check.exactlyAligned = check.shooterAngle == check.bearing;
    return check;
}

std::uint16_t imageWord(const LiveObjectImage& image, std::size_t offset) {
    // Low byte first, whatever the host's byte order. offset + 1 must lie inside the image.
    return static_cast<std::uint16_t>(image[offset] | (image[offset + 1] << 8));
}

void setImageWord(LiveObjectImage& image, std::size_t offset, std::uint16_t value) {
    image[offset] = static_cast<std::uint8_t>(value & 0xFF);
    image[offset + 1] = static_cast<std::uint8_t>(value >> 8);
}

DefaultLiveObjectRecord defaultLiveObjectRecord(std::uint8_t slot, bool create) {
    DefaultLiveObjectRecord r;
    r.slot = slot;
    r.create = create;
    if (slot >= 8)
        return r;
    r.valid = true;
    // Without create the record is still valid, but its image keeps its initial bytes.
    if (create) {
        r.headerA = 1;
        r.headerB = 1;
        r.length = static_cast<std::uint16_t>(kLiveObjectImageBytes);
        LiveObjectImage& im = r.image;
        setImageWord(im, 14, 0xFFFF);
        // Slots 0 to 3 are side 0 and 4 to 7 side 1: slot 5 stores 1 here and 5 in byte 18.
        im[16] = slot >= 4 ? 1 : 0;
        im[18] = slot;
        im[20] = 0xFF;
        im[21] = 0xFF;
        setImageWord(im, 24, 0xFFFF);
        setImageWord(im, 26, 0xFFFF);
        im[62] = 0x01;
    }
    // The fields are read back from the image, so they cannot disagree with its bytes. Going byte
    // by byte also allows the odd offsets 81 and 83.
    const LiveObjectImage& im = r.image;
    r.word14 = imageWord(im, 14);
    r.word22 = imageWord(im, 22);
    r.word28 = imageWord(im, 28);
    r.word44 = imageWord(im, 44);
    r.word58 = imageWord(im, 58);
    r.word60 = imageWord(im, 60);
    r.word70 = imageWord(im, 70);
    r.word81 = imageWord(im, 81);
    r.word83 = imageWord(im, 83);
    r.byte62 = im[62];
    r.imageSlot = im[18];
    r.imageSide = im[16];
    return r;
}

}  // namespace qz::battle
