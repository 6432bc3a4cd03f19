/*
 * Expands one macro list into a struct of function pointers and into the check that none of them
 * is null, so the two cannot drift apart. A new table holds only null pointers; it has to be
 * filled, and complete() should be true, before anything is called through it. The constants below
 * are arguments for those calls, and several are meaningful only to particular entries.
 */
#pragma once
// The OpenGL 1.1 functions the battle view calls, as a table of plain function pointers that the
// platform fills when it makes a context: the Win32 backend from opengl32.dll's exports, the SDL
// backend with the functions of its GL library. Code above platform/ calls GL only through this
// table and never includes a GL header; tests fill it with a recording fake.
//
// One X entry per function: (member, GL name, result, parameter types). Adding a function is one
// line here; both backends and the fake pick it up.
#include <cstdint>

#if defined(_WIN32)
// On 32-bit Windows the GL exports remove their own arguments from the stack, so a pointer type
// without this convention would unbalance it. Functions put into the table by hand need it too.
#define QZ_GL_API __stdcall
#else
#define QZ_GL_API
#endif

namespace platform {

using GlEnum = std::uint32_t;
using GlBitfield = std::uint32_t;
using GlInt = std::int32_t;
using GlSizei = std::int32_t;
using GlUint = std::uint32_t;
using GlFloat = float;
using GlDouble = double;
using GlUbyte = std::uint8_t;
using GlBoolean = std::uint8_t;

// The types are fully qualified so that the list can be expanded in any namespace. X supplies its
// own separators, and entries such as finish pass no parameter types at all. A line added at the
// end needs a backslash on the line before it.
#define QZ_GL_FUNCTIONS(X)                                                                                 \
    X(enable, glEnable, void, ::platform::GlEnum)                                                          \
    X(disable, glDisable, void, ::platform::GlEnum)                                                        \
    X(depthFunc, glDepthFunc, void, ::platform::GlEnum)                                                    \
    X(viewport, glViewport, void, ::platform::GlInt, ::platform::GlInt, ::platform::GlSizei,               \
      ::platform::GlSizei)                                                                                 \
    X(scissor, glScissor, void, ::platform::GlInt, ::platform::GlInt, ::platform::GlSizei,                 \
      ::platform::GlSizei)                                                                                 \
    X(clearColor, glClearColor, void, ::platform::GlFloat, ::platform::GlFloat, ::platform::GlFloat,       \
      ::platform::GlFloat)                                                                                 \
    X(clear, glClear, void, ::platform::GlBitfield)                                                        \
    X(readBuffer, glReadBuffer, void, ::platform::GlEnum)                                                  \
    X(pixelStorei, glPixelStorei, void, ::platform::GlEnum, ::platform::GlInt)                             \
    X(readPixels, glReadPixels, void, ::platform::GlInt, ::platform::GlInt, ::platform::GlSizei,           \
      ::platform::GlSizei, ::platform::GlEnum, ::platform::GlEnum, void*)                                  \
    X(getIntegerv, glGetIntegerv, void, ::platform::GlEnum, ::platform::GlInt*)                            \
    X(getError, glGetError, ::platform::GlEnum)                                                            \
    X(finish, glFinish, void)                                                                              \
    X(deleteTextures, glDeleteTextures, void, ::platform::GlSizei, const ::platform::GlUint*)              \
    X(isEnabled, glIsEnabled, ::platform::GlBoolean, ::platform::GlEnum)                                   \
    X(begin, glBegin, void, ::platform::GlEnum)                                                            \
    X(end, glEnd, void)                                                                                    \
    X(vertex2f, glVertex2f, void, ::platform::GlFloat, ::platform::GlFloat)                                \
    X(vertex3f, glVertex3f, void, ::platform::GlFloat, ::platform::GlFloat, ::platform::GlFloat)           \
    X(color3f, glColor3f, void, ::platform::GlFloat, ::platform::GlFloat, ::platform::GlFloat)             \
    X(color4f, glColor4f, void, ::platform::GlFloat, ::platform::GlFloat, ::platform::GlFloat,             \
      ::platform::GlFloat)                                                                                 \
    X(texCoord2f, glTexCoord2f, void, ::platform::GlFloat, ::platform::GlFloat)                            \
    X(matrixMode, glMatrixMode, void, ::platform::GlEnum)                                                  \
    X(loadIdentity, glLoadIdentity, void)                                                                  \
    X(loadMatrixf, glLoadMatrixf, void, const ::platform::GlFloat*)                                        \
    X(multMatrixf, glMultMatrixf, void, const ::platform::GlFloat*)                                        \
    X(pushMatrix, glPushMatrix, void)                                                                      \
    X(popMatrix, glPopMatrix, void)                                                                        \
    X(translatef, glTranslatef, void, ::platform::GlFloat, ::platform::GlFloat, ::platform::GlFloat)       \
    X(rotatef, glRotatef, void, ::platform::GlFloat, ::platform::GlFloat, ::platform::GlFloat,             \
      ::platform::GlFloat)                                                                                 \
    X(frustum, glFrustum, void, ::platform::GlDouble, ::platform::GlDouble, ::platform::GlDouble,          \
      ::platform::GlDouble, ::platform::GlDouble, ::platform::GlDouble)                                    \
    X(ortho, glOrtho, void, ::platform::GlDouble, ::platform::GlDouble, ::platform::GlDouble,              \
      ::platform::GlDouble, ::platform::GlDouble, ::platform::GlDouble)                                    \
    X(getFloatv, glGetFloatv, void, ::platform::GlEnum, ::platform::GlFloat*)                              \
    X(lineWidth, glLineWidth, void, ::platform::GlFloat)                                                   \
    X(polygonStipple, glPolygonStipple, void, const ::platform::GlUbyte*)                                  \
    X(pushAttrib, glPushAttrib, void, ::platform::GlBitfield)                                              \
    X(popAttrib, glPopAttrib, void)                                                                        \
    X(pushClientAttrib, glPushClientAttrib, void, ::platform::GlBitfield)                                  \
    X(popClientAttrib, glPopClientAttrib, void)                                                            \
    X(depthMask, glDepthMask, void, ::platform::GlBoolean)                                                 \
    X(shadeModel, glShadeModel, void, ::platform::GlEnum)                                                  \
    X(blendFunc, glBlendFunc, void, ::platform::GlEnum, ::platform::GlEnum)                                \
    X(genTextures, glGenTextures, void, ::platform::GlSizei, ::platform::GlUint*)                          \
    X(bindTexture, glBindTexture, void, ::platform::GlEnum, ::platform::GlUint)                            \
    X(texParameteri, glTexParameteri, void, ::platform::GlEnum, ::platform::GlEnum, ::platform::GlInt)     \
    X(texImage2D, glTexImage2D, void, ::platform::GlEnum, ::platform::GlInt, ::platform::GlInt,            \
      ::platform::GlSizei, ::platform::GlSizei, ::platform::GlInt, ::platform::GlEnum, ::platform::GlEnum, \
      const void*)

// Holds bare pointers and owns nothing, so copies are cheap and call the same functions.
struct GlFunctions {
// For lineWidth this yields void(QZ_GL_API* lineWidth)(::platform::GlFloat) = nullptr; the GL name
// is not used here.
#define QZ_GL_MEMBER(member, name, result, ...) result(QZ_GL_API* member)(__VA_ARGS__) = nullptr;
    QZ_GL_FUNCTIONS(QZ_GL_MEMBER)
#undef QZ_GL_MEMBER

