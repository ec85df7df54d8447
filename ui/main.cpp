#include <unistd.h>

#include <climits>
#include <string>

#include "ui/error_box.h"
#include "ui/form_description.h"
#include "ui/main_window.h"
#include "ui/url_opener.h"

namespace {

std::string currentFolder() {
    char buffer[PATH_MAX];
    return getcwd(buffer, sizeof buffer) != nullptr ? buffer : "/";
}

}  // namespace

// The program reads no command line of its own; Qt's standard options stay.
int main(int argc, char** argv) {
    using namespace plitvane::ui;
    Application::setApplicationName(kApplicationTitle);
    Application::setApplicationDisplayName(kApplicationTitle);
    Application::setDesktopFileName("plitvane");
    Application application(argc, argv);
    DesktopUrlOpener opener;
    MainWindow window(opener, currentFolder());
    window.show();
    Application::exec();
    return 0;
}
