/*
 * Fills GL function tables with fakes generated from one macro list. A recorder turns its
 * arguments into numbers and appends them, with the function's name, to the context current on the
 * calling thread. That context is held as a bare pointer, so it has to outlive its time as
 * current. The silent table comes from the same list but touches no state.
 */
#include "tests/support/fake_gl.h"

#include <cstdint>
#include <type_traits>
#include <utility>

namespace testsupport {

namespace {

thread_local FakeGlContext* current = nullptr;
thread_local std::vector<FakeGlCall> stray;

constexpr std::size_t kMatrixFloats = 16;
constexpr std::size_t kStippleBytes = 128;

template <class T>
void appendArgument(std::vector<double>& args, T value) {
    // The branches go by exact pointer type, so a non-const pointer falls to the last pointer case
    // and isn't read. A null array still adds its full count of zeros, which keeps later arguments
    // in place.
    if constexpr (std::is_same_v<T, const platform::GlUint*>) {
        args.push_back(value != nullptr ? static_cast<double>(*value) : 0.0);
    } else if constexpr (std::is_same_v<T, const platform::GlFloat*>) {
        // The table's only constant float arrays are matrices.
        for (std::size_t i = 0; i < kMatrixFloats; ++i)
            args.push_back(value != nullptr ? static_cast<double>(value[i]) : 0.0);
    } else if constexpr (std::is_same_v<T, const platform::GlUbyte*>) {
        // And its only constant byte arrays polygon stipples.
        for (std::size_t i = 0; i < kStippleBytes; ++i)
            args.push_back(value != nullptr ? static_cast<double>(value[i]) : 0.0);
    } else if constexpr (std::is_pointer_v<T>) {
        args.push_back(value != nullptr ? 1.0 : 0.0);
    } else {
        args.push_back(static_cast<double>(value));
    }
}

void record(FakeGlCall call) {
    (current != nullptr ? current->calls : stray).push_back(std::move(call));
}

template <const char* Name, class Function>
struct Recorder;

template <const char* Name, class Result, class... Args>
struct Recorder<Name, Result(Args...)> {
    // Name is part of the type, so GL functions with equal signatures still get separate
    // recorders.
    static Result QZ_GL_API call(Args... args) {
        FakeGlCall entry{Name, {}};
        (appendArgument(entry.args, args), ...);
        record(std::move(entry));
        if constexpr (!std::is_void_v<Result>)
            return Result{};
    }
};

template <class Function>
struct Silent;

template <class Result, class... Args>
struct Silent<Result(Args...)> {
    static Result QZ_GL_API call(Args...) {
        if constexpr (!std::is_void_v<Result>)
            return Result{};
    }
};

// A string literal can't be a template argument, so each name becomes an array with a fixed
// address.
#define QZ_FAKE_GL_NAME(member, name, result, ...) constexpr char k_##member[] = #name;
QZ_GL_FUNCTIONS(QZ_FAKE_GL_NAME)
#undef QZ_FAKE_GL_NAME

// Texture names as a context hands them out, so that a deletion can be matched to its upload.
void QZ_GL_API recordGenTextures(platform::GlSizei count, platform::GlUint* names) {
    FakeGlCall entry{k_genTextures, {static_cast<double>(count)}};
    for (platform::GlSizei i = 0; i < count && names != nullptr; ++i) {
        // With lastTexture at 0, a request for two writes 1 and 2 and records 2, 1, 2. With no
        // context the names are 0.
        names[i] = current != nullptr ? ++current->lastTexture : 0;
        entry.args.push_back(static_cast<double>(names[i]));
    }
    record(std::move(entry));
}

}  // namespace

std::vector<std::string> FakeGlContext::names() const {
    std::vector<std::string> out;
    for (const FakeGlCall& call : calls)
        out.push_back(call.name);
    return out;
}

platform::GlFunctions recordingGlFunctions() {
    platform::GlFunctions gl;
#define QZ_FAKE_GL_FILL(member, name, result, ...) \
    gl.member = &Recorder<k_##member, result(__VA_ARGS__)>::call;
    // This has to come before genTextures is replaced, or the plain recorder would win and leave
    // the caller's names unwritten.
    QZ_GL_FUNCTIONS(QZ_FAKE_GL_FILL)
#undef QZ_FAKE_GL_FILL
    gl.genTextures = &recordGenTextures;
    return gl;
}

platform::GlFunctions nullGlFunctions() {
    platform::GlFunctions gl;
#define QZ_NULL_GL_FILL(member, name, result, ...) gl.member = &Silent<result(__VA_ARGS__)>::call;
    QZ_GL_FUNCTIONS(QZ_NULL_GL_FILL)
#undef QZ_NULL_GL_FILL
    return gl;
}

void makeFakeGlCurrent(FakeGlContext* context) {
    current = context;
}

FakeGlContext* currentFakeGl() {
    return current;
}

std::vector<FakeGlCall>& strayFakeGlCalls() {
    return stray;
}

}  // namespace testsupport
