#include "core/run/batch_texts.h"

#include <algorithm>
#include <system_error>

#include "names/name_text.h"

namespace plitvane {

namespace {

struct KindWords {
    const char* verb;
    const char* heading;
    const char* noun;
    const char* future;
};

KindWords wordsOf(RunKind kind) {
    switch (kind) {
        case RunKind::Rename:
            return {"Переименовать", "Переименование", "переименование", "будет переименовано"};
        case RunKind::Move:
            return {"Переместить", "Перемещение", "перемещение", "будет перемещено"};
        case RunKind::Copy:
            return {"Скопировать", "Копирование", "копирование", "будет скопировано"};
    }
    return {"", "", "", ""};
}

// " в «Фото»" for a run in its own folder, " из «Фото» в «Копии»" for one into another folder.
std::string foldersText(RunKind kind, std::string_view sourceFolder,
                        std::string_view targetFolder) {
    if (kind == RunKind::Rename || sourceFolder == targetFolder) {
        return " в " + quotedFolderName(sourceFolder);
    }
    return " из " + quotedFolderName(sourceFolder) + " в " + quotedFolderName(targetFolder);
}

}  // namespace

std::string quotedFolderName(std::string_view folder) {
    std::string_view trimmed = folder;
    while (trimmed.size() > 1 && (trimmed.back() == '/' || trimmed.back() == '\\')) {
        trimmed.remove_suffix(1);
    }
    const std::size_t cut = trimmed.find_last_of("/\\");
    std::string_view part = cut == std::string_view::npos ? trimmed : trimmed.substr(cut + 1);
    // A root ("/", "C:\\") has no last part of its own: it is named as it is written.
    if (part.empty() || part.ends_with(':')) {
        part = folder;
    }
    return "«" + nameToDisplayUtf8(part) + "»";
}

std::string_view kindNoun(RunKind kind) {
    return wordsOf(kind).noun;
}

std::string_view kindFuture(RunKind kind) {
    return wordsOf(kind).future;
}

std::string runSummary(RunKind kind, std::int64_t changing, std::int64_t listed,
                       std::string_view sourceFolder, std::string_view targetFolder) {
    if (listed == 0) {
        return "В списке нет файлов: ничего не будет сделано.";
    }
    if (changing == 0) {
        return "Ни один файл не изменится: ничего не будет сделано.";
    }
    std::string text =
        std::string(wordsOf(kind).verb) + " " + groupedNumber(changing) + " " + filesWord(changing);
    if (changing < listed) {
        text += " (из " + groupedNumber(listed) + " в списке)";
    }
    return text + foldersText(kind, sourceFolder, targetFolder);
}

std::string startQuestion(std::string_view summary) {
    return std::string(kStartQuestionText) + std::string(summary) + "\r";
}

std::string runHeading(const BatchReport& report) {
    return wordsOf(report.kind).heading +
           foldersText(report.kind, report.sourceFolder, report.targetFolder);
}

std::string progressCaption(std::int64_t position, std::int64_t count) {
    return std::to_string(position) + " из " + std::to_string(count);
}

std::string overwriteQuestion(std::string_view newName) {
    return "Файлов " + nameToDisplayUtf8(newName) + " существует. Перезаписать?\r";
}

// The heading first, then the counts, then what else the run has to tell, then the files not
// done.
std::string completionText(const BatchReport& report, std::string_view undoHint) {
    std::string text(report.stopped ? kStoppedText : kCompletionText);
    text += "\r" + runHeading(report) + "\r" + countsText(report) + ".\r";
    if (report.staleTemporariesRemoved > 0) {
        text += "\r" + staleTemporariesText(report.staleTemporariesRemoved) + "\r";
    }
    if (const std::string replaced = replacedText(report); !replaced.empty()) {
        text += "\r" + replaced + "\r";
    }
    if (report.journalError) {
        text += "\r" + journalUnfinishedText(report) + "\r";
    }
    if (!undoHint.empty()) {
        text += "\r";
        text += undoHint;
    }
    // The files that a stop held back are counted above, not listed: they share one reason.
    const bool listsAny =
        std::any_of(report.notDone.begin(), report.notDone.end(),
                    [](const FileNote& note) { return note.outcome != FileOutcome::Stopped; });
    if (!listsAny) {
        return text;
    }
    text += kDetailsMark;
    const char* separator = "";
    for (const bool failures : {true, false}) {
        for (const FileNote& note : report.notDone) {
            if (note.outcome == FileOutcome::Stopped || isFailure(note.outcome) != failures) {
                continue;
            }
            text += separator + noteLine(note, nameToDisplayUtf8);
            separator = "\r";
        }
    }
    return text;
}

std::string notBegunText(std::int64_t count) {
    return "Не начато " + groupedNumber(count) + " " + filesWord(count) + ": обработка остановлена";
}

std::string groupedNumber(std::int64_t number) {
    std::string digits = std::to_string(number);
    // A no-break space between groups of three, so that a number never breaks at a line end.
    for (auto at = static_cast<std::ptrdiff_t>(digits.size()) - 3; at > 0; at -= 3) {
        digits.insert(static_cast<std::size_t>(at), "\u00a0");
    }
    return digits;
}

std::string filesWord(std::int64_t count) {
    const std::int64_t lastTwo = count % 100;
    const std::int64_t last = count % 10;
    if (lastTwo >= 11 && lastTwo <= 14) {
        return "файлов";
    }
    if (last == 1) {
        return "файл";
    }
    return last >= 2 && last <= 4 ? "файла" : "файлов";
}

bool genitiveIsSingular(std::int64_t count) {
    return count % 10 == 1 && count % 100 != 11;
}

std::string noteLine(const FileNote& note, std::string (*show)(std::string_view name)) {
    return show(note.listedName) + " → " + show(note.newName) + ": " + noteReason(note, show);
}

std::string noteReason(const FileNote& note, std::string (*show)(std::string_view name)) {
    switch (note.outcome) {
        case FileOutcome::Done:
            return "готово";
        case FileOutcome::Unchanged:
            if (!note.replacedBy.empty()) {
                return "заменён файлом " + show(note.replacedBy) +
                       (note.keptIn == KeptPlace::Trash
                            ? " и отправлен в корзину"
                            : " и сохранён в скрытой папке рядом с этим именем");
            }
            return "имя не меняется";
        case FileOutcome::EmptyName:
            return "новое имя пустое";
        case FileOutcome::HiddenName:
            return "новое имя начинается с точки, файл стал бы скрытым";
        case FileOutcome::Declined:
            return "файл с этим именем не заменён, по ответу";
        case FileOutcome::Collision:
            return "имя уже занято файлом " + show(note.otherName) + " этой обработки";
        case FileOutcome::Folder:
            return "на месте нового имени стоит папка";
        case FileOutcome::TooLong:
            return "новое имя длиннее, чем допускает файловая система";
        case FileOutcome::InvalidName:
            return "такое имя файла недопустимо в Windows";
        case FileOutcome::Unwritable:
            return "в папке назначения нельзя создавать файлы: " + errorText(note.error);
        case FileOutcome::SourceUnwritable:
            return "из исходной папки нельзя убирать файлы: " + errorText(note.error);
        case FileOutcome::SameFile:
            return "уже другое имя этого же файла";
        case FileOutcome::LinkToTarget:
            return "это ссылка на файл с новым именем";
        case FileOutcome::NotRegular:
            return "не обычный файл";
        case FileOutcome::Changed:
            return "файл изменился во время копирования; копия не сохранена";
        case FileOutcome::Stopped:
            return "не обработан: обработка остановлена";
        case FileOutcome::Failed:
            if (!note.trashedAs.empty()) {
                return errorText(note.error) + "; файл, стоявший под новым именем, " +
                       (note.keptIn == KeptPlace::Trash ? "остался в корзине: "
                                                        : "остался скрытым: ") +
                       show(note.trashedAs);
            }
            return errorText(note.error);
        case FileOutcome::NotAttempted:
            return "не обработан после ошибки: " + errorText(note.error);
        case FileOutcome::TrashFailed:
            return std::string(note.keptIn == KeptPlace::Trash
                                   ? "файл с новым именем не удалось отправить в корзину ("
                                   : "файл с новым именем не удалось сохранить (") +
                   errorText(note.error) + "); он не заменён";
        case FileOutcome::JournalFailed:
            return "не обработан: журнал: " + errorText(note.error);
    }
    return errorText(note.error);
}

std::string staleTemporariesText(int count) {
    return "Удалено временных файлов, оставшихся от прерванной обработки: " +
           std::to_string(count) + ".";
}

std::string replacedText(const BatchReport& report) {
    std::string text;
    if (report.trashed > 0) {
        text +=
            report.keptIn == KeptPlace::Trash
                ? "Заменённых файлов отправлено в корзину: " + std::to_string(report.trashed) + "."
                : "Заменённые файлы сохранены в скрытых папках рядом с новыми именами "
                  "(.plitvane-kept-…), "
                  "отмена вернёт их: " +
                      std::to_string(report.trashed) + ".";
    }
    if (!report.replacedForGood.empty()) {
        text += (text.empty() ? "" : "\r");
        text += "Заменено без возможности вернуть (корзины там нет): " +
                std::to_string(report.replacedForGood.size()) + ":";
        std::size_t named = 0;
        for (const std::string& name : report.replacedForGood) {
            if (named++ == kFailuresNamed) {
                text += "\r…";
                break;
            }
            text += "\r" + nameToDisplayUtf8(name);
        }
    }
    return text;
}

std::string journalUnfinishedText(const BatchReport& report) {
    std::string text = "Журнал обработки в папке " + nameToDisplayUtf8(report.journalFolder) +
                       " не дописан: " + errorText(report.journalError) + ".";
    if (report.journalMissing > 0) {
        text += " В нём может не хватать " + groupedNumber(report.journalMissing) + " " +
                (genitiveIsSingular(report.journalMissing) ? "обработанного файла"
                                                           : "обработанных файлов") +
                "; отмена найдёт их по именам.";
    }
    return text;
}

std::string folderUnrecordableText(const std::string& folder, std::error_code error) {
    return "Путь папки нельзя записать в журнал: " + nameToDisplayUtf8(folder) + ": " +
           errorText(error) + ". Без журнала обработку нельзя отменить; ничего не сделано.";
}

std::string journalUnavailableText(const std::string& folder, std::error_code error) {
    return "Не удалось начать журнал обработки в папке " + nameToDisplayUtf8(folder) + ": " +
           errorText(error) + ". Без журнала обработку нельзя отменить; ничего не сделано.";
}

std::string folderUnavailableText(const std::string& folder, std::error_code error) {
    return "Папка недоступна: " + nameToDisplayUtf8(folder) + ": " + errorText(error);
}

std::string countsText(const BatchReport& report) {
    std::string text = "Готово: " + std::to_string(report.done) +
                       ", пропущено: " + std::to_string(report.passedOver) +
                       ", ошибок: " + std::to_string(report.failed);
    if (report.stopped) {
        text += ", не начато: " + std::to_string(report.notBegun);
    }
    return text;
}

namespace {

struct ReasonRow {
    std::errc condition;
    const char* words;
};

// The reasons a run or a view meets most, in the interface's language; the system's own words
// for them are English on most Linux systems.
constexpr ReasonRow kReasons[] = {
    {std::errc::permission_denied, "Отказано в доступе"},
    {std::errc::operation_not_permitted, "Отказано в доступе"},
    {std::errc::no_such_file_or_directory, "Нет такого файла или папки"},
    {std::errc::not_a_directory, "Это не папка"},
    {std::errc::is_a_directory, "Это папка"},
    {std::errc::file_exists, "Файл уже существует"},
    {std::errc::read_only_file_system, "Файловая система только для чтения"},
    {std::errc::no_space_on_device, "Нет места на устройстве"},
    {std::errc::io_error, "Ошибка ввода-вывода"},
    {std::errc::too_many_files_open, "Слишком много открытых файлов"},
    {std::errc::too_many_files_open_in_system, "Слишком много открытых файлов"},
    {std::errc::filename_too_long, "Слишком длинное имя"},
    {std::errc::too_many_symbolic_link_levels, "Слишком много символических ссылок"},
    {std::errc::no_such_device, "Устройство отключено"},
    {std::errc::no_such_device_or_address, "Устройство отключено"},
    {std::errc::device_or_resource_busy, "Устройство или файл заняты"},
    {std::errc::directory_not_empty, "Папка не пуста"},
    {std::errc::cross_device_link, "Другое устройство"},
};

}  // namespace

std::string errorText(std::error_code error) {
    for (const ReasonRow& row : kReasons) {
        if (error == row.condition) {
            return row.words;
        }
    }
    return error.message();
}

}  // namespace plitvane
