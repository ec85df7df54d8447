#pragma once

#include <string>

#include "core/result.h"

namespace plitvane {

/// The Recycle Bin of a file's volume, where Windows users look for what was replaced.
class RecycleBin {
  public:
    virtual ~RecycleBin() = default;

    /// Moves the file at `path` (a long path) into its volume's Recycle Bin and gives where it
    /// now stands (a file system path). An error where it cannot (no Recycle Bin there, no
    /// shell that does it): the file then stands where it stood. FileError::NotTheSameFile
    /// where the shell deleted it for good instead of keeping it.
    virtual Result<std::wstring> recycle(const std::wstring& path) = 0;
};

/// The shell's Recycle Bin, through IFileOperation; it refuses every deletion that would not
/// keep the file.
class ShellRecycleBin final : public RecycleBin {
  public:
    Result<std::wstring> recycle(const std::wstring& path) override;
};

}  // namespace plitvane
