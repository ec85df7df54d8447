#pragma once

#include <QComboBox>
#include <string>
#include <vector>

#include "ui/volume_list.h"

namespace plitvane::ui {

/// A drive selector: the mounted volumes, each with its glyph and text, in a list that cannot
/// be typed in.
class DriveComboBox : public QComboBox {
    Q_OBJECT

  public:
    explicit DriveComboBox(QWidget* parent);

    /// Fills the list once; later calls change nothing.
    void setVolumes(const std::vector<Volume>& volumes);
    bool hasVolumes() const { return count() > 0; }
    /// Selects the volume that holds the folder (none when no volume does).
    void showVolumeOf(const std::string& folder);

  signals:
    /// The user picked the volume mounted at this path.
    void volumePicked(const std::string& mountPath);

  private:
    std::vector<Volume> m_volumes;
};

}  // namespace plitvane::ui
