#pragma once

#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/plan/plan_from_folders.h"
#include "ui/file_list_box.h"
#include "ui/main_window.h"
#include "ui/message_dialog.h"
#include "ui/url_opener.h"

namespace plitvane::test {

/// Records the addresses it is asked to open; fails to open them when told to.
class FakeUrlOpener : public ui::UrlOpener {
  public:
    bool open(const std::string& address) override {
        opened.push_back(address);
        return !fails;
    }
    std::vector<std::string> opened;
    bool fails = false;
};

/// Triggers the action of `button`'s menu whose text starts with `starting`; false where none.
inline bool choose(const QToolButton* button, const QString& starting) {
    for (QAction* action : button->menu()->actions()) {
        if (action->text().startsWith(starting)) {
            action->trigger();
            return true;
        }
    }
    return false;
}

/// Checks that the preview of a transliteration rename in `folder` shows, row by row, what the
/// engine's plan of the listed files says: the new name, the state, and a reason in the tooltip
/// exactly where the state is not Ok. Gives the plan, for further checks.
inline RunPlan checkPreviewShowsThePlan(FileFunctions& layer, const std::string& folder,
                                        const ui::FileListBox& files) {
    const std::vector<std::string_view> listed(files.names().begin(), files.names().end());
    FolderPlan expected = planFromFolders(
        layer, folder, folder,
        {.listed = listed, .options = {.numbering = false, .transliteration = true}});
    [&] {
        QVERIFY(!expected.error);
        const auto& model = files.namesModel();
        QCOMPARE(static_cast<std::size_t>(model.rowCount()), expected.plan.files.size());
        for (int row = 0; row < model.rowCount(); ++row) {
            const QModelIndex index = model.index(row);
            const auto at = static_cast<std::size_t>(row);
            QCOMPARE(index.data(ui::FileNamesModel::kNewNameRole).toString(),
                     QString::fromStdString(std::string(expected.plan.newName(at))));
            const PlanState state = expected.plan.files[at].state;
            QCOMPARE(index.data(ui::FileNamesModel::kStateRole).toInt(), static_cast<int>(state));
            QCOMPARE(index.data(Qt::ToolTipRole).toString().isEmpty(), state == PlanState::Ok);
        }
    }();
    return std::move(expected.plan);
}

/// Checks a folder of files "Файл N.txt" (each holding "N") after a transliteration rename was
/// stopped halfway: every file stands under its old name or its new one ("fajl-N.txt") with its
/// own content, some under each, `count` in all.
inline void checkStoppedHalfway(const std::map<std::string, std::string>& contents, int count) {
    int renamed = 0;
    int kept = 0;
    for (const auto& [name, content] : contents) {
        const bool isNew = name.starts_with("fajl-");
        QCOMPARE(name, isNew ? "fajl-" + content + ".txt" : "Файл " + content + ".txt");
        ++(isNew ? renamed : kept);
    }
    QVERIFY(renamed >= 1 && kept > 0);
    QCOMPARE(renamed + kept, count);
}

/// The geometry of a control in the coordinates of its window's client area.
inline QRect inWindow(const QWidget* widget) {
    return QRect(widget->mapTo(widget->window(), QPoint(0, 0)), widget->size());
}

/// Answers the real modal dialogs as they come: each one gets the next caption of `script`
/// clicked (OK where the script has run out). Keeps the texts it saw.
class DialogAnswerer : public QObject {
  public:
    /// `observe` runs as each dialog is found, before it is answered.
    explicit DialogAnswerer(std::vector<QString> script, std::function<void()> observe = {})
        : m_script(std::move(script)), m_observe(std::move(observe)) {
        connect(&m_timer, &QTimer::timeout, this, &DialogAnswerer::answerOpenDialog);
        m_timer.start(5);
    }

    std::vector<QString> texts;

  private:
    void answerOpenDialog() {
        auto* dialog = qobject_cast<ui::MessageDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr || !dialog->isVisible()) {
            return;
        }
        texts.push_back(dialog->findChild<QLabel*>("MessageText")->text());
        if (m_observe) {
            m_observe();
        }
        const QString caption = m_next < m_script.size() ? m_script[m_next++] : "OK";
        for (QPushButton* button : dialog->buttons()) {
            if (button->text() == caption) {
                button->click();
                return;
            }
        }
        dialog->close();
    }

    std::vector<QString> m_script;
    std::function<void()> m_observe;
    std::size_t m_next = 0;
    QTimer m_timer;
};

}  // namespace plitvane::test
