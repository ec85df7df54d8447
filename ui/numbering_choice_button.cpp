#include "ui/numbering_choice_button.h"

#include <QActionGroup>
#include <QComboBox>
#include <QCoreApplication>
#include <QFormLayout>
#include <QMenu>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStringList>
#include <QWidgetAction>

namespace plitvane::ui {

namespace {

QString tr(const char* text) {
    return QCoreApplication::translate("plitvane::ui::NumberingChoiceButton", text);
}

QString orderTitle(ListOrder order) {
    switch (order) {
        case ListOrder::Name:
            return tr("по имени");
        case ListOrder::Modified:
            return tr("по дате изменения");
        case ListOrder::Size:
            return tr("по размеру");
        case ListOrder::Taken:
            return tr("по дате съёмки");
    }
    return {};
}

constexpr int kLargestNumber = 999'999'999;

}  // namespace

QString numberingNote(const NumberingChoice& choice) {
    const NumberingChoice defaults;
    QStringList parts;
    if (choice.order != defaults.order || choice.reverse) {
        parts << orderTitle(choice.order) +
                     (choice.reverse ? tr(", в обратном порядке") : QString());
    }
    if (choice.start != defaults.start) {
        parts << tr("с %1").arg(choice.start);
    }
    if (choice.step != defaults.step) {
        parts << tr("шаг %1").arg(choice.step);
    }
    if (choice.width != defaults.width) {
        parts << tr("цифр: %1").arg(choice.width);
    }
    return parts.join(QStringLiteral(", "));
}

NumberingChoiceButton::NumberingChoiceButton(QWidget* parent)
    : ChoiceMenuButton(parent, "NumberingChoiceButton", tr("Порядок и номера")),
      m_orders(new QActionGroup(this)) {
    QMenu* menu = &choiceMenu();
    menu->addSection(tr("Порядок списка"));
    for (const ListOrder order :
         {ListOrder::Name, ListOrder::Modified, ListOrder::Taken, ListOrder::Size}) {
        addEntry(*m_orders, orderTitle(order), static_cast<int>(order), [this, order] {
            NumberingChoice choice = m_choice;
            choice.order = order;
            choose(choice);
        });
    }
    m_reverse = menu->addAction(tr("в обратном порядке"));
    m_reverse->setCheckable(true);
    connect(m_reverse, &QAction::toggled, this, [this](bool on) {
        NumberingChoice choice = m_choice;
        choice.reverse = on;
        choose(choice);
    });

    menu->addSection(tr("Номера"));
    auto* numbers = new QWidget(menu);
    auto* form = new QFormLayout(numbers);
    form->setContentsMargins(8, 2, 8, 2);
    m_start = new QSpinBox(numbers);
    m_start->setObjectName("NumberStartSpinBox");
    m_start->setRange(0, kLargestNumber);
    m_step = new QSpinBox(numbers);
    m_step->setObjectName("NumberStepSpinBox");
    m_step->setRange(1, kLargestNumber);
    m_width = new QComboBox(numbers);
    m_width->setObjectName("NumberWidthComboBox");
    m_width->addItem(tr("по числу файлов"), 0);
    for (int width = 1; width <= kMaxNumberWidth; ++width) {
        m_width->addItem(QString::number(width), width);
    }
    form->addRow(tr("первый номер"), m_start);
    form->addRow(tr("шаг"), m_step);
    form->addRow(tr("цифр"), m_width);
    auto* holder = new QWidgetAction(menu);
    holder->setDefaultWidget(numbers);
    menu->addAction(holder);
    connect(m_start, &QSpinBox::valueChanged, this, [this](int value) {
        NumberingChoice choice = m_choice;
        choice.start = value;
        choose(choice);
    });
    connect(m_step, &QSpinBox::valueChanged, this, [this](int value) {
        NumberingChoice choice = m_choice;
        choice.step = value;
        choose(choice);
    });
    connect(m_width, &QComboBox::currentIndexChanged, this, [this](int index) {
        NumberingChoice choice = m_choice;
        choice.width = m_width->itemData(index).toInt();
        choose(choice);
    });
    addDefaultsEntry([this] { choose({}); });
    setChoice({});
}

void NumberingChoiceButton::setChoice(NumberingChoice choice) {
    m_choice = choice;
    checkEntry(*m_orders, static_cast<int>(choice.order));
    const QSignalBlocker reverse(m_reverse);
    const QSignalBlocker start(m_start);
    const QSignalBlocker step(m_step);
    const QSignalBlocker width(m_width);
    m_reverse->setChecked(choice.reverse);
    m_start->setValue(static_cast<int>(choice.start));
    m_step->setValue(static_cast<int>(choice.step));
    m_width->setCurrentIndex(std::max(0, m_width->findData(choice.width)));
    const QString note = numberingNote(choice);
    setToolTip(tr("Порядок и номера: %1").arg(note.isEmpty() ? tr("по умолчанию") : note));
}

// The menu and its fields follow the choice kept, changed or not.
void NumberingChoiceButton::choose(NumberingChoice choice) {
    const bool changed = choice != m_choice;
    setChoice(choice);
    if (changed) {
        emit choiceChanged();
    }
}

}  // namespace plitvane::ui
