#include "ui/message_dialog.h"

#include <QCloseEvent>
#include <QFontMetrics>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>

#include "core/run/batch_texts.h"

namespace plitvane::ui {

namespace {

struct ButtonRow {
    DialogButton button;
    const char* caption;  // "&" marks the access key
    DialogAnswer answer;
};

// The order in which the buttons stand, with their captions.
constexpr ButtonRow kButtonRows[] = {
    {DialogButton::Yes, "&Yes", DialogAnswer::Yes},
    {DialogButton::No, "&No", DialogAnswer::No},
    {DialogButton::OK, "OK", DialogAnswer::OK},
    {DialogButton::Cancel, "Cancel", DialogAnswer::Cancel},
    {DialogButton::NoToAll, "N&o to All", DialogAnswer::NoToAll},
    {DialogButton::YesToAll, "Yes to &All", DialogAnswer::YesToAll},
};

DialogAnswer escapeAnswer(DialogButtons buttons) {
    if (buttons.contains(DialogButton::Cancel)) {
        return DialogAnswer::Cancel;
    }
    return buttons.contains(DialogButton::No) ? DialogAnswer::No : DialogAnswer::OK;
}

// The lines that the details area shows at once.
constexpr int kDetailLines = 12;

// What a title bar takes beside its text: the close, maximize and minimize boxes, the margins.
constexpr int kTitleBarButtonsWidth = 120;

DialogButton defaultButton(DialogButtons buttons) {
    return buttons.contains(DialogButton::OK) ? DialogButton::OK : DialogButton::Yes;
}

}  // namespace

QString dialogText(const std::string& text) {
    QString shown = QString::fromStdString(text);
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // A line may break after a colon: a word joiner keeps a drive ("C:") with its path.
    static const QRegularExpression drive(QStringLiteral("\\b([A-Za-z]:)(?=\\\\)"));
    shown.replace(drive, QStringLiteral("\\1\u2060"));
    return shown;
}

MessageDialog::MessageDialog(QWidget* parent, const std::string& text, DialogKind kind,
                             DialogButtons buttons)
    : QDialog(parent), m_escapeAnswer(escapeAnswer(buttons)) {
    const bool information = kind == DialogKind::Information;
    setWindowTitle(information ? "Information" : "Confirm");
    setModal(true);
    if (parent != nullptr) {
        setFont(parent->font());  // a dialog is a window of its own: fonts do not pass to it
    }

    auto* icon = new QLabel(this);
    const QStyle::StandardPixmap pixmap =
        information ? QStyle::SP_MessageBoxInformation : QStyle::SP_MessageBoxQuestion;
    icon->setPixmap(style()->standardIcon(pixmap).pixmap(32, 32));
    icon->setAlignment(Qt::AlignTop);

    // A long list of files goes into a scrolling area of its own, below the text; a short one
    // stays in the text.
    const std::size_t mark = text.find(kDetailsMark);
    const QStringList details =
        mark == std::string::npos ? QStringList() : dialogText(text.substr(mark + 1)).split('\n');
    const bool apart = details.size() > static_cast<qsizetype>(kFailuresNamed);
    QString shown = dialogText(text.substr(0, mark));
    if (!details.isEmpty() && !apart) {
        shown += QLatin1Char('\n') + details.join(QLatin1Char('\n'));
    }
    auto* message = new QLabel(shown, this);
    message->setObjectName("MessageText");
    message->setWordWrap(true);
    message->setTextInteractionFlags(Qt::TextSelectableByMouse);
    const QScreen* screen = parent != nullptr ? parent->screen() : QGuiApplication::primaryScreen();
    message->setMaximumWidth(screen->geometry().width() / 2);

    auto* buttonRow = new QHBoxLayout;
    buttonRow->addStretch();
    for (const ButtonRow& row : kButtonRows) {
        if (!buttons.contains(row.button)) {
            continue;
        }
        auto* button = new QPushButton(row.caption, this);
        button->setAutoDefault(true);
        button->setDefault(row.button == defaultButton(buttons));
        connect(button, &QPushButton::clicked, this,
                [this, answer = row.answer] { finishWith(answer); });
        m_buttons.push_back(button);
        buttonRow->addWidget(button);
    }
    buttonRow->addStretch();

    auto* textColumn = new QVBoxLayout;
    textColumn->addWidget(message);
    if (apart) {
        textColumn->addWidget(createDetails(details, message->maximumWidth()));
    }
    auto* textRow = new QHBoxLayout;
    textRow->addWidget(icon);
    textRow->addLayout(textColumn, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(textRow);
    layout->addLayout(buttonRow);
    // At least as wide as its title as the window manager shows it, beside its buttons.
    const QString shownTitle = windowTitle() + " — " + QGuiApplication::applicationDisplayName();
    const int titleWidth =
        QFontMetrics(QGuiApplication::font()).horizontalAdvance(shownTitle) + kTitleBarButtonsWidth;
    layout->addItem(new QSpacerItem(titleWidth, 0, QSizePolicy::Fixed, QSizePolicy::Minimum));
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

// "Подробнее" over every line, scrolling, as wide as the text may be.
QWidget* MessageDialog::createDetails(const QStringList& lines, int width) {
    auto* box = new QGroupBox(tr("Подробнее"), this);
    auto* list = new QPlainTextEdit(box);
    list->setObjectName("MessageDetails");
    list->setReadOnly(true);
    list->setLineWrapMode(QPlainTextEdit::NoWrap);
    list->setPlainText(lines.join(QLatin1Char('\n')));
    const QFontMetrics metrics(font());
    list->setFixedSize(width, metrics.lineSpacing() * kDetailLines + 2 * list->frameWidth() +
                                  list->horizontalScrollBar()->sizeHint().height());
    auto* column = new QVBoxLayout(box);
    column->addWidget(list);
    return box;
}

DialogAnswer MessageDialog::ask() {
    adjustSize();
    const QRect screen =
        (parentWidget() != nullptr ? parentWidget()->screen() : QGuiApplication::primaryScreen())
            ->geometry();
    move(screen.center() - rect().center());
    exec();
    return m_answer;
}

void MessageDialog::finishWith(DialogAnswer answer) {
    m_answer = answer;
    done(0);
}

void MessageDialog::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        finishWith(m_escapeAnswer);
        return;
    }
    QDialog::keyPressEvent(event);
}

void MessageDialog::closeEvent(QCloseEvent* event) {
    m_answer = DialogAnswer::Cancel;
    QDialog::closeEvent(event);
}

}  // namespace plitvane::ui
