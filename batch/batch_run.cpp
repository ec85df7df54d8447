#include "batch/batch_run.h"

#include <cerrno>

#include "batch/batch_texts.h"
#include "names/compose_new_name.h"
#include "names/name_case.h"
#include "names/number_prefix.h"

namespace plitvane {

namespace {

struct FileResult {
    FileOutcome outcome = FileOutcome::Done;
    int error = 0;
};

// The values of one run, from the click to its end.
class Run {
  public:
    Run(WindowPort& port, FileFunctions& files) : m_port(port), m_files(files) {}

    BatchReport perform();

  private:
    bool confirmed();
    void takeFiles();
    void takeFile(std::int32_t index);
    FileResult settleTakenTarget(const std::string& listed, const std::string& newName);
    FileResult replaceIfAgreed(const std::string& listed, const std::string& newName);
    void record(const std::string& listed, const std::string& newName, FileResult result);

    WindowPort& m_port;
    FileFunctions& m_files;
    std::string m_targetFolder;
    int m_numberWidth = 1;
    DialogAnswer m_overwriteAnswer = DialogAnswer::NoAnswer;
    Transfer m_transfer = Transfer::Move;
    NameOptions m_options;
    BatchReport m_report;
};

FileResult resultOf(int error) {
    return error == 0 ? FileResult{FileOutcome::Done, 0} : FileResult{FileOutcome::Failed, error};
}

BatchReport Run::perform() {
    m_port.SetStartEnabled(false);
    m_targetFolder = m_port.GetWhereOption() ? m_port.GetWhereDir() : m_port.GetSourceDir();
    m_numberWidth = NumberWidth(m_port.GetListCount());
    m_overwriteAnswer = DialogAnswer::NoAnswer;

    const ActionMode mode = m_port.GetActionMode();
    m_options = {.numbering = m_port.GetNumbersOption(),
                 .transliteration = m_port.GetTranslitOption()};
    if (const auto missing = missingChoice(mode, m_options)) {
        m_port.ShowMessageDialog(std::string(missing->text), DialogKind::Information, kOkButtons);
        m_report.ending = missing->ending;
    } else if (!confirmed()) {
        m_report.ending = RunEnding::NotConfirmed;
    } else {
        m_transfer = transferFor(mode);
        takeFiles();
        m_report.ending = RunEnding::Completed;
        m_port.ShowMessageDialog(completionText(m_report.failures), DialogKind::Information,
                                 kOkButtons);
        if (!m_port.GetWhereOption()) {
            m_port.RefreshFileList();
        }
    }
    m_port.SetStartEnabled(true);
    m_port.SetStartCaption(std::string(kIdleCaption));
    return std::move(m_report);
}

bool Run::confirmed() {
    return m_port.ShowMessageDialog(std::string(kStartQuestionText), DialogKind::Confirmation,
                                    kOkCancelButtons) == DialogAnswer::OK;
}

void Run::takeFiles() {
    const std::int32_t count = m_port.GetListCount();
    if (count == 0) {
        return;
    }
    // A folder that cannot be opened fails every file with its reason.
    const int openError = m_files.openFolders(m_port.GetSourceDir(), m_targetFolder);
    for (std::int32_t i = 0; i < count; ++i) {
        m_port.SetStartCaption(progressCaption(i + 1, m_port.GetListCount()));
        if (openError != 0) {
            record(m_port.GetListItem(i), {}, {FileOutcome::Failed, openError});
            continue;
        }
        takeFile(i);
    }
}

void Run::takeFile(std::int32_t index) {
    const std::string listed = m_port.GetListItem(index);
    const std::string newName = ComposeNewName(listed, index, m_numberWidth, m_options);
    FileResult result{FileOutcome::PassedOver, 0};
    if (!newName.empty()) {
        const int error = m_files.transfer(m_transfer, listed, newName);
        result = error == EEXIST ? settleTakenTarget(listed, newName) : resultOf(error);
    }
    record(listed, newName, result);
}

// The no-replace transfer found something at the target: look closer.
FileResult Run::settleTakenTarget(const std::string& listed, const std::string& newName) {
    const TargetState target = m_files.examineTarget(listed, newName);
    switch (target.kind) {
        case TargetKind::Absent:
            // Gone again since the transfer saw it: try once more, still without replacing.
            return resultOf(m_files.transfer(m_transfer, listed, newName));
        case TargetKind::Folder:
            return {FileOutcome::Failed, EISDIR};
        case TargetKind::ListedFile:
            if (renamesListedFileItself(m_transfer, listed, newName)) {
                return resultOf(m_files.replace(Transfer::Move, listed, newName));
            }
            return {FileOutcome::PassedOver, 0};
        case TargetKind::File:
            return replaceIfAgreed(listed, newName);
        case TargetKind::Unknown:
            return {FileOutcome::Failed, target.error};
    }
    return {FileOutcome::Failed, EINVAL};
}

FileResult Run::replaceIfAgreed(const std::string& listed, const std::string& newName) {
    if (m_overwriteAnswer != DialogAnswer::NoToAll && m_overwriteAnswer != DialogAnswer::YesToAll) {
        m_overwriteAnswer = m_port.ShowMessageDialog(overwriteQuestion(newName),
                                                     DialogKind::Confirmation, kOverwriteButtons);
    }
    if (m_overwriteAnswer == DialogAnswer::Yes || m_overwriteAnswer == DialogAnswer::YesToAll) {
        return resultOf(m_files.replace(m_transfer, listed, newName));
    }
    return {FileOutcome::PassedOver, 0};
}

void Run::record(const std::string& listed, const std::string& newName, FileResult result) {
    switch (result.outcome) {
        case FileOutcome::Done:
            ++m_report.done;
            break;
        case FileOutcome::PassedOver:
            ++m_report.passedOver;
            break;
        case FileOutcome::Failed:
            m_report.failures.push_back({listed, newName, result.error});
            break;
    }
}

}  // namespace

BatchReport BatchRun(WindowPort& port, FileFunctions& files) {
    return Run(port, files).perform();
}

std::optional<MissingChoice> missingChoice(ActionMode mode, NameOptions options) {
    if (mode == ActionMode::None) {
        return MissingChoice{RunEnding::NoMethod, kNoMethodText};
    }
    if (!options.numbering && !options.transliteration) {
        return MissingChoice{RunEnding::NoAction, kNoActionText};
    }
    return std::nullopt;
}

Transfer transferFor(ActionMode mode) {
    return mode == ActionMode::Copy ? Transfer::Copy : Transfer::Move;
}

bool renamesListedFileItself(Transfer how, std::string_view listed, std::string_view newName) {
    return how == Transfer::Move && differOnlyInCase(listed, newName);
}

}  // namespace plitvane
