#include <QSettings>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/run/batch_texts.h"
#include "platform/console.h"
#include "platform/folder_paths.h"
#include "platform/system.h"
#include "ui/error_box.h"
#include "ui/form_description.h"
#include "ui/main_window.h"
#include "ui/place_memory.h"
#include "ui/program_icon.h"
#include "ui/url_opener.h"

using plitvane::currentFolder;

namespace {

void printHelp() {
    std::fputs(
        "Usage: plitvane [FOLDER]\n"
        "       plitvane -h | --help | -V | --version\n"
        "\n"
        "Batch renamer for Cyrillic file names: the window. It opens at FOLDER, or at the\n"
        "folder it is started from. Qt's own options (-platform, -style, ...) are taken too.\n"
        "The same runs for scripts: plitvane-cli --help.\n",
        stdout);
}

// What the window's command line asks before any window is made, so that --help and
// --version need no display. -1 when the program is to go on.
int answerWithoutWindow(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--") == 0) {
            break;
        }
        if (std::strcmp(argv[i], "-h") == 0 || std::strcmp(argv[i], "--help") == 0) {
            printHelp();
            return 0;
        }
        if (std::strcmp(argv[i], "-V") == 0 || std::strcmp(argv[i], "--version") == 0) {
            std::printf("plitvane %s\n", PLITVANE_VERSION);
            return 0;
        }
    }
    return -1;
}

// The arguments as the system gave them (on Windows from its wide command line, so that any
// name survives), each with the argv entry it came from: Qt takes its own options out of argv
// by moving the entries it leaves, so an entry still tells which argument it is.
struct GivenArguments {
    std::vector<std::string> texts;
    std::vector<const char*> entries;
};

GivenArguments givenArguments(int argc, char** argv) {
    return {plitvane::commandArguments(argc, argv), {argv + 1, argv + argc}};
}

std::string argumentText(const GivenArguments& given, const char* entry) {
    const auto at = static_cast<std::size_t>(
        std::find(given.entries.begin(), given.entries.end(), entry) - given.entries.begin());
    return at < given.entries.size() && at < given.texts.size() ? given.texts[at]
                                                                : std::string(entry);
}

// The folder given: the first argument that Qt left; empty where none was. A folder given as
// a relative path is taken from the current folder, which the window then lets go: it never
// holds a folder as its own, so that a volume it showed can be unmounted.
std::string givenFolder(const GivenArguments& given, int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const bool optionsEnd = std::strcmp(argv[i], "--") == 0;
        if (optionsEnd && i + 1 >= argc) {
            return {};
        }
        if (optionsEnd || argv[i][0] != '-') {
            return plitvane::absolutePathFrom(currentFolder(),
                                              argumentText(given, argv[optionsEnd ? i + 1 : i]),
                                              plitvane::systemPathStyle());
        }
    }
    return {};
}

}  // namespace

int main(int argc, char** argv) {
    if (const int answered = answerWithoutWindow(argc, argv); answered >= 0) {
        return std::fflush(stdout) == 0 ? answered : 1;
    }
    using namespace plitvane::ui;
    Application::setApplicationName(kApplicationTitle);
    Application::setApplicationDisplayName(kApplicationTitle);
    Application::setDesktopFileName("plitvane");
    Application::setApplicationVersion(PLITVANE_VERSION);
    const GivenArguments given = givenArguments(argc, argv);
    Application application(argc, argv);        // takes Qt's own options out of argv
    Application::setWindowIcon(programIcon());  // every window's title bar, the history's too
    // A folder that cannot be opened (missing, unreadable, a file) opens the window at the
    // nearest one that can, and the window says why: a launcher shows no error output.
    QSettings settings("plitvane", "plitvane");
    PlaceMemory memory(settings);
    const std::string folder =
        startFolderOf(givenFolder(given, argc, argv), memory.load(), plitvane::startingFolder());
    DesktopUrlOpener opener;
    // The file layer of this platform; tests give the window others.
    const std::unique_ptr<plitvane::JournalStore> journals = plitvane::makeJournalStore();
    MainWindow window(
        opener, folder, [] { return plitvane::makeFileLayer(); }, journals.get());
    window.rememberPlacesIn(&memory);
    window.show();
    Application::exec();
    return 0;
}
