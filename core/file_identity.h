#pragma once

#include <cstdint>

namespace plitvane {

/// What tells a file again later: where it lives (device and inode) and what it held (size and
/// modification time, which a copy keeps from its source to the nanosecond).
struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t size = 0;
    std::int64_t modifiedSeconds = 0;
    std::int32_t modifiedNanoseconds = 0;  // below a second: 32 bits, where a run's journal of
                                           // a million files holds two identities a file
    bool folder = false;  // a folder, not a file: what a journal's files never are

    bool sameInode(const FileIdentity& other) const {
        return device == other.device && inode == other.inode;
    }
    bool sameStamp(const FileIdentity& other) const {
        return size == other.size && modifiedSeconds == other.modifiedSeconds &&
               modifiedNanoseconds == other.modifiedNanoseconds;
    }
    bool operator==(const FileIdentity&) const = default;
};

/// Whether a file system gives each file one number for as long as it lives. FAT and exFAT
/// number files by where their entries stand, and FUSE file systems often by each lookup: there
/// a file is told by what it holds instead.
enum class FileNumbers { Kept, NotKept };

/// Whether `a` and `b` are one file: where it lives (device and inode), or, where the numbers
/// are not kept, its device, size and modification time.
inline bool sameFile(FileNumbers numbers, const FileIdentity& a, const FileIdentity& b) {
    return numbers == FileNumbers::Kept ? a.sameInode(b) : a.device == b.device && a.sameStamp(b);
}

/// Whether `found` is still `expected`, as it was: the same file, its size and time unchanged.
inline bool stillTheSame(FileNumbers numbers, const FileIdentity& found,
                         const FileIdentity& expected) {
    return sameFile(numbers, found, expected) && found.sameStamp(expected) &&
           found.folder == expected.folder;
}

}  // namespace plitvane
