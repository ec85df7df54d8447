#include "ui/preview_controller.h"

#include <QTimer>

#include "core/plan/plan_from_folders.h"
#include "core/run/batch_run.h"
#include "ui/file_list_box.h"
#include "ui/preview_texts.h"

namespace plitvane::ui {

PreviewController::PreviewController(WindowPort& window, FileListBox& list,
                                     FileLayerMaker fileLayer, std::function<bool()> paused)
    : m_window(window),
      m_list(list),
      m_fileLayer(std::move(fileLayer)),
      m_paused(std::move(paused)) {}

PreviewController::~PreviewController() {
    if (m_thread.joinable()) {
        m_thread.join();
    }
}

void PreviewController::schedule() {
    if (m_queued) {
        return;
    }
    m_queued = true;
    QTimer::singleShot(0, this, [this] {
        m_queued = false;
        refresh();
    });
}

void PreviewController::noteListProcessed() {
    m_justProcessed = true;
    m_processedFolder = m_list.folder();
    m_processedMask = m_list.mask();
    schedule();
}

void PreviewController::choicesChanged() {
    m_justProcessed = false;
    schedule();
}

void PreviewController::refresh() {
    if (m_paused()) {
        return;  // the list is read again at the run's end, which asks anew
    }
    ++m_generation;
    if (missingChoice(m_window.GetActionMode(), nameOptionsOf(m_window))) {
        m_list.showPreview(nullptr, {});  // the plain list
        return;
    }
    if (m_busy) {
        m_again = true;
        return;
    }
    start();
}

void PreviewController::start() {
    m_busy = true;
    m_again = false;
    if (m_thread.joinable()) {
        m_thread.join();
    }
    const std::string source = m_window.GetSourceDir();
    m_thread = std::thread(
        [this, files = m_fileLayer(), names = m_list.sharedNames(), others = m_list.others(),
         source, target = m_window.GetWhereOption() ? m_window.GetWhereDir() : source,
         options = nameOptionsOf(m_window), transfer = transferFor(m_window.GetActionMode()),
         generation = m_generation]() {
            const std::vector<std::string_view> listed(names->begin(), names->end());
            // The list's own reading of the folder serves a plan whose target is that folder.
            FolderPlan result = planFromFolders(
                *files, source, target,
                {.listed = listed, .options = options, .transfer = transfer}, others.get());
            std::shared_ptr<const RunPlan> plan;
            if (!result.error) {
                plan = std::make_shared<const RunPlan>(std::move(result.plan));
            }
            QMetaObject::invokeMethod(
                this, [this, generation, plan] { ready(generation, plan); }, Qt::QueuedConnection);
        });
}

void PreviewController::ready(std::uint64_t generation, std::shared_ptr<const RunPlan> plan) {
    m_thread.join();
    m_busy = false;
    if (generation == m_generation && !m_paused()) {
        m_justProcessed = m_justProcessed && m_list.folder() == m_processedFolder &&
                          m_list.mask() == m_processedMask;
        PreviewLine line;
        if (plan != nullptr) {
            line = previewLine(*plan, runKind(transferFor(m_window.GetActionMode()), *plan),
                               m_justProcessed, m_list.namesModel().undatedCount());
        }
        m_list.showPreview(std::move(plan), std::move(line));
    }
    if (m_again) {
        start();
    }
}

}  // namespace plitvane::ui
