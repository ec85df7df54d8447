#pragma once

#include <cstdint>
#include <string_view>
#include <system_error>
#include <vector>

#include "core/result.h"

namespace plitvane {

/// Which plural form a count takes in a language: the catalogue header's
/// "nplurals=3; plural=(n%10==1 && n%100!=11 ? 0 : ...);", a C expression over n.
class PluralRule {
  public:
    /// English's rule, the one the message ids are written in: "1 file", "2 files".
    PluralRule();

    /// The rule of a "Plural-Forms" value; an error where it is no expression of n.
    static Result<PluralRule> parse(std::string_view pluralForms);

    int formCount() const { return m_formCount; }

    /// The form for `n`, from 0; always below formCount().
    int formOf(std::int64_t n) const;

    struct Node {
        enum class Kind : std::uint8_t { Number, N, Not, Binary, Choice };
        Kind kind = Kind::Number;
        char op = 0;  // Binary: '+', '-', '*', '/', '%', '<', '>', 'l' (<=), 'g' (>=),
                      // '=' (==), '!' (!=), '&' (&&), '|' (||)
        std::int64_t value = 0;
        int first = -1;  // operands, as indexes into m_nodes
        int second = -1;
        int third = -1;
    };

  private:
    std::int64_t evaluate(int node, std::int64_t n) const;

    int m_formCount = 2;
    std::vector<Node> m_nodes;
    int m_root = -1;
};

}  // namespace plitvane
