#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "names/translit_scheme_data.h"

namespace plitvane::translit_scheme {

/// A scheme's slug style for the names that most file systems hold (ASCII and the two-byte
/// letters of the Cyrillic block), as one table lookup a character: a context carried from
/// piece to piece stands for what the scheme's rules look at (the start of a word, a vowel
/// before, the first letter of a sequence, a letter that waits for the next one), so that the
/// same slug comes out as the engine's reading gives, at the speed of the program's own table.
class SlugAutomaton {
  public:
    /// Nothing where the scheme's rules do not fit the tables; then the engine's reading serves.
    static std::optional<SlugAutomaton> compile(const Scheme& scheme);

    /// The slug of `text`, or nothing at the first byte sequence outside the common ones.
    std::optional<std::string> slug(std::string_view text) const;

    // What one character yields in one context: up to four bytes, how far the output moves on
    // (after a piece that was no separator, after one), and the context it leaves.
    struct Step {
        char text[4];
        std::uint8_t advance[2];
        bool separator;
        std::uint8_t next;
    };

    static constexpr std::size_t kContexts = 5;

  private:
    struct Ending {
        char* end;
        std::uint8_t context;
    };
    Ending write(std::string_view text, char* out) const;

    std::array<std::array<Step, 256>, kContexts> m_steps{};
    std::array<std::string, kContexts> m_ending;  // what a context still owes at the end
};

/// The automaton of a scheme, where its rules fit one.
const SlugAutomaton* slugAutomaton(SchemeId id);

}  // namespace plitvane::translit_scheme
