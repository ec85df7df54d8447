#pragma once

#include <windows.h>

namespace plitvane {

// The shell's and COM's libraries start the window system when they load: linked, they cost
// every run of the command line tens of milliseconds, though only a trashed file or the
// journal's folder needs them. They are loaded where they are first used instead.

/// The function called `name` in the system library `library` (say L"shell32.dll"), which is
/// loaded from the system's own folder, never from the program's or the current one, and stays
/// loaded; null where the library or the function cannot be found.
void (*systemFunctionAddress(const wchar_t* library, const char* name))();

/// `systemFunctionAddress` as the function's own type, from its declaration in the system's
/// headers: `systemFunction<decltype(CoTaskMemFree)>(L"ole32.dll", "CoTaskMemFree")`.
template <typename Function>
Function* systemFunction(const wchar_t* library, const char* name) {
    return reinterpret_cast<Function*>(systemFunctionAddress(library, name));
}

/// Frees memory that a COM or shell function gave (CoTaskMemFree); null is let be.
void freeComMemory(void* memory);

}  // namespace plitvane
