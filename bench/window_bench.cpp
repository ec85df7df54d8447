// The window against the command line, in one run, on the offscreen platform:
//   run:         100,000 files renamed with transliteration and numbering from the window (its
//                listing, the run, the re-read; dialogs answered at once) against plitvane-cli
//                run over the same files;
//   first paint: from starting the program to the window's first paint, against an empty Qt
//                window of the same size measured the same way;
//   preview:     from a change of the actions to the preview of 100,000 files shown, and the
//                heap that the window holds with it beyond the same window over an empty folder.
// Prints medians and their ratios.
//
// Usage: window_bench PLITVANE_CLI [REPETITIONS [preview|paint]]   (that figure alone)

#include <fcntl.h>
#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QEventLoop>
#include <QRadioButton>
#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench_files.h"
#include "platform/system.h"
#include "ui/file_list_box.h"
#include "ui/main_window.h"
#include "ui/url_opener.h"
#include "window_bench_support.h"

namespace {

using namespace plitvane;
using namespace plitvane::bench;
using Clock = std::chrono::steady_clock;

double windowRun(const std::string& folder) {
    const auto start = Clock::now();
    renameAllFromWindow(folder);
    return std::chrono::duration<double>(Clock::now() - start).count();
}

void compareRuns(const char* title, const std::string& parent, const std::string& cli,
                 int repetitions) {
    const std::vector<std::string> names = distinctFileNames(100000);
    std::vector<double> window;
    std::vector<double> command;
    for (int r = 0; r < repetitions; ++r) {
        for (const bool windowTurn : {true, false}) {
            const std::string folder = makeTempFolder(parent);
            makeFiles(folder, names, 0);
            if (windowTurn) {
                window.push_back(windowRun(folder));
            } else {
                command.push_back(
                    runProcess({cli, "run", "--rename", "--translit", "--number", "--yes", folder})
                        .seconds);
            }
            removeTree(folder);
        }
    }
    std::printf("%-32s window %7.3f s   plitvane-cli %7.3f s   ratio %.2f\n", title, median(window),
                median(command), median(window) / median(command));
    std::fflush(stdout);
}

// The child's side of a first-paint measurement: writes a byte to the pipe `fd` once the
// window's first paint is over.
int paintChild(char** argv) {
    const int fd = std::atoi(argv[4]);
    return showUntilFirstPaint(1, argv, argv[2], argv[3], [fd] {
        const char byte = 'p';
        return write(fd, &byte, 1) == 1;
    });
}

double timeToFirstPaint(const std::string& self, const std::string& kind,
                        const std::string& folder) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) {
        throw std::runtime_error("pipe failed");
    }
    const auto start = Clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        close(pipeFds[0]);
        const std::string fd = std::to_string(pipeFds[1]);
        execl(self.c_str(), self.c_str(), "--first-paint", kind.c_str(), folder.c_str(), fd.c_str(),
              nullptr);
        _exit(127);
    }
    close(pipeFds[1]);
    char byte = 0;
    const bool painted = read(pipeFds[0], &byte, 1) == 1;
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    close(pipeFds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (!painted) {
        throw std::runtime_error("the " + kind + " did not paint");
    }
    return seconds;
}

void compareFirstPaints(const std::string& self, int repetitions) {
    const std::string folder = makeTempFolder("/tmp");
    makeFiles(folder, distinctFileNames(50), 0);
    std::vector<double> window;
    std::vector<double> empty;
    for (int r = 0; r < repetitions * 3; ++r) {
        window.push_back(timeToFirstPaint(self, "window", folder));
        empty.push_back(timeToFirstPaint(self, "empty", folder));
    }
    removeTree(folder);
    std::printf("%-32s window %7.1f ms  empty Qt window %7.1f ms   ratio %.2f\n",
                "start to first paint", median(window) * 1000, median(empty) * 1000,
                median(window) / median(empty));
}

