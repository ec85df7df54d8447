#include "cli/output.h"

#include <cstdio>

#include "core/run/batch_texts.h"
#include "names/name_escape.h"

namespace plitvane::cli {

void printLine(std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fputc('\n', stdout);
}

void printError(std::string_view where, std::error_code why) {
    std::fprintf(stderr, "plitvane-cli: %s: %s\n", escapeName(where).c_str(),
                 errorText(why).c_str());
}

}  // namespace plitvane::cli
