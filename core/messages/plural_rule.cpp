#include "core/messages/plural_rule.h"

#include <cctype>
#include <charconv>
#include <string>

namespace plitvane {

namespace {

using Node = PluralRule::Node;

// A recursive descent over C's precedence: ?: below ||, &&, == !=, < > <= >=, + -, * / %, !.
class ExpressionParser {
  public:
    ExpressionParser(std::string_view text, std::vector<Node>& nodes)
        : m_text(text), m_nodes(nodes) {}

    // The root's index, or -1 where the text is no whole expression.
    int parseWhole() {
        const int root = choice();
        skipSpaces();
        return m_failed || m_at != m_text.size() ? -1 : root;
    }

  private:
    int choice() {
        const int condition = binary(0);
        if (!take("?")) {
            return condition;
        }
        const int whenTrue = choice();
        if (!take(":")) {
            return fail();
        }
        const int whenFalse = choice();
        return add({Node::Kind::Choice, 0, 0, condition, whenTrue, whenFalse});
    }

    struct Operator {
        std::string_view spelling;
        char op;
    };

    // Level 0 is ||, the loosest; the last level binds tightest.
    static constexpr int kLevels = 6;
    static std::vector<Operator> operatorsOf(int level) {
        switch (level) {
            case 0:
                return {{"||", '|'}};
            case 1:
                return {{"&&", '&'}};
            case 2:
                return {{"==", '='}, {"!=", '!'}};
            case 3:
                return {{"<=", 'l'}, {">=", 'g'}, {"<", '<'}, {">", '>'}};
            case 4:
                return {{"+", '+'}, {"-", '-'}};
            default:
                return {{"*", '*'}, {"/", '/'}, {"%", '%'}};
        }
    }

    int binary(int level) {
        if (level == kLevels) {
            return unary();
        }
        int left = binary(level + 1);
        for (bool more = true; more && !m_failed;) {
            more = false;
            for (const Operator& candidate : operatorsOf(level)) {
                if (take(candidate.spelling)) {
                    const int right = binary(level + 1);
                    left = add({Node::Kind::Binary, candidate.op, 0, left, right, -1});
                    more = true;
                    break;
                }
            }
        }
        return left;
    }

    int unary() {
        // "!=" is no negation: it is read by the level of ==.
        skipSpaces();
        if (m_at + 1 < m_text.size() && m_text[m_at] == '!' && m_text[m_at + 1] != '=') {
            ++m_at;
            const int operand = unary();
            return add({Node::Kind::Not, 0, 0, operand, -1, -1});
        }
        return primary();
    }

    int primary() {
        skipSpaces();
        if (take("(")) {
            const int inner = choice();
            return take(")") ? inner : fail();
        }
        if (take("n")) {
            return add({Node::Kind::N, 0, 0, -1, -1, -1});
        }
        std::int64_t value = 0;
        const char* begin = m_text.data() + m_at;
        const auto [end, error] = std::from_chars(begin, m_text.data() + m_text.size(), value);
        if (error != std::errc() || end == begin) {
            return fail();
        }
        m_at += static_cast<std::size_t>(end - begin);
        return add({Node::Kind::Number, 0, value, -1, -1, -1});
    }

    bool take(std::string_view spelling) {
        skipSpaces();
        if (m_failed || m_text.substr(m_at, spelling.size()) != spelling) {
            return false;
        }
        m_at += spelling.size();
        return true;
    }

    void skipSpaces() {
        while (m_at < m_text.size() &&
               std::isspace(static_cast<unsigned char>(m_text[m_at])) != 0) {
            ++m_at;
        }
    }

    int add(Node node) {
        const bool leaf = node.kind == Node::Kind::Number || node.kind == Node::Kind::N;
        if (m_failed || (!leaf && node.first == -1)) {
            return fail();
        }
        m_nodes.push_back(node);
        return static_cast<int>(m_nodes.size()) - 1;
    }

