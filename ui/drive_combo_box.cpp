/*
 * Keeps the volumes in the same order as the combo box's rows, so that a row number is an index
 * into m_volumes and back.
 */
#include "ui/drive_combo_box.h"

#include "names/name_text.h"
#include "ui/glyphs.h"

namespace plitvane::ui {

DriveComboBox::DriveComboBox(QWidget* parent) : QComboBox(parent) {
    setEditable(false);
    setIconSize(QSize(16, 11));
    // activated comes only from the user's choice, so showVolumeOf, which sets the index in code,
    // emits no volumePicked.
    connect(this, &QComboBox::activated, this, [this](int index) {
        if (index >= 0 && index < static_cast<int>(m_volumes.size())) {
            emit volumePicked(m_volumes[static_cast<std::size_t>(index)].mountPath);
        }
    });
}

void DriveComboBox::setVolumes(const std::vector<Volume>& volumes) {
    if (hasVolumes()) {
        return;
    }
    m_volumes = volumes;
    for (const Volume& volume : m_volumes) {
        addItem(QIcon(driveGlyph(volume.kind)),
                QString::fromStdString(nameToDisplayUtf8(volumeText(volume))));
    }
}

void DriveComboBox::showVolumeOf(const std::string& folder) {
    const Volume* volume = volumeOf(m_volumes, folder);
    // The distance from the start of m_volumes is the row: the third volume gives 2.
    setCurrentIndex(volume != nullptr ? static_cast<int>(volume - m_volumes.data()) : -1);
}

}  // namespace plitvane::ui
