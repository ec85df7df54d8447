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
    std::int64_t modifiedNanoseconds = 0;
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

}  // namespace plitvane
