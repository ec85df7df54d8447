// The letter maps and context rules of each scheme, as its standard gives them. Letters a
// standard does not cover are left out: the engine then treats them as other characters.

#include <array>

#include "names/translit_scheme_data.h"
#include "names/translit_table.h"

namespace plitvane::translit_scheme {

namespace {

// Apostrophes that Ukrainian and Belarusian write inside a word: ASCII, the typographic one
// and the modifier letter.
// A scheme's title is an English text that the front ends translate: the message catalogues'
// extraction looks for this name.
constexpr const char* marked(const char* text) {
    return text;
}

constexpr char32_t kApostrophes[] = {U'\'', U'\u2019', U'\u02BC'};

Letter plain(char32_t capital, char32_t small, const char* piece) {
    return Letter{capital, small, piece};
}

// A letter that the standard writes otherwise at the start of a word, or after a vowel.
Letter contextual(char32_t capital, char32_t small, const char* piece, const char* atWordStart,
                  const char* afterVowel) {
    return Letter{capital, small, piece, atWordStart, afterVowel};
}

void addApostrophesAsNothing(std::vector<Letter>& letters) {
    for (const char32_t apostrophe : kApostrophes) {
        letters.push_back(plain(apostrophe, apostrophe, ""));
    }
}

Scheme defaultScheme() {
    Scheme scheme{
        {SchemeId::Default, "default", marked("Plitvane's own table (lower-case slugs, Щ as sch)"),
         marked("own table"), "Красивая картинка"},
        {},
        {},
        {}};
    for (const translit_table::LetterRow& row : translit_table::kRussianLetters) {
        scheme.letters.push_back(plain(row.capital, row.small, row.piece));
    }
    return scheme;
}

// ICAO Doc 9303, part 3, the table for Cyrillic; the Russian passport since 2013 follows it.
Scheme icaoScheme() {
    return Scheme{{SchemeId::Icao, "icao", marked("ICAO Doc 9303 (Russian passports since 2013)"),
                   marked("ICAO 9303"), "Юлия Щеглова"},
                  {plain(U'А', U'а', "a"),  plain(U'Б', U'б', "b"),  plain(U'В', U'в', "v"),
                   plain(U'Г', U'г', "g"),  plain(U'Д', U'д', "d"),  plain(U'Е', U'е', "e"),
                   plain(U'Ё', U'ё', "e"),  plain(U'Ж', U'ж', "zh"), plain(U'З', U'з', "z"),
                   plain(U'И', U'и', "i"),  plain(U'Й', U'й', "i"),  plain(U'К', U'к', "k"),
                   plain(U'Л', U'л', "l"),  plain(U'М', U'м', "m"),  plain(U'Н', U'н', "n"),
                   plain(U'О', U'о', "o"),  plain(U'П', U'п', "p"),  plain(U'Р', U'р', "r"),
                   plain(U'С', U'с', "s"),  plain(U'Т', U'т', "t"),  plain(U'У', U'у', "u"),
                   plain(U'Ф', U'ф', "f"),  plain(U'Х', U'х', "kh"), plain(U'Ц', U'ц', "ts"),
                   plain(U'Ч', U'ч', "ch"), plain(U'Ш', U'ш', "sh"), plain(U'Щ', U'щ', "shch"),
                   plain(U'Ъ', U'ъ', "ie"), plain(U'Ы', U'ы', "y"),  plain(U'Ь', U'ь', ""),
                   plain(U'Э', U'э', "e"),  plain(U'Ю', U'ю', "iu"), plain(U'Я', U'я', "ia"),
                   plain(U'Ґ', U'ґ', "g"),  plain(U'Є', U'є', "ie"), plain(U'І', U'і', "i"),
                   plain(U'Ї', U'ї', "i"),  plain(U'Ў', U'ў', "u")},
                  {},
                  {}};
}

// GOST 7.79-2000, system B (ASCII only): ц is c before the letters written with i, e, y or j,
// cz elsewhere. Its Russian table, with the letters of Ukrainian and Belarusian that Russian
// lacks.
Scheme gost779bScheme() {
    static constexpr char32_t kBeforeC[] = U"еёиійыэюяєї";
    Scheme scheme{{SchemeId::Gost779B, "gost-7.79-b", marked("GOST 7.79-2000, system B"),
                   marked("GOST 7.79 B"), "Цирк, цапля и объём"},
                  {plain(U'А', U'а', "a"),  plain(U'Б', U'б', "b"),  plain(U'В', U'в', "v"),
                   plain(U'Г', U'г', "g"),  plain(U'Д', U'д', "d"),  plain(U'Е', U'е', "e"),
                   plain(U'Ё', U'ё', "yo"), plain(U'Ж', U'ж', "zh"), plain(U'З', U'з', "z"),
                   plain(U'И', U'и', "i"),  plain(U'Й', U'й', "j"),  plain(U'К', U'к', "k"),
                   plain(U'Л', U'л', "l"),  plain(U'М', U'м', "m"),  plain(U'Н', U'н', "n"),
                   plain(U'О', U'о', "o"),  plain(U'П', U'п', "p"),  plain(U'Р', U'р', "r"),
                   plain(U'С', U'с', "s"),  plain(U'Т', U'т', "t"),  plain(U'У', U'у', "u"),
                   plain(U'Ф', U'ф', "f"),  plain(U'Х', U'х', "x"),  plain(U'Ц', U'ц', "cz"),
                   plain(U'Ч', U'ч', "ch"), plain(U'Ш', U'ш', "sh"), plain(U'Щ', U'щ', "shh"),
                   plain(U'Ъ', U'ъ', "``"), plain(U'Ы', U'ы', "y`"), plain(U'Ь', U'ь', "`"),
                   plain(U'Э', U'э', "e`"), plain(U'Ю', U'ю', "yu"), plain(U'Я', U'я', "ya"),
                   plain(U'Ґ', U'ґ', "g`"), plain(U'Є', U'є', "ye"), plain(U'І', U'і', "i"),
                   plain(U'Ї', U'ї', "yi"), plain(U'Ў', U'ў', "u`")},
                  {},
                  {}};
    for (Letter& letter : scheme.letters) {
        if (letter.small == U'ц') {
            letter.before = kBeforeC;
            letter.beforePiece = "c";
        }
    }
    return scheme;
}

// BGN/PCGN 1947 for Russian: е and ё are ye and yë at the start of a word and after a vowel,
// й, ъ or ь. The optional middle dot is not written.
Scheme bgnPcgnScheme() {
    return Scheme{{SchemeId::BgnPcgn, "bgn-pcgn", marked("BGN/PCGN 1947 (Russian)"),
                   marked("BGN/PCGN"), "Юрий Королёв"},
                  {plain(U'А', U'а', "a"),
                   plain(U'Б', U'б', "b"),
                   plain(U'В', U'в', "v"),
                   plain(U'Г', U'г', "g"),
                   plain(U'Д', U'д', "d"),
                   contextual(U'Е', U'е', "e", "ye", "ye"),
                   contextual(U'Ё', U'ё', "\u00EB", "y\u00EB", "y\u00EB"),
                   plain(U'Ж', U'ж', "zh"),
                   plain(U'З', U'з', "z"),
                   plain(U'И', U'и', "i"),
                   plain(U'Й', U'й', "y"),
                   plain(U'К', U'к', "k"),
                   plain(U'Л', U'л', "l"),
                   plain(U'М', U'м', "m"),
                   plain(U'Н', U'н', "n"),
                   plain(U'О', U'о', "o"),
                   plain(U'П', U'п', "p"),
                   plain(U'Р', U'р', "r"),
                   plain(U'С', U'с', "s"),
                   plain(U'Т', U'т', "t"),
                   plain(U'У', U'у', "u"),
                   plain(U'Ф', U'ф', "f"),
                   plain(U'Х', U'х', "kh"),
                   plain(U'Ц', U'ц', "ts"),
                   plain(U'Ч', U'ч', "ch"),
                   plain(U'Ш', U'ш', "sh"),
                   plain(U'Щ', U'щ', "shch"),
                   plain(U'Ъ', U'ъ', "\u201D"),
                   plain(U'Ы', U'ы', "y"),
                   plain(U'Ь', U'ь', "\u2019"),
                   plain(U'Э', U'э', "e"),
                   plain(U'Ю', U'ю', "yu"),
                   plain(U'Я', U'я', "ya")},
                  U"аеёиоуыэюяйъь",
                  {}};
}

// The scientific transliteration of Russian, with the letters of Ukrainian and Belarusian
// that Russian lacks.
Scheme scientificScheme() {
    return Scheme{{SchemeId::Scientific, "scientific", marked("Scientific transliteration"),
                   marked("scientific"), "Хрущёв и Чайковский"},
                  {plain(U'А', U'а', "a"),
                   plain(U'Б', U'б', "b"),
                   plain(U'В', U'в', "v"),
                   plain(U'Г', U'г', "g"),
                   plain(U'Д', U'д', "d"),
                   plain(U'Е', U'е', "e"),
                   plain(U'Ё', U'ё', "\u00EB"),
                   plain(U'Ж', U'ж', "\u017E"),
                   plain(U'З', U'з', "z"),
                   plain(U'И', U'и', "i"),
                   plain(U'Й', U'й', "j"),
                   plain(U'К', U'к', "k"),
                   plain(U'Л', U'л', "l"),
                   plain(U'М', U'м', "m"),
                   plain(U'Н', U'н', "n"),
                   plain(U'О', U'о', "o"),
                   plain(U'П', U'п', "p"),
                   plain(U'Р', U'р', "r"),
                   plain(U'С', U'с', "s"),
                   plain(U'Т', U'т', "t"),
                   plain(U'У', U'у', "u"),
                   plain(U'Ф', U'ф', "f"),
                   plain(U'Х', U'х', "x"),
                   plain(U'Ц', U'ц', "c"),
                   plain(U'Ч', U'ч', "\u010D"),
                   plain(U'Ш', U'ш', "\u0161"),
                   plain(U'Щ', U'щ', "\u0161\u010D"),
                   plain(U'Ъ', U'ъ', "\u02BA"),
                   plain(U'Ы', U'ы', "y"),
                   plain(U'Ь', U'ь', "\u02B9"),
                   plain(U'Э', U'э', "\u00E8"),
                   plain(U'Ю', U'ю', "ju"),
                   plain(U'Я', U'я', "ja"),
                   plain(U'Ґ', U'ґ', "g"),
                   plain(U'Є', U'є', "je"),
                   plain(U'І', U'і', "i"),
                   plain(U'Ї', U'ї', "ji"),
                   plain(U'Ў', U'ў', "\u016D")},
                  {},
                  {}};
}

// Ukraine's national system (Cabinet of Ministers resolution 55 of 27 January 2010): є, ї, й,
// ю, я differ at the start of a word; зг is zgh, so that it never reads as ж; the soft sign
// and the apostrophe are not written. Russian letters that Ukrainian lacks are not covered.
Scheme ukrainianScheme() {
    Scheme scheme{{SchemeId::Ukrainian, "ukrainian",
                   marked("Ukrainian national (Cabinet of Ministers, 2010)"),
                   marked("Ukrainian 2010"), "Згорани, Київ"},
                  {plain(U'А', U'а', "a"),
                   plain(U'Б', U'б', "b"),
                   plain(U'В', U'в', "v"),
                   plain(U'Г', U'г', "h"),
                   plain(U'Ґ', U'ґ', "g"),
                   plain(U'Д', U'д', "d"),
                   plain(U'Е', U'е', "e"),
                   contextual(U'Є', U'є', "ie", "ye", nullptr),
                   plain(U'Ж', U'ж', "zh"),
                   plain(U'З', U'з', "z"),
                   plain(U'И', U'и', "y"),
                   plain(U'І', U'і', "i"),
                   contextual(U'Ї', U'ї', "i", "yi", nullptr),
                   contextual(U'Й', U'й', "i", "y", nullptr),
                   plain(U'К', U'к', "k"),
                   plain(U'Л', U'л', "l"),
                   plain(U'М', U'м', "m"),
                   plain(U'Н', U'н', "n"),
                   plain(U'О', U'о', "o"),
                   plain(U'П', U'п', "p"),
                   plain(U'Р', U'р', "r"),
                   plain(U'С', U'с', "s"),
                   plain(U'Т', U'т', "t"),
                   plain(U'У', U'у', "u"),
                   plain(U'Ф', U'ф', "f"),
                   plain(U'Х', U'х', "kh"),
                   plain(U'Ц', U'ц', "ts"),
                   plain(U'Ч', U'ч', "ch"),
                   plain(U'Ш', U'ш', "sh"),
                   plain(U'Щ', U'щ', "shch"),
                   plain(U'Ь', U'ь', ""),
                   contextual(U'Ю', U'ю', "iu", "yu", nullptr),
                   contextual(U'Я', U'я', "ia", "ya", nullptr)},
                  {},
                  {{U"зг", "zgh"}}};
    addApostrophesAsNothing(scheme.letters);
    return scheme;
}

// Belarus's system of 2023 (State Property Committee resolution 19 of 24 March 2023): г g,
// ж zh, ў w, ч ch, ш sh, no diacritics; е, ё, ю, я are je, jo, ju, ja at the start of a word and
// after a vowel, ў, a sign or an apostrophe, and ie, io, iu, ia after a consonant. The
// instruction's Russian table adds и and щ.
Scheme belarusianScheme() {
    Scheme scheme{{SchemeId::Belarusian, "belarusian", marked("Belarusian national (2023)"),
                   marked("Belarusian 2023"), "Вераб'ёвічы, Сафіеўка"},
                  {plain(U'А', U'а', "a"),
                   plain(U'Б', U'б', "b"),
                   plain(U'В', U'в', "v"),
                   plain(U'Г', U'г', "g"),
                   plain(U'Д', U'д', "d"),
                   contextual(U'Е', U'е', "ie", "je", "je"),
                   contextual(U'Ё', U'ё', "io", "jo", "jo"),
                   plain(U'Ж', U'ж', "zh"),
                   plain(U'З', U'з', "z"),
                   plain(U'І', U'і', "i"),
                   plain(U'И', U'и', "i"),
                   plain(U'Й', U'й', "j"),
                   plain(U'К', U'к', "k"),
                   plain(U'Л', U'л', "l"),
                   plain(U'М', U'м', "m"),
                   plain(U'Н', U'н', "n"),
                   plain(U'О', U'о', "o"),
                   plain(U'П', U'п', "p"),
                   plain(U'Р', U'р', "r"),
                   plain(U'С', U'с', "s"),
                   plain(U'Т', U'т', "t"),
                   plain(U'У', U'у', "u"),
                   plain(U'Ў', U'ў', "w"),
                   plain(U'Ф', U'ф', "f"),
                   plain(U'Х', U'х', "h"),
                   plain(U'Ц', U'ц', "c"),
                   plain(U'Ч', U'ч', "ch"),
                   plain(U'Ш', U'ш', "sh"),
                   plain(U'Щ', U'щ', "shch"),
                   plain(U'Ъ', U'ъ', ""),
                   plain(U'Ы', U'ы', "y"),
                   plain(U'Ь', U'ь', ""),
                   plain(U'Э', U'э', "e"),
                   contextual(U'Ю', U'ю', "iu", "ju", "ju"),
                   contextual(U'Я', U'я', "ia", "ja", "ja")},
                  U"аеёіиоуыэюяўъь'\u2019\u02BC",
                  {}};
    addApostrophesAsNothing(scheme.letters);
    return scheme;
}

std::array<Scheme, 7> makeSchemes() {
    return {defaultScheme(),    icaoScheme(),      gost779bScheme(),  bgnPcgnScheme(),
            scientificScheme(), ukrainianScheme(), belarusianScheme()};
}

const std::array<Scheme, 7>& schemes() {
    static const std::array<Scheme, 7> all = makeSchemes();
    return all;
}

}  // namespace

const Scheme& schemeData(SchemeId id) {
    return schemes()[static_cast<std::size_t>(id)];
}

}  // namespace plitvane::translit_scheme

namespace plitvane {

std::span<const SchemeDescription> translitSchemes() {
    static const std::array<SchemeDescription, 7> descriptions = [] {
        std::array<SchemeDescription, 7> all{};
        for (std::size_t i = 0; i < all.size(); ++i) {
            all[i] = translit_scheme::schemeData(static_cast<SchemeId>(i)).description;
        }
        return all;
    }();
    return descriptions;
}

const SchemeDescription& describeScheme(SchemeId id) {
    return translitSchemes()[static_cast<std::size_t>(id)];
}

std::optional<SchemeId> schemeByKey(std::string_view key) {
    for (const SchemeDescription& scheme : translitSchemes()) {
        if (scheme.key == key) {
            return scheme.id;
        }
    }
    return std::nullopt;
}

std::string_view styleKey(TranslitStyle style) {
    return style == TranslitStyle::Name ? "name" : "slug";
}

std::optional<TranslitStyle> styleByKey(std::string_view key) {
    for (const TranslitStyle style : {TranslitStyle::Slug, TranslitStyle::Name}) {
        if (styleKey(style) == key) {
            return style;
        }
    }
    return std::nullopt;
}

}  // namespace plitvane
