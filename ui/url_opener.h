#pragma once

#include <string>

namespace plitvane::ui {

/// Opens an address with the program that the desktop has for it (a browser, a mail program).
/// Returns false when the desktop has none, or could not start it.
class UrlOpener {
  public:
    virtual ~UrlOpener() = default;
    virtual bool open(const std::string& address) = 0;
};

/// The desktop's own opener on this platform.
class DesktopUrlOpener final : public UrlOpener {
  public:
    bool open(const std::string& address) override;
};

}  // namespace plitvane::ui
