#include "cli/usage.h"

namespace plitvane::cli {

void printUsage(std::FILE* out) {
    std::fputs(
        "Usage: plitvane-cli translit [TEXT...]\n"
        "       plitvane-cli run [--rename|--copy] [--translit] [--number] [--to DIR]\n"
        "                        [--filter MASKS] [--yes] [--overwrite ask|yes|no]\n"
        "                        [--on-collision report|suffix] [--dry-run [--null]] FOLDER\n"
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
        "  --on-collision RULE when files of the run would get one new name: report (default;\n"
        "                      the second and later ones fail) or suffix (they become\n"
        "                      NAME-2.EXT, NAME-3.EXT, ...)\n"
        "  --dry-run           touch nothing; print the plan, a line per listed file in list\n"
        "                      order: OLD, TAB, NEW, TAB, STATE, where STATE is one of\n"
        "                      ok unchanged empty hidden exists collision folder too-long;\n"
        "                      in names TAB, newline and backslash print as \\t \\n \\\\\n"
        "                      and other control bytes as \\xHH\n"
        "  -0, --null          with --dry-run: end each field with a NUL byte, names raw\n"
        "\n"
        "Exit status of run: 0 when every file was done, kept its name, or was passed over\n"
        "(an empty or hidden new name, or by your answer); 1 when any file failed (each is\n"
        "named with its reason); 2 when nothing was done: bad usage, incomplete choices, an\n"
        "unconfirmed start, a FOLDER or DIR that is missing or not a folder. The dry run\n"
        "exits 1 when its plan holds a failure (collision, folder, too-long).\n"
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
