#pragma once

#include <QFont>
#include <map>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "ui/form_description.h"

class QScreen;
class QWidget;

namespace plitvane {
class NameCollation;
}

namespace plitvane::ui {

class AlignedLayout;

/// The controls that a form description made, by name ("" for the content area), and the
/// aligned layout of every container, parents first.
struct BuiltForm {
    std::map<std::string, QWidget*> controls;
    std::vector<std::pair<QWidget*, AlignedLayout*>> layouts;

    /// The layout of a container of the form.
    AlignedLayout* layoutOf(const QWidget* container) const;
    /// Lays out every container now, parents first, also those not shown yet.
    void layOutAll() const;
};

/// A design font where this system has it, else the nearest sans-serif font with Cyrillic.
QFont designFont(const QString& designFamily, int pixels);

/// The window's own font at `pixels` high.
QFont windowFont(int pixels);

/// How much larger than at 96 dots per inch the design is drawn on `screen`: in proportion to
/// the screen's resolution, not to a stand-in font's own height, which would shrink the design
/// for a font that is merely drawn a little smaller.
double designScaleOn(const QScreen* screen);

/// Makes the controls of a form description, each with its kind, text, style and tool tip,
/// placed by aligned layouts at the design's size times the screen's scale.
class FormBuilder {
  public:
    /// Lists and trees sort by `collation`, which must outlive the controls; text that keeps
    /// the window's font takes `windowFont`.
    FormBuilder(double scale, QFont windowFont, const NameCollation& collation);

    /// Builds `description` on `content`.
    BuiltForm build(QWidget* content, std::span<const ControlDescription> description) const;

    /// Design pixels at this builder's scale.
    int scaled(int designPixels) const;

  private:
    QWidget* createControl(const ControlDescription& description, QWidget* container,
                           const BuiltForm& form) const;
    void applyTextStyle(QWidget* widget, TextStyle style) const;

    double m_scale;
    QFont m_windowFont;
    const NameCollation& m_collation;
};

}  // namespace plitvane::ui
