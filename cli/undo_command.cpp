#include "cli/undo_command.h"

#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "cli/console_text.h"
#include "cli/output.h"
#include "cli/usage.h"
#include "core/run/batch_texts.h"
#include "core/undo/run_undo.h"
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

// The run to undo, or the exit status when there is none.
struct Choice {
    std::optional<ChosenRun> run;
    int exitStatus = 0;
};

// Chooses the run to undo and plans it. A run whose steps need nothing (one interrupted before
// it did anything) is marked undone on the way, except in a dry run, which changes nothing.
// Without an ID, journals that cannot be read are passed over.
Choice chooseRun(const UndoOptions& options, JournalStore& journals, FileFunctions& files) {
    Result<std::vector<std::string>> ids =
        options.id ? Result<std::vector<std::string>>({*options.id}) : journals.ids();
    for (const std::string& id : ids.valueOr({})) {
        Result<std::unique_ptr<JournalSink>> held = journals.reopen(id);
        if (held.error() == std::errc::device_or_resource_busy) {
            printErrorLine("plitvane-cli: run " + escapeName(id) + " is still going");
            return {std::nullopt, kExitUsage};
        }
        Result<Journal> journal = held ? journals.read(id) : Result<Journal>(held.error());
        if (!journal && !options.id) {
            continue;
        }
        if (!journal) {
            printError("no run " + id, journal.error());
            return {std::nullopt, kExitUsage};
        }
        if (fullyUndone(*journal)) {
            continue;
        }
        ChosenRun chosen{.plan = planUndo(std::move(*journal), files), .journal = std::move(*held)};
        if (chosen.plan.error) {
            printError(chosen.plan.unavailableFolder, chosen.plan.error);
            return {std::nullopt, kExitFailures};
        }
        if (hasWork(chosen.plan)) {
            return {std::move(chosen), 0};
        }
        if (!options.dryRun) {
            carryOutUndo(chosen.plan, files, chosen.journal.get());
        }
    }
    if (!ids) {
        printError(journals.folder(), ids.error());
    }
    printErrorLine(kNothingToUndoText);
    return {std::nullopt, kExitUsage};
}

// Asks as `run` asks to start; false when the answer is no, or there is no one to ask.
bool confirmed(const UndoOptions& options, const UndoPlan& plan, const InterruptWatch& interrupts) {
    if (options.yes) {
        return true;
    }
    Terminal terminal(&interrupts);
    if (!terminal.canAsk()) {
        printErrorLine(
            "plitvane-cli: no terminal to ask whether to undo; nothing was done "
            "(--yes undoes without asking)");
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
        printLine("Отмена остановлена.");
    }
    printLine(undoCountsText(report));
    for (const UndoNote& note : report.failures) {
        printLine(undoNoteLine(note, escapeName));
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
