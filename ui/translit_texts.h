#pragma once

#include <QString>

#include "names/compose_new_name.h"

namespace plitvane::ui {

/// The scheme's name as the window shows it.
QString schemeTitle(SchemeId scheme);

/// The style's name as the window shows it: "через дефис" or "как в имени".
QString styleTitle(TranslitStyle style);

/// The choice in a few words ("ICAO Doc 9303 (загранпаспорт), как в имени"); empty for the
/// defaults, which need none.
QString choiceNote(TranslitChoice choice);

/// What shaped a run's names, in words: "транслитерация (ICAO Doc 9303 …, как в имени),
/// нумерация".
QString actionsNote(const NameOptions& options);

/// The same in fewer words, for a line with little room: "ICAO 9303, как в имени".
QString shortChoiceNote(TranslitChoice choice);

/// The transliteration checkbox's tooltip: its example under the choice. The defaults give the
/// window's own example, "Красивая картинка.jpg > krasivaya-kartinka.jpg".
QString translitTooltip(TranslitChoice choice);

}  // namespace plitvane::ui
