// Properties of Translit over generated input: arbitrary bytes, and texts written in both
// encodings and both Unicode forms.

#include <unicode/normalizer2.h>
#include <unicode/unistr.h>

#include <gtest/gtest.h>

#include <random>

#include "iconv_reference.h"
#include "names/cp1251.h"
#include "names/name_text.h"
#include "names/translit.h"
#include "names/utf8.h"

namespace plitvane {
namespace {

std::size_t characterCount(const std::string& text) {
    std::size_t count = 0;
    forEachNameCharacter(text, [&count](char32_t) { ++count; });
    return count;
}

void expectSlugInvariants(const std::string& input) {
    const std::string slug = Translit(input);
    for (const char c : slug) {
        const bool allowed = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-';
        ASSERT_TRUE(allowed) << "byte " << int(static_cast<unsigned char>(c)) << " in " << slug;
    }
    ASSERT_LE(slug.size(), 3 * characterCount(input));
}

// Bytes weighted towards what names hold: ASCII, UTF-8 Cyrillic lead bytes, continuations.
std::string randomBytes(std::mt19937& random) {
    static constexpr unsigned char kFavoured[] = {'a',  'Z',  '0',  ' ',  '.',  '-',  0xD0, 0xD1,
                                                  0x81, 0x90, 0xB0, 0xCC, 0x86, 0xE2, 0xFF};
    std::uniform_int_distribution<int> length(0, 40);
    std::uniform_int_distribution<int> coin(0, 1);
    std::uniform_int_distribution<int> anyByte(0, 255);
    std::uniform_int_distribution<std::size_t> favoured(0, sizeof kFavoured - 1);
    std::string bytes;
    for (int i = length(random); i > 0; --i) {
        bytes += static_cast<char>(coin(random) ? kFavoured[favoured(random)] : anyByte(random));
    }
    return bytes;
}

// A text of characters that Windows-1251 encodes, as UTF-8.
std::string randomCp1251Text(std::mt19937& random) {
    std::uniform_int_distribution<int> length(0, 30);
    std::uniform_int_distribution<int> byte(1, 255);
    std::string text;
    for (int i = length(random); i > 0; --i) {
        int b = byte(random);
        if (b == 0x98) {
            b = 0xE0;
        }
        appendUtf8(text, cp1251ToUnicode(static_cast<unsigned char>(b)));
    }
    return text;
}

TEST(TranslitProperty, ArbitraryBytesGiveAnAsciiSlugOfBoundedLength) {
    std::mt19937 random(20261215);
    for (int i = 0; i < 200000; ++i) {
        expectSlugInvariants(randomBytes(random));
    }
}

TEST(TranslitProperty, LegacyBytesGiveTheSameSlugAsUtf8) {
    std::mt19937 random(1251);
    int compared = 0;
    for (int i = 0; i < 20000; ++i) {
        const std::string text = randomCp1251Text(random);
        const std::string legacy = test::cp1251(text);
        if (isValidUtf8(legacy)) {
            continue;  // such bytes read as UTF-8 by design
        }
        ++compared;
        ASSERT_EQ(Translit(legacy), Translit(text)) << text;
    }
    EXPECT_GT(compared, 15000);
}

TEST(TranslitProperty, DecomposedTextGivesTheSameSlugAsComposed) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* nfd = icu::Normalizer2::getNFDInstance(status);
    ASSERT_TRUE(U_SUCCESS(status));
    std::mt19937 random(7);
    for (int i = 0; i < 20000; ++i) {
        const std::string composed = randomCp1251Text(random);
        std::string decomposed;
        nfd->normalize(icu::UnicodeString::fromUTF8(composed), status).toUTF8String(decomposed);
        ASSERT_TRUE(U_SUCCESS(status));
        expectSlugInvariants(decomposed);
        ASSERT_EQ(Translit(decomposed), Translit(composed)) << composed;
    }
}

}  // namespace
}  // namespace plitvane
