#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "core/plan/name_index.h"

namespace plitvane {

/// How the names of this program's hidden temporaries begin.
inline constexpr std::string_view kTemporaryPrefix = ".plitvane-";

/// What stands under a name in a folder, as far as a plan cares.
enum class EntryKind : std::uint8_t {
    File,    // a file, a link to one, a dangling link, anything that is no folder
    Folder,  // a folder, or a link to one
};

/// How the file system of a folder compares names: byte for byte, or without regard to case
/// (vfat, exfat, ntfs3, an ext4 folder with case folding).
class NameComparison {
  public:
    NameComparison() = default;
    explicit NameComparison(bool ignoresCase) : m_ignoresCase(ignoresCase) {}
    bool ignoresCase() const { return m_ignoresCase; }

    /// The key under which the file system finds `name`: the name itself, or its case-folded
    /// form kept in `storage`.
    std::string_view key(std::string_view name, std::string& storage) const;
    /// The same key added to the end of `out`.
    void appendKey(std::string& out, std::string_view name) const;

  private:
    bool m_ignoresCase = false;
};

/// The longest name that most file systems take, in bytes: where one does not tell.
inline constexpr std::size_t kUsualNameMax = 255;

/// The system's rules for names, beside what the file system allows.
enum class NameSystem : std::uint8_t {
    Posix,    // a name beginning with "." is hidden; the longest name counts bytes
    Windows,  // hidden is an attribute, not a name; device names, a dot or space at the end and
              // < > : " / \ | ? * are refused; the longest name counts UTF-16 units
};

/// What a target folder's file system allows, and where the folder is.
struct TargetTraits {
    NameComparison comparison;
    std::size_t nameMax = kUsualNameMax;  // the longest name, in the units that `system` counts
    bool isSourceFolder = false;          // the run's source folder itself
    NameSystem system = NameSystem::Posix;
    bool windowsNames = false;        // the names that Windows refuses are refused here too (a
                                      // FAT, exFAT or NTFS file system on another system)
    bool comparisonSure = true;       // the file system's kind tells how it compares names; else
                                      // its folder was asked, or could not tell
    std::error_code unwritable = {};  // why no name can be made there (a read-only file system,
                                      // no permission); none where names can be made
    std::error_code sourceUnwritable = {};  // the same of the run's source folder, whose names
                                            // a move takes away

    /// Whether `name` is longer than the file system takes.
    bool tooLong(std::string_view name) const;
    /// Whether the system, or the file system's family, refuses `name` as a file name.
    bool refuses(std::string_view name) const;
    /// Whether a file under `name` (that it did not have before) would be hidden.
    bool hides(std::string_view name) const;
};

/// A run's target folder as it stood when the run was planned: every entry's name (hidden ones
/// too) and kind, read once, and what its file system allows.
class TargetFolder {
  public:
    TargetFolder() = default;
    explicit TargetFolder(TargetTraits traits) : m_traits(traits) {}

    const TargetTraits& traits() const { return m_traits; }

    /// Adds an entry; call `seal` after the last.
    void add(std::string_view name, EntryKind kind);
    /// Makes the entries searchable.
    void seal();

    /// What stands under `key` (a key as `traits().comparison` makes it), if anything.
    std::optional<EntryKind> find(std::string_view key) const;

    /// The names among the entries that this program gives its temporaries, as the file
    /// system gave them: a run checks them for leftovers of killed runs without another
    /// reading of the folder.
    const std::vector<std::string>& temporaries() const { return m_temporaries; }

  private:
    std::string_view keyAt(std::int32_t position) const;

    TargetTraits m_traits;
    std::string m_keys;                 // every entry's key, one after the other
    std::vector<std::uint32_t> m_ends;  // where each key ends in m_keys
    std::vector<EntryKind> m_kinds;
    std::optional<NameIndex> m_index;
    std::vector<std::string> m_temporaries;
};

}  // namespace plitvane
