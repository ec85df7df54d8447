#pragma once

#include <map>
#include <string>

#include "core/run/batch_run.h"
#include "fake_window_port.h"
#include "platform/posix/file_functions_posix.h"
#include "scratch_folder.h"

namespace plitvane::test {

using Contents = std::map<std::string, std::string>;

/// A folder whose files hold distinct contents, listed by a port over it that renames with
/// transliteration, and the run's file layer, which makes its calls through `calls` (a test's
/// FaultyCalls, to make them fail), or the system's own.
struct RunFixture {
    ScratchFolder folder;
    FakeWindowPort port;
    PosixFileFunctions files;

    explicit RunFixture(const Contents& contents) : RunFixture(contents, systemCalls()) {}
    RunFixture(const Contents& contents, PosixCalls& calls) : files(calls) {
        for (const auto& [name, content] : contents) {
            folder.write(name, content);
            port.names.push_back(name);
        }
        port.sourceDir = folder.path();
    }

    BatchReport run(RunSettings settings = {}) { return BatchRun(port, files, settings); }

  private:
    static PosixCalls& systemCalls() {
        static PosixCalls calls;  // it keeps no state
        return calls;
    }
};

}  // namespace plitvane::test
