#include "ui/run_controller.h"

#include <QCoreApplication>

#include "core/run/batch_run.h"
#include "core/run/batch_texts.h"
#include "core/undo/undo_texts.h"
#include "ui/threaded_window_port.h"

namespace plitvane::ui {

RunController::RunController(WindowPort& window, FileLayerMaker fileLayer, JournalStore* journals)
    : m_window(window), m_fileLayer(std::move(fileLayer)), m_journals(journals) {}

RunController::~RunController() {
    if (!going()) {
        return;
    }
    m_stopRequested = true;
    if (m_work == Work::Run) {
        m_runPort->release();
    }
    while (going()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
}

void RunController::begin(Work work) {
    m_stopRequested = false;
    m_work = work;
    emit started();
}

void RunController::startRun() {
    if (going()) {
        return;
    }
    m_runPort = std::make_shared<ThreadedWindowPort>(m_window, *this);
    begin(Work::Run);
    m_thread = std::thread([this, files = m_fileLayer()] {
        const BatchReport report = BatchRun(*m_runPort, *files,
                                            {.collisions = CollisionRule::Report,
                                             .sourceEntries = nullptr,
                                             .journals = m_journals,
                                             .undoHint = kWindowUndoHint,
                                             .stop = &m_stopRequested});
        QMetaObject::invokeMethod(
            this, [this, id = report.journalId, done = report.done] { runEnded(id, done); },
            Qt::QueuedConnection);
    });
}

// On the window's thread, after every call of the run has been served.
void RunController::runEnded(std::string journalId, std::int64_t done) {
    m_thread.join();
    m_work = Work::None;
    m_runPort->showLatestCaption();
    m_runPort.reset();
    if (!journalId.empty()) {
        // The run that went last is the one to undo; one that did nothing leaves nothing to undo.
        m_lastRunId = done > 0 ? std::move(journalId) : std::string();
        m_lastRunDone = done;
    }
    emit finished();
}

void RunController::undoLastRun() {
    if (going() || m_journals == nullptr || m_lastRunId.empty()) {
        return;
    }
    if (m_window.ShowMessageDialog(undoQuestion(m_lastRunDone), DialogKind::Confirmation,
                                   {DialogButton::Yes, DialogButton::No}) != DialogAnswer::Yes) {
        return;
    }
    begin(Work::Undo);
    m_window.SetStartEnabled(false);
    m_thread = std::thread([this, id = m_lastRunId, files = m_fileLayer()] {
        UndoReport report;
        std::string unavailable = m_journals->folder();
        // The journal is held from before it is read to the undo's last mark.
        const Result<std::unique_ptr<JournalSink>> held = m_journals->reopen(id);
        Result<Journal> journal = held ? m_journals->read(id) : Result<Journal>(held.error());
        std::error_code error = journal.error();
        if (journal) {
            const UndoPlan plan = planUndo(std::move(*journal), *files);
            error = plan.error;
            unavailable = plan.unavailableFolder;
            if (!error) {
                report = carryOutUndo(plan, *files, held->get(), &m_stopRequested);
            }
        }
        if (error) {
            report.failures.push_back({unavailable, {}, UndoAction::MoveBack, error});
        }
        QMetaObject::invokeMethod(
            this, [this, report = std::move(report)] { undoEnded(report); }, Qt::QueuedConnection);
    });
}

void RunController::undoEnded(const UndoReport& report) {
    m_thread.join();
    m_work = Work::None;
    if (report.failures.empty()) {
        m_lastRunId.clear();  // all of it is back: nothing is left to undo
    }
    m_window.ShowMessageDialog(undoCompletionText(report), DialogKind::Information, kOkButtons);
    m_window.RefreshFileList();
    m_window.SetStartEnabled(true);
    emit finished();
}

bool RunController::askToStop(const std::function<bool()>& askYes) {
    if (m_work != Work::Run) {
        return false;  // an undo goes to its end
    }
    m_runPort->hold();
    const bool stop = askYes();
    if (stop) {
        m_stopRequested = true;
    }
    if (m_runPort) {
        m_runPort->release();  // the run may have ended while the question was open
    }
    return stop;
}

}  // namespace plitvane::ui
