#include "tests/support/fake_gl.h"

#include <cstdint>
#include <type_traits>
#include <utility>

namespace testsupport {

namespace {

thread_local FakeGlContext* current = nullptr;
thread_local std::vector<FakeGlCall> stray;

template <class T>
double argumentValue(T value) {
    if constexpr (std::is_same_v<T, const std::uint32_t*>) {
        return value != nullptr ? static_cast<double>(*value) : 0.0;
    } else if constexpr (std::is_pointer_v<T>) {
        return value != nullptr ? 1.0 : 0.0;
    } else {
        return static_cast<double>(value);
    }
}

template <const char* Name, class Function>
struct Recorder;

template <const char* Name, class Result, class... Args>
struct Recorder<Name, Result(Args...)> {
    static Result QZ_GL_API call(Args... args) {
        FakeGlCall record{Name, {argumentValue(args)...}};
        (current != nullptr ? current->calls : stray).push_back(std::move(record));
        if constexpr (!std::is_void_v<Result>)
            return Result{};
    }
};

#define QZ_FAKE_GL_NAME(member, name, result, ...) constexpr char k_##member[] = #name;
QZ_GL_FUNCTIONS(QZ_FAKE_GL_NAME)
#undef QZ_FAKE_GL_NAME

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
    QZ_GL_FUNCTIONS(QZ_FAKE_GL_FILL)
#undef QZ_FAKE_GL_FILL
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
