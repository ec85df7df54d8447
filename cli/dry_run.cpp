#include "cli/dry_run.h"

#include "names/name_escape.h"
#include "platform/console.h"

namespace plitvane::cli {

namespace {

void printField(std::FILE* out, std::string_view text, char end) {
    writeText(out, std::string(text) + end);
}

}  // namespace

void printPlan(std::FILE* out, const RunPlan& plan, std::span<const std::string_view> listed,
               bool nullSeparated) {
    for (std::size_t i = 0; i < plan.files.size(); ++i) {
        const PlannedFile& file = plan.files[i];
        const char* state = planStateName(file.state);
        if (nullSeparated) {
            printField(out, listed[i], '\0');
            printField(out, plan.newName(i), '\0');
            printField(out, state, '\0');
        } else {
            printField(out, escapeName(listed[i]), '\t');
            printField(out, escapeName(plan.newName(i)), '\t');
            printField(out, state, '\n');
        }
    }
}

}  // namespace plitvane::cli
