#include "core/plan/mask_match.h"

#include <gtest/gtest.h>

#include "scenario_name.h"

namespace plitvane {
namespace {

using test::PrintTo;

struct MaskCase {
    const char* scenario;
    const char* masks;
    const char* name;
    bool matches;
};

class MaskSetTable : public ::testing::TestWithParam<MaskCase> {};

TEST_P(MaskSetTable, Matches) {
    const MaskCase& c = GetParam();
    EXPECT_EQ(MaskSet(c.masks).matches(c.name), c.matches);
}

INSTANTIATE_TEST_SUITE_P(
    Masks, MaskSetTable,
    ::testing::Values(MaskCase{"all_files_match_a_name_without_dot", "*.*", "README", true},
                      MaskCase{"all_files_with_blanks", "  *.*  ", "a.b", true},
                      MaskCase{"extension", "*.jpg", "фото.jpg", true},
                      MaskCase{"extension_upper_case_name", "*.jpg", "IMG_1.JPG", true},
                      MaskCase{"extension_upper_case_mask", "*.JPG", "img_1.jpg", true},
                      MaskCase{"cyrillic_letters_ignore_case", "*.ДОК", "Файл.док", true},
                      MaskCase{"wrong_extension", "*.jpg", "a.jpeg", false},
                      MaskCase{"second_of_several", "*.jpg; *.jpeg; *.png", "a.jpeg", true},
                      MaskCase{"none_of_several", "*.jpg; *.jpeg; *.png", "a.gif", false},
                      MaskCase{"question_mark_one_character", "?.txt", "я.txt", true},
                      MaskCase{"question_mark_not_zero", "?.txt", ".txt", false},
                      MaskCase{"star_in_the_middle", "a*z.txt", "abcz.txt", true},
                      MaskCase{"star_backtracks", "*a*b", "xaxbxab", true},
                      MaskCase{"empty_piece_matches_nothing", ";", "a.txt", false},
                      MaskCase{"empty_string_matches_nothing", "", "a.txt", false},
                      MaskCase{"legacy_name", "*.txt", "\xCE\xF2\xF7\xB8\xF2.TXT", true},
                      MaskCase{"decomposed_name_composed_mask", "й*", "\u0438\u0306од.txt", true},
                      MaskCase{"composed_name_decomposed_mask", "\u0418\u0306*", "йод.txt", true},
                      MaskCase{"decomposed_name_other_letter", "и?од*", "\u0438\u0306од.txt",
                               false}),
    test::ScenarioName());

}  // namespace
}  // namespace plitvane
