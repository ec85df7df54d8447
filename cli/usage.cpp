#include "cli/usage.h"

namespace plitvane::cli {

void printUsage(std::FILE* out) {
    std::fputs(
        "Usage: plitvane-cli translit [TEXT...]\n"
        "       plitvane-cli --help | --version\n"
        "\n"
        "Batch renamer for Cyrillic file names.\n"
        "\n"
        "Commands:\n"
        "  translit [TEXT...]  print the transliteration of each TEXT on its own line;\n"
        "                      with no TEXT, of each line of standard input\n"
        "                      (put -- before a TEXT that begins with \"-\")\n"
        "\n"
        "Options:\n"
        "  --help              show this help and exit\n"
        "  --version           show the version and exit\n",
        out);
}

int usageError(const char* message, const char* detail) {
    if (detail != nullptr) {
        std::fprintf(stderr, "plitvane-cli: %s: %s\n", message, detail);
    } else {
        std::fprintf(stderr, "plitvane-cli: %s\n", message);
    }
    printUsage(stderr);
    return kExitUsage;
}

}  // namespace plitvane::cli
