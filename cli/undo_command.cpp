#include "cli/undo_command.h"

#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "cli/console_language.h"
#include "cli/console_text.h"
#include "cli/output.h"
#include "cli/usage.h"
#include "core/run/batch_texts.h"
#include "core/undo/run_undo.h"
#include "core/undo/undo_choice.h"
#include "core/undo/undo_texts.h"
#include "names/name_escape.h"
#include "platform/console.h"
#include "platform/interrupt_watch.h"
#include "platform/system.h"
#include "platform/terminal.h"

namespace plitvane::cli {

namespace {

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
            error = fillIn(tr("unknown option %1"), {arg});
            return std::nullopt;
        } else if (arg.empty()) {
            error = tr("an empty run ID");
            return std::nullopt;
        } else if (!options.id) {
            options.id = arg;
        } else {
            error = tr("undo takes one ID");
            return std::nullopt;
        }
    }
    return options;
}

void printPlan(const UndoPlan& plan) {
    for (const UndoItem& item : plan.items) {
        printLine(shownName(undoFrom(plan, item)) + '\t' + shownName(undoTo(plan, item)) + '\t' +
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

// The run to undo, or the exit status when there is none.
struct Choice {
    std::optional<ChosenRun> run;
    int exitStatus = 0;
};

Choice chooseRun(const UndoOptions& options, JournalStore& journals, FileFunctions& files) {
    UndoChoice choice = chooseRunToUndo(journals, files, options.id, options.dryRun);
    switch (choice.refusal) {
        case UndoRefusal::None:
            return {std::move(choice.run), 0};
        case UndoRefusal::StillGoing:
            printErrorLine(
                "plitvane-cli: " +
                fillIn(tr(choice.undoing ? marked("run %1 is being undone by another undo")
                                         : marked("run %1 is still going")),
                       {shownName(choice.id)}));
            return {std::nullopt, kExitUsage};
        case UndoRefusal::NoChangesLeft:
            if (options.dryRun) {
                printPlan(*choice.plan);
            }
            printErrorLine(noChangesLeftText(consoleCatalogue(), shownName(choice.id)));
            return {std::nullopt, 0};
        case UndoRefusal::NoSuchRun:
            printError(fillIn(tr("no run %1"), {choice.id}), choice.error);
            return {std::nullopt, kExitUsage};
        case UndoRefusal::FolderUnavailable:
            printError(choice.where, choice.error);
            return {std::nullopt, kExitFailures};
        case UndoRefusal::Stopped:
            printLine(tr(kUndoStoppedWhilePlanningText));
            return {std::nullopt, kExitFailures};
        case UndoRefusal::NothingToUndo:
            break;
    }
    if (choice.listError) {
        printError(journals.folder(), choice.listError);
    }
    printErrorLine(tr(kNothingToUndoText));
    return {std::nullopt, kExitUsage};
}

// Asks as `run` asks to start; false when the answer is no, or there is no one to ask.
bool confirmed(const UndoOptions& options, const UndoPlan& plan, const InterruptWatch& interrupts) {
    if (options.yes) {
        return true;
    }
    Terminal terminal(&interrupts);
    if (!terminal.canAsk()) {
        printErrorLine("plitvane-cli: " +
                       std::string(tr("no terminal to ask whether to undo; nothing was done "
                                      "(--yes undoes without asking)")));
        return false;
    }
    const std::string question = undoQuestion(consoleCatalogue(), doneCount(plan.journal),
                                              replacedToRestore(plan), plan.journal.header.id) +
                                 " [y/N] ";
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
        keepGoingWhenOutputCloses();
    }
    const InterruptWatch interrupts;
    const std::unique_ptr<JournalStore> store = makeJournalStore();
    JournalStore& journals = *store;
    const std::unique_ptr<FileFunctions> layer = makeFileLayer();
    FileFunctions& files = *layer;
    const Choice choice = chooseRun(*options, journals, files);
    if (!choice.run) {
        return choice.exitStatus;
    }
    const ChosenRun& chosen = *choice.run;
    if (options->dryRun) {
        printPlan(chosen.plan);
        return planHasFailure(chosen.plan) ? kExitFailures : 0;
    }
    if (!confirmed(*options, chosen.plan, interrupts)) {
        return interrupts.exitStatus() != 0 ? interrupts.exitStatus() : kExitUsage;
    }
    const UndoReport report =
        carryOutUndo(chosen.plan, files, chosen.journal.get(), &interrupts.stopRequested());
    if (report.stopped) {
        printLine(tr("Undo stopped."));
    }
    printLine(undoCountsText(consoleCatalogue(), report));
    for (const UndoNote& note : report.failures) {
        printLine(undoNoteLine(consoleCatalogue(), note, shownName));
    }
    if (report.journalError) {
        printError(journals.folder(), report.journalError);
    }
    if (interrupts.exitStatus() != 0) {
        return interrupts.exitStatus();
    }
    return report.failures.empty() && !report.journalError ? 0 : kExitFailures;
}

}  // namespace plitvane::cli
