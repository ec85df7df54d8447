#pragma once

#include <string>
#include <vector>

namespace plitvane {

/// Alphabetical order without regard to case, in a locale's rules: the order of a file list.
/// Names that are not UTF-8 are ordered by their Windows-1251 reading; names equal under the
/// collation keep a fixed order by their bytes. Each system gives one (makeNameCollation in
/// platform/system.h).
class NameCollation {
  public:
    virtual ~NameCollation() = default;

    virtual void sort(std::vector<std::string>& names) const = 0;
};

}  // namespace plitvane
