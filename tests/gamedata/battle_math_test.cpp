// The battle math unit against correctly rounded values (worked out to many more bits than a
// double holds), against the C library, and bit for bit against its own recorded output, which
// both builds must reproduce.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "gamedata/battle_math.h"
#include "gamedata/fnv_digest.h"

namespace {

namespace bm = qz::battlemath;

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Doubles in the order of their values as integers, both zeros at 0.
std::int64_t orderOf(double x) {
    // The bits of a non-negative double already rise with its value, but those of a negative one
    // rise with its magnitude, so negatives are mirrored. The bits of -0.0 are the minimum integer
    // and give 0; the negative subnormal nearest zero is one above that and gives -1. Neighbouring
    // doubles therefore differ by 1, across zero as well.
    const auto bits = std::bit_cast<std::int64_t>(x);
    return bits < 0 ? std::numeric_limits<std::int64_t>::min() - bits : bits;
}

// Units in the last place between two results; NaN matches only NaN, and a zero only the zero of
// the same sign.
::testing::AssertionResult withinOneUlp(double actual, double expected) {
    // NaN has to be settled first: its comparisons with numbers say nothing useful, and its bits
    // would still yield a distance below.
    if (std::isnan(actual) || std::isnan(expected)) {
        if (std::isnan(actual) && std::isnan(expected))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << actual << " against " << expected;
    }
    // Both zeros have order 0, so without this step 0.0 would match -0.0. It also refuses the
    // smallest subnormal against zero, although the two are only one step apart.
    if ((actual == 0.0 || expected == 0.0) &&
        (actual != expected || std::signbit(actual) != std::signbit(expected)))
        return ::testing::AssertionFailure() << actual << " against " << expected;
    const std::int64_t a = orderOf(actual);
    const std::int64_t e = orderOf(expected);
    // The subtraction is done unsigned because the gap can exceed the signed range: from -infinity
    // to infinity it is 0xFFE0000000000000. The larger order comes first, so the result is the
    // true distance.
    const std::uint64_t distance = a > e ? static_cast<std::uint64_t>(a) - static_cast<std::uint64_t>(e)
                                         : static_cast<std::uint64_t>(e) - static_cast<std::uint64_t>(a);
    // Infinity takes part as the step after the largest double.
    if (distance <= 1)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << std::hexfloat << actual << " against " << expected << " (" << std::dec << distance << " ulps)";
}

// The Windows build's C library reduces large and near-multiple-of-pi arguments with too few bits
// of pi (sin and cos more than one ulp off even below 4) and rounds its square root twice, so only
// the Linux build is held to those.
#ifdef _WIN32
constexpr bool kLibraryIsAccurate = false;
#else
// A constant rather than a macro test around each comparison, so the guarded code is compiled on
// both builds even where it does not run.
constexpr bool kLibraryIsAccurate = true;
#endif

// A reproducible spread of arguments: small and moderate angles, slopes for atan and atan2,
// values in -1..1 for asin and acos, and arguments of every exponent.
std::uint64_t nextWord(std::uint64_t& state) {
    // The state moves on by a fixed odd step, and the result is mixed from a copy, so a sequence
    // depends on nothing but its starting state. Unsigned overflow wraps by definition, which
    // gives the same words on every build. Changing a constant here changes the arguments behind
    // the recorded digests.
    state += 0x9e3779b97f4a7c15ull;
    std::uint64_t z = state;
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

// Maps a word to the range from 0 up to but not including 1. The shift leaves 53 bits, as many as
// a double holds, so neither the conversion nor the scaling rounds; a word of all ones gives 1 -
// 2^-53.
double unitInterval(std::uint64_t word) {
    return static_cast<double>(word >> 11) * 0x1.0p-53;  // exact
}

// One argument with its three expected results. The rows are filled by position, so a new field
// belongs at the end or every row has to change.
struct TrigCase {
    const char* name;
    double x;
    double sin;
    double cos;
    double tan;
    // Turns off only the comparison with the C library; the three recorded values are checked for
    // the row all the same.
    bool againstLibrary = true;  // the C libraries lose bits at the closest approach to pi/2
};

// The edges of the kernels (2^-27, 0.3, pi/4, 0.6744) and of the reduction: multiples of pi/2
// from the first to the largest, the end of the short reduction at 2^19 pi/2, the double that
// comes closest to a multiple of pi/2, and the largest double.
const TrigCase kTrigCases[] = {
    {"zero", 0.0, 0.0, 0x1.0000000000000p+0, 0.0},
    {"negative zero", -0.0, -0.0, 0x1.0000000000000p+0, -0.0},
    {"smallest subnormal", 0x0.0000000000001p-1022, 0x0.0000000000001p-1022, 0x1.0000000000000p+0,
     0x0.0000000000001p-1022},
    {"tiny", 0x1.56e1fc2f8f359p-997, 0x1.56e1fc2f8f359p-997, 0x1.0000000000000p+0, 0x1.56e1fc2f8f359p-997},
    {"below 2^-27", 0x1.fffffffffffffp-28, 0x1.fffffffffffffp-28, 0x1.0000000000000p+0,
     0x1.fffffffffffffp-28},
    {"2^-27", 0x1.0000000000000p-27, 0x1.0000000000000p-27, 0x1.0000000000000p+0, 0x1.0000000000000p-27},
    {"0.3 boundary", 0x1.3333333333333p-2, 0x1.2e9cd95baba33p-2, 0x1.e921dd42f09bap-1, 0x1.3cc2a44e29998p-2},
    {"pi/4 below", 0x1.921fb54442d17p-1, 0x1.6a09e667f3bccp-1, 0x1.6a09e667f3bcdp-1, 0x1.ffffffffffffdp-1},
    {"pi/4", 0x1.921fb54442d18p-1, 0x1.6a09e667f3bccp-1, 0x1.6a09e667f3bcdp-1, 0x1.fffffffffffffp-1},
    {"pi/4 above", 0x1.921fb54442d19p-1, 0x1.6a09e667f3bcdp-1, 0x1.6a09e667f3bccp-1, 0x1.0000000000001p+0},
    {"0.6744 boundary", 0x1.5942800000000p-1, 0x1.3fae8600608f7p-1, 0x1.8fef3a3aa8b7ep-1,
     0x1.99427887a14d6p-1},
    {"one", 0x1.0000000000000p+0, 0x1.aed548f090ceep-1, 0x1.14a280fb5068cp-1, 0x1.8eb245cbee3a6p+0},
    {"pi/2", 0x1.921fb54442d18p+0, 0x1.0000000000000p+0, 0x1.1a62633145c07p-54, 0x1.d02967c31cdb5p+53},
    {"pi/2 below", 0x1.921fb54442d17p+0, 0x1.0000000000000p+0, 0x1.469898cc51702p-52, 0x1.9153d9443ed0bp+51},
    {"3pi/4", 0x1.2d97c7f3321d2p+1, 0x1.6a09e667f3bcdp-1, -0x1.6a09e667f3bccp-1, -0x1.0000000000001p+0},
    {"pi", 0x1.921fb54442d18p+1, 0x1.1a62633145c07p-53, -0x1.0000000000000p+0, -0x1.1a62633145c07p-53},
    {"3pi/2", 0x1.2d97c7f3321d2p+2, -0x1.0000000000000p+0, -0x1.a79394c9e8a0ap-53, 0x1.3570efd768923p+52},
    {"2pi", 0x1.921fb54442d18p+2, -0x1.1a62633145c07p-52, 0x1.0000000000000p+0, -0x1.1a62633145c07p-52},
    {"5pi/2", 0x1.f6a7a2955385ep+2, 0x1.0000000000000p+0, 0x1.60fafbfd97309p-52, 0x1.735453027d7c4p+51},
    {"10pi", 0x1.f6a7a2955385ep+4, -0x1.60fafbfd97309p-50, 0x1.0000000000000p+0, -0x1.60fafbfd97309p-50},
    {"100pi/2", 0x1.3a28c59d5433bp+7, 0x1.1b19140c0c0d5p-50, 0x1.0000000000000p+0, 0x1.1b19140c0c0d5p-50},
    {"-3pi/2", -0x1.2d97c7f3321d2p+2, 0x1.0000000000000p+0, -0x1.a79394c9e8a0ap-53, -0x1.3570efd768923p+52},
    {"-pi", -0x1.921fb54442d18p+1, -0x1.1a62633145c07p-53, -0x1.0000000000000p+0, 0x1.1a62633145c07p-53},
    {"2^19 pi/2 edge", 0x1.921fb54442d18p+19, -0x1.1a62633145c07p-35, 0x1.0000000000000p+0,
     -0x1.1a62633145c07p-35},
    {"2^20 pi/2 ", 0x1.921fb54442d18p+20, -0x1.1a62633145c07p-34, 0x1.0000000000000p+0,
     -0x1.1a62633145c07p-34},
    {"1e6", 0x1.e848000000000p+19, -0x1.6664b2568d867p-2, 0x1.df9df9906d32cp-1, -0x1.7e9768ab734c0p-2},
    {"-1e6", -0x1.e848000000000p+19, 0x1.6664b2568d867p-2, 0x1.df9df9906d32cp-1, 0x1.7e9768ab734c0p-2},
    {"2^30", 0x1.0000000000000p+30, -0x1.3c12353728cafp-1, 0x1.92cb46a920144p-1, -0x1.91c3c126f9d13p-1},
    {"1e10", 0x1.2a05f20000000p+33, -0x1.f334c7896a4e3p-2, 0x1.bf098901c931ap-1, -0x1.1de000f443f50p-1},
    {"2^52", 0x1.0000000000000p+52, 0x1.bf996908bb506p-1, -0x1.f1300d681503fp-2, -0x1.ccef2838da5cap+0},
    {"1e22", 0x1.0f0cf064dd592p+73, -0x1.b453ab76bf397p-1, 0x1.0be2cef01c8f4p-1, -0x1.a0f79c1b6b257p+0},
    {"-1e22", -0x1.0f0cf064dd592p+73, 0x1.b453ab76bf397p-1, 0x1.0be2cef01c8f4p-1, 0x1.a0f79c1b6b257p+0},
    {"2^100 pi/2", 0x1.921fb54442d18p+100, 0x1.179d4013ca110p-1, 0x1.ace7ca21233e9p-1, 0x1.4dc923f42acd3p-1},
    {"1e100", 0x1.249ad2594c37dp+332, -0x1.85c5e5b929359p-2, 0x1.d9757496841f5p-1, -0x1.a5807d6f76f7dp-2},
    {"1e300", 0x1.7e43c8800759cp+996, -0x1.a2c16b010e385p-1, -0x1.2699022adc4c1p-1, 0x1.6be411f37ac77p+0},
    {"closest to a multiple of pi/2", 0x1.6ac5b262ca1ffp+849, 0x1.0000000000000p+0, -0x1.14ae72e6ba22fp-61,
     -0x1.d9ba9a7975636p+60, false},
    {"largest double", 0x1.fffffffffffffp+1023, 0x1.452fc98b34e97p-8, -0x1.fffe62ecfab75p-1,
     -0x1.4530cfe729484p-8},
    {"-largest double", -0x1.fffffffffffffp+1023, -0x1.452fc98b34e97p-8, -0x1.fffe62ecfab75p-1,
     0x1.4530cfe729484p-8},
    {"infinity", kInf, kNaN, kNaN, kNaN},
    {"-infinity", -kInf, kNaN, kNaN, kNaN},
    {"NaN", kNaN, kNaN, kNaN, kNaN},
};

// Each row is held to two references: the recorded values on every build, and the C library where
// that is accurate enough. EXPECT is used throughout so that one bad row does not hide the others.
TEST(BattleMath, SinCosTanMatchTheCorrectlyRoundedValues) {
    for (const TrigCase& c : kTrigCases) {
        // The expected values belong to the double itself, not to the angle in the row's name. For
        // "pi" the sine is 0x1.1a62633145c07p-53 and not 0, because the double falls short of pi
        // by about that much.
        EXPECT_TRUE(withinOneUlp(bm::sin(c.x), c.sin)) << "sin " << c.name;
        EXPECT_TRUE(withinOneUlp(bm::cos(c.x), c.cos)) << "cos " << c.name;
        EXPECT_TRUE(withinOneUlp(bm::tan(c.x), c.tan)) << "tan " << c.name;
        // For infinite and NaN arguments both sides return NaN, which withinOneUlp accepts as a
        // match.
        if (kLibraryIsAccurate && c.againstLibrary) {
            EXPECT_TRUE(withinOneUlp(bm::sin(c.x), std::sin(c.x))) << "sin against the C library " << c.name;
            EXPECT_TRUE(withinOneUlp(bm::cos(c.x), std::cos(c.x))) << "cos against the C library " << c.name;
            EXPECT_TRUE(withinOneUlp(bm::tan(c.x), std::tan(c.x))) << "tan against the C library " << c.name;
        }
    }
}

// A case for a function of one argument with one result; here it serves atan.
struct InverseCase {
    const char* name;
    double x;
    double expected;
};

// The negative rows mirror the positive ones, as atan is odd. From 2^66 on, the result no longer
// moves: that row, 1e300 and infinity all expect the double nearest pi/2.
const InverseCase kAtanCases[] = {
    {"zero", 0.0, 0.0},
    {"negative zero", -0.0, -0.0},
    {"tiny", 0x1.56e1fc2f8f359p-997, 0x1.56e1fc2f8f359p-997},
    {"2^-27", 0x1.0000000000000p-27, 0x1.0000000000000p-27},
    {"7/16", 0x1.c000000000000p-2, 0x1.a64eec3cc23fdp-2},
    {"-7/16", -0x1.c000000000000p-2, -0x1.a64eec3cc23fdp-2},
    {"11/16", 0x1.6000000000000p-1, 0x1.345f01cce37bbp-1},
    {"one", 0x1.0000000000000p+0, 0x1.921fb54442d18p-1},
    {"-one", -0x1.0000000000000p+0, -0x1.921fb54442d18p-1},
    {"19/16", 0x1.3000000000000p+0, 0x1.bde70ed439fe7p-1},
    {"1.5", 0x1.8000000000000p+0, 0x1.f730bd281f69bp-1},
    {"39/16", 0x1.3800000000000p+1, 0x1.2e75728833a54p+0},
    {"10", 0x1.4000000000000p+3, 0x1.789bd2c160054p+0},
    {"2^66", 0x1.0000000000000p+66, 0x1.921fb54442d18p+0},
    {"-2^66", -0x1.0000000000000p+66, -0x1.921fb54442d18p+0},
    {"1e300", 0x1.7e43c8800759cp+996, 0x1.921fb54442d18p+0},
    {"infinity", kInf, 0x1.921fb54442d18p+0},
    {"-infinity", -kInf, -0x1.921fb54442d18p+0},
    {"NaN", kNaN, kNaN},
};

// asin and acos share their arguments, and so one row checks both.
struct ArcCase {
    const char* name;
    double x;
    double asin;
    double acos;
};

// Around zero acos starts from pi/2: 2^-57 is too small to change the double, while 2^-28 lowers
// its seventh hex digit from 4 to 3. The domain ends exactly at 1, and the next double above it
// must already give NaN.
const ArcCase kArcCases[] = {
    {"zero", 0.0, 0.0, 0x1.921fb54442d18p+0},
    {"negative zero", -0.0, -0.0, 0x1.921fb54442d18p+0},
    {"tiny", 0x1.56e1fc2f8f359p-997, 0x1.56e1fc2f8f359p-997, 0x1.921fb54442d18p+0},
    {"2^-57", 0x1.0000000000000p-57, 0x1.0000000000000p-57, 0x1.921fb54442d18p+0},
    {"2^-28", 0x1.0000000000000p-28, 0x1.0000000000000p-28, 0x1.921fb53442d18p+0},
    {"0.3", 0x1.3333333333333p-2, 0x1.380159e14f6ffp-2, 0x1.441f5ecbeef59p+0},
    {"0.5", 0x1.0000000000000p-1, 0x1.0c152382d7366p-1, 0x1.0c152382d7366p+0},
    {"-0.5", -0x1.0000000000000p-1, -0x1.0c152382d7366p-1, 0x1.0c152382d7366p+1},
    {"0.7", 0x1.6666666666666p-1, 0x1.8d00e692afd95p-1, 0x1.973e83f5d5c9bp-1},
    {"0.975", 0x1.f333333333333p-1, 0x1.58c2b5ce0c3e5p+0, 0x1.cae7fbb1b499ap-3},
    {"-0.975", -0x1.f333333333333p-1, -0x1.58c2b5ce0c3e5p+0, 0x1.757135892787fp+1},
    {"0.999999", 0x1.ffffde7210be9p-1, 0x1.91c306b2c13adp+0, 0x1.72ba46065af16p-10},
    {"one", 0x1.0000000000000p+0, 0x1.921fb54442d18p+0, 0.0},
    {"-one", -0x1.0000000000000p+0, -0x1.921fb54442d18p+0, 0x1.921fb54442d18p+1},
    {"one and an ulp", 0x1.0000000000001p+0, kNaN, kNaN},
    {"-2", -0x1.0000000000000p+1, kNaN, kNaN},
    {"infinity", kInf, kNaN, kNaN},
    {"NaN", kNaN, kNaN, kNaN},
};

// y stands before x, in the order atan2 takes them. The row "3, -4" has y = 3 and x = -4, an angle
// in the second quadrant; exchanging the two would move it to the fourth.
struct Atan2Case {
    const char* name;
    double y;
    double x;
    double expected;
};

// Every quadrant, both zeros and both infinities on each axis, and quotients that overflow,
// underflow or are subnormal.
const Atan2Case kAtan2Cases[] = {
    {"+0, +0", 0.0, 0.0, 0.0},
    {"-0, +0", -0.0, 0.0, -0.0},
    {"+0, -0", 0.0, -0.0, 0x1.921fb54442d18p+1},
    {"-0, -0", -0.0, -0.0, -0x1.921fb54442d18p+1},
    {"+0, -1", 0.0, -0x1.0000000000000p+0, 0x1.921fb54442d18p+1},
    {"-0, -1", -0.0, -0x1.0000000000000p+0, -0x1.921fb54442d18p+1},
    {"1, +0", 0x1.0000000000000p+0, 0.0, 0x1.921fb54442d18p+0},
    {"-1, -0", -0x1.0000000000000p+0, -0.0, -0x1.921fb54442d18p+0},
    {"inf, inf", kInf, kInf, 0x1.921fb54442d18p-1},
    {"inf, -inf", kInf, -kInf, 0x1.2d97c7f3321d2p+1},
    {"-inf, inf", -kInf, kInf, -0x1.921fb54442d18p-1},
    {"-inf, -inf", -kInf, -kInf, -0x1.2d97c7f3321d2p+1},
    {"1, inf", 0x1.0000000000000p+0, kInf, 0.0},
    {"-1, inf", -0x1.0000000000000p+0, kInf, -0.0},
    {"1, -inf", 0x1.0000000000000p+0, -kInf, 0x1.921fb54442d18p+1},
    {"-1, -inf", -0x1.0000000000000p+0, -kInf, -0x1.921fb54442d18p+1},
    {"inf, 1", kInf, 0x1.0000000000000p+0, 0x1.921fb54442d18p+0},
    {"-inf, -5", -kInf, -0x1.4000000000000p+2, -0x1.921fb54442d18p+0},
    {"1, 1", 0x1.0000000000000p+0, 0x1.0000000000000p+0, 0x1.921fb54442d18p-1},
    {"3, -4", 0x1.8000000000000p+1, -0x1.0000000000000p+2, 0x1.3fc176b7a8560p+1},
    {"-3, -4", -0x1.8000000000000p+1, -0x1.0000000000000p+2, -0x1.3fc176b7a8560p+1},
    {"1, x=1", 0x1.6666666666666p-1, 0x1.0000000000000p+0, 0x1.38b112d7bd4adp-1},
    {"1e300, 1e-300", 0x1.7e43c8800759cp+996, 0x1.56e1fc2f8f359p-997, 0x1.921fb54442d18p+0},
    {"1e-300, 1e300", 0x1.56e1fc2f8f359p-997, 0x1.7e43c8800759cp+996, 0.0},
    {"1e-300, -1e300", 0x1.56e1fc2f8f359p-997, -0x1.7e43c8800759cp+996, 0x1.921fb54442d18p+1},
    {"5e-324, 1", 0x0.0000000000001p-1022, 0x1.0000000000000p+0, 0x0.0000000000001p-1022},
    {"2, 3e-310", 0x1.0000000000000p+1, 0x0.03739a252b281p-1022, 0x1.921fb54442d18p+0},
    {"1.2, -0.375", 0x1.36927758a6208p+0, -0x1.7fe3aebf7dcf0p-2, 0x1.ded976f129a98p+0},
    {"NaN, 1", kNaN, 0x1.0000000000000p+0, kNaN},
    {"1, NaN", 0x1.0000000000000p+0, kNaN, kNaN},
};

// The library comparisons here are not behind kLibraryIsAccurate, so both builds must pass them.
TEST(BattleMath, InverseFunctionsMatchTheCorrectlyRoundedValues) {
    for (const InverseCase& c : kAtanCases) {
        EXPECT_TRUE(withinOneUlp(bm::atan(c.x), c.expected)) << "atan " << c.name;
        EXPECT_TRUE(withinOneUlp(bm::atan(c.x), std::atan(c.x))) << "atan against the C library " << c.name;
    }
    for (const ArcCase& c : kArcCases) {
        EXPECT_TRUE(withinOneUlp(bm::asin(c.x), c.asin)) << "asin " << c.name;
        EXPECT_TRUE(withinOneUlp(bm::acos(c.x), c.acos)) << "acos " << c.name;
        // The rows outside -1..1 go through here as well: std::asin and std::acos return NaN for
        // them, and NaN matches NaN.
        EXPECT_TRUE(withinOneUlp(bm::asin(c.x), std::asin(c.x))) << "asin against the C library " << c.name;
        EXPECT_TRUE(withinOneUlp(bm::acos(c.x), std::acos(c.x))) << "acos against the C library " << c.name;
    }
    for (const Atan2Case& c : kAtan2Cases) {
        // Rows such as "-0, +0" depend on the sign check in withinOneUlp: a result of +0 would
        // fail although it compares equal to -0.
        EXPECT_TRUE(withinOneUlp(bm::atan2(c.y, c.x), c.expected)) << "atan2 " << c.name;
        EXPECT_TRUE(withinOneUlp(bm::atan2(c.y, c.x), std::atan2(c.y, c.x)))
            << "atan2 against the C library " << c.name;
    }
}

// No tolerance is allowed for the root, in contrast to the other functions. The rows cover
// subnormal arguments too: 2^-1074, the smallest double, has the root 2^-537.
TEST(BattleMath, SquareRootIsCorrectlyRounded) {
    const struct {
        double x;
        double root;
    } cases[] = {
        {0.0, 0.0},
        {-0.0, -0.0},
        {0x0.0000000000001p-1022, 0x1.0p-537},
        {0x0.fffffffffffffp-1022, 0x1.fffffffffffffp-512},
        {0x1.0p-1022, 0x1.0p-511},
        {2.0, 0x1.6a09e667f3bcdp+0},
        {4.0, 2.0},
        {0x1.fffffffffffffp+0, 0x1.6a09e667f3bccp+0},
        {1.0e6, 1000.0},
        {0x1.fffffffffffffp+1023, 0x1.fffffffffffffp+511},
        {kInf, kInf},
        {-1.0, kNaN},
        {-kInf, kNaN},
        {kNaN, kNaN},
    };
    for (const auto& c : cases) {
        const double root = bm::sqrt(c.x);
        // A NaN has many bit patterns, and which one comes back is left open, so these rows ask
        // only for NaN.
        if (std::isnan(c.root)) {
            EXPECT_TRUE(std::isnan(root)) << std::hexfloat << c.x;
        } else {
            // Comparing bits instead of values tells -0.0 from 0.0, which the second row needs.
            EXPECT_EQ(std::bit_cast<std::uint64_t>(root), std::bit_cast<std::uint64_t>(c.root))
                << std::hexfloat << c.x;
        }
    }
    // The Linux build's square root is the processor's, which is exact.
    if (kLibraryIsAccurate) {
        // A fixed start makes the same 20000 arguments on each run, so a failure can be repeated.
        std::uint64_t state = 0x5a;
        for (int i = 0; i < 20000; ++i) {
            // The mask clears the sign and the lowest exponent bit. The exponent field can then
            // never be all ones, so x is neither negative, infinite nor NaN, and the plain
            // equality below is meaningful.
            const double x = std::bit_cast<double>(nextWord(state) & 0x7fefffffffffffffull);
            // ASSERT stops at the first failure, where EXPECT could print thousands of them.
            ASSERT_EQ(bm::sqrt(x), std::sqrt(x)) << std::hexfloat << x;
        }
    }
}

// Describes x as n * pi/2 + remainder, with n kept only as far as it selects the quadrant.
struct ReductionCase {
    double x;
    std::int32_t quadrant;  // n mod 4
    // Negative when the multiple lies above x. The double nearest pi/2 is slightly smaller than
    // pi/2, so its row has quadrant 1 and the remainder -0x1.1a62633145c07p-54.
    double remainder;       // x - n pi/2, correctly rounded
};

// The cases sit close to multiples of pi/2 or are very large, where the leading bits cancel and
// the remainder comes from bits of pi far beyond a double. Subtracting pi/2 as a plain double from
// the first argument would give 0 instead of the small remainder expected.
TEST(BattleMath, ReductionByHalfPiKeepsTheBitsThatCancel) {
    const ReductionCase cases[] = {
        {0x1.921fb54442d18p+0, 1, -0x1.1a62633145c07p-54},
        {0x1.921fb54442d18p+1, 2, -0x1.1a62633145c07p-53},
        {0x1.921fb54442d18p+20, 0, -0x1.1a62633145c07p-34},
        {0x1.921fb54442d18p+21, 0, -0x1.1a62633145c07p-33},
        {0x1.0p+20, 0, 0x1.58e8ec12c0aa8p-2},
        {0x1.8p+30, 1, 0x1.25444ece410cbp-1},
        {0x1.921fb54442d18p+100, 0, 0x1.27cbe39d32327p-1},
        {0x1.6ac5b262ca1ffp+849, 1, 0x1.14ae72e6ba22fp-61},
        {0x1.6a09e667f3bcdp+900, 0, 0x1.ec708eb7c4568p-2},
        {0x1.0p+1023, 2, -0x1.3242cd2724ccep-1},
        {0x1.fffffffffffffp+1023, 2, -0x1.453020ff06b39p-8},
        {-0x1.52d02c7e14af6p+75, 0, 0x1.51ee8afc0fd27p-3},
    };
    for (const ReductionCase& c : cases) {
        double y0 = 0.0;
        double y1 = 0.0;
        // The function returns n and hands the remainder back through its two references, y0 as
        // the head and y1 as the tail.
        const std::int32_t n = bm::reduceHalfPi(c.x, y0, y1);
        // Masking gives n mod 4 for negative n too, since -1 & 3 is 3.
        EXPECT_EQ(n & 3, c.quadrant) << std::hexfloat << c.x;
        // Exact equality, not one unit: the sum of head and tail must be the correctly rounded
        // remainder.
        EXPECT_EQ(y0 + y1, c.remainder) << std::hexfloat << c.x;
        // Adding the tail must not change the head. This pins the split itself, which the sum
        // alone would not show.
        EXPECT_EQ(y0 + y1, y0) << "the tail is below the head's last bit: " << std::hexfloat << c.x;
    }
}

// A float widens to double without loss, so the one rounding is the cast of the double result. The
// test ties sinf and cosf to sin and cos and is no independent check of their values.
TEST(BattleMath, SinglePrecisionRoundsTheDoubleResultOnce) {
    for (const float x : {0.0f, -0.0f, 0.3f, 1.0f, -2.5f, 3.14159265f, 100.0f}) {
        EXPECT_EQ(bm::sinf(x), static_cast<float>(bm::sin(x))) << x;
        EXPECT_EQ(bm::cosf(x), static_cast<float>(bm::cos(x))) << x;
    }
}

// Runs one function over 10000 generated arguments and folds the bits of each result, in order,
// into one number. The arguments do not depend on the name, so each function sees the same stream.
// A name that none of the comparisons below matches runs acos.
std::uint64_t sweepDigest(const std::string& function) {
    qz::FnvDigest digest;
    // The start value, the number of draws in each round and their order all shape the arguments,
    // so altering any of them makes the recorded digests invalid.
    std::uint64_t state = 0x5eed;
    for (int i = 0; i < 10000; ++i) {
        const std::uint64_t word = nextWord(state);
        // Spreads the unit interval over -1 up to but not including 1: a word of 0 gives -1, a
        // word of all ones gives 1 - 2^-52.
        const double u = unitInterval(word) * 2.0 - 1.0;
        double x = 0.0;
        // The rounds rotate through four ranges, so each gets 2500 arguments. Only the third draws
        // a second word for x.
        switch (i % 4) {
            case 0:
                x = u * 4.0;  // a turn either way: headings
                break;
            case 1:
                x = u * 1.0e5;  // unwrapped headings
                break;
            case 2: {
                // Any finite exponent.
                const std::uint64_t bits = nextWord(state) & 0x7fefffffffffffffull;
                // The mask removed the sign bit, so the sign is taken from u, which this branch
                // does not use otherwise.
                x = std::bit_cast<double>(bits) * (u < 0.0 ? -1.0 : 1.0);
                break;
            }
            default:
                x = u;
        }
        // Drawn in every round although only atan2 uses it; drawing it for atan2 alone would shift
        // the later arguments.
        const double y = unitInterval(nextWord(state)) * 2.0 - 1.0;
        double result = 0.0;
        // Arguments are kept inside each domain: sqrt gets the magnitude, while asin and acos get
        // u, because x goes beyond 1 in the first three ranges. All are finite too, so no NaN with
        // an unspecified bit pattern gets into the digest.
        if (function == "sin")
            result = bm::sin(x);
        else if (function == "cos")
            result = bm::cos(x);
        else if (function == "tan")
            result = bm::tan(x);
        else if (function == "atan")
            result = bm::atan(x);
        else if (function == "atan2")
            result = bm::atan2(y, x);
        else if (function == "sqrt")
            result = bm::sqrt(std::fabs(x));
        else if (function == "asin")
            result = bm::asin(u);
        else
            result = bm::acos(u);
        // The bits are mixed rather than the value, so a change in the last place or in the sign
        // of a zero counts.
        digest.mixWord(std::bit_cast<std::uint64_t>(result));
    }
    return digest.value();
}

// Where the other tests accept one unit of error, this one accepts none. A deliberate change to a
// function that moves even one result by its last bit needs a newly recorded digest.
TEST(BattleMath, SweepGivesTheSameBitsOnEveryBuild) {
    // Recorded from this unit's own output on the Linux build; the Windows build must give the
    // same bits.
    const struct {
        const char* function;
        std::uint64_t digest;
    } golden[] = {
        {"sin", 0x4390ab2ef574fecaull},  {"cos", 0x973dc97f59769adeull},   {"tan", 0xb0949a51daa4ae80ull},
        {"atan", 0x0be8b2a77108a737ull}, {"atan2", 0x8a1a1bcd05d3b583ull}, {"sqrt", 0x2b78555b6739f795ull},
        {"asin", 0xda43b11137cd305bull}, {"acos", 0x49ab13c332c674b8ull},
    };
    for (const auto& g : golden)
        EXPECT_EQ(sweepDigest(g.function), g.digest) << g.function;
}

// Complements the hand-picked rows with 20000 ordinary arguments, using the C library as the
// reference.
TEST(BattleMath, SweepStaysWithinOneUlpOfTheCLibrary) {
    // A start value of its own gives this test arguments other than those of sweepDigest.
    std::uint64_t state = 0xacc;
    for (int i = 0; i < 20000; ++i) {
        const double u = unitInterval(nextWord(state)) * 2.0 - 1.0;
        // Even rounds cover -8 to 8, a little more than a turn either way; odd rounds reach 20000,
        // still well below 2^19 pi/2, which is about 823550.
        const double x = (i % 2 == 0) ? u * 8.0 : u * 2.0e4;
        const double y = unitInterval(nextWord(state)) * 6.0 - 3.0;
        // Only sin, cos and tan are behind the guard; the four inverse functions below are
        // compared on both builds.
        if (kLibraryIsAccurate) {
            ASSERT_TRUE(withinOneUlp(bm::sin(x), std::sin(x))) << std::hexfloat << x;
            ASSERT_TRUE(withinOneUlp(bm::cos(x), std::cos(x))) << std::hexfloat << x;
            ASSERT_TRUE(withinOneUlp(bm::tan(x), std::tan(x))) << std::hexfloat << x;
        }
        ASSERT_TRUE(withinOneUlp(bm::atan(x), std::atan(x))) << std::hexfloat << x;
        ASSERT_TRUE(withinOneUlp(bm::atan2(y, x), std::atan2(y, x))) << std::hexfloat << y << " " << x;
        // asin and acos take u because x usually lies outside -1..1, where both sides would merely
        // agree on NaN.
        ASSERT_TRUE(withinOneUlp(bm::asin(u), std::asin(u))) << std::hexfloat << u;
        ASSERT_TRUE(withinOneUlp(bm::acos(u), std::acos(u))) << std::hexfloat << u;
    }
}

}  // namespace
