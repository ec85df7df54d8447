#include "cli/dry_run.h"

#include "names/name_escape.h"
#include "platform/console.h"

namespace plitvane::cli {

namespace {

// Lines are written some hundreds at a time: a write of each would cost a call into the C
// runtime a file.
constexpr std::size_t kLinesBytes = 64 * 1024;

// NUL-separated names are for programs: their bytes as they are, whatever the console.
void writeLines(std::FILE* out, const std::string& lines, bool nullSeparated) {
    if (nullSeparated) {
        writeBytes(out, lines);
    } else {
        writeText(out, lines);
    }
}

}  // namespace

// The lines are made in one buffer: a long plan makes no string of its own per field.
void printPlan(std::FILE* out, const RunPlan& plan, std::span<const std::string_view> listed,
               bool nullSeparated) {
    std::string lines;
    lines.reserve(kLinesBytes + 1024);
    for (std::size_t i = 0; i < plan.files.size(); ++i) {
        const PlannedFile& file = plan.files[i];
        const std::string_view state = planStateName(file.state);
        if (nullSeparated) {
            for (const std::string_view field : {listed[i], plan.newName(i), state}) {
                lines += field;
                lines += '\0';
            }
        } else {
            appendEscapedName(lines, listed[i]);
            lines += '\t';
            appendEscapedName(lines, plan.newName(i));
            lines += '\t';
            lines += state;
            lines += '\n';
        }
        if (lines.size() >= kLinesBytes) {
            writeLines(out, lines, nullSeparated);
            lines.clear();
        }
    }
    if (!lines.empty()) {
        writeLines(out, lines, nullSeparated);
    }
}

}  // namespace plitvane::cli
