#pragma once

#include <map>
#include <memory>
#include <string>

#include "core/run/batch_run.h"
#include "fake_window_port.h"
#include "platform/system.h"
#include "system_under_test.h"
#include "window_texts.h"

namespace plitvane::test {

using Contents = std::map<std::string, std::string>;

/// A folder whose files hold distinct contents, listed by a port over it that renames with
/// transliteration, and the run's file layer: the system's own, or one that a test gives (to
/// make its calls fail).
struct RunFixture {
    SystemScratch folder;
    FakeWindowPort port;
    std::unique_ptr<FileFunctions> layer;
    FileFunctions& files;

    explicit RunFixture(const Contents& contents) : RunFixture(contents, makeFileLayer()) {}
    RunFixture(const Contents& contents, std::unique_ptr<FileFunctions> fileLayer)
        : layer(std::move(fileLayer)), files(*layer) {
        for (const auto& [name, content] : contents) {
            folder.write(name, content);
            port.names.push_back(name);
        }
        port.sourceDir = folder.path();
    }

    /// A run as the window makes it, speaking the window's language.
    BatchReport run(RunSettings settings = {}) {
        settings.catalogue = russian();
        return BatchRun(port, files, settings);
    }

    /// The folder's files without the hidden folders in which a system keeps replaced files
    /// beside their names (Windows, on a volume without a Recycle Bin): what the user sees.
    Contents shownContents() const { return withoutKept(folder.contents()); }
};

}  // namespace plitvane::test
