#include "cli/dry_run.h"

#include <sys/stat.h>

#include <cstdio>
#include <unordered_set>

#include "batch/batch_run.h"
#include "names/compose_new_name.h"
#include "names/number_prefix.h"

namespace plitvane::cli {

namespace {

// The target folder as earlier files of the run would leave it.
class PlannedFolder {
  public:
    bool created(const std::string& name) const { return m_created.contains(name); }
    bool vacated(const std::string& name) const { return m_vacated.contains(name); }

    void place(const std::string& name) {
        m_created.insert(name);
        m_vacated.erase(name);
    }
    void vacate(const std::string& name) {
        m_vacated.insert(name);
        m_created.erase(name);
    }

  private:
    std::unordered_set<std::string> m_created;
    std::unordered_set<std::string> m_vacated;
};

bool sameFolder(const std::string& a, const std::string& b) {
    struct stat first;
    struct stat second;
    return stat(a.c_str(), &first) == 0 && stat(b.c_str(), &second) == 0 &&
           first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

void printLine(const std::string& listed, const std::string& newName, bool exists) {
    std::fwrite(listed.data(), 1, listed.size(), stdout);
    std::fputc('\t', stdout);
    std::fwrite(newName.data(), 1, newName.size(), stdout);
    if (exists) {
        std::fputs("\texists", stdout);
    }
    std::fputc('\n', stdout);
}

}  // namespace

void printDryRun(const RunOptions& options, const std::vector<std::string>& names,
                 FileFunctions& files) {
    const std::string target = options.destination.value_or(options.folder);
    files.openFolders(options.folder, target);
    const Transfer how = transferFor(options.mode);
    const bool movesWithinFolder = how == Transfer::Move && sameFolder(options.folder, target);
    const int width = NumberWidth(static_cast<std::int64_t>(names.size()));
    const NameOptions nameOptions{.numbering = options.numbers,
                                  .transliteration = options.translit};
    PlannedFolder planned;
    for (std::size_t i = 0; i < names.size(); ++i) {
        const std::string& listed = names[i];
        const std::string newName =
            ComposeNewName(listed, static_cast<std::int64_t>(i), width, nameOptions);
        if (newName.empty()) {
            printLine(listed, newName, false);
            continue;
        }
        bool exists = planned.created(newName);
        if (!exists && !planned.vacated(newName)) {
            const TargetState state = files.examineTarget(listed, newName);
            if (state.kind == TargetKind::ListedFile &&
                !renamesListedFileItself(how, listed, newName)) {
                printLine(listed, {}, false);
                continue;
            }
            exists = state.kind == TargetKind::File;
        }
        printLine(listed, newName, exists);
        if (movesWithinFolder) {
            planned.vacate(listed);
        }
        planned.place(newName);
    }
}

}  // namespace plitvane::cli
