#pragma once

#include <cstdio>

#include "core/plan/run_plan.h"

namespace plitvane::cli {

/// Prints a run's plan, one line per listed file in list order: OLD, TAB, NEW, TAB, STATE,
/// newline, names escaped; or, with `nullSeparated`, each field ended by a NUL byte and the
/// names raw.
void printPlan(std::FILE* out, const RunPlan& plan, std::span<const std::string_view> listed,
               bool nullSeparated);

}  // namespace plitvane::cli
