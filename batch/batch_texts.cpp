/*
 * Turns a run's report, file names and error codes into the Russian texts shown to the user. Text
 * for the end of a run is built top down: completionText decides which paragraphs appear, noteLine
 * lays out one file, and noteReason picks the words for its outcome. Nothing is kept between
 * calls, so each text depends only on its arguments and the constants. Paragraphs are parted by
 * "\r".
 */
#include "batch/batch_texts.h"

#include <system_error>

#include "names/name_text.h"

namespace plitvane {

// The position counts from 1, since the run raises it before the call: the third of 12 files gives
// "3 из 12".
std::string progressCaption(std::int64_t position, std::int64_t count) {
    return std::to_string(position) + " из " + std::to_string(count);
}

std::string overwriteQuestion(std::string_view newName) {
    return "Файлов " + nameToDisplayUtf8(newName) + " существует. Перезаписать?\r";
}

std::string completionText(const BatchReport& report) {
    std::string text(kCompletionText);
    if (report.staleTemporariesRemoved > 0) {
        text += "\r" + staleTemporariesText(report.staleTemporariesRemoved) + "\r";
    }
    if (const std::string replaced = replacedText(report); !replaced.empty()) {
        text += "\r" + replaced + "\r";
    }
    // With every file done there is nothing to count or name, so the text ends here.
    if (report.notDone.empty()) {
        return text;
    }
    // A stop is always seen at a file that is then noted as not done, so the early return above
    // cannot hide this line.
    if (report.stopped) {
        text += "\rОбработка остановлена.";
    }
    text += "\r" + countsText(report) + ".\r";
    std::size_t named = 0;
    // Two passes share one count, so failures get the places first. Were the limit 3, two failures
    // and four files passed over would give both failures, then the first passed over.
    for (const bool failures : {true, false}) {
        for (const FileNote& note : report.notDone) {
            if (isFailure(note.outcome) == failures && named < kFailuresNamed) {
                text += "\r" + noteLine(note, nameToDisplayUtf8);
                ++named;
            }
        }
    }
    if (report.notDone.size() > kFailuresNamed) {
        text += "\r…";
    }
    return text;
}

std::string noteLine(const FileNote& note, std::string (*show)(std::string_view name)) {
    return show(note.listedName) + " → " + show(note.newName) + ": " + noteReason(note, show);
}

std::string noteReason(const FileNote& note, std::string (*show)(std::string_view name)) {
    switch (note.outcome) {
        case FileOutcome::Done:
            return "готово";
        case FileOutcome::Unchanged:
            return "имя не меняется";
        case FileOutcome::EmptyName:
            return "новое имя пустое";
        case FileOutcome::HiddenName:
            return "новое имя начинается с точки, файл стал бы скрытым";
        case FileOutcome::Declined:
            return "файл с этим именем не заменён, по ответу";
        case FileOutcome::Collision:
            // Here otherName is the other file's listed name, from before the run.
            return "имя уже занято файлом " + show(note.otherName) + " этой обработки";
        case FileOutcome::Folder:
            return "на месте нового имени стоит папка";
        case FileOutcome::TooLong:
            return "новое имя длиннее, чем допускает файловая система";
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
            // A failed file has an otherName only when it was parked and could not be put back:
            // the user needs that temporary name to find it.
            if (!note.otherName.empty()) {
                return systemErrorText(note.error) + "; файл оставлен под именем " +
                       show(note.otherName);
            }
            return systemErrorText(note.error);
        case FileOutcome::NotAttempted:
            return "не обработан после ошибки: " + systemErrorText(note.error);
    }
    // Reached only by a value outside the enumeration; without a default label, compilers can warn
    // of an unhandled outcome.
    return systemErrorText(note.error);
}

std::string staleTemporariesText(int count) {
    return "Удалено временных файлов, оставшихся от прерванной обработки: " +
           std::to_string(count) + ".";
}

// Empty when nothing was replaced, which the caller relies on to leave the paragraph out.
std::string replacedText(const BatchReport& report) {
    std::string text;
    if (report.trashed > 0) {
        text += "Заменённых файлов отправлено в корзину: " + std::to_string(report.trashed) + ".";
    }
    if (report.replacedForGood > 0) {
        text += (text.empty() ? "" : "\r");
        text += "Заменено без возможности вернуть (корзина недоступна): " +
                std::to_string(report.replacedForGood) + ".";
    }
    return text;
}

// The closing words hold because the journal is created before the first file is touched.
std::string journalUnavailableText(const std::string& folder, int error) {
    return "Не удалось начать журнал обработки в папке " + nameToDisplayUtf8(folder) + ": " +
           systemErrorText(error) + ". Без журнала обработку нельзя отменить; ничего не сделано.";
}

std::string folderUnavailableText(const std::string& folder, int error) {
    return "Папка недоступна: " + nameToDisplayUtf8(folder) + ": " + systemErrorText(error);
}

// The last two counts add up to the size of notDone. The caller adds the full stop.
std::string countsText(const BatchReport& report) {
    return "Готово: " + std::to_string(report.done) +
           ", пропущено: " + std::to_string(report.passedOver) +
           ", ошибок: " + std::to_string(report.failed);
}

std::string systemErrorText(int error) {
    return std::error_code(error, std::generic_category()).message();
}

}  // namespace plitvane
