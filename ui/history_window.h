#pragma once

#include <QDialog>
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "core/undo/journal_store.h"
#include "core/undo/run_history.h"
#include "core/undo/undo_texts.h"
#include "ui/run_controller.h"

class QPushButton;
class QTreeWidget;

namespace plitvane::ui {

/// The runs of the journal store, newest first, with the fields of the command line's history;
/// "Отменить" asks for the selected run to be undone where something of it is left to undo.
/// The journals are read on a thread of its own, so that fifty long journals never hold the
/// window.
class HistoryWindow : public QDialog {
    Q_OBJECT

  public:
    /// `journals` must outlive the window. A journal that a killed run or undo left is brought
    /// up to what the folders show, through a file layer that `fileLayer` makes.
    HistoryWindow(JournalStore& journals, FileLayerMaker fileLayer, QWidget* parent);
    ~HistoryWindow() override;

    /// Reads the runs again.
    void reload();
    /// Whether "Отменить" may be pressed at all: not while a run or an undo goes.
    void setUndoAllowed(bool allowed);

    QTreeWidget* runList() const { return m_list; }
    QPushButton* undoButton() const { return m_undoButton; }

  signals:
    /// "Отменить" for the run `id`.
    void undoRequested(const std::string& id);
    /// The runs read are shown.
    void reloaded();

  private:
    void createControls();
    void showRows(const std::vector<KeptRun>& rows);
    void updateUndoButton();
    void fitColumns();
    void onUndoClicked();

    JournalStore& m_journals;
    FileLayerMaker m_fileLayer;
    QTreeWidget* m_list = nullptr;
    QPushButton* m_undoButton = nullptr;
    bool m_undoAllowed = true;
    std::thread m_reader;
    bool m_reading = false;
    bool m_readAgain = false;
    bool m_firstRows = true;
};

}  // namespace plitvane::ui
