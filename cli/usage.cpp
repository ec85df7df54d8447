#include "cli/usage.h"

#include <string>

#include "cli/console_language.h"
#include "cli/output.h"
#include "platform/console.h"
#include "platform/system.h"

namespace plitvane::cli {

void printUsage(std::FILE* out) {
    // A block a message, so that a translation keeps to the help's paragraphs.
    constexpr std::string_view kBlocks[] = {
        marked("Usage: plitvane-cli translit [--scheme NAME] [--style slug|name] [TEXT...]\n"
               "       plitvane-cli run [-r|-c] [-T] [-N] [-t DIR] [-f MASKS] [-y]\n"
               "                        [--overwrite ask|yes|no] [--on-collision report|suffix]\n"
               "                        [--scheme NAME] [--style slug|name]\n"
               "                        [--order name|mtime|size|taken] [--reverse]\n"
               "                        [--start N] [--step N] [--width N] [-n [-0]] FOLDER\n"
               "       plitvane-cli schemes\n"
               "       plitvane-cli history [-l]\n"
               "       plitvane-cli undo [-n|--dry-run] [-y|--yes] [ID]\n"
               "       plitvane-cli -h | --help | -V | --version"),
        marked("Batch renamer for Cyrillic file names."),
        marked(
            "Commands:\n"
            "  translit [TEXT...]  print the transliteration of each TEXT on its own line;\n"
            "                      with no TEXT, of each line of standard input\n"
            "                      (put -- before a TEXT that begins with \"-\")\n"
            "  run FOLDER          rename or copy every listed file of FOLDER under its new name\n"
            "  schemes             list the transliteration schemes: NAME, TAB, the standard,\n"
            "                      TAB, an example\n"
            "  history             list the kept runs, newest first, a line each:\n"
            "                      ID START METHOD FOLDER TARGET DONE STATE (TAB between),\n"
            "                      STATE one of complete interrupted undone partly-undone\n"
            "                      running; -l adds ACTIONS, what shaped the names\n"
            "  undo [ID]           reverse run ID, or the newest run not undone yet, last file\n"
            "                      first: moved files go back, copies the run made go (if\n"
            "                      unchanged), replaced files come back from the trash; never\n"
            "                      replacing. -y starts without asking; -n prints\n"
            "                      CURRENT<TAB>BACK-TO<TAB>ACTION lines and touches nothing"),
        marked(
            "Options of run (anywhere around FOLDER; -- ends them):\n"
            "  -r, --rename        the method: move each file to its new name\n"
            "  -c, --copy          the method: copy each file under its new name\n"
            "  -T, --translit      transliterate: Russian Cyrillic to lower-case Latin slugs\n"
            "  -N, --number        number the files in list order: \"05 name.jpg\"\n"
            "  -t, --to DIR        put the results into DIR instead of FOLDER\n"
            "  -f, --filter MASKS  the files to take, as masks separated by \";\" (default *.*)\n"
            "  -y, --yes           start without asking\n"
            "  --overwrite POLICY  when a file that is not part of the run stands at a new name:\n"
            "                      ask (default; on a terminal, else no), yes (replace it) or\n"
            "                      no (pass over)\n"
            "  --on-collision RULE when files of the run would get one new name: report (default;\n"
            "                      the second and later ones fail) or suffix (they become\n"
            "                      NAME-2.EXT, NAME-3.EXT, ...)\n"
            "  -n, --dry-run       touch nothing; print the plan, a line per listed file in list\n"
            "                      order: OLD, TAB, NEW, TAB, STATE, where STATE is one of\n"
            "                      ok unchanged empty hidden exists collision folder too-long\n"
            "                      invalid unwritable too-wide (hidden: the new name would hide the\n"
            "                      file, on Linux by a leading dot; invalid: Windows refuses\n"
            "                      the name; unwritable: no file can be made in the target);\n"
            "                      in names TAB, newline and backslash print as \\t \\n \\\\\n"
            "                      and other control bytes as \\xHH\n"
            "  -0, --null          with --dry-run (only): end each field with a NUL byte, names\n"
            "                      raw\n"
            "  -h, --help          show this help and exit\n"
            "  -V, --version       show the version and exit"),
        marked(
            "How the new names are written (run; translit takes --scheme and --style):\n"
            "  --scheme NAME       the transliteration scheme: default (the program's own table),\n"
            "                      icao, gost-7.79-b, bgn-pcgn, scientific, ukrainian,\n"
            "                      belarusian (see plitvane-cli schemes)\n"
            "  --style STYLE       slug (default: lower case, letters, digits and hyphens) or\n"
            "                      name (the scheme's letters in the name's case; spaces,\n"
            "                      punctuation and what the scheme does not cover kept)\n"
            "  --order ORDER       the list's order, which numbering follows: name (default;\n"
            "                      the locale's order, numbers by value), mtime (the time of\n"
            "                      the last change), size, or taken (the date a photo was\n"
            "                      taken, from its EXIF header; one without it by mtime)\n"
            "  --reverse           turn the order round\n"
            "  --start N           the first number (default 1; 0 to 999999999)\n"
            "  --step N            the step between two numbers (default 1)\n"
            "  --width N           the number's digits, 1 to 9 (default: as many as the largest\n"
            "                      number has); a wider number is the plan's state too-wide"),
        marked(
            "Exit status of run: 0 when every file was done, kept its name, or was passed over\n"
            "(an empty or hidden new name, or by your answer); 1 when any file failed (each is\n"
            "named with its reason); 2 when nothing was done: bad usage, incomplete choices, an\n"
            "unconfirmed start, a FOLDER or DIR that is missing or not a folder. The dry run\n"
            "exits 1 when its plan holds a failure (collision, folder, too-long, invalid,\n"
            "unwritable, too-wide)."),
    };
    for (const std::string_view block : kBlocks) {
        writeText(out, std::string(tr(block)) + "\n\n");
    }
    const SystemHelp help = systemHelp();
    writeText(out, fillIn(tr("%1\n\nEvery run keeps a journal in %2 (the last 50 runs);\na file "
                             "replaced with consent %3.\nExit status of undo: 0 when all the run "
                             "did was reversed, 1 when anything\ncould not be (each named with "
                             "its reason), 2 when there is nothing to undo,\nthe run is still "
                             "going, or on bad usage.\n"),
                          {tr(help.stopping), help.journals, tr(help.replacedFiles)}));
}

void printVersion(std::FILE* out) {
    writeText(out, "plitvane-cli " PLITVANE_VERSION "\n");
}

int usageError(std::string_view message) {
    printErrorLine("plitvane-cli: " + std::string(message));
    printErrorLine(tr("Try 'plitvane-cli --help' for more information."));
    return kExitUsage;
}

}  // namespace plitvane::cli
