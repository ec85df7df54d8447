#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "core/messages/plural_rule.h"
#include "core/result.h"

namespace plitvane {

/// Marks a text for the catalogues where it is defined apart from the call that translates it
/// (a constant, a table's row): the extraction finds it, and the text stays the message id.
constexpr std::string_view marked(std::string_view messageId) {
    return messageId;
}

/// A counted text's English forms: "Rename %1 file", "Rename %1 files".
struct CountedText {
    std::string_view one;
    std::string_view many;
};

/// Marks a counted text for the catalogues, as `marked` does a text.
constexpr CountedText markedPlural(std::string_view one, std::string_view many) {
    return {one, many};
}

/// The texts of one language: a compiled gettext catalogue (.mo), looked up by the English
/// message ids that the program's texts are written in. The empty catalogue is English.
/// Copies share the catalogue's bytes.
class MessageCatalogue {
  public:
    MessageCatalogue() = default;

    /// The catalogue in `moBytes`; an error where they are no catalogue or its plural rule
    /// cannot be read.
    static Result<MessageCatalogue> fromMo(std::string moBytes);

    /// The text for `messageId`; the id itself where the catalogue has none.
    std::string_view tr(std::string_view messageId) const;

    /// The form of a counted text that `n` takes: `one` and `many` are its English forms.
    std::string_view trPlural(std::string_view one, std::string_view many, std::int64_t n) const;
    std::string_view trPlural(CountedText text, std::int64_t n) const {
        return trPlural(text.one, text.many, n);
    }

    /// Calls visit(id, text) for every text the catalogue holds; a counted text's forms are
    /// parted by NUL, its id is the first English form.
    template <typename Visit>
    void forEachText(Visit visit) const {
        for (const auto& [id, text] : m_texts) {
            visit(id, text);
        }
    }

  private:
    std::shared_ptr<const std::string> m_bytes;
    std::unordered_map<std::string_view, std::string_view> m_texts;
    PluralRule m_rule;
};

/// `pattern` with %1 … %9 put in from `values`, in their order; "%%" is a percent sign.
std::string fillIn(std::string_view pattern, std::initializer_list<std::string_view> values);

}  // namespace plitvane
