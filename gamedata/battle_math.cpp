#include "gamedata/battle_math.h"

#include <array>
#include <bit>
#include <cmath>
#include <limits>

namespace qz::battlemath {

namespace {

// ---------------------------------------------------------------------------------------------
// Bits of a double.

std::uint64_t bitsOf(double x) {
    return std::bit_cast<std::uint64_t>(x);
}

double fromBits(std::uint64_t bits) {
    return std::bit_cast<double>(bits);
}

// The high 32 bits with the sign cleared: the exponent and the top of the mantissa, which is what
// the range tests below compare.
std::uint32_t highMagnitude(double x) {
    return static_cast<std::uint32_t>(bitsOf(x) >> 32) & 0x7fffffffu;
}

std::uint32_t lowWord(double x) {
    return static_cast<std::uint32_t>(bitsOf(x));
}

bool isNegative(double x) {
    return (bitsOf(x) >> 63) != 0;
}

double withoutLowWord(double x) {
    return fromBits(bitsOf(x) & 0xffffffff00000000ull);
}

double magnitude(double x) {
    return fromBits(bitsOf(x) & 0x7fffffffffffffffull);
}

// 2^k for a k of the normal range.
double powerOfTwo(int k) {
    return fromBits(static_cast<std::uint64_t>(k + 1023) << 52);
}

// ---------------------------------------------------------------------------------------------
// Constants. Each is given by its bits; the decimal value follows in the comment.

constexpr double kHalf = 0.5;
constexpr double kOne = 1.0;

const double kPi = fromBits(0x400921fb54442d18ull);            // 3.14159265358979311600e+00
const double kPiLow = fromBits(0x3ca1a62633145c07ull);         // 1.22464679914735317720e-16
const double kHalfPi = fromBits(0x3ff921fb54442d18ull);        // 1.57079632679489655800e+00
const double kHalfPiLow = fromBits(0x3c91a62633145c07ull);     // 6.12323399573676603587e-17
const double kQuarterPi = fromBits(0x3fe921fb54442d18ull);     // 7.85398163397448278999e-01
const double kQuarterPiLow = fromBits(0x3c81a62633145c07ull);  // 3.06161699786838301793e-17

// Cody-Waite pieces of pi/2 for the reduction of moderate arguments: each leading piece has few
// enough bits that n times it is exact for n < 2^20.
const double kTwoOverPi = fromBits(0x3fe45f306dc9c883ull);    // 6.36619772367581382433e-01
const double kHalfPi1 = fromBits(0x3ff921fb54400000ull);      // 1.57079632673412561417e+00
const double kHalfPi1Tail = fromBits(0x3dd0b4611a626331ull);  // 6.07710050650619224932e-11
const double kHalfPi2 = fromBits(0x3dd0b4611a600000ull);      // 6.07710050630396597660e-11
const double kHalfPi2Tail = fromBits(0x3ba3198a2e037073ull);  // 2.02226624879595063154e-21
const double kHalfPi3 = fromBits(0x3ba3198a2e000000ull);      // 2.02226624871116645580e-21
const double kHalfPi3Tail = fromBits(0x397b839a252049c1ull);  // 8.47842766036889956997e-32

// sin(x) ~ x + S1 x^3 + ... + S6 x^13 on [-pi/4, pi/4].
const double kS1 = fromBits(0xbfc5555555555549ull);  // -1.66666666666666324348e-01
const double kS2 = fromBits(0x3f8111111110f8a6ull);  //  8.33333333332248946124e-03
const double kS3 = fromBits(0xbf2a01a019c161d5ull);  // -1.98412698298579493134e-04
const double kS4 = fromBits(0x3ec71de357b1fe7dull);  //  2.75573137070700676789e-06
const double kS5 = fromBits(0xbe5ae5e68a2b9cebull);  // -2.50507602534068634195e-08
const double kS6 = fromBits(0x3de5d93a5acfd57cull);  //  1.58969099521155010221e-10

// cos(x) ~ 1 - x^2/2 + C1 x^4 + ... + C6 x^14 on [-pi/4, pi/4].
const double kC1 = fromBits(0x3fa555555555554cull);  //  4.16666666666666019037e-02
const double kC2 = fromBits(0xbf56c16c16c15177ull);  // -1.38888888888741095749e-03
const double kC3 = fromBits(0x3efa01a019cb1590ull);  //  2.48015872894767294178e-05
const double kC4 = fromBits(0xbe927e4f809c52adull);  // -2.75573143513906633035e-07
const double kC5 = fromBits(0x3e21ee9ebdb4b1c4ull);  //  2.08757232129817482790e-09
const double kC6 = fromBits(0xbda8fae9be8838d4ull);  // -1.13596475577881948265e-11

// tan(x) ~ x + T0 x^3 + ... + T12 x^27 on [0, 0.67434].
const std::array<double, 13> kT = {
    fromBits(0x3fd5555555555563ull),  //  3.33333333333334091986e-01
    fromBits(0x3fc111111110fe7aull),  //  1.33333333333201242699e-01
    fromBits(0x3faba1ba1bb341feull),  //  5.39682539762260521377e-02
    fromBits(0x3f9664f48406d637ull),  //  2.18694882948595424599e-02
    fromBits(0x3f8226e3e96e8493ull),  //  8.86323982359930005737e-03
    fromBits(0x3f6d6d22c9560328ull),  //  3.59207910759131235356e-03
    fromBits(0x3f57dbc8fee08315ull),  //  1.45620945432529025516e-03
    fromBits(0x3f4344d8f2f26501ull),  //  5.88041240820264096874e-04
    fromBits(0x3f3026f71a8d1068ull),  //  2.46463134818469906812e-04
    fromBits(0x3f147e88a03792a6ull),  //  7.81794442939557092300e-05
    fromBits(0x3f12b80f32f0a7e9ull),  //  7.14072491382608190305e-05
    fromBits(0xbef375cbdb605373ull),  // -1.85586374855275456654e-05
    fromBits(0x3efb2a7074bf7ad4ull),  //  2.59073051863633712884e-05
};

// atan of the break points 0.5, 1, 1.5 and infinity, each as a leading and a trailing part.
const std::array<double, 4> kAtanHigh = {
    fromBits(0x3fddac670561bb4full),  // 4.63647609000806093515e-01
    fromBits(0x3fe921fb54442d18ull),  // 7.85398163397448278999e-01
    fromBits(0x3fef730bd281f69bull),  // 9.82793723247329054082e-01
    fromBits(0x3ff921fb54442d18ull),  // 1.57079632679489655800e+00
};
const std::array<double, 4> kAtanLow = {
    fromBits(0x3c7a2b7f222f65e2ull),  // 2.26987774529616870924e-17
    fromBits(0x3c81a62633145c07ull),  // 3.06161699786838301793e-17
    fromBits(0x3c7007887af0cbbdull),  // 1.39033110312309984516e-17
    fromBits(0x3c91a62633145c07ull),  // 6.12323399573676603587e-17
};
// atan(x) ~ x - x^3 (A0 + A1 x^2 + ... + A10 x^20) on [-7/16, 7/16].
const std::array<double, 11> kA = {
    fromBits(0x3fd555555555550dull),  //  3.33333333333329318027e-01
    fromBits(0xbfc999999998ebc4ull),  // -1.99999999998764832476e-01
    fromBits(0x3fc24924920083ffull),  //  1.42857142725034663711e-01
    fromBits(0xbfbc71c6fe231671ull),  // -1.11111104054623557880e-01
    fromBits(0x3fb745cdc54c206eull),  //  9.09088713343650656196e-02
    fromBits(0xbfb3b0f2af749a6dull),  // -7.69187620504482999495e-02
    fromBits(0x3fb10d66a0d03d51ull),  //  6.66107313738753120669e-02
    fromBits(0xbfadde2d52defd9aull),  // -5.83357013379057348645e-02
    fromBits(0x3fa97b4b24760debull),  //  4.97687799461593236017e-02
    fromBits(0xbfa2b4442c6a6c2full),  // -3.65315727442169155270e-02
    fromBits(0x3f90ad3ae322da11ull),  //  1.62858201153657823623e-02
};

// asin(x) ~ x + x^3 P(x^2) / Q(x^2) on [-0.5, 0.5].
const double kP0 = fromBits(0x3fc5555555555555ull);  //  1.66666666666666657415e-01
const double kP1 = fromBits(0xbfd4d61203eb6f7dull);  // -3.25565818622400915405e-01
const double kP2 = fromBits(0x3fc9c1550e884455ull);  //  2.01212532134862925881e-01
const double kP3 = fromBits(0xbfa48228b5688f3bull);  // -4.00555345006794114027e-02
const double kP4 = fromBits(0x3f49efe07501b288ull);  //  7.91534994289814532176e-04
const double kP5 = fromBits(0x3f023de10dfdf709ull);  //  3.47933107596021167570e-05
const double kQ1 = fromBits(0xc0033a271c8a2d4bull);  // -2.40339491173441421878e+00
const double kQ2 = fromBits(0x40002ae59c598ac8ull);  //  2.02094576023350569471e+00
const double kQ3 = fromBits(0xbfe6066c1b8d0159ull);  // -6.88283971605453293030e-01
const double kQ4 = fromBits(0x3fb3b8c5b12e9282ull);  //  7.70381505559019352791e-02

// 2/pi to 1280 bits after the binary point, most significant first: enough for the reduction of
// the largest double.
constexpr std::array<std::uint64_t, 20> kTwoOverPiBits = {
    0xA2F9836E4E441529ull, 0xFC2757D1F534DDC0ull, 0xDB6295993C439041ull, 0xFE5163ABDEBBC561ull,
    0xB7246E3A424DD2E0ull, 0x06492EEA09D1921Cull, 0xFE1DEB1CB129A73Eull, 0xE88235F52EBB4484ull,
    0xE99C7026B45F7E41ull, 0x3991D639835339F4ull, 0x9C845F8BBDF9283Bull, 0x1FF897FFDE05980Full,
    0xEF2F118B5A0A6D1Full, 0x6D367ECF27CB09B7ull, 0x4F463F669E5FEA2Dull, 0x7527BAC7EBE5F17Bull,
    0x3D0739F78A5292EAull, 0x6BFB5FB11F8D5D08ull, 0x56033046FC7B6BABull, 0xF0CFBC209AF4361Dull,
};

// pi/2 as a double pair for the last step of the large reduction.
const double kHalfPiPairHigh = fromBits(0x3ff921fb54442d18ull);
const double kHalfPiPairLow = fromBits(0x3c91a62633145c07ull);

// ---------------------------------------------------------------------------------------------
// Exact products.

struct Split {
    double high;
    double low;
};

// Veltkamp's split of a double into two halves of 26 bits each.
Split split(double a) {
    const double c = 134217729.0 * a;  // 2^27 + 1
    const double high = c - (c - a);
    return {high, a - high};
}

// a x b = p + error exactly (Dekker), without a fused multiply-add.
double productError(double a, double b, double p) {
    const Split sa = split(a);
    const Split sb = split(b);
    return ((sa.high * sb.high - p) + sa.high * sb.low + sa.low * sb.high) + sa.low * sb.low;
}

struct Wide {
    std::uint64_t high;
    std::uint64_t low;
};

Wide multiply64(std::uint64_t a, std::uint64_t b) {
    const std::uint64_t a0 = a & 0xffffffffu;
    const std::uint64_t a1 = a >> 32;
    const std::uint64_t b0 = b & 0xffffffffu;
    const std::uint64_t b1 = b >> 32;
    const std::uint64_t p00 = a0 * b0;
    const std::uint64_t p01 = a0 * b1;
    const std::uint64_t p10 = a1 * b0;
    const std::uint64_t p11 = a1 * b1;
    const std::uint64_t middle = (p00 >> 32) + (p01 & 0xffffffffu) + (p10 & 0xffffffffu);
    return {p11 + (p01 >> 32) + (p10 >> 32) + (middle >> 32), (middle << 32) | (p00 & 0xffffffffu)};
}

// 64 bits of 2/pi from bit position p on (1 is the first bit after the binary point); positions
// before the point are 0.
std::uint64_t twoOverPiBitsAt(int p) {
    if (p <= 0) {
        const int shift = 1 - p;
        return shift >= 64 ? 0 : twoOverPiBitsAt(1) >> shift;
    }
    const int q = p - 1;
    const auto word = static_cast<std::size_t>(q / 64);
    const int offset = q % 64;
    const std::uint64_t first = kTwoOverPiBits[word];
    if (offset == 0)
        return first;
    const std::uint64_t second = word + 1 < kTwoOverPiBits.size() ? kTwoOverPiBits[word + 1] : 0;
    return (first << offset) | (second >> (64 - offset));
}

// ---------------------------------------------------------------------------------------------
// Reduction by pi/2.

// |x| beyond 2^19 pi/2, finite: x 2/pi in fixed point from a 256-bit window of 2/pi. With
// x = m 2^e, the bits of 2/pi up to position e - 2 only add multiples of 4 to x 2/pi.
std::int32_t reduceLarge(double x, double& y0, double& y1) {
    const std::uint64_t bits = bitsOf(x);
    const int exponent = static_cast<int>((bits >> 52) & 0x7ff);
    const std::uint64_t m = (bits & 0x000fffffffffffffull) | 0x0010000000000000ull;
    const int e = exponent - 1075;
    const int start = e - 1;  // the first bit of 2/pi that counts

    std::array<std::uint64_t, 4> window{};
    for (int i = 0; i < 4; ++i)
        window[static_cast<std::size_t>(i)] = twoOverPiBitsAt(start + 64 * i);
    // m x window modulo 2^256; x 2/pi (mod 4) is that times 2^-254.
    const Wide p3 = multiply64(m, window[3]);
    const Wide p2 = multiply64(m, window[2]);
    const Wide p1 = multiply64(m, window[1]);
    const Wide p0 = multiply64(m, window[0]);
    std::array<std::uint64_t, 4> f{};
    f[3] = p3.low;
    f[2] = p2.low + p3.high;
    std::uint64_t carry = f[2] < p2.low ? 1 : 0;
    const std::uint64_t s1 = p1.low + p2.high;
    std::uint64_t carry1 = s1 < p1.low ? 1 : 0;
    f[1] = s1 + carry;
    carry1 += f[1] < s1 ? 1 : 0;
    f[0] = p0.low + p1.high + carry1;

    std::int32_t n = static_cast<std::int32_t>(f[0] >> 62);
    f[0] &= 0x3fffffffffffffffull;  // the fraction, 254 bits
    bool negative = false;
    if ((f[0] >> 61) != 0) {
        // Fraction of a half or more: round n up and take 1 - fraction, negated.
        n += 1;
        negative = true;
        std::uint64_t borrow = 1;
        for (int i = 3; i >= 0; --i) {
            const std::uint64_t inverted = ~f[static_cast<std::size_t>(i)];
            f[static_cast<std::size_t>(i)] = inverted + borrow;
            borrow = (borrow != 0 && f[static_cast<std::size_t>(i)] == 0) ? 1 : 0;
        }
        f[0] &= 0x3fffffffffffffffull;
    }
    int lead = 0;
    while (lead < 4 && f[static_cast<std::size_t>(lead)] == 0)
        ++lead;
    if (lead == 4) {
        y0 = 0.0;
        y1 = 0.0;
    } else {
        // Normalise: the leading bit to the top of word 0.
        std::array<std::uint64_t, 4> g{};
        for (int i = 0; i + lead < 4; ++i)
            g[static_cast<std::size_t>(i)] = f[static_cast<std::size_t>(i + lead)];
        const int shift = std::countl_zero(g[0]);
        if (shift != 0) {
            for (int i = 0; i < 3; ++i)
                g[static_cast<std::size_t>(i)] = (g[static_cast<std::size_t>(i)] << shift) |
                                                 (g[static_cast<std::size_t>(i + 1)] >> (64 - shift));
            g[3] <<= shift;
        }
        const int scale = -254 - (64 * lead + shift);  // the value is g x 2^scale
        const double high = static_cast<double>(g[0] >> 11) * powerOfTwo(scale + 203);
        const double low =
            static_cast<double>(((g[0] & 0x7ffu) << 42) | (g[1] >> 22)) * powerOfTwo(scale + 150);
        const double product = high * kHalfPiPairHigh;
        const double tail =
            productError(high, kHalfPiPairHigh, product) + (high * kHalfPiPairLow + low * kHalfPiPairHigh);
        y0 = product + tail;
        y1 = tail - (y0 - product);
        if (negative) {
            y0 = -y0;
            y1 = -y1;
        }
    }
    if (isNegative(x)) {
        y0 = -y0;
        y1 = -y1;
        n = -n;
    }
    return n;
}

// ---------------------------------------------------------------------------------------------
// Kernels on [-pi/4, pi/4]; y is the tail of the reduced argument.

double kernelSin(double x, double y, bool withTail) {
    if (highMagnitude(x) < 0x3e400000u)  // |x| < 2^-27
        return x;
    const double z = x * x;
    const double v = z * x;
    const double r = kS2 + z * (kS3 + z * (kS4 + z * (kS5 + z * kS6)));
    if (!withTail)
        return x + v * (kS1 + z * r);
    return x - ((z * (kHalf * y - v * r) - y) - v * kS1);
}

double kernelCos(double x, double y) {
    const std::uint32_t ix = highMagnitude(x);
    if (ix < 0x3e400000u)  // |x| < 2^-27
        return kOne;
    const double z = x * x;
    const double r = z * (kC1 + z * (kC2 + z * (kC3 + z * (kC4 + z * (kC5 + z * kC6)))));
    if (ix < 0x3fd33333u)  // |x| < 0.3
        return kOne - (kHalf * z - (z * r - x * y));
    // 1 - x^2/2 loses bits here; take a part qx of x^2/2 out first, exactly.
    const double qx =
        ix > 0x3fe90000u ? 0.28125 : fromBits(static_cast<std::uint64_t>(ix - 0x00200000u) << 32);
    const double hz = kHalf * z - qx;
    const double a = kOne - qx;
    return a - (hz - (z * r - x * y));
}

// -1 / (x + r) with the division's error corrected, for the odd quadrants of tan.
double negativeReciprocal(double x, double r, double w) {
    const double z = withoutLowWord(w);
    const double v = r - (z - x);  // z + v = x + r
    const double a = -kOne / w;
    const double t = withoutLowWord(a);
    const double s = kOne + t * z;
    return t + a * (s + t * v);
}

// tan (odd false) or -1/tan (odd true) of x + y.
double kernelTan(double x, double y, bool odd) {
    const std::uint32_t ix = highMagnitude(x);
    const bool negative = isNegative(x);
    if (ix < 0x3e300000u) {  // |x| < 2^-28
        if (!odd)
            return x;
        if ((ix | lowWord(x)) == 0)
            return -kOne / x;
        return negativeReciprocal(x, y, x + y);
    }
    const bool large = ix >= 0x3fe59428u;  // |x| >= 0.6744
    if (large) {
        // tan(pi/4 - x) = (1 - tan x) / (1 + tan x) keeps the polynomial on a small interval.
        if (negative) {
            x = -x;
            y = -y;
        }
        x = (kQuarterPi - x) + (kQuarterPiLow - y);
        y = 0.0;
    }
    const double z = x * x;
    const double w = z * z;
    // x^5 (T1 + x^2 T2 + ...) split into its odd and even powers of x^2.
    double r = kT[1] + w * (kT[3] + w * (kT[5] + w * (kT[7] + w * (kT[9] + w * kT[11]))));
    const double v = z * (kT[2] + w * (kT[4] + w * (kT[6] + w * (kT[8] + w * (kT[10] + w * kT[12])))));
    const double s = z * x;
    r = y + z * (s * (r + v) + y);
    r += kT[0] * s;
    const double sum = x + r;
    if (large) {
        const double iy = odd ? -1.0 : 1.0;
        const double value = iy - 2.0 * (x - (sum * sum / (sum + iy) - r));
        return negative ? -value : value;
    }
    if (!odd)
        return sum;
    return negativeReciprocal(x, r, sum);
}

// x 2/pi's nearest integer n and the remainder for |x| up to 2^19 pi/2.
std::int32_t reduceMedium(double x, double& y0, double& y1) {
    const std::uint32_t ix = highMagnitude(x);
    const double t = magnitude(x);
    const auto n = static_cast<std::int32_t>(t * kTwoOverPi + kHalf);
    const double fn = static_cast<double>(n);
    double r = t - fn * kHalfPi1;  // exact
    double w = fn * kHalfPi1Tail;
    y0 = r - w;
    const int exponentX = static_cast<int>(ix >> 20);
    int lost = exponentX - static_cast<int>((highMagnitude(y0) >> 20) & 0x7ff);
    if (lost > 16) {
        // Cancellation: x lies near a multiple of pi/2; subtract the next 33 bits of pi/2.
        double u = r;
        w = fn * kHalfPi2;
        r = u - w;
        w = fn * kHalfPi2Tail - ((u - r) - w);
        y0 = r - w;
        lost = exponentX - static_cast<int>((highMagnitude(y0) >> 20) & 0x7ff);
        if (lost > 49) {
            u = r;
            w = fn * kHalfPi3;
            r = u - w;
            w = fn * kHalfPi3Tail - ((u - r) - w);
            y0 = r - w;
        }
    }
    y1 = (r - y0) - w;
    if (isNegative(x)) {
        y0 = -y0;
        y1 = -y1;
        return -n;
    }
    return n;
}

// ---------------------------------------------------------------------------------------------
// asin and acos share one rational approximation.

double asinRatio(double t) {
    const double p = t * (kP0 + t * (kP1 + t * (kP2 + t * (kP3 + t * (kP4 + t * kP5)))));
    const double q = kOne + t * (kQ1 + t * (kQ2 + t * (kQ3 + t * kQ4)));
    return p / q;
}

double quietNaN(double x) {
    return (x - x) / (x - x);
}

// atan(|x|) + tail as an unrounded sum high + low, for a positive x; tail is a correction well
// below an ulp of the result. The caller rounds the sum once, after adding what it needs.
struct AtanParts {
    double high;
    double low;
};

AtanParts atanParts(double x, double tail) {
    const std::uint32_t ix = highMagnitude(x);
    if (ix >= 0x44100000u)  // x >= 2^66 or infinity
        return {kAtanHigh[3], kAtanLow[3]};
    if (ix < 0x3e400000u)  // x < 2^-27
        return {x, 0.0};
    int id = -1;
    if (ix >= 0x3fdc0000u) {         // x >= 7/16
        if (ix < 0x3ff30000u) {      // x < 19/16
            if (ix < 0x3fe60000u) {  // 7/16 <= x < 11/16
                id = 0;
                x = (2.0 * x - kOne) / (2.0 + x);
            } else {  // 11/16 <= x < 19/16
                id = 1;
                x = (x - kOne) / (x + kOne);
            }
        } else if (ix < 0x40038000u) {  // x < 39/16
            id = 2;
            x = (x - 1.5) / (kOne + 1.5 * x);
        } else {  // 39/16 <= x < 2^66
            id = 3;
            x = -kOne / x;
        }
    }
    const double z = x * x;
    const double w = z * z;
    const double s1 = z * (kA[0] + w * (kA[2] + w * (kA[4] + w * (kA[6] + w * (kA[8] + w * kA[10])))));
    const double s2 = w * (kA[1] + w * (kA[3] + w * (kA[5] + w * (kA[7] + w * kA[9]))));
    if (id < 0)
        return {x, -(x * (s1 + s2) - tail)};
    const auto k = static_cast<std::size_t>(id);
    return {kAtanHigh[k], -(((x * (s1 + s2) - kAtanLow[k]) - tail) - x)};
}

// Both magnitudes scaled by one power of two so that b lies in [1, 2).
void scaleToUnit(double& a, double& b) {
    if (((bitsOf(b) >> 52) & 0x7ff) == 0) {  // subnormal
        a *= powerOfTwo(600);
        b *= powerOfTwo(600);
    }
    const int k = 1023 - static_cast<int>((bitsOf(b) >> 52) & 0x7ff);
    const double first = powerOfTwo(k / 2);
    const double second = powerOfTwo(k - k / 2);
    a = a * first * second;
    b = b * first * second;
}

// atan(a / b) for positive a and b, the rounding error of the quotient taken into account.
AtanParts atanOfRatio(double a, double b) {
    const double q = a / b;
    const std::uint32_t iq = highMagnitude(q);
    if (iq < 0x3e400000u || iq >= 0x44100000u)  // atan is q, or pi/2, to the last bit
        return atanParts(q, 0.0);
    scaleToUnit(a, b);
    const double p = q * b;
    const double residual = (a - p) - productError(q, b, p);  // a - p is exact
    return atanParts(q, (residual / b) / (kOne + q * q));
}

}  // namespace

std::int32_t reduceHalfPi(double x, double& y0, double& y1) {
    const std::uint32_t ix = highMagnitude(x);
    if (ix <= 0x3fe921fbu) {  // |x| <= pi/4 (about)
        y0 = x;
        y1 = 0.0;
        return 0;
    }
    if (ix >= 0x7ff00000u) {
        y0 = y1 = x - x;
        return 0;
    }
    if (ix < 0x4002d97cu) {  // |x| < 3pi/4: n is +-1
        const double sign = isNegative(x) ? -1.0 : 1.0;
        double z = x - sign * kHalfPi1;
        if (ix != 0x3ff921fbu) {
            y0 = z - sign * kHalfPi1Tail;
            y1 = (z - y0) - sign * kHalfPi1Tail;
        } else {
            // Next to pi/2 itself: 33 more bits of pi/2.
            z -= sign * kHalfPi2;
            y0 = z - sign * kHalfPi2Tail;
            y1 = (z - y0) - sign * kHalfPi2Tail;
        }
        return isNegative(x) ? -1 : 1;
    }
    if (ix <= 0x413921fbu)  // |x| <= 2^19 pi/2 (about)
        return reduceMedium(x, y0, y1);
    return reduceLarge(x, y0, y1);
}

double sin(double x) {
    if (highMagnitude(x) <= 0x3fe921fbu)
        return kernelSin(x, 0.0, false);
    if (highMagnitude(x) >= 0x7ff00000u)
        return quietNaN(x);
    double y0 = 0.0;
    double y1 = 0.0;
    switch (reduceHalfPi(x, y0, y1) & 3) {
        case 0:
            return kernelSin(y0, y1, true);
        case 1:
            return kernelCos(y0, y1);
        case 2:
            return -kernelSin(y0, y1, true);
        default:
            return -kernelCos(y0, y1);
    }
}

double cos(double x) {
    if (highMagnitude(x) <= 0x3fe921fbu)
        return kernelCos(x, 0.0);
    if (highMagnitude(x) >= 0x7ff00000u)
        return quietNaN(x);
    double y0 = 0.0;
    double y1 = 0.0;
    switch (reduceHalfPi(x, y0, y1) & 3) {
        case 0:
            return kernelCos(y0, y1);
        case 1:
            return -kernelSin(y0, y1, true);
        case 2:
            return -kernelCos(y0, y1);
        default:
            return kernelSin(y0, y1, true);
    }
}

double tan(double x) {
    if (highMagnitude(x) <= 0x3fe921fbu)
        return kernelTan(x, 0.0, false);
    if (highMagnitude(x) >= 0x7ff00000u)
        return quietNaN(x);
    double y0 = 0.0;
    double y1 = 0.0;
    const std::int32_t n = reduceHalfPi(x, y0, y1);
    return kernelTan(y0, y1, (n & 1) != 0);
}

double atan(double x) {
    if (std::isnan(x))
        return x + x;
    const AtanParts parts = atanParts(magnitude(x), 0.0);
    const double value = parts.high + parts.low;
    return isNegative(x) ? -value : value;
}

double atan2(double y, double x) {
    if (std::isnan(x) || std::isnan(y))
        return x + y;
    if (x == 1.0)
        return atan(y);
    const bool yNegative = isNegative(y);
    const bool xNegative = isNegative(x);
    const double signY = yNegative ? -1.0 : 1.0;
    if (y == 0.0) {
        if (!xNegative)
            return y;  // +-0 keeps its sign
        return signY * kPi;
    }
    if (x == 0.0)
        return signY * kHalfPi;
    const std::uint32_t ix = highMagnitude(x);
    const std::uint32_t iy = highMagnitude(y);
    if (ix == 0x7ff00000u) {
        if (iy == 0x7ff00000u)
            return signY * (xNegative ? 3.0 * kQuarterPi : kQuarterPi);
        return xNegative ? signY * kPi : signY * 0.0;
    }
    if (iy == 0x7ff00000u)
        return signY * kHalfPi;

    const int k = (static_cast<int>(iy) - static_cast<int>(ix)) >> 20;
    AtanParts z{0.0, 0.0};
    if (k > 60) {  // |y/x| > 2^60
        z = {kHalfPi, kHalf * kPiLow};
    } else if (!(xNegative && k < -60)) {  // else the angle is pi to the last bit
        z = atanOfRatio(magnitude(y), magnitude(x));
    }
    double value = 0.0;
    if (!xNegative) {
        value = z.high + z.low;
    } else {
        // pi - z, with the error of the leading difference kept.
        const double head = kPi - z.high;
        const double error = (kPi - head) - z.high;
        value = head + ((error + kPiLow) - z.low);
    }
    return yNegative ? -value : value;
}

double asin(double x) {
    const std::uint32_t ix = highMagnitude(x);
    const bool negative = isNegative(x);
    if (ix >= 0x3ff00000u) {  // |x| >= 1
        if (ix == 0x3ff00000u && lowWord(x) == 0)
            return x * kHalfPi + x * kHalfPiLow;
        return quietNaN(x);
    }
    if (ix < 0x3fe00000u) {    // |x| < 0.5
        if (ix < 0x3e400000u)  // |x| < 2^-27
            return x;
        return x + x * asinRatio(x * x);
    }
    // asin(x) = pi/2 - 2 asin(sqrt((1 - x) / 2)).
    const double t = (kOne - magnitude(x)) * kHalf;
    const double ratio = asinRatio(t);
    const double s = sqrt(t);
    double value = 0.0;
    if (ix >= 0x3fef3333u) {  // |x| > 0.975
        value = kHalfPi - (2.0 * (s + s * ratio) - kHalfPiLow);
    } else {
        // s split into a short head w and a corrected tail c, so that 2 s is exact enough.
        const double w = withoutLowWord(s);
        const double c = (t - w * w) / (s + w);
        const double p = 2.0 * s * ratio - (kHalfPiLow - 2.0 * c);
        const double q = kQuarterPi - 2.0 * w;
        value = kQuarterPi - (p - q);
    }
    return negative ? -value : value;
}

double acos(double x) {
    const std::uint32_t ix = highMagnitude(x);
    const bool negative = isNegative(x);
    if (ix >= 0x3ff00000u) {  // |x| >= 1
        if (ix == 0x3ff00000u && lowWord(x) == 0)
            return negative ? kPi + 2.0 * kHalfPiLow : 0.0;
        return quietNaN(x);
    }
    if (ix < 0x3fe00000u) {     // |x| < 0.5
        if (ix <= 0x3c600000u)  // |x| < 2^-57
            return kHalfPi + kHalfPiLow;
        const double r = asinRatio(x * x);
        return kHalfPi - (x - (kHalfPiLow - x * r));
    }
    if (negative) {  // acos(x) = pi - 2 asin(sqrt((1 + x) / 2))
        const double z = (kOne + x) * kHalf;
        const double s = sqrt(z);
        const double w = asinRatio(z) * s - kHalfPiLow;
        return kPi - 2.0 * (s + w);
    }
    // acos(x) = 2 asin(sqrt((1 - x) / 2)), the square root in a head and a corrected tail.
    const double z = (kOne - x) * kHalf;
    const double s = sqrt(z);
    const double head = withoutLowWord(s);
    const double c = (z - head * head) / (s + head);
    const double w = asinRatio(z) * s + c;
    return 2.0 * (head + w);
}

double sqrt(double x) {
    if (std::isnan(x))
        return x + x;
    if (x == 0.0 || x == std::numeric_limits<double>::infinity())
        return x;  // -0 stays -0
    if (x < 0.0)
        return quietNaN(x);
    // x = m 2^e with m in [2^52, 2^53).
    const std::uint64_t bits = bitsOf(x);
    const int exponent = static_cast<int>((bits >> 52) & 0x7ff);
    std::uint64_t m = bits & 0x000fffffffffffffull;
    int e = 0;
    if (exponent == 0) {
        const int shift = std::countl_zero(m) - 11;
        m <<= shift;
        e = -1074 - shift;
    } else {
        m |= 0x0010000000000000ull;
        e = exponent - 1075;
    }
    // sqrt(x) = sqrt(m 2^t) 2^q with m 2^t in [2^104, 2^106), so that the root's integer r has 53
    // bits; r is right when (2r - 1)^2 < 4 m 2^t < (2r + 1)^2 (never equal: that would need a
    // 54-bit root of a 53-bit number).
    const int t = (e & 1) != 0 ? 53 : 52;
    const int q = (e - t) / 2;
    const int s = t + 2;
    const Wide radicand{m >> (64 - s), m << s};
    const auto below = [&](std::uint64_t odd) {  // odd^2 < radicand
        const Wide square = multiply64(odd, odd);
        return square.high < radicand.high || (square.high == radicand.high && square.low < radicand.low);
    };
    // Any estimate will do; the C library's is within an ulp.
    const double estimate = std::sqrt(x) * powerOfTwo(-q);
    std::uint64_t r = 0x0010000000000000ull;
    if (estimate > 0x1.0p52 && estimate <= 0x1.0p53)
        r = static_cast<std::uint64_t>(estimate);
    while (below(2 * r + 1))
        ++r;
    while (!below(2 * r - 1))
        --r;
    return static_cast<double>(r) * powerOfTwo(q);
}

float sinf(float x) {
    return static_cast<float>(sin(static_cast<double>(x)));
}

float cosf(float x) {
    return static_cast<float>(cos(static_cast<double>(x)));
}

}  // namespace qz::battlemath
