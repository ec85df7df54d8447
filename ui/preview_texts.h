#pragma once

#include <QString>
#include <string>
#include <vector>

#include "core/plan/run_plan.h"
#include "core/run/window_port.h"

namespace plitvane::ui {

/// The sign that a preview row shows before a new name: none for ok, "?" where the run will
/// ask, "✗" for a failure found before the start, "–" where the file is passed over.
QString stateSign(PlanState state);

/// What a preview row's tooltip says of a state that is not ok, in the run's own words.
QString stateTooltip(const RunPlan& plan, const std::vector<std::string>& listed, std::size_t file);

/// "будет переименовано 96 · спросит 2 · конфликтов 1 · пропущено 1".
QString previewCounts(const RunPlan& plan, ActionMode mode);

/// "96 · ?2 · ✗1 · –1": the same counts by the rows' signs, where the words do not fit.
QString shortPreviewCounts(const RunPlan& plan);

}  // namespace plitvane::ui
