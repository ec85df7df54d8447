#include "names/cp1251.h"

#include <gtest/gtest.h>

#include "iconv_reference.h"
#include "names/name_text.h"

namespace plitvane {
namespace {

// Every assigned byte of the code page against glibc's independent table.
TEST(Cp1251, EveryAssignedByteMatchesTheReferenceTable) {
    for (int byte = 1; byte < 256; ++byte) {
        if (byte == 0x98) {
            EXPECT_EQ(cp1251ToUnicode(0x98), U'\uFFFD');
            continue;
        }
        const std::string utf32 =
            test::iconvConvert(std::string(1, static_cast<char>(byte)), "CP1251", "UTF-32LE");
        ASSERT_EQ(utf32.size(), 4u);
        char32_t expected = 0;
        for (int i = 3; i >= 0; --i) {
            expected = expected << 8 | static_cast<unsigned char>(utf32[i]);
        }
        EXPECT_EQ(cp1251ToUnicode(static_cast<unsigned char>(byte)), expected) << "byte " << byte;
    }
}

TEST(NameText, LegacyNamesAreShownInTheirCyrillicReadingAndUtf8NamesAsTheyAre) {
    EXPECT_EQ(nameToDisplayUtf8(test::cp1251("Отчёт №5.doc")), "Отчёт №5.doc");
    EXPECT_EQ(nameToDisplayUtf8("Отчёт.doc"), "Отчёт.doc");
    EXPECT_EQ(nameToUtf16(test::cp1251("Ёж")), u"Ёж");
    EXPECT_EQ(nameToUtf16("\xF0\x9F\x93\xB7.jpg"), u"\U0001F4F7.jpg");
}

}  // namespace
}  // namespace plitvane
