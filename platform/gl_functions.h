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

#define QZ_GL_FUNCTIONS(X)                                                                           \
    X(enable, glEnable, void, ::platform::GlEnum)                                                    \
    X(disable, glDisable, void, ::platform::GlEnum)                                                  \
    X(depthFunc, glDepthFunc, void, ::platform::GlEnum)                                              \
    X(viewport, glViewport, void, ::platform::GlInt, ::platform::GlInt, ::platform::GlSizei,         \
      ::platform::GlSizei)                                                                           \
    X(scissor, glScissor, void, ::platform::GlInt, ::platform::GlInt, ::platform::GlSizei,           \
      ::platform::GlSizei)                                                                           \
    X(clearColor, glClearColor, void, ::platform::GlFloat, ::platform::GlFloat, ::platform::GlFloat, \
      ::platform::GlFloat)                                                                           \
    X(clear, glClear, void, ::platform::GlBitfield)                                                  \
    X(readBuffer, glReadBuffer, void, ::platform::GlEnum)                                            \
    X(pixelStorei, glPixelStorei, void, ::platform::GlEnum, ::platform::GlInt)                       \
    X(readPixels, glReadPixels, void, ::platform::GlInt, ::platform::GlInt, ::platform::GlSizei,     \
      ::platform::GlSizei, ::platform::GlEnum, ::platform::GlEnum, void*)                            \
    X(getIntegerv, glGetIntegerv, void, ::platform::GlEnum, ::platform::GlInt*)                      \
    X(getError, glGetError, ::platform::GlEnum)                                                      \
    X(finish, glFinish, void)                                                                        \
    X(deleteTextures, glDeleteTextures, void, ::platform::GlSizei, const ::platform::GlUint*)

struct GlFunctions {
#define QZ_GL_MEMBER(member, name, result, ...) result(QZ_GL_API* member)(__VA_ARGS__) = nullptr;
    QZ_GL_FUNCTIONS(QZ_GL_MEMBER)
#undef QZ_GL_MEMBER

    // Every entry is filled.
    bool complete() const {
        bool all = true;
#define QZ_GL_FILLED(member, name, result, ...) all = all && member != nullptr;
        QZ_GL_FUNCTIONS(QZ_GL_FILLED)
#undef QZ_GL_FILLED
        return all;
    }
};

// The values of the GL 1.1 constants the table's callers pass.
namespace gl {
inline constexpr GlEnum kNoError = 0;
inline constexpr GlEnum kLequal = 0x0203;
inline constexpr GlEnum kBack = 0x0405;
inline constexpr GlEnum kCullFace = 0x0B44;
inline constexpr GlEnum kDepthTest = 0x0B71;
inline constexpr GlEnum kDepthFunc = 0x0B74;
inline constexpr GlEnum kViewport = 0x0BA2;
inline constexpr GlEnum kScissorTest = 0x0C11;
inline constexpr GlEnum kPackAlignment = 0x0D05;
inline constexpr GlEnum kDepthBits = 0x0D56;
inline constexpr GlEnum kUnsignedByte = 0x1401;
inline constexpr GlEnum kRgba = 0x1908;
inline constexpr GlEnum kBgra = 0x80E1;
inline constexpr GlBitfield kDepthBufferBit = 0x00000100;
inline constexpr GlBitfield kColorBufferBit = 0x00004000;
}  // namespace gl

}  // namespace platform
