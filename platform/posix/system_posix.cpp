#include "platform/system.h"

#include <unistd.h>

#include <cerrno>
#include <climits>

#include "core/messages/message_catalogue.h"
#include "core/undo/folder_journal_store.h"
#include "platform/folder_paths.h"
#include "platform/posix/file_functions_posix.h"
#include "platform/posix/journal_folder_posix.h"
#include "platform/posix/plain_io_posix.h"

namespace plitvane {

std::unique_ptr<FileFunctions> makeFileLayer() {
    return std::make_unique<PosixFileFunctions>();
}

std::unique_ptr<JournalStore> makeJournalStore() {
    return makeJournalStoreIn(PosixJournalFolder::pathFromEnvironment());
}

std::unique_ptr<JournalStore> makeJournalStoreIn(std::string folder) {
    return std::make_unique<FolderJournalStore>(
        std::make_unique<PosixJournalFolder>(std::move(folder)));
}

SystemHelp systemHelp() {
    return {.stopping = std::string(
                marked("Ctrl-C, SIGTERM and SIGHUP stop a run or an undo after its current file; "
                       "it then\nreports and exits with 130, 143 or 129.")),
            .journals = "$XDG_STATE_HOME/plitvane/runs",
            .replacedFiles = std::string(marked("goes to the trash first"))};
}

PathStyle systemPathStyle() {
    return PathStyle::Posix;
}

std::string currentFolder() {
    char buffer[PATH_MAX];
    return getcwd(buffer, sizeof buffer) != nullptr ? buffer : "/";
}

std::string startingFolder() {
    return currentFolder();
}

}  // namespace plitvane
