#pragma once

#include <windows.h>

#include <string>
#include <system_error>

#include "core/result.h"
#include "platform/windows/windows_calls.h"

namespace plitvane {

// The calls on open handles that the file layer makes wherever a step must touch exactly the
// file it looked at: a rename or removal by handle takes that file, whatever stands at its name
// by then.

inline constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
/// A source is read only where nobody writes it: a writer still at work is reported, not
/// half-copied.
inline constexpr DWORD kShareWithReaders = FILE_SHARE_READ | FILE_SHARE_DELETE;
/// Entries are opened as themselves: a folder too, a link not followed.
inline constexpr DWORD kOpenEntry = FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT;
/// What a handle needs to rename an entry and set its attributes.
inline constexpr DWORD kRenaming = DELETE | FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES;

/// An entry open on a handle, with what it was when opened.
struct HeldEntry {
    WindowsHandle handle;
    BY_HANDLE_FILE_INFORMATION info;
};

/// Opens the entry at `path` (OPEN_EXISTING) and reads what it is.
Result<HeldEntry> holdEntry(WindowsCalls& calls, const std::wstring& path, DWORD access,
                            DWORD share, DWORD flags = kOpenEntry);

Result<BY_HANDLE_FILE_INFORMATION> informationOf(WindowsCalls& calls, HANDLE handle);

/// Renames the file of `handle` (opened with DELETE access) to `to`, replacing what stands
/// there only when `replacing`.
std::error_code renameHandle(WindowsCalls& calls, HANDLE handle, const std::wstring& to,
                             bool replacing);

/// Marks the file of `handle` (opened with DELETE access) to go when its last handle closes.
std::error_code removeHandle(WindowsCalls& calls, HANDLE handle);

/// Removes the file of `handle` (opened with DELETE and FILE_WRITE_ATTRIBUTES access) as
/// removeHandle does, also where it is read-only, as the user asked for it to go. `info` is what
/// the handle's file was when it was opened.
std::error_code removeEvenReadOnly(WindowsCalls& calls, HANDLE handle,
                                   const BY_HANDLE_FILE_INFORMATION& info);

/// Sets the attributes of the entry of `handle` (0: none).
std::error_code setAttributes(WindowsCalls& calls, HANDLE handle, DWORD attributes);

}  // namespace plitvane
