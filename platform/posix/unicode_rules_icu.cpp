// The name rules' Unicode rules from ICU.
#include <unicode/bytestream.h>
#include <unicode/normalizer2.h>
#include <unicode/uchar.h>

#include "names/unicode_rules.h"

namespace plitvane {

// False means either that `text` is already in NFC or that ICU failed; true means `composed` holds
// the new form.
bool composeUtf8IfNeeded(std::string_view text, std::string& composed) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* nfc = icu::Normalizer2::getNFCInstance(status);
    if (U_FAILURE(status)) {
        return false;
    }
    const icu::StringPiece piece(text.data(), static_cast<int32_t>(text.size()));
    if (nfc->isNormalizedUTF8(piece, status) || U_FAILURE(status)) {
        return false;
    }
    // The output gathers in a local string, so a failure midway leaves `composed` as it was.
    std::string result;
    icu::StringByteSink<std::string> sink(&result, static_cast<int32_t>(text.size()));
    nfc->normalizeUTF8(0, piece, sink, nullptr, status);
    if (U_FAILURE(status)) {
        return false;
    }
    composed = std::move(result);
    return true;
}

// Simple folding gives one code point for one, so U+00DF stays itself instead of becoming "ss".
char32_t foldCase(char32_t c) {
    return static_cast<char32_t>(u_foldCase(static_cast<UChar32>(c), U_FOLD_CASE_DEFAULT));
}

}  // namespace plitvane
