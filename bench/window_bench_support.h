#pragma once

#include <functional>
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

/// The measured side of a first paint: starts Qt, shows the window over `folder` ("window") or
/// an empty Qt window of the same size (any other kind), and once the pass that paints it first
/// is over (whichever widget paints first: a window filled by its children gets no paint event
/// of its own) calls `report` and ends the process at once: with status 0 where it gave true.
int showUntilFirstPaint(int argc, char** argv, const std::string& kind, const std::string& folder,
                        std::function<bool()> report);

}  // namespace plitvane::bench
