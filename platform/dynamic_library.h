#pragma once
// A shared library loaded at run time, whose C entry points are looked up by name.
#include <filesystem>
#include <memory>

namespace platform {

// The generic type of a resolved entry point; the caller casts it to the entry point's own type.
using LibraryFunction = void (*)();

class DynamicLibrary {
  public:
    // Loads the library at `path` (absolute); the library's own dependencies are searched only in
    // its folder and the system folder where the system allows that. Nothing when it cannot load.
    static std::unique_ptr<DynamicLibrary> load(const std::filesystem::path& path);

    ~DynamicLibrary();
    DynamicLibrary(const DynamicLibrary&) = delete;
    DynamicLibrary& operator=(const DynamicLibrary&) = delete;

    // The exported function of that name, or null.
    LibraryFunction find(const char* name) const;

  private:
    explicit DynamicLibrary(void* handle) : handle_(handle) {}
    void* handle_ = nullptr;
};

}  // namespace platform
