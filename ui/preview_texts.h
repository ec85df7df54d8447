#pragma once

#include <QString>
#include <string>
#include <vector>

#include "core/plan/run_plan.h"
#include "core/run/batch_report.h"
#include "core/run/window_port.h"

namespace plitvane::ui {

/// The sign that a preview row shows before a new name: none for ok, "?" where the run will
/// ask, "✗" for a failure found before the start, "–" where the file is passed over.
QString stateSign(PlanState state);

/// What a preview row's tooltip says of a state that is not ok, in the run's own words.
QString stateTooltip(const RunPlan& plan, const std::vector<std::string>& listed, std::size_t file);

/// The scheme and style that made the plan's names where they are not the defaults
/// ("ICAO Doc 9303 (загранпаспорт), как в имени"); empty where the defaults or no
/// transliteration did.
QString translitNote(const RunPlan& plan);

/// The line under a preview, in three lengths: the window shows the longest that fits.
struct PreviewLine {
    QString full;  // "будет переименовано 96 · спросит 2 · конфликтов 1 · пропущено 1"
    QString compact;  // the same without the counts that are 0: "будет перемещено 96"
    QString signs;    // by the rows' signs: "96 · ?2 · ✗1 · –1"
};

/// The line for `plan` of a run of `kind`; `justProcessed` where the list shows the result of
/// the run just made, which the same choices would process again; `undated`: the files that
/// the order by date taken found no date in.
PreviewLine previewLine(const RunPlan& plan, RunKind kind, bool justProcessed, std::size_t undated);

}  // namespace plitvane::ui
