#pragma once

#include <memory>
#include <string>
#include <vector>

namespace plitvane {

/// Alphabetical order without regard to case, in a locale's rules: the order of a file list.
/// Names that are not UTF-8 are ordered by their Windows-1251 reading; names equal under the
/// collation keep a fixed order by their bytes.
class NameCollation {
  public:
    /// The rules of `localeName` ("ru_RU.UTF-8", "de_DE"; "", "C" and "POSIX" give the root
    /// rules, which order each script alphabetically).
    explicit NameCollation(const std::string& localeName);
    ~NameCollation();
    NameCollation(const NameCollation&) = delete;
    NameCollation& operator=(const NameCollation&) = delete;

    /// The locale that the environment names for collation: LC_ALL, else LC_COLLATE, else LANG.
    static std::string environmentLocale();

    void sort(std::vector<std::string>& names) const;

  private:
    struct Collator;
    std::unique_ptr<Collator> m_collator;
};

}  // namespace plitvane
