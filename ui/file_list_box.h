#pragma once

#include <QAbstractListModel>
#include <QListView>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "core/folder_files.h"
#include "core/plan/name_collation.h"
#include "core/plan/run_plan.h"
#include "ui/focus_frame.h"
#include "ui/preview_texts.h"

class QLabel;

namespace plitvane::ui {

/// The names of a file list, shown readably (a legacy name in its Windows-1251 reading) and
/// kept as the file system's bytes.
class FileNamesModel : public QAbstractListModel {
  public:
    using QAbstractListModel::QAbstractListModel;

    /// Roles of a row beside its name: the new name and state that the plan gives it.
    static constexpr int kNewNameRole = Qt::UserRole + 1;
    static constexpr int kStateRole = Qt::UserRole + 2;

    void setNames(std::vector<std::string> names);
    const std::vector<std::string>& names() const { return *m_names; }
    /// The names, shared with a computation off the window's thread without a copy.
    std::shared_ptr<const std::vector<std::string>> sharedNames() const { return m_names; }
    /// Shows the plan of a run over these names beside them; nothing clears it. A plan for
    /// other names (the list changed meanwhile) is not taken.
    void setPlan(std::shared_ptr<const RunPlan> plan);
    const RunPlan* plan() const { return m_plan.get(); }
    /// The names that the order by date taken found no date in: their rows say so.
    void setUndated(std::unordered_set<std::string> names) { m_undated = std::move(names); }
    std::size_t undatedCount() const { return m_undated.size(); }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

  private:
    std::shared_ptr<const std::vector<std::string>> m_names =
        std::make_shared<const std::vector<std::string>>();
    std::shared_ptr<const RunPlan> m_plan;
    std::unordered_set<std::string> m_undated;
};

/// The file list: a folder's files under a mask string, in alphabetical order without regard
/// to case. It reads the folder again only when its folder or mask changes, or when told to.
class FileListBox : public FocusFramed<QListView> {
    Q_OBJECT

  public:
    FileListBox(QWidget* parent, const NameCollation& collation);

    const std::string& folder() const { return m_folder; }
    const std::string& mask() const { return m_mask; }
    const std::vector<std::string>& names() const { return m_model.names(); }
    std::shared_ptr<const std::vector<std::string>> sharedNames() const {
        return m_model.sharedNames();
    }
    /// The folder's entries besides the listed files, as the list's reading found them: a plan
    /// of the folder takes them instead of reading it again.
    std::shared_ptr<const TargetFolder> others() const { return m_others; }
    /// Whether the list's order reads its files (their dates or sizes), not their names alone.
    bool readsFileFacts() const { return m_order.order != ListOrder::Name; }
    /// How many times the list has read a folder: each reading costs a pass over the disk.
    int readCount() const { return m_readCount; }

    /// Shows the files of `folder`, unless it shows that folder already. `freshFiles`, where
    /// given, are the folder's files as a reading just found them, taken instead of reading the
    /// folder again. Where the folder cannot be read, says why; the list then keeps its folder
    /// and entries.
    std::error_code setFolder(const std::string& folder, FolderFiles* freshFiles = nullptr);
    /// Shows the files that `mask` takes, unless that is the mask already.
    std::error_code setMask(const std::string& mask);
    /// Shows the files in the order of `choice` (by name, time or size, turned round), unless
    /// that is the order already.
    std::error_code setOrder(const NumberingChoice& choice);
    /// Reads the folder again, or takes `freshFiles` as its files.
    std::error_code read(FolderFiles* freshFiles = nullptr);
    /// Has the sort keys of the new names of `plan` (a run in place, about to give them) made
    /// on a thread of their own, for the list's next reading, which waits for them and takes
    /// them. Any thread may call it.
    void expectNewNames(std::shared_ptr<const RunPlan> plan);
    /// Waits for keys expected and not taken, and drops them.
    void dropKeysAhead() { takeKeysAhead(); }
    /// Whether keys of new names are expected (expectNewNames) and not taken yet.
    bool keysAheadExpected();

    /// The preview: each file's new name beside its name, under a heading, with `counts` in a
    /// line under the list; nothing shows the plain list.
    void showPreview(std::shared_ptr<const RunPlan> plan, PreviewLine line);
    const FileNamesModel& namesModel() const { return m_model; }
    /// The line under the list while a preview shows, in words (shown by the signs alone where
    /// the words do not fit).
    QString previewCounts() const;
    /// The line under the list as shown.
    const QLabel& countsLine() const { return *m_counts; }

  signals:
    void changed();

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    const NameCollation& m_collation;
    FileNamesModel m_model;
    std::string m_folder;
    std::string m_mask = "*.*";
    NumberingChoice m_order;  // its order and reverse; the numbers' other settings are not read
    int m_readCount = 0;
    std::shared_ptr<const TargetFolder> m_others;
    QLabel* m_nameHeading = nullptr;
    QLabel* m_newNameHeading = nullptr;
    QLabel* m_counts = nullptr;
    PreviewLine m_line;

    void placePreviewLabels();
    std::optional<SortKeysAhead> takeKeysAhead();

    std::mutex m_aheadMutex;  // expectNewNames comes from a run's thread
    std::future<SortKeysAhead> m_keysAhead;
};

}  // namespace plitvane::ui
