// The window's side of the Windows benchmark (bench/windows/run_windows_bench.sh times it
// under Wine against an empty Qt window and against plitvane-cli.exe):
//   first-paint window FOLDER | first-paint empty: prints the milliseconds from this process's
//       creation (DLLs loaded, Qt started, the window built) to the end of the window's first
//       painting pass, for the window over FOLDER or an empty Qt window of the same size;
//   run FOLDER: opens the window over FOLDER, renames every file with transliteration and
//       numbering from it (dialogs answered at once), and returns when the run and its re-read
//       are over.
#include <windows.h>

#include <QApplication>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "platform/console.h"
#include "window_bench_support.h"

namespace {

using namespace plitvane;

double millisecondsSinceProcessCreation() {
    FILETIME created{};
    FILETIME unused{};
    GetProcessTimes(GetCurrentProcess(), &created, &unused, &unused, &unused);
    FILETIME now{};
    GetSystemTimePreciseAsFileTime(&now);
    auto ticks = [](const FILETIME& time) {
        return (static_cast<unsigned long long>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
    };
    return static_cast<double>(ticks(now) - ticks(created)) / 10000.0;  // 100 ns ticks
}

int firstPaint(int argc, char** argv, const std::string& kind, const std::string& folder) {
    return bench::showUntilFirstPaint(argc, argv, kind, folder, [] {
        std::printf("%.1f\n", millisecondsSinceProcessCreation());
        return std::fflush(stdout) == 0;
    });
}

int runFromWindow(int argc, char** argv, const std::string& folder) {
    QApplication application(argc, argv);
    bench::renameAllFromWindow(folder);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> given = commandArguments(argc, argv);
    if (given.size() >= 2 && given[0] == "first-paint") {
        return firstPaint(argc, argv, given[1], given.size() > 2 ? given[2] : "C:\\");
    }
    if (given.size() == 2 && given[0] == "run") {
        return runFromWindow(argc, argv, given[1]);
    }
    std::fputs("usage: window_bench first-paint window FOLDER | first-paint empty | run FOLDER\n",
               stderr);
    return 2;
}
