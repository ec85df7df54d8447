#pragma once

#include "core/undo/undo_texts.h"

namespace plitvane::ui {

/// Today and yesterday by the desktop's clock, for telling when a run went.
LocalDays localDays();

}  // namespace plitvane::ui
