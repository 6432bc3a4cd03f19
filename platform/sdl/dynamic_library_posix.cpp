#include <dlfcn.h>

#include "platform/dynamic_library.h"

namespace platform {

std::unique_ptr<DynamicLibrary> DynamicLibrary::load(const std::filesystem::path& path) {
    // A path with a folder part makes dlopen take exactly that file; its dependencies follow the
    // library's own run path and the system's folders.
    void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr)
        return nullptr;
    return std::unique_ptr<DynamicLibrary>(new DynamicLibrary(handle));
}

DynamicLibrary::~DynamicLibrary() {
    if (handle_ != nullptr)
        ::dlclose(handle_);
}

LibraryFunction DynamicLibrary::find(const char* name) const {
    return reinterpret_cast<LibraryFunction>(::dlsym(handle_, name));
}

}  // namespace platform
