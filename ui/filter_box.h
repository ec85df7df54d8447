#pragma once

#include <QObject>
#include <QString>

class QComboBox;

namespace plitvane::ui {

/// The file-type filter under the file list: the filters of the design by their descriptions,
/// or masks typed by hand ("*.jpg; *.jpeg"), checked as they are typed (red, with the reason
/// in the tooltip) and taken on Enter or when the focus leaves. It follows the list's width, so
/// that a long description never holds the window wide.
class FilterBox : public QObject {
    Q_OBJECT

  public:
    /// Makes `box` (the form's selector, which lives as long as this) the filter.
    explicit FilterBox(QComboBox& box);

    /// Shows remembered masks: their entry where the filter lists them, else the masks as if
    /// typed, where they can be used; masksChosen follows for typed ones.
    void show(const QString& masks);

  signals:
    /// The masks that the list is to show from now on.
    void masksChosen(const QString& masks);

  private:
    bool checkTyped(const QString& text);
    void onTyped();

    QComboBox& m_box;
};

}  // namespace plitvane::ui
