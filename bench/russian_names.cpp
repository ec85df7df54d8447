#include "russian_names.h"

#include <array>
#include <random>

namespace plitvane::bench {

namespace {

constexpr std::array<const char*, 48> kWords = {
    "фото",        "Отпуск",   "море",    "Красивая",  "картинка", "отчёт",   "Договор",
    "счёт",        "Семья",    "дача",    "Новый",     "год",      "подъезд", "Щука",
    "ЧАЙ",         "юбилей",   "Свадьба", "выпускной", "школа",    "Объём",   "проект",
    "Презентация", "итоги",    "квартал", "жёлтый",    "Ёлка",     "Москва",  "Санкт-Петербург",
    "копия",       "черновик", "ФИНАЛ",   "скан",      "паспорт",  "Эскиз",   "цирк",
    "шаблон",      "Экзамен",  "Весна",   "лето",      "осень",    "зима",    "День",
    "рождения",    "IMG",      "DSC",     "Photo",     "Backup",   "new",
};

constexpr std::array<const char*, 10> kSeparators = {" ",   " ",  " ",  "_",  "-",
                                                     " - ", ", ", " (", ") ", "."};

constexpr std::array<const char*, 8> kExtensions = {".jpg", ".JPG", ".png", ".docx",
                                                    ".pdf", ".mp3", ".avi", ".txt"};

}  // namespace

std::vector<std::string> makeRussianFileNames(std::size_t count, unsigned seed) {
    std::mt19937 random(seed);
    std::uniform_int_distribution<std::size_t> word(0, kWords.size() - 1);
    std::uniform_int_distribution<std::size_t> separator(0, kSeparators.size() - 1);
    std::uniform_int_distribution<std::size_t> extension(0, kExtensions.size() - 1);
    std::uniform_int_distribution<int> wordCount(1, 5);
    std::uniform_int_distribution<int> percent(0, 99);
    std::uniform_int_distribution<int> number(1, 9999);

    std::vector<std::string> names;
    names.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        std::string name;
        for (int w = wordCount(random); w > 0; --w) {
            name += kWords[word(random)];
            if (w > 1) {
                name += kSeparators[separator(random)];
            }
        }
        if (percent(random) < 40) {
            name += ' ';
            name += std::to_string(number(random));
        }
        name += kExtensions[extension(random)];
        names.push_back(std::move(name));
    }
    return names;
}

}  // namespace plitvane::bench
