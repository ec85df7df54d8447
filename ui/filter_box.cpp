#include "ui/filter_box.h"

#include <QComboBox>
#include <QLineEdit>
#include <QStringList>

#include <utility>
#include <vector>

#include "ui/file_filters.h"

namespace plitvane::ui {

namespace {

constexpr int kMinimumCharacters = 8;

// The descriptions and mask strings of a filter string "description|mask|...".
std::vector<std::pair<QString, QString>> filterEntries(const QString& filter) {
    const QStringList pieces = filter.split(QLatin1Char('|'));
    std::vector<std::pair<QString, QString>> entries;
    for (qsizetype i = 0; i + 1 < pieces.size(); i += 2) {
        entries.emplace_back(pieces[i], pieces[i + 1]);
    }
    return entries;
}

}  // namespace

FilterBox::FilterBox(QComboBox& box) : QObject(&box), m_box(box) {
    for (const auto& [description, mask] : filterEntries(QString::fromUtf8(kFileFilter))) {
        box.addItem(description, mask);
    }
    box.setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    box.setMinimumContentsLength(kMinimumCharacters);
    box.setEditable(true);
    box.setInsertPolicy(QComboBox::NoInsert);
    auto pick = [this](int index) { emit masksChosen(m_box.itemData(index).toString()); };
    connect(&box, &QComboBox::currentIndexChanged, this, pick);
    connect(&box, &QComboBox::activated, this, pick);
    connect(box.lineEdit(), &QLineEdit::textEdited, this, &FilterBox::checkTyped);
    connect(box.lineEdit(), &QLineEdit::editingFinished, this, &FilterBox::onTyped);
}

void FilterBox::show(const QString& masks) {
    if (const int entry = m_box.findData(masks); entry >= 0) {
        m_box.setCurrentIndex(entry);
    } else if (!masks.isEmpty() && typedMasksProblem(masks).isEmpty()) {
        m_box.setEditText(masks);
        emit masksChosen(masks);
    }
}

// A mask string that cannot be used shows red, with the reason in its tooltip. An empty field
// is no problem: it means all files.
bool FilterBox::checkTyped(const QString& text) {
    const bool fine = m_box.findText(text) >= 0 || text.trimmed().isEmpty();
    const QString problem = fine ? QString() : typedMasksProblem(text);
    QPalette palette = m_box.lineEdit()->palette();
    palette.setColor(QPalette::Text,
                     problem.isEmpty() ? m_box.palette().color(QPalette::Text) : QColor(Qt::red));
    m_box.lineEdit()->setPalette(palette);
    m_box.setToolTip(problem);
    return problem.isEmpty();
}

// A description of the list stands for its masks; an empty field for all files, which it then
// shows; anything else is masks typed by hand.
void FilterBox::onTyped() {
    const QString text = m_box.currentText();
    if (text.trimmed().isEmpty()) {
        checkTyped(text);
        const int all = m_box.findData(QStringLiteral("*.*"));
        m_box.setCurrentIndex(all);
        m_box.setEditText(m_box.itemText(all));
        emit masksChosen(m_box.itemData(all).toString());
    } else if (const int entry = m_box.findText(text); entry >= 0) {
        emit masksChosen(m_box.itemData(entry).toString());
    } else if (checkTyped(text)) {
        emit masksChosen(text.trimmed());
    }
}

}  // namespace plitvane::ui
