#include "ui/translit_texts.h"

#include <QCoreApplication>
#include <QStringList>
#include <string>

#include "ui/window_language.h"

namespace plitvane::ui {

namespace {

QString tr(const char* text) {
    return QCoreApplication::translate("plitvane::ui::Translit", text);
}

}  // namespace

QString schemeTitle(SchemeId scheme) {
    return QString::fromUtf8(windowCatalogue().tr(describeScheme(scheme).title));
}

QString styleTitle(TranslitStyle style) {
    return style == TranslitStyle::Name ? tr("как в имени") : tr("через дефис");
}

QString choiceNote(TranslitChoice choice) {
    if (choice == TranslitChoice{}) {
        return {};
    }
    return schemeTitle(choice.scheme) + QStringLiteral(", ") + styleTitle(choice.style);
}

QString shortChoiceNote(TranslitChoice choice) {
    if (choice == TranslitChoice{}) {
        return {};
    }
    QString note =
        QString::fromUtf8(windowCatalogue().tr(describeScheme(choice.scheme).shortTitle));
    if (choice.style != TranslitStyle::Slug) {
        note += QStringLiteral(", ") + styleTitle(choice.style);
    }
    return note;
}

QString actionsNote(const NameOptions& options) {
    QStringList actions;
    if (options.transliteration) {
        const QString note = choiceNote(options.translit);
        actions << (note.isEmpty() ? tr("транслитерация") : tr("транслитерация (%1)").arg(note));
    }
    if (options.numbering) {
        actions << tr("нумерация");
    }
    return actions.join(QStringLiteral(", "));
}

QString translitTooltip(TranslitChoice choice) {
    const std::string example = "Красивая картинка";
    QString tip = QString::fromStdString(example) + QStringLiteral(".jpg > ") +
                  QString::fromStdString(Translit(example, choice)) + QStringLiteral(".jpg");
    if (const QString note = choiceNote(choice); !note.isEmpty()) {
        tip += QStringLiteral(" (") + note + QLatin1Char(')');
    }
    return tip;
}

}  // namespace plitvane::ui
