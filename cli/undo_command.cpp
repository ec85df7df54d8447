#include "cli/undo_command.h"

#include <csignal>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "cli/console_text.h"
#include "cli/usage.h"
#include "core/run/batch_texts.h"
#include "core/undo/run_undo.h"
#include "core/undo/undo_texts.h"
#include "names/name_escape.h"
#include "platform/interrupt_watch.h"
#include "platform/system.h"
#include "platform/terminal.h"

namespace plitvane::cli {

namespace {

constexpr int kExitFailures = 1;

struct UndoOptions {
    bool dryRun = false;
    bool yes = false;
    bool help = false;
    std::optional<std::string> id;  // none: the newest run with something left to undo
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
        } else if (arg.empty()) {
            error = "an empty run ID";
            return std::nullopt;
        } else if (!options.id) {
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

// The run to undo, planned, with its journal held so that no run or other undo goes at it
// meanwhile.
struct ChosenRun {
    UndoPlan plan;
    std::unique_ptr<JournalSink> journal;
};

// The plan of the run to undo, or the exit code when there is none. A run whose steps need
// nothing (one interrupted before it did anything) is marked undone on the way, except in a
// dry run, which changes nothing. Without an ID, journals that cannot be read are passed over.
std::optional<ChosenRun> chooseRun(const UndoOptions& options, JournalStore& journals,
                                   FileFunctions& files, int& code) {
    int error = 0;
    const std::vector<std::string> ids =
        options.id ? std::vector<std::string>{*options.id} : journals.ids(error);
    for (const std::string& id : ids) {
        int openError = 0;
        ChosenRun chosen{.plan = {}, .journal = journals.reopen(id, openError)};
        std::optional<Journal> journal;
        if (chosen.journal != nullptr) {
            journal = journals.read(id, openError);
        }
        if (openError == EBUSY) {
            std::fprintf(stderr, "plitvane-cli: run %s is still going\n", escapeName(id).c_str());
            code = kExitUsage;
            return std::nullopt;
        }
        if (!journal && !options.id) {
            continue;
        }
        if (!journal) {
            std::fprintf(stderr, "plitvane-cli: no run %s: %s\n", escapeName(id).c_str(),
                         systemErrorText(openError).c_str());
            code = kExitUsage;
            return std::nullopt;
        }
        if (fullyUndone(*journal)) {
            continue;
        }
        chosen.plan = PlanUndo(std::move(*journal), files);
        if (chosen.plan.error != 0) {
            std::fprintf(stderr, "plitvane-cli: %s: %s\n",
                         escapeName(chosen.plan.unavailableFolder).c_str(),
                         systemErrorText(chosen.plan.error).c_str());
            code = kExitFailures;
            return std::nullopt;
        }
        if (hasWork(chosen.plan)) {
            return chosen;
        }
        if (!options.dryRun) {
            CarryOutUndo(chosen.plan, files, chosen.journal.get());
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
bool confirmed(const UndoOptions& options, const UndoPlan& plan, const InterruptWatch& interrupts) {
    if (options.yes) {
        return true;
    }
    Terminal terminal(&interrupts);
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
    if (!options->dryRun) {
        // A closed output must not kill an undo halfway: its writes fail, and the exit says so.
        std::signal(SIGPIPE, SIG_IGN);
    }
    const InterruptWatch interrupts;
    const std::unique_ptr<JournalStore> store = makeJournalStore();
    JournalStore& journals = *store;
    const std::unique_ptr<FileFunctions> layer = makeFileLayer();
    FileFunctions& files = *layer;
    int code = 0;
    const std::optional<ChosenRun> chosen = chooseRun(*options, journals, files, code);
    if (!chosen) {
        return code;
    }
    if (options->dryRun) {
        printPlan(chosen->plan);
        return planHasFailure(chosen->plan) ? kExitFailures : 0;
    }
    if (!confirmed(*options, chosen->plan, interrupts)) {
        return interrupts.exitStatus() != 0 ? interrupts.exitStatus() : kExitUsage;
    }
    const UndoReport report =
        CarryOutUndo(chosen->plan, files, chosen->journal.get(), &interrupts.stopRequested());
    if (report.stopped) {
        printLine("Отмена остановлена.");
    }
    printLine(undoCountsText(report));
    for (const UndoNote& note : report.failures) {
        printLine(undoNoteLine(note, escapeName));
    }
    if (report.journalError != 0) {
        std::fprintf(stderr, "plitvane-cli: %s: %s\n", escapeName(journals.folder()).c_str(),
                     systemErrorText(report.journalError).c_str());
    }
    if (interrupts.exitStatus() != 0) {
        return interrupts.exitStatus();
    }
    return report.failures.empty() && report.journalError == 0 ? 0 : kExitFailures;
}

}  // namespace plitvane::cli
