#include "ui/run_controller.h"

#include <QCoreApplication>

#include "core/run/batch_run.h"
#include "core/run/batch_texts.h"
#include "core/undo/undo_choice.h"
#include "core/undo/undo_texts.h"
#include "ui/threaded_window_port.h"
#include "ui/window_language.h"

namespace plitvane::ui {

RunController::RunController(WindowPort& window, FileLayerMaker fileLayer, JournalStore* journals)
    : m_window(window), m_fileLayer(std::move(fileLayer)), m_journals(journals) {}

RunController::~RunController() {
    if (!going()) {
        return;
    }
    m_stopRequested = true;
    m_runPort->release();
    while (going()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
}

void RunController::begin(Work work, RunChoices choices) {
    m_stopRequested = false;
    m_lastRunChanged = false;
    m_work = work;
    m_runPort = std::make_shared<ThreadedWindowPort>(m_window, *this, std::move(choices));
    emit started();
}

// A run in place plans from the list's own reading of the folder, as the preview does: the run
// does what the preview showed. The folder's watch reads the list again when the folder
// changes, and a file found at a new name when the run comes to it is asked about as ever.
void RunController::startRun(std::shared_ptr<const std::vector<std::string>> listedNames,
                             std::shared_ptr<const TargetFolder> listedEntries,
                             std::function<void(std::shared_ptr<const RunPlan>)> planned) {
    if (going()) {
        return;
    }
    // The run reads the choices as they are at the click, whatever the window shows later.
    begin(Work::Run, RunChoices::readFrom(m_window, std::move(listedNames)));
    m_thread = std::thread([this, files = m_fileLayer(), entries = std::move(listedEntries),
                            planned = std::move(planned)] {
        const BatchReport report = BatchRun(*m_runPort, *files,
                                            {.collisions = CollisionRule::Report,
                                             .sourceEntries = entries.get(),
                                             .journals = m_journals,
                                             .undoHint = kWindowUndoHint,
                                             .catalogue = windowCatalogue(),
                                             .stop = &m_stopRequested,
                                             .planned = planned});
        m_lastRunChanged = report.done > 0;
        QMetaObject::invokeMethod(this, &RunController::workEnded, Qt::QueuedConnection);
    });
}

// On the window's thread, after every call of the run or the undo has been served.
void RunController::workEnded() {
    m_thread.join();
    m_work = Work::None;
    m_runPort->showLatestCaption();
    m_runPort.reset();
    emit finished();
}

void RunController::startUndo(const std::optional<std::string>& id, const LocalDays& days) {
    if (going() || m_journals == nullptr) {
        return;
    }
    begin(Work::Undo, {});  // an undo reads its journal, not the window
    m_thread = std::thread([this, id, days, files = m_fileLayer()] {
        undo(*m_runPort, *files, id, days);
        QMetaObject::invokeMethod(this, &RunController::workEnded, Qt::QueuedConnection);
    });
}

namespace {

// Why no run is undone, in words; empty where nothing is to be said.
std::string refusalText(const UndoChoice& choice, const JournalStore& journals,
                        const LocalDays& days) {
    switch (choice.refusal) {
        case UndoRefusal::None:
            return {};
        case UndoRefusal::NothingToUndo:
            return choice.listError ? folderUnavailableText(windowCatalogue(), journals.folder(),
                                                            choice.listError)
                                    : std::string(windowCatalogue().tr(kNothingToUndoText));
        case UndoRefusal::NoChangesLeft:
            return runLeftNoChangesText(windowCatalogue(), choice.plan->journal, days);
        case UndoRefusal::StillGoing:
            return std::string(
                windowCatalogue().tr(choice.undoing ? kRunBeingUndoneText : kRunStillGoingText));
        case UndoRefusal::NoSuchRun:
            return journalUnreadableText(windowCatalogue(), choice.id, choice.error);
        case UndoRefusal::FolderUnavailable:
            return folderUnavailableText(windowCatalogue(), choice.where, choice.error);
        case UndoRefusal::Stopped:
            return std::string(windowCatalogue().tr(kUndoStoppedWhilePlanningText));
    }
    return {};
}

}  // namespace

// On the worker thread; every call to the window goes through `port`. Planning a long run's
// undo looks at each of its files: the caption and the busy pointer show it at once, and a stop
// ends it there.
void RunController::undo(WindowPort& port, FileFunctions& files,
                         const std::optional<std::string>& id, const LocalDays& days) {
    port.SetStartCaption(undoPlanningCaption(windowCatalogue()));
    emit planning(true);
    UndoChoice choice = chooseRunToUndo(
        *m_journals, files, id, false,
        {.stop = &m_stopRequested, .progress = [&port](std::int64_t looked, std::int64_t total) {
             port.SetStartCaption(undoPlanningCaption(windowCatalogue(), looked, total));
         }});
    emit planning(false);
    port.SetStartCaption(std::string(windowCatalogue().tr(kIdleCaption)));
    if (!choice.run) {
        port.ShowMessageDialog(refusalText(choice, *m_journals, days), DialogKind::Information,
                               kOkButtons);
        return;
    }
    const ChosenRun& chosen = *choice.run;
    if (port.ShowMessageDialog(runUndoQuestion(windowCatalogue(), chosen.plan, days),
                               DialogKind::Confirmation,
                               {DialogButton::Yes, DialogButton::No}) != DialogAnswer::Yes) {
        return;
    }
    port.SetStartEnabled(false);
    const UndoReport report =
        carryOutUndo(chosen.plan, files, chosen.journal.get(), &m_stopRequested,
                     [&port](std::int64_t done, std::int64_t total) {
                         port.SetStartCaption(undoProgressCaption(windowCatalogue(), done, total));
                     });
    port.ShowMessageDialog(undoCompletionText(windowCatalogue(), report), DialogKind::Information,
                           kOkButtons);
    port.RefreshFileList();
    port.SetStartCaption(std::string(windowCatalogue().tr(kIdleCaption)));
    port.SetStartEnabled(true);
}

bool RunController::askToStop(const std::function<bool()>& askYes) {
    if (!going()) {
        return false;
    }
    m_runPort->hold();
    const bool stop = askYes();
    if (stop) {
        m_stopRequested = true;
    }
    if (m_runPort) {
        m_runPort->release();  // the work may have ended while the question was open
    }
    return stop;
}

}  // namespace plitvane::ui
