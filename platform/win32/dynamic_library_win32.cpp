#include <windows.h>

#include "platform/dynamic_library.h"

namespace platform {

std::unique_ptr<DynamicLibrary> DynamicLibrary::load(const std::filesystem::path& path) {
    // The library's own dependencies come only from its folder and the system folder, never
    // from the current folder or the PATH.
    HMODULE module = LoadLibraryExW(path.c_str(), nullptr,
                                    LOAD_LIBRARY_SEARCH_DLL_LOAD_DIR | LOAD_LIBRARY_SEARCH_SYSTEM32);
    if (module == nullptr)
        return nullptr;
    return std::unique_ptr<DynamicLibrary>(new DynamicLibrary(module));
}

DynamicLibrary::~DynamicLibrary() {
    if (handle_ != nullptr)
        FreeLibrary(static_cast<HMODULE>(handle_));
}

LibraryFunction DynamicLibrary::find(const char* name) const {
    return reinterpret_cast<LibraryFunction>(GetProcAddress(static_cast<HMODULE>(handle_), name));
}

}  // namespace platform
