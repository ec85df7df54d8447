/* The floor that plitvane-cli.exe is measured against under Wine: a plain loop of the system's
   own calls over a folder, with no plan, no journal and no checks.
   Usage: move_loop list FOLDER   - lists every entry (FindFirstFileExW, large fetches)
          move_loop read FOLDER   - lists every entry as plitvane-cli.exe reads a folder
                                    (GetFileInformationByHandleEx, 64 KiB a call)
          move_loop move FOLDER   - lists, then renames each file to "n" + its name (MoveFileExW) */
#include <windows.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <wchar.h>

typedef struct {
    wchar_t** names;
    size_t count;
    size_t capacity;
} Names;

static void keep(Names* names, const wchar_t* name, size_t length) {
    if (names->count == names->capacity) {
        names->capacity = names->capacity == 0 ? 1024 : names->capacity * 2;
        names->names = realloc(names->names, names->capacity * sizeof(wchar_t*));
    }
    wchar_t* copy = malloc((length + 1) * sizeof(wchar_t));
    memcpy(copy, name, length * sizeof(wchar_t));
    copy[length] = L'\0';
    names->names[names->count++] = copy;
}

static int list(const wchar_t* folder, Names* names) {
    wchar_t pattern[4096];
    swprintf(pattern, 4096, L"%ls\\*", folder);
    WIN32_FIND_DATAW entry;
    HANDLE find = FindFirstFileExW(pattern, FindExInfoBasic, &entry, FindExSearchNameMatch, NULL,
                                   FIND_FIRST_EX_LARGE_FETCH);
    if (find == INVALID_HANDLE_VALUE) {
        return 1;
    }
    do {
        if ((entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
            continue;
        }
        keep(names, entry.cFileName, wcslen(entry.cFileName));
    } while (FindNextFileW(find, &entry));
    FindClose(find);
    return 0;
}

static int readByHandle(const wchar_t* folder, Names* names) {
    HANDLE handle = CreateFileW(folder, FILE_LIST_DIRECTORY,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, NULL,
                                OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, NULL);
    if (handle == INVALID_HANDLE_VALUE) {
        return 1;
    }
    static LONGLONG buffer[64 * 1024 / sizeof(LONGLONG)];
    FILE_INFO_BY_HANDLE_CLASS kind = FileFullDirectoryRestartInfo;
    while (GetFileInformationByHandleEx(handle, kind, buffer, sizeof buffer)) {
        kind = FileFullDirectoryInfo;
        const char* at = (const char*)buffer;
        for (;;) {
            const FILE_FULL_DIR_INFO* entry = (const FILE_FULL_DIR_INFO*)at;
            if ((entry->FileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
                keep(names, entry->FileName, entry->FileNameLength / sizeof(wchar_t));
            }
            if (entry->NextEntryOffset == 0) {
                break;
            }
            at += entry->NextEntryOffset;
        }
    }
    CloseHandle(handle);
    return 0;
}

int wmain(int argc, wchar_t** argv) {
    if (argc != 3) {
        fputs("usage: move_loop list|read|move FOLDER\n", stderr);
        return 2;
    }
    Names names = {NULL, 0, 0};
    const int byHandle = wcscmp(argv[1], L"read") == 0;
    if ((byHandle ? readByHandle(argv[2], &names) : list(argv[2], &names)) != 0) {
        fputs("move_loop: cannot list the folder\n", stderr);
        return 1;
    }
    size_t failed = 0;
    if (wcscmp(argv[1], L"move") == 0) {
        for (size_t i = 0; i < names.count; ++i) {
            wchar_t from[4096];
            wchar_t to[4096];
            swprintf(from, 4096, L"%ls\\%ls", argv[2], names.names[i]);
            swprintf(to, 4096, L"%ls\\n%ls", argv[2], names.names[i]);
            if (!MoveFileExW(from, to, 0)) {
                ++failed;
            }
        }
    }
    printf("%zu files, %zu failed\n", names.count, failed);
    return failed == 0 ? 0 : 1;
}
