#include "window_bench_support.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QEventLoop>
#include <QRadioButton>
#include <QTimer>
#include <cstdlib>
#include <memory>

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

namespace {

class FirstPaintReporter : public QObject {
  public:
    explicit FirstPaintReporter(std::function<bool()> report) : m_report(std::move(report)) {}

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint && !m_painted) {
            m_painted = true;
            QTimer::singleShot(0, [this] { std::_Exit(m_report() ? 0 : 1); });
        }
        return false;
    }

  private:
    std::function<bool()> m_report;
    bool m_painted = false;
};

std::unique_ptr<QWidget> firstPaintSubject(const std::string& kind, const std::string& folder,
                                           ui::UrlOpener& opener) {
    if (kind == "window") {
        return std::make_unique<ui::MainWindow>(opener, folder);
    }
    auto empty = std::make_unique<QWidget>();
    empty->resize(971, 529);
    return empty;
}

}  // namespace

int showUntilFirstPaint(int argc, char** argv, const std::string& kind, const std::string& folder,
                        std::function<bool()> report) {
    QApplication application(argc, argv);
    FirstPaintReporter reporter(std::move(report));
    NoOpener opener;
    const std::unique_ptr<QWidget> window = firstPaintSubject(kind, folder, opener);
    application.installEventFilter(&reporter);
    window->show();
    return QApplication::exec();
}

}  // namespace plitvane::bench
