#include "platform/windows/system_library.h"

#include <objbase.h>

namespace plitvane {

void (*systemFunctionAddress(const wchar_t* library, const char* name))() {
    // A library already loaded is found and counted once more: never freed, it stays.
    const HMODULE module = LoadLibraryExW(library, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    if (module == nullptr) {
        return nullptr;
    }
    // Any function's address goes through void (*)(), the one type every other converts to.
    return reinterpret_cast<void (*)()>(GetProcAddress(module, name));
}

void freeComMemory(void* memory) {
    static const auto free = systemFunction<decltype(CoTaskMemFree)>(L"ole32.dll", "CoTaskMemFree");
    if (memory != nullptr && free != nullptr) {
        free(memory);
    }
}

}  // namespace plitvane
