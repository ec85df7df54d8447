#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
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

  private:
    bool m_ignoresCase = false;
};

/// The longest name that most file systems take, in bytes: where one does not tell.
inline constexpr std::size_t kUsualNameMax = 255;

/// What a target folder's file system allows, and where the folder is.
struct TargetTraits {
    NameComparison comparison;
    std::size_t nameMax = kUsualNameMax;  // the longest name in bytes
    bool isSourceFolder = false;          // the run's source folder itself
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
