#include "cli/dry_run.h"

#include "cli/name_escape.h"

namespace plitvane::cli {

namespace {

void printField(std::FILE* out, std::string_view text, char end) {
    std::fwrite(text.data(), 1, text.size(), out);
    std::fputc(end, out);
}

}  // namespace

const char* planStateWord(PlanState state) {
    switch (state) {
        case PlanState::Ok:
            return "ok";
        case PlanState::Unchanged:
            return "unchanged";
        case PlanState::Empty:
            return "empty";
        case PlanState::Hidden:
            return "hidden";
        case PlanState::Exists:
            return "exists";
        case PlanState::Collision:
            return "collision";
        case PlanState::Folder:
            return "folder";
        case PlanState::TooLong:
            return "too-long";
    }
    return "?";
}

void printPlan(std::FILE* out, const RunPlan& plan, std::span<const std::string_view> listed,
               bool nullSeparated) {
    for (std::size_t i = 0; i < plan.files.size(); ++i) {
        const PlannedFile& file = plan.files[i];
        const char* state = planStateWord(file.state);
        if (nullSeparated) {
            printField(out, listed[i], '\0');
            printField(out, file.newName, '\0');
            printField(out, state, '\0');
        } else {
            printField(out, escapeName(listed[i]), '\t');
            printField(out, escapeName(file.newName), '\t');
            printField(out, state, '\n');
        }
    }
}

}  // namespace plitvane::cli
