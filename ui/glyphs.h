#pragma once

#include <QPixmap>

#include "ui/volume_list.h"

namespace plitvane::ui {

/// The folder tree's glyphs, 16 × 15.
enum class FolderGlyph { Open, Current, Closed };

/// The drive selector's glyph for a kind of volume, 16 × 11.
QPixmap driveGlyph(VolumeKind kind);

QPixmap folderGlyph(FolderGlyph glyph);

}  // namespace plitvane::ui
