#include "core/messages/message_catalogue.h"

#include <cstring>
#include <vector>

namespace plitvane {

namespace {

constexpr std::uint32_t kMagic = 0x950412de;
constexpr std::uint32_t kSwappedMagic = 0xde120495;

// The .mo layout: a header of 32-bit words (magic, revision, count, offset of the ids' table,
// offset of the texts' table), each table a (length, offset) pair per string, strings ending in
// NUL. A file written on a machine of the other byte order has its words swapped.
class MoReader {
  public:
    explicit MoReader(std::string_view bytes) : m_bytes(bytes) {}

    bool readHeader() {
        std::uint32_t magic = 0;
        if (!word(0, magic)) {
            return false;
        }
        if (magic == kSwappedMagic) {
            m_swapped = true;
        } else if (magic != kMagic) {
            return false;
        }
        return word(8, m_count) && word(12, m_idsAt) && word(16, m_textsAt);
    }

    std::uint32_t count() const { return m_count; }

    bool id(std::uint32_t index, std::string_view& out) const { return entry(m_idsAt, index, out); }
    bool text(std::uint32_t index, std::string_view& out) const {
        return entry(m_textsAt, index, out);
    }

  private:
    bool entry(std::uint32_t table, std::uint32_t index, std::string_view& out) const {
        std::uint32_t length = 0;
        std::uint32_t offset = 0;
        const std::uint64_t at = std::uint64_t{table} + std::uint64_t{index} * 8;
        if (!word(at, length) || !word(at + 4, offset) ||
            std::uint64_t{offset} + length >= m_bytes.size()) {
            return false;
        }
        out = m_bytes.substr(offset, length);
        return true;
    }

    bool word(std::uint64_t at, std::uint32_t& out) const {
        if (at + 4 > m_bytes.size()) {
            return false;
        }
        unsigned char b[4];
        std::memcpy(b, m_bytes.data() + at, 4);
        out = m_swapped ? (std::uint32_t{b[0]} << 24 | std::uint32_t{b[1]} << 16 |
                           std::uint32_t{b[2]} << 8 | b[3])
                        : (std::uint32_t{b[3]} << 24 | std::uint32_t{b[2]} << 16 |
                           std::uint32_t{b[1]} << 8 | b[0]);
        return true;
    }

    std::string_view m_bytes;
    bool m_swapped = false;
    std::uint32_t m_count = 0;
    std::uint32_t m_idsAt = 0;
    std::uint32_t m_textsAt = 0;
};

// The header entry's "Plural-Forms: ..." line.
std::string_view pluralFormsOf(std::string_view header) {
    constexpr std::string_view kKey = "Plural-Forms:";
    const std::size_t at = header.find(kKey);
    if (at == std::string_view::npos) {
        return {};
    }
    const std::string_view rest = header.substr(at + kKey.size());
    return rest.substr(0, rest.find('\n'));
}

// The `index`th of a text's NUL-parted forms; the last one where it has fewer.
std::string_view formAt(std::string_view forms, int index) {
    for (int skipped = 0; skipped < index; ++skipped) {
        const std::size_t end = forms.find('\0');
        if (end == std::string_view::npos) {
            break;
        }
        forms.remove_prefix(end + 1);
    }
    return forms.substr(0, forms.find('\0'));
}

}  // namespace

Result<MessageCatalogue> MessageCatalogue::fromMo(std::string moBytes) {
    MessageCatalogue catalogue;
    catalogue.m_bytes = std::make_shared<const std::string>(std::move(moBytes));
    MoReader reader(*catalogue.m_bytes);
    if (!reader.readHeader()) {
        return std::make_error_code(std::errc::illegal_byte_sequence);
    }
    for (std::uint32_t index = 0; index < reader.count(); ++index) {
        std::string_view id;
        std::string_view text;
        if (!reader.id(index, id) || !reader.text(index, text)) {
            return std::make_error_code(std::errc::illegal_byte_sequence);
        }
        if (id.empty()) {
            const std::string_view forms = pluralFormsOf(text);
            if (!forms.empty()) {
                Result<PluralRule> rule = PluralRule::parse(forms);
                if (!rule) {
                    return rule.error();
                }
                catalogue.m_rule = *rule;
            }
            continue;
        }
        // A counted text's id is "one\0many"; it is looked up by its first form.
        if (!text.empty()) {
            catalogue.m_texts.emplace(id.substr(0, id.find('\0')), text);
        }
    }
    return catalogue;
}

std::string_view MessageCatalogue::tr(std::string_view messageId) const {
    const auto found = m_texts.find(messageId);
    return found == m_texts.end() ? messageId : formAt(found->second, 0);
}

std::string_view MessageCatalogue::trPlural(std::string_view one, std::string_view many,
                                            std::int64_t n) const {
    const auto found = m_texts.find(one);
    if (found == m_texts.end()) {
        return n == 1 ? one : many;
    }
    return formAt(found->second, m_rule.formOf(n));
}

std::string fillIn(std::string_view pattern, std::initializer_list<std::string_view> values) {
    const std::vector<std::string_view> byNumber(values);
    std::string text;
    text.reserve(pattern.size());
    for (std::size_t at = 0; at < pattern.size(); ++at) {
        const char c = pattern[at];
        if (c == '%' && at + 1 < pattern.size()) {
            const char next = pattern[at + 1];
            if (next == '%') {
                text += '%';
                ++at;
                continue;
            }
            const auto number = static_cast<std::size_t>(next - '1');
            if (next >= '1' && next <= '9' && number < byNumber.size()) {
                text += byNumber[number];
                ++at;
                continue;
            }
        }
        text += c;
    }
    return text;
}

}  // namespace plitvane
