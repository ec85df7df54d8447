// The file list against `ls`, in one run, on the offscreen platform:
//   time:   a folder of 100,000 files opened in the window until its list is painted, against
//           `LC_ALL=ru_RU.UTF-8 ls -1` listing and sorting the same folder;
//   memory: the window's peak memory showing that folder, less its peak showing an empty one,
//           per listed file.
// Prints medians and the ratio.
//
// Usage: listing_bench [REPETITIONS]

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench_files.h"
#include "ui/directory_list_box.h"
#include "ui/file_list_box.h"
#include "ui/main_window.h"
#include "ui/url_opener.h"

namespace {

using namespace plitvane;
using namespace plitvane::bench;
using Clock = std::chrono::steady_clock;

constexpr std::size_t kFiles = 100000;

std::string realPathOfSelf() {
    char path[4096];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    return length > 0 ? std::string(path, static_cast<std::size_t>(length)) : std::string();
}

class NoOpener : public ui::UrlOpener {
  public:
    bool open(const std::string&) override { return true; }
};

// From opening the folder in the tree to the list painted with its names.
double windowListing(ui::MainWindow& window, const std::string& folder) {
    auto* tree = window.control<ui::DirectoryListBox>("DirectoryListBox");
    auto* list = window.control<ui::FileListBox>("FileListBox");
    const auto start = Clock::now();
    tree->setFolder(folder);
    list->repaint();
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    if (list->names().size() != kFiles) {
        throw std::runtime_error("the list does not show every file");
    }
    return seconds;
}

// The child's side of the memory measurement: shows the window at the folder and leaves.
int showChild(const std::string& folder, char** argv) {
    int argc = 1;
    QApplication application(argc, argv);
    NoOpener opener;
    ui::MainWindow window(opener, folder);
    window.show();
    QApplication::processEvents();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    setenv("LC_ALL", "ru_RU.UTF-8", 1);
    if (argc == 3 && std::string(argv[1]) == "--show") {
        return showChild(argv[2], argv);
    }
    const int repetitions = argc > 1 ? std::atoi(argv[1]) : 5;
    try {
        Spawner spawner;  // while this process is small
        const std::string self = realPathOfSelf();
        const std::string empty = makeTempFolder("/dev/shm");
        const std::string full = makeTempFolder("/dev/shm");
        makeFiles(full, distinctFileNames(kFiles), 0);

        std::vector<double> window;
        std::vector<double> ls;
        {
            int qtArgc = 1;
            QApplication application(qtArgc, argv);
            NoOpener opener;
            for (int r = 0; r < repetitions; ++r) {
                ui::MainWindow shown(opener, empty);
                shown.show();
                QApplication::processEvents();
                window.push_back(windowListing(shown, full));
                ls.push_back(spawner.run({"/usr/bin/ls", "-1", full}).seconds);
            }
        }
        std::setlocale(LC_NUMERIC, "C");  // Qt took the Russian locale's decimal comma
        std::printf("medians of %d runs each, alternating, %zu files on tmpfs\n", repetitions,
                    kFiles);
        std::printf(
            "listing       window %7.1f ms   LC_ALL=ru_RU.UTF-8 ls -1 %7.1f ms   ratio %.2f\n",
            median(window) * 1000, median(ls) * 1000, median(window) / median(ls));

        const long emptyKiB = spawner.run({self, "--show", empty}).peakKiB;
        const long fullKiB = spawner.run({self, "--show", full}).peakKiB;
        std::printf(
            "memory        empty folder %.1f MiB   %zu files %.1f MiB   %.0f bytes a file\n",
            static_cast<double>(emptyKiB) / 1024, kFiles, static_cast<double>(fullKiB) / 1024,
            static_cast<double>(fullKiB - emptyKiB) * 1024 / kFiles);
        removeTree(empty);
        removeTree(full);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "listing_bench: %s\n", error.what());
        return 1;
    }
    return 0;
}
