#include "cli/undo_command.h"

#include <cstdio>
#include <optional>
#include <string>

#include "batch/batch_texts.h"
#include "batch/file_functions_posix.h"
#include "batch/journal_store_posix.h"
#include "batch/run_undo.h"
#include "batch/undo_texts.h"
#include "cli/terminal.h"
#include "cli/usage.h"
#include "names/name_escape.h"

namespace plitvane::cli {

namespace {

constexpr int kExitFailures = 1;

struct UndoOptions {
    bool dryRun = false;
    bool yes = false;
    bool help = false;
    std::string id;  // empty: the newest run with something left to undo
};

std::optional<UndoOptions> parseUndoOptions(std::span<const std::string_view> args,
                                            std::string& error) {
    UndoOptions options;
    bool optionsEnded = false;
    for (const std::string_view arg : args) {
        if (!optionsEnded && arg == "--") {
            optionsEnded = true;
        } else if (!optionsEnded && (arg == "-n" || arg == "--dry-run")) {
            options.dryRun = true;
        } else if (!optionsEnded && (arg == "-y" || arg == "--yes")) {
            options.yes = true;
        } else if (!optionsEnded && (arg == "-h" || arg == "--help")) {
            options.help = true;
        } else if (!optionsEnded && arg.starts_with("-") && arg.size() > 1) {
            error = "unknown option: " + std::string(arg);
            return std::nullopt;
        } else if (options.id.empty()) {
            options.id = arg;
        } else {
            error = "undo takes one ID";
            return std::nullopt;
        }
    }
    return options;
}

void printLine(const std::string& text) {
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fputc('\n', stdout);
}

void printPlan(const UndoPlan& plan) {
    for (const UndoItem& item : plan.items) {
        printLine(escapeName(undoFrom(plan, item)) + '\t' + escapeName(undoTo(plan, item)) + '\t' +
                  std::string(undoActionName(item.action)));
    }
}

bool planHasFailure(const UndoPlan& plan) {
    for (const UndoItem& item : plan.items) {
        if (isUndoFailure(item.action)) {
            return true;
        }
    }
    return false;
}

// The plan of the run to undo, or the exit code when there is none. A run whose steps need
// nothing (one interrupted before it did anything) is marked undone on the way, except in a
// dry run, which changes nothing.
std::optional<UndoPlan> chooseRun(const UndoOptions& options, JournalStore& journals,
                                  FileFunctions& files, int& code) {
    int error = 0;
    std::vector<std::string> ids;
    if (!options.id.empty()) {
        ids.push_back(options.id);
    } else {
        ids = journals.ids(error);
    }
    for (const std::string& id : ids) {
        int readError = 0;
        auto journal = journals.read(id, readError);
        if (!journal) {
            std::fprintf(stderr, "plitvane-cli: no run %s: %s\n", escapeName(id).c_str(),
                         systemErrorText(readError).c_str());
            code = kExitUsage;
            return std::nullopt;
        }
        if (fullyUndone(*journal)) {
            continue;
        }
        UndoPlan plan = PlanUndo(std::move(*journal), files);
        if (plan.error != 0) {
            std::fprintf(stderr, "plitvane-cli: %s: %s\n",
                         escapeName(plan.unavailableFolder).c_str(),
                         systemErrorText(plan.error).c_str());
            code = kExitFailures;
            return std::nullopt;
        }
        if (hasWork(plan)) {
            return plan;
        }
        if (!options.dryRun) {
            CarryOutUndo(plan, files, journals);
        }
    }
    if (error != 0) {
        std::fprintf(stderr, "plitvane-cli: %s: %s\n", escapeName(journals.folder()).c_str(),
                     systemErrorText(error).c_str());
    }
    std::fprintf(stderr, "%s\n", std::string(kNothingToUndoText).c_str());
    code = kExitUsage;
    return std::nullopt;
}

// Asks as `run` asks to start; false when the answer is no, or there is no one to ask.
bool confirmed(const UndoOptions& options, const UndoPlan& plan) {
    if (options.yes) {
        return true;
    }
    const Terminal terminal;
    if (!terminal.canAsk()) {
        std::fputs(
            "plitvane-cli: no terminal to ask whether to undo; nothing was done "
            "(--yes undoes without asking)\n",
            stderr);
        return false;
    }
    const std::string question =
        undoQuestion(doneCount(plan.journal), plan.journal.header.id) + " [y/N] ";
    return isYesAnswer(terminal.ask(question));
}

}  // namespace

int runUndoCommand(std::span<const std::string_view> args) {
    std::string error;
    const std::optional<UndoOptions> options = parseUndoOptions(args, error);
    if (!options) {
        return usageError(error.c_str());
    }
    if (options->help) {
        printUsage(stdout);
        return 0;
    }
    PosixJournalStore journals(PosixJournalStore::folderFromEnvironment());
    PosixFileFunctions files;
    int code = 0;
    const std::optional<UndoPlan> plan = chooseRun(*options, journals, files, code);
    if (!plan) {
        return code;
    }
    if (options->dryRun) {
        printPlan(*plan);
        return planHasFailure(*plan) ? kExitFailures : 0;
    }
    if (!confirmed(*options, *plan)) {
        return kExitUsage;
    }
    const UndoReport report = CarryOutUndo(*plan, files, journals);
    printLine(undoCountsText(report));
    for (const UndoNote& note : report.failures) {
        printLine(undoNoteLine(note, escapeName));
    }
    if (report.journalError != 0) {
        std::fprintf(stderr, "plitvane-cli: %s: %s\n", escapeName(journals.folder()).c_str(),
                     systemErrorText(report.journalError).c_str());
    }
    return report.failures.empty() ? 0 : kExitFailures;
}

}  // namespace plitvane::cli