    // Every entry is filled.
    bool complete() const {
        // Each entry is combined with the result so far, so a single null makes the answer false.
        // No GL function is called, so no context is needed.
        bool all = true;
#define QZ_GL_FILLED(member, name, result, ...) all = all && member != nullptr;
        QZ_GL_FUNCTIONS(QZ_GL_FILLED)
#undef QZ_GL_FILLED
        return all;
    }
};

// The values of the GL 1.1 constants the table's callers pass.
namespace gl {
// getError returns and clears one recorded error at a time, so draining them means calling it
// until this value comes back.
inline constexpr GlEnum kNoError = 0;
// Passes fragments at equal depth too, so the same geometry can be drawn again over itself; GL
// starts with the strict less-than test.
inline constexpr GlEnum kLequal = 0x0203;
// As the source for readBuffer, it must be read before the buffers are swapped, since a swap
// leaves the back buffer undefined.
inline constexpr GlEnum kBack = 0x0405;
// The table has no entry to choose the culled side, so through it GL's initial choice, back faces,
// stays in force.
inline constexpr GlEnum kCullFace = 0x0B44;
inline constexpr GlEnum kDepthTest = 0x0B71;
inline constexpr GlEnum kDepthFunc = 0x0B74;
// getIntegerv writes four integers for this: x, y, width and height.
inline constexpr GlEnum kViewport = 0x0BA2;
// While enabled, the scissor box limits clear as well as drawing.
inline constexpr GlEnum kScissorTest = 0x0C11;
// Rows written by readPixels start at multiples of this: at 8, three RGBA pixels take 12 bytes
// padded to 16.
inline constexpr GlEnum kPackAlignment = 0x0D05;
inline constexpr GlEnum kDepthBits = 0x0D56;
inline constexpr GlEnum kUnsignedByte = 0x1401;
inline constexpr GlEnum kRgba = 0x1908;
inline constexpr GlEnum kBgra = 0x80E1;
// The buffer bits can be combined for one clear, as 0x4100 for depth and colour. Passed to
// pushAttrib, the same bits select the depth and colour state groups.
inline constexpr GlBitfield kDepthBufferBit = 0x00000100;
inline constexpr GlBitfield kColorBufferBit = 0x00004000;
inline constexpr GlBitfield kCurrentBit = 0x00000001;
inline constexpr GlBitfield kLightingBit = 0x00000040;
// Saves whether stippling is enabled but not the pattern, which needs kPolygonStippleBit.
inline constexpr GlBitfield kPolygonBit = 0x00000008;
inline constexpr GlBitfield kPolygonStippleBit = 0x00000010;
// Saves the enable flags only; settings such as the depth comparison or blend factors belong to
// other groups.
inline constexpr GlBitfield kEnableBit = 0x00002000;
// Covers server state only: pixel storage needs pushClientAttrib, and matrices need pushMatrix.
inline constexpr GlBitfield kAllAttribBits = 0x000FFFFF;
// Only for pushClientAttrib; in pushAttrib the value 1 means kCurrentBit.
inline constexpr GlBitfield kClientPixelStoreBit = 0x00000001;
// Primitives.
inline constexpr GlEnum kLines = 0x0001;
inline constexpr GlEnum kTriangles = 0x0004;
// Each vertex after the second adds a triangle, so 4 vertices give 2.
inline constexpr GlEnum kTriangleStrip = 0x0005;
inline constexpr GlEnum kQuads = 0x0007;
// Matrices and state.
inline constexpr GlEnum kModelview = 0x1700;
// frustum and ortho multiply the current matrix, so select this mode and load the identity first.
// The projection stack is only guaranteed to be two deep.
inline constexpr GlEnum kProjection = 0x1701;
// getFloatv writes 16 floats by columns, with the translation at indexes 12 to 14, the layout
// loadMatrixf takes back.
inline constexpr GlEnum kModelviewMatrix = 0x0BA6;
inline constexpr GlEnum kProjectionMatrix = 0x0BA7;
inline constexpr GlEnum kLineWidth = 0x0B21;
// While lighting is on, vertex colours are normally ignored in favour of materials.
inline constexpr GlEnum kLighting = 0x0B50;
// The pattern is 32 by 32 bits, 128 bytes when tightly packed, and is fixed to window coordinates
// rather than to the polygon.
inline constexpr GlEnum kPolygonStipple = 0x0B42;
inline constexpr GlEnum kAlphaTest = 0x0BC0;
inline constexpr GlEnum kBlend = 0x0BE2;
inline constexpr GlEnum kTexture2d = 0x0DE1;
// Each line, triangle or quad takes the colour of its last vertex.
inline constexpr GlEnum kFlat = 0x1D00;
inline constexpr GlEnum kSmooth = 0x1D01;
// With kOneMinusSrcAlpha for the destination, alpha 0.25 mixes a quarter of the new colour with
// three quarters of the old. It has no effect unless kBlend is enabled.
inline constexpr GlEnum kSrcAlpha = 0x0302;
inline constexpr GlEnum kOneMinusSrcAlpha = 0x0303;
// When true, the lowest bit of a stipple byte is its leftmost pixel; when false, the highest is.
inline constexpr GlEnum kUnpackLsbFirst = 0x0CF1;
// GL starts at 4, where a row of five 3-byte pixels is read as 16 bytes; tightly packed rows of 15
// need 1.
inline constexpr GlEnum kUnpackAlignment = 0x0CF5;
// Textures.
inline constexpr GlEnum kTextureMagFilter = 0x2800;
// The initial filter expects mipmaps, so a texture with only level 0 draws as if untextured until
// this is set to a filter such as kNearest.
inline constexpr GlEnum kTextureMinFilter = 0x2801;
inline constexpr GlEnum kTextureWrapS = 0x2802;
inline constexpr GlEnum kTextureWrapT = 0x2803;
inline constexpr GlInt kNearest = 0x2600;
// Limits coordinates to 0 to 1, so 1.25 samples the edge instead of repeating.
inline constexpr GlInt kClamp = 0x2900;
// Passed to depthMask, it also keeps clear from resetting the depth buffer.
inline constexpr GlBoolean kFalse = 0;
inline constexpr GlBoolean kTrue = 1;
}  // namespace gl

}  // namespace platform
