#include "window_bench_support.h"

#include <QCheckBox>
#include <QEventLoop>
#include <QRadioButton>

#include "platform/system.h"
#include "ui/main_window.h"

namespace plitvane::bench {

void renameAllFromWindow(const std::string& folder) {
    NoOpener opener;
    const std::unique_ptr<JournalStore> journals = makeJournalStore();
    ui::MainWindow window(opener, folder, {}, journals.get());
    window.show();
    window.control<QRadioButton>("RenamingRadioButton")->setChecked(true);
    window.control<QCheckBox>("TranslitCheckBox")->setChecked(true);
    window.control<QCheckBox>("NumbersCheckBox")->setChecked(true);
    window.setDialogShower([](const std::string&, DialogKind, DialogButtons buttons) {
        return buttons == kOverwriteButtons ? DialogAnswer::NoToAll : DialogAnswer::OK;
    });
    QEventLoop loop;
    QObject::connect(&window, &ui::MainWindow::runFinished, &loop, &QEventLoop::quit);
    window.onStartClicked();
    loop.exec();
}

std::unique_ptr<QWidget> firstPaintSubject(const std::string& kind, const std::string& folder,
                                           ui::UrlOpener& opener) {
    if (kind == "window") {
        return std::make_unique<ui::MainWindow>(opener, folder);
    }
    auto empty = std::make_unique<QWidget>();
    empty->resize(971, 529);
    return empty;
}

}  // namespace plitvane::bench