    int fail() {
        m_failed = true;
        return -1;
    }

    std::string_view m_text;
    std::vector<Node>& m_nodes;
    std::size_t m_at = 0;
    bool m_failed = false;
};

// "nplurals=3; plural=...;": the value after `key=` up to its ";".
std::string_view valueOf(std::string_view forms, std::string_view key) {
    for (std::size_t at = forms.find(key); at != std::string_view::npos;
         at = forms.find(key, at + 1)) {
        std::size_t after = at + key.size();
        while (after < forms.size() && forms[after] == ' ') {
            ++after;
        }
        if (after < forms.size() && forms[after] == '=' &&
            (at == 0 || forms[at - 1] == ' ' || forms[at - 1] == ';')) {
            const std::string_view rest = forms.substr(after + 1);
            return rest.substr(0, rest.find(';'));
        }
    }
    return {};
}

}  // namespace

PluralRule::PluralRule() {
    // n != 1
    m_nodes = {{Node::Kind::N, 0, 0, -1, -1, -1},
               {Node::Kind::Number, 0, 1, -1, -1, -1},
               {Node::Kind::Binary, '!', 0, 0, 1, -1}};
    m_root = 2;
}

Result<PluralRule> PluralRule::parse(std::string_view pluralForms) {
    const std::string_view count = valueOf(pluralForms, "nplurals");
    int formCount = 0;
    const auto [end, error] = std::from_chars(count.data(), count.data() + count.size(), formCount);
    if (error != std::errc() || end != count.data() + count.size() || formCount < 1) {
        return std::make_error_code(std::errc::invalid_argument);
    }
    PluralRule rule;
    rule.m_formCount = formCount;
    rule.m_nodes.clear();
    rule.m_root = ExpressionParser(valueOf(pluralForms, "plural"), rule.m_nodes).parseWhole();
    if (rule.m_root < 0) {
        return std::make_error_code(std::errc::invalid_argument);
    }
    return rule;
}

int PluralRule::formOf(std::int64_t n) const {
    const std::int64_t form = evaluate(m_root, n < 0 ? -n : n);
    // A rule that names a form the catalogue lacks takes the last one it has.
    return form < 0 || form >= m_formCount ? m_formCount - 1 : static_cast<int>(form);
}

std::int64_t PluralRule::evaluate(int index, std::int64_t n) const {
    const Node& node = m_nodes[static_cast<std::size_t>(index)];
    switch (node.kind) {
        case Node::Kind::Number:
            return node.value;
        case Node::Kind::N:
            return n;
        case Node::Kind::Not:
            return evaluate(node.first, n) == 0 ? 1 : 0;
        case Node::Kind::Choice:
            return evaluate(node.first, n) != 0 ? evaluate(node.second, n)
                                                : evaluate(node.third, n);
        case Node::Kind::Binary:
            break;
    }
    const std::int64_t left = evaluate(node.first, n);
    // && and || look at their right side only where C would.
    if (node.op == '&') {
        return left != 0 && evaluate(node.second, n) != 0 ? 1 : 0;
    }
    if (node.op == '|') {
        return left != 0 || evaluate(node.second, n) != 0 ? 1 : 0;
    }
    const std::int64_t right = evaluate(node.second, n);
    switch (node.op) {
        case '+':
            return left + right;
        case '-':
            return left - right;
        case '*':
            return left * right;
        case '/':
            return right == 0 ? 0 : left / right;
        case '%':
            return right == 0 ? 0 : left % right;
        case '<':
            return left < right ? 1 : 0;
        case '>':
            return left > right ? 1 : 0;
        case 'l':
            return left <= right ? 1 : 0;
        case 'g':
            return left >= right ? 1 : 0;
        case '=':
            return left == right ? 1 : 0;
        default:
            return left != right ? 1 : 0;
    }
}

}  // namespace plitvane
