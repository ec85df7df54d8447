#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "core/run/batch_run.h"
#include "core/run/journal_writer.h"

// The engine's own: what BatchRun keeps while it goes, shared by the files of its steps.

namespace plitvane {

/// What became of one file.
struct FileResult {
    FileOutcome outcome = FileOutcome::Done;
    std::error_code error = {};
    std::int32_t other = kNoFile;  // Collision: the file that took the name
    std::string trashedAs = {};    // the old file at the new name, left in the trash
};

/// The outcome that a file layer's error gives a file.
FileResult resultOf(std::error_code error);

/// The values of one run, from the click to its end, and its steps: BatchRun's work. Its life
/// cycle (plan, question, journal, the files in order) is in batch_run.cpp; what it does where
/// a new name is taken (a closer look, the question, a replace) in taken_name.cpp.
class RunInProgress {
  public:
    RunInProgress(WindowPort& port, FileFunctions& files, RunSettings settings)
        : m_port(port), m_files(files), m_settings(settings) {}

    BatchReport perform();

  private:
    bool planned(ActionMode mode);
    bool foldersRecordable();
    bool confirmed();
    bool journalStarted(ActionMode mode);
    std::error_code journalFailed(std::error_code error);
    bool stopRequested() const { return m_settings.stop != nullptr && m_settings.stop->load(); }
    bool holdingBack() const { return m_report.stopped || m_doomingError; }
    void carryOutPlan();
    std::int64_t showProgress(std::int64_t taken, std::int64_t count);
    void nameReplacers();
    void takeFile(std::int32_t file);
    bool heldBack(std::int32_t file);
    FileResult moveToNewName(std::int32_t file);
    FileResult settleTakenTarget(std::int32_t file, const std::string& from);
    FileResult replaceIfAgreed(const std::string& from, const std::string& newName);
    std::int32_t madeBy(const std::string& newName);
    FileResult replaceKeepingOld(const std::string& from, const std::string& newName);
    FileResult replaceWithoutTrash(const std::string& from, const std::string& newName);
    FileResult resultOfTransfer(const Transferred& transferred);
    std::error_code noteMaking(const FileIdentity& made);
    void noteDoom(const FileResult& result);
    void record(std::int32_t file, FileResult result);
    void settleMoves();

    WindowPort& m_port;
    FileFunctions& m_files;
    RunSettings m_settings;
    std::string m_sourceFolder;
    std::string m_targetFolder;
    std::string m_sourcePath;  // the folders as the journal records them
    std::string m_targetPath;
    std::vector<std::string_view> m_listed;  // the port's names, which stay through the run
    NameOptions m_options;
    Transfer m_transfer = Transfer::Move;
    // Shared with the front end's `planned`, which may keep it beyond the run.
    std::shared_ptr<const RunPlan> m_plan = std::make_shared<const RunPlan>();
    std::vector<std::int32_t> m_placedBy;  // by claimant: the file this run put at that name
    std::vector<bool> m_left;              // by file: moved or copied under its new name
    // Files done whose sources may wait for the next flush, with their journal steps.
    struct Unsettled {
        std::int32_t file;
        std::int64_t seq;
        bool sourceWaits;  // a move that copied, told done in the journal once settled
    };
    std::vector<Unsettled> m_unsettled;
    std::vector<bool> m_awaitsSettling;  // by file: in m_unsettled
    std::string m_newName;
    FileIdentity m_made;         // the new file that the current step made, if it made one
    bool m_sourceWaits = false;  // the current step's source goes at the next settling
    std::vector<std::string> m_temporaries;  // ours, in the target, as the plan read it
    DialogAnswer m_overwriteAnswer = DialogAnswer::NoAnswer;
    std::map<std::string, std::string> m_replacedBy;  // new name replaced: by which listed file
    // The files this run made (copies; moves that copied), and the listed file each came from,
    // where the plan could not be sure how the target compares names.
    std::vector<std::pair<FileIdentity, std::int32_t>> m_madeFrom;
    std::error_code m_doomingError;
    FileOutcome m_doomedAs = FileOutcome::NotAttempted;  // what the files held back become
    std::optional<JournalWriter> m_journal;
    // Tells the journal of each file that a step makes, before the file takes its name.
    const BeforeNaming m_beforeNaming = [this](const FileIdentity& made) {
        return noteMaking(made);
    };
    BatchReport m_report;
};

}  // namespace plitvane