// From a change of the actions to the preview shown, over 100,000 files on tmpfs: the plan is
// made off the window's thread, so the window is polled as its event loop runs.
void measurePreview(int repetitions) {
    const std::string folder = makeTempFolder("/dev/shm");
    makeFiles(folder, distinctFileNames(100000), 0);
    NoOpener opener;
    ui::MainWindow window(opener, folder);
    window.show();
    auto* files = window.control<ui::FileListBox>("FileListBox");
    auto* translit = window.control<QCheckBox>("TranslitCheckBox");
    window.control<QRadioButton>("RenamingRadioButton")->setChecked(true);
    std::vector<double> times;
    for (int r = 0; r < repetitions * 2; ++r) {
        translit->setChecked(false);
        while (files->namesModel().plan() != nullptr) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        }
        const auto start = Clock::now();
        translit->setChecked(true);
        while (files->namesModel().plan() == nullptr) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        }
        times.push_back(std::chrono::duration<double>(Clock::now() - start).count());
    }
    removeTree(folder);
    std::printf("%-32s %7.1f ms (median of %zu)\n", "preview of 100000 files", median(times) * 1000,
                times.size());
}

// The heap that the process holds in use now (what malloc handed out and was not given back).
double heapInUse() {
    const struct mallinfo2 info = mallinfo2();
    return static_cast<double>(info.uordblks + info.hblkhd);
}

// The window's heap with the preview of 100,000 files showing, beyond the same window over an
// empty folder, per listed file.
void measurePreviewMemory() {
    const std::string empty = makeTempFolder("/dev/shm");
    const std::string full = makeTempFolder("/dev/shm");
    constexpr std::size_t kFiles = 100000;
    makeFiles(full, distinctFileNames(kFiles), 0);
    NoOpener opener;
    auto showPreview = [&](const std::string& folder) {
        auto window = std::make_unique<ui::MainWindow>(opener, folder);
        window->show();
        window->control<QRadioButton>("RenamingRadioButton")->setChecked(true);
        window->control<QCheckBox>("TranslitCheckBox")->setChecked(true);
        auto* files = window->control<ui::FileListBox>("FileListBox");
        const auto start = Clock::now();
        while ((files->names().empty() || files->namesModel().plan() == nullptr) &&
               Clock::now() - start < std::chrono::seconds(2)) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        }
        QCoreApplication::processEvents();
        return window;
    };
    double baseline = 0;
    {
        const auto window = showPreview(empty);
        baseline = heapInUse();
    }
    const auto window = showPreview(full);
    const double withPreview = heapInUse();
    removeTree(empty);
    removeTree(full);
    std::printf("%-32s %7.1f B per listed file beyond the empty window (heap in use)\n",
                "memory with the preview", (withPreview - baseline) / kFiles);
}

}  // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    if (argc == 5 && std::string(argv[1]) == "--first-paint") {
        return paintChild(argv);
    }
    if (argc < 2) {
        std::fprintf(stderr, "usage: window_bench PLITVANE_CLI [REPETITIONS]\n");
        return 2;
    }
    const std::string cli = argv[1];
    const int repetitions = argc > 2 ? std::atoi(argv[2]) : 5;
    const bool previewOnly = argc > 3 && std::string(argv[3]) == "preview";
    const bool paintOnly = argc > 3 && std::string(argv[3]) == "paint";
    const bool runOnly = argc > 3 && std::string(argv[3]) == "run";
    setenv("LC_ALL", "ru_RU.UTF-8", 1);
    // The runs' journals go to a scratch home on the disk, not the user's.
    const std::string home = makeTempFolder("/tmp");
    setenv("XDG_STATE_HOME", (home + "/state").c_str(), 1);
    setenv("XDG_DATA_HOME", (home + "/data").c_str(), 1);
    std::printf("medians of %d runs each, alternating\n", repetitions);
    try {
        if (!previewOnly && !runOnly) {
            compareFirstPaints("/proc/self/exe", repetitions);
        }
        if (paintOnly) {
            removeTree(home);
            return 0;
        }
        int qtArgc = 1;
        QApplication application(qtArgc, argv);
        std::setlocale(LC_NUMERIC, "C");  // Qt took the Russian locale's decimal comma
        if (!runOnly) {
            measurePreview(repetitions);
            measurePreviewMemory();
        }
        if (previewOnly) {
            removeTree(home);
            return 0;
        }
        compareRuns("rename 100000 files, tmpfs", "/dev/shm", cli, repetitions);
        compareRuns("rename 100000 files, disk (/tmp)", "/tmp", cli, repetitions);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "window_bench: %s\n", error.what());
        removeTree(home);
        return 1;
    }
    removeTree(home);
    return 0;
}
