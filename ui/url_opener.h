#pragma once

#include <string>

namespace plitvane::ui {

/// Opens an address with the program that the desktop has for it (a browser, a mail program).
/// What comes of it is the desktop's affair: nothing is reported.
class UrlOpener {
  public:
    virtual ~UrlOpener() = default;
    virtual void open(const std::string& address) = 0;
};

/// The desktop's own opener on this platform.
class DesktopUrlOpener final : public UrlOpener {
  public:
    void open(const std::string& address) override;
};

}  // namespace plitvane::ui
