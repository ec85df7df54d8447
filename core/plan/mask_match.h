#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace plitvane {

/// A file list's masks: the mask string split at ";", blanks around each piece ignored. "*"
/// stands for any run of characters, "?" for any one; letters match without regard to case;
/// "*.*" matches every name, one without a dot included; an empty piece matches nothing.
class MaskSet {
  public:
    explicit MaskSet(std::string_view maskString);

    /// Whether any mask matches the name (the file system's bytes, read as for showing).
    bool matches(std::string_view name) const;

    /// Whether the string held no mask at all (every piece blank): such a set takes no name.
    bool empty() const { return !m_matchesEverything && m_masks.empty(); }

  private:
    std::vector<std::u32string> m_masks;  // case-folded
    bool m_matchesEverything = false;
};

}  // namespace plitvane
