#pragma once

#include <QWidget>
#include <memory>
#include <string>

#include "ui/url_opener.h"

namespace plitvane::bench {

/// Opens nothing: the benchmarks click no link.
class NoOpener : public ui::UrlOpener {
  public:
    bool open(const std::string&) override { return true; }
};

/// Opens the window over `folder` and renames every file there with transliteration and
/// numbering from it (dialogs answered at once, no file replaced); returns when the run and the
/// re-read after it are over. The window keeps a journal, as plitvane-cli does.
void renameAllFromWindow(const std::string& folder);

/// What a first-paint measurement shows: the window over `folder` ("window"), or an empty Qt
/// window of the same size (any other kind).
std::unique_ptr<QWidget> firstPaintSubject(const std::string& kind, const std::string& folder,
                                           ui::UrlOpener& opener);

}  // namespace plitvane::bench
