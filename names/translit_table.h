#pragma once

#include <array>
#include <cstdint>

namespace plitvane::translit_table {

// What one input character yields: its text, and how far the output moves on, which depends on
// whether the piece before it was a separator. A separator's text is "-", written only after a
// piece that was no separator; "nothing" (the hard and soft signs) writes nothing.
//
// Plain members without default initialisers, and every table entry set explicitly: g++ 12
// at -O2 emitted wrong initial values for these tables when they relied on defaults.
struct Piece {
    char text[4];             // four bytes, so that a piece is copied in one move
    std::uint8_t advance[2];  // [0] after a piece that was no separator, [1] after a separator
    bool separator;
    std::uint8_t padding;  // eight bytes a piece, so that indexing is a shift
};

constexpr Piece separatorPiece() {
    return Piece{{'-', 0, 0, 0}, {1, 0}, true, 0};
}

// One row per letter of the Russian alphabet: both cases give the same piece.
struct LetterRow {
    char32_t capital;
    char32_t small;
    const char* piece;
};

inline constexpr LetterRow kRussianLetters[] = {
    {U'А', U'а', "a"},  {U'Б', U'б', "b"},  {U'В', U'в', "v"},   {U'Г', U'г', "g"},
    {U'Д', U'д', "d"},  {U'Е', U'е', "e"},  {U'Ё', U'ё', "e"},   {U'Ж', U'ж', "zh"},
    {U'З', U'з', "z"},  {U'И', U'и', "i"},  {U'Й', U'й', "j"},   {U'К', U'к', "k"},
    {U'Л', U'л', "l"},  {U'М', U'м', "m"},  {U'Н', U'н', "n"},   {U'О', U'о', "o"},
    {U'П', U'п', "p"},  {U'Р', U'р', "r"},  {U'С', U'с', "s"},   {U'Т', U'т', "t"},
    {U'У', U'у', "u"},  {U'Ф', U'ф', "f"},  {U'Х', U'х', "h"},   {U'Ц', U'ц', "c"},
    {U'Ч', U'ч', "ch"}, {U'Ш', U'ш', "sh"}, {U'Щ', U'щ', "sch"}, {U'Ъ', U'ъ', ""},
    {U'Ы', U'ы', "y"},  {U'Ь', U'ь', ""},   {U'Э', U'э', "e"},   {U'Ю', U'ю', "yu"},
    {U'Я', U'я', "ya"},
};

constexpr Piece textPiece(const char* text) {
    Piece piece{{0, 0, 0, 0}, {0, 0}, false, 0};
    std::uint8_t length = 0;
    for (; text[length] != '\0'; ++length) {
        piece.text[length] = text[length];
    }
    piece.advance[0] = length;
    piece.advance[1] = length;
    return piece;
}

// The Windows-1251 code of a Russian letter: А to я run from 0xC0 to 0xFF, Ё is 0xA8, ё 0xB8.
constexpr unsigned cp1251Code(char32_t letter) {
    if (letter == U'Ё') {
        return 0xA8;
    }
    if (letter == U'ё') {
        return 0xB8;
    }
    return 0xC0 + (letter - U'А');
}

// Pieces by Windows-1251 code. ASCII is the same in both code pages, so this table also serves
// the ASCII characters of UTF-8 names. Latin capitals give their small letter: that is the
// lowering step folded into the lookup.
constexpr std::array<Piece, 256> makeCp1251Pieces() {
    std::array<Piece, 256> pieces{};
    pieces.fill(separatorPiece());
    for (unsigned c = '0'; c <= '9'; ++c) {
        pieces[c] = textPiece("0");
        pieces[c].text[0] = static_cast<char>(c);
    }
    for (unsigned c = 'a'; c <= 'z'; ++c) {
        pieces[c] = textPiece("a");
        pieces[c].text[0] = static_cast<char>(c);
        pieces[c - 'a' + 'A'] = pieces[c];
    }
    for (const LetterRow& row : kRussianLetters) {
        pieces[cp1251Code(row.capital)] = textPiece(row.piece);
        pieces[cp1251Code(row.small)] = textPiece(row.piece);
    }
    return pieces;
}

// The first code point of the two-byte UTF-8 sequences that begin with 0xD0 or 0xD1, which
// hold the whole Russian alphabet.
inline constexpr char32_t kCyrillicBase = 0x0400;
inline constexpr unsigned kCyrillicSpan = 0x80;

// Pieces of U+0400 to U+047F, indexed by code point minus kCyrillicBase.
constexpr std::array<Piece, kCyrillicSpan> makeCyrillicPieces() {
    std::array<Piece, kCyrillicSpan> pieces{};
    pieces.fill(separatorPiece());
    for (const LetterRow& row : kRussianLetters) {
        pieces[row.capital - kCyrillicBase] = textPiece(row.piece);
        pieces[row.small - kCyrillicBase] = textPiece(row.piece);
    }
    return pieces;
}

// The common path's table: ASCII at 0 to 127, then U+0400 to U+047F at 128 to 255.
constexpr std::array<Piece, 256> makeCommonPieces() {
    std::array<Piece, 256> pieces{};
    const auto ascii = makeCp1251Pieces();
    const auto cyrillic = makeCyrillicPieces();
    for (unsigned i = 0; i < 128; ++i) {
        pieces[i] = ascii[i];
        pieces[128 + i] = cyrillic[i];
    }
    return pieces;
}

inline constexpr std::array<Piece, 256> kCp1251Pieces = makeCp1251Pieces();
inline constexpr std::array<Piece, kCyrillicSpan> kCyrillicPieces = makeCyrillicPieces();
inline constexpr std::array<Piece, 256> kCommonPieces = makeCommonPieces();
inline constexpr Piece kSeparator = separatorPiece();

}  // namespace plitvane::translit_table
