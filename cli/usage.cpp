#include "cli/usage.h"

namespace plitvane::cli {

void printUsage(std::FILE* out) {
    std::fputs(
        "Usage: plitvane-cli translit [TEXT...]\n"
        "       plitvane-cli run [--rename|--copy] [--translit] [--number] [--to DIR]\n"
        "                        [--filter MASKS] [--yes] [--overwrite ask|yes|no] [--dry-run]\n"
        "                        FOLDER\n"
        "       plitvane-cli --help | --version\n"
        "\n"
        "Batch renamer for Cyrillic file names.\n"
        "\n"
        "Commands:\n"
        "  translit [TEXT...]  print the transliteration of each TEXT on its own line;\n"
        "                      with no TEXT, of each line of standard input\n"
        "                      (put -- before a TEXT that begins with \"-\")\n"
        "  run FOLDER          rename or copy every listed file of FOLDER under its new name\n"
        "\n"
        "Options of run:\n"
        "  --rename, --copy    the method: move each file to its new name, or copy it\n"
        "  --translit          transliterate: Russian Cyrillic to lower-case Latin slugs\n"
        "  --number            number the files in list order: \"05 name.jpg\"\n"
        "  --to DIR            put the results into DIR instead of FOLDER\n"
        "  --filter MASKS      the files to take, as masks separated by \";\" (default *.*)\n"
        "  --yes               start without asking\n"
        "  --overwrite POLICY  when a file stands at a new name: ask (default; on a\n"
        "                      terminal, else no), yes (replace it) or no (pass over)\n"
        "  --dry-run           touch nothing; print each listed name, a TAB, its new name\n"
        "                      (empty when passed over) and a TAB and \"exists\" where a\n"
        "                      file already stands at the new name\n"
        "\n"
        "Exit status of run: 0 when every file went well, 1 when any failed, 2 when the\n"
        "choices are incomplete or the start was not confirmed (nothing is touched then).\n"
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
