#include "cli/output.h"

#include <cstdio>
#include <string>

#include "cli/console_language.h"

#include "core/run/batch_texts.h"
#include "names/name_escape.h"
#include "platform/console.h"

namespace plitvane::cli {

void printLine(std::string_view text) {
    writeText(stdout, std::string(text) + "\n");
}

void printErrorLine(std::string_view text) {
    writeText(stderr, std::string(text) + "\n");
}

void printError(std::string_view where, std::error_code why) {
    printErrorLine("plitvane-cli: " + shownName(where) + ": " + errorText(consoleCatalogue(), why));
}

}  // namespace plitvane::cli
