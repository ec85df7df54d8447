#include "core/undo/undo_texts.h"

#include "core/run/batch_texts.h"
#include "names/name_text.h"

namespace plitvane {

namespace {

std::string undoReason(const UndoNote& note) {
    switch (note.action) {
        case UndoAction::Missing:
            return "файл не найден ни под новым, ни под старым именем";
        case UndoAction::NameTaken:
            return "старое имя занято другим файлом";
        case UndoAction::Changed:
            return "копия изменилась после обработки; оставлена";
        case UndoAction::SameFile:
            return "старое имя — другая жёсткая ссылка на этот же файл; ничего не перемещено";
        case UndoAction::NotRestorable:
            return "заменённый файл не сохранялся: корзина была недоступна";
        case UndoAction::TrashGone:
            return "заменённого файла больше нет в корзине";
        case UndoAction::MoveBack:
        case UndoAction::RemoveCopy:
        case UndoAction::Restore:
        case UndoAction::Nothing:
            break;
    }
    return errorText(note.error);
}

}  // namespace

std::string undoQuestion(std::int64_t files, std::string_view id) {
    const std::string which = id.empty() ? "последнюю обработку" : "обработку " + std::string(id);
    return "Отменить " + which + " (" + std::to_string(files) + " файлов)?";
}

std::string undoNoteLine(const UndoNote& note, std::string (*show)(std::string_view name)) {
    std::string line = show(note.from);
    if (!note.to.empty()) {
        line += (line.empty() ? "" : " → ") + show(note.to);
    }
    return line + ": " + undoReason(note);
}

std::string undoCountsText(const UndoReport& report) {
    return "Отменено: " + std::to_string(report.reversed) +
           ", не удалось: " + std::to_string(report.failures.size());
}

std::string undoCompletionText(const UndoReport& report) {
    std::string text = report.stopped ? "\rОтмена остановлена.\r\r" : "\rОтмена закончена.\r\r";
    text += undoCountsText(report) + ".\r";
    std::size_t named = 0;
    for (const UndoNote& note : report.failures) {
        if (named++ == kFailuresNamed) {
            text += "\r…";
            break;
        }
        text += "\r" + undoNoteLine(note, nameToDisplayUtf8);
    }
    return text;
}

}  // namespace plitvane
