#include "cli/dry_run.h"

#include "names/name_escape.h"
#include "platform/console.h"

namespace plitvane::cli {

// Each file's line is made in one buffer and written at once: a long plan makes no string of
// its own per field.
void printPlan(std::FILE* out, const RunPlan& plan, std::span<const std::string_view> listed,
               bool nullSeparated) {
    std::string line;
    for (std::size_t i = 0; i < plan.files.size(); ++i) {
        const PlannedFile& file = plan.files[i];
        const std::string_view state = planStateName(file.state);
        line.clear();
        if (nullSeparated) {
            for (const std::string_view field : {listed[i], plan.newName(i), state}) {
                line += field;
                line += '\0';
            }
        } else {
            appendEscapedName(line, listed[i]);
            line += '\t';
            appendEscapedName(line, plan.newName(i));
            line += '\t';
            line += state;
            line += '\n';
        }
        // NUL-separated names are for programs: their bytes as they are, whatever the console.
        if (nullSeparated) {
            writeBytes(out, line);
        } else {
            writeText(out, line);
        }
    }
}

}  // namespace plitvane::cli
