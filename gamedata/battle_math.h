#pragma once
// The trigonometry of the battle and of the model posing it uses: sine, cosine, tangent and their
// inverses, and the square root, built from + - * / only, which IEEE 754 rounds exactly, so that every build
// gives the same bits. The C libraries of the two builds differ in the last bit for a small share
// of arguments, and a battle that walks with them drifts apart. Each result lies within one unit in
// the last place of the true value; special values follow the C library (NaN in, NaN out; sin and
// cos of an infinity are NaN; signed zeros are kept).
//
// The polynomial kernels use the published coefficients of the fdlibm family; arguments beyond
// 2^19 pi/2 are reduced with the bits of 2/pi held here (Payne-Hanek).
#include <cstdint>

namespace qz::battlemath {

double sin(double x);
double cos(double x);
double tan(double x);
double atan(double x);
// The angle of (x, y) in -pi..pi, with the C library's rules for zeros and infinities.
double atan2(double y, double x);
double asin(double x);
double acos(double x);

// The correctly rounded square root, worked out in integers: the Windows build's C library
// computes it in the x87 unit, whose extra bits round twice.
double sqrt(double x);

// Single precision through the double functions, rounded once: for the model transforms.
float sinf(float x);
float cosf(float x);

// x reduced by multiples of pi/2: x = n pi/2 + (y0 + y1) with |y0 + y1| <= pi/4 (about), and the
// returned n. For a finite x; exposed for the tests of the reduction's edges.
std::int32_t reduceHalfPi(double x, double& y0, double& y1);

}  // namespace qz::battlemath
