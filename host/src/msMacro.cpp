#include "msMacro.h"

#include <algorithm>
#include <string>
#include <vector>

#include "msCfgVar.h"

namespace {

constexpr size_t MAX_RESULT = 1u << 20;  // units
constexpr size_t MAX_DEPTH = 64;         // nested variable values
constexpr int MAX_LOOKUPS = 100000;      // variable values expanded by one call
constexpr int MAX_NESTING = 256;         // texts expanded within one another (names inside references, values)

bool isOpening(const std::u16string& s, size_t i)
{
    return s[i] == u'$' && i + 1 < s.size() && (s[i + 1] == u'(' || s[i + 1] == u'{');
}

// Position of the bracket that closes the reference opened at i ("$(" or
// "${"), nested references skipped; npos when it is never closed.
size_t closingBracket(const std::u16string& s, size_t i)
{
    std::vector<char16_t> expected{s[i + 1] == u'(' ? u')' : u'}'};
    for (size_t k = i + 2; k < s.size(); ++k) {
        if (isOpening(s, k)) {
            expected.push_back(s[k + 1] == u'(' ? u')' : u'}');
            ++k;
        } else if (s[k] == expected.back()) {
            expected.pop_back();
            if (expected.empty())
                return k;
        }
    }
    return std::u16string::npos;
}

std::u16string trimmedName(const std::u16string& s)
{
    size_t b = s.find_first_not_of(u" \t");
    if (b == std::u16string::npos)
        return std::u16string();
    size_t e = s.find_last_not_of(u" \t");
    return s.substr(b, e - b + 1);
}

class Expander
{
public:
    // Expands text into out. For the expression's own references
    // syntaxStrict is set (an unclosed reference or an empty name fails) and
    // strict fails an undefined name; in a variable's value neither is set
    // and such references stay as written. parentheses: expand $(...) too.
    bool expand(const std::u16string& text, std::u16string& out, bool syntaxStrict, bool strict, bool parentheses)
    {
        // References nested deeper than any real text ("$($($(...)))" many
        // thousand times) fail instead of exhausting the stack.
        if (m_nesting >= MAX_NESTING) {
            m_overflow = true;
            return false;
        }
        ++m_nesting;
        bool ok = expandText(text, out, syntaxStrict, strict, parentheses);
        --m_nesting;
        return ok;
    }

    bool expandText(const std::u16string& text, std::u16string& out, bool syntaxStrict, bool strict, bool parentheses)
    {
        size_t i = 0;
        while (i < text.size()) {
            if (out.size() > MAX_RESULT)
                return false;
            if (!isOpening(text, i)) {
                out += text[i++];
                continue;
            }
            bool paren = text[i + 1] == u'(';
            if (paren && !parentheses) {
                out += u"$(";
                i += 2;
                continue;
            }
            size_t close = closingBracket(text, i);
            if (close == std::u16string::npos) {
                if (syntaxStrict)
                    return false;
                out += text.substr(i, 2);
                i += 2;
                continue;
            }
            std::u16string inner = text.substr(i + 2, close - i - 2);
            std::u16string name;
            if (!expand(inner, name, syntaxStrict, strict, parentheses))
                return false;
            name = trimmedName(name);
            if (name.empty() && syntaxStrict)
                return false;
            std::u16string value;
            bool cycle = std::find(m_active.begin(), m_active.end(), name) != m_active.end();
            if (!name.empty() && !cycle && valueOf(name, value)) {
                out += value;
            } else if (strict) {
                return false;
            } else if (m_overflow) {
                return false;
            } else {
                out += text.substr(i, close - i + 1);
            }
            i = close + 1;
        }
        return out.size() <= MAX_RESULT;
    }

    // The variable's value with its references expanded; false when it is
    // not defined, too deeply nested or too long.
    bool valueOf(const std::u16string& name, std::u16string& out)
    {
        WString raw;
        if (msCfgVar_getRaw(name.c_str(), &raw, nullptr, nullptr) != SUCCESS || m_active.size() >= MAX_DEPTH)
            return false;
        if (++m_lookups > MAX_LOOKUPS) {
            m_overflow = true;
            return false;
        }
        m_active.push_back(name);
        bool ok = expand(raw, out, false, false, true);
        m_active.pop_back();
        if (!ok)
            m_overflow = true;
        return ok;
    }

    bool overflowed() const { return m_overflow; }

private:
    std::vector<std::u16string> m_active;  // variables being expanded
    bool m_overflow = false;
    int m_lookups = 0;
    int m_nesting = 0;
};

}  // namespace

StatusInt msMacro_expandMacroExpression(WString& result, const WChar* expression, bool expandParentheses,
                                        bool keepUndefined)
{
    if (!expression)
        return ERROR;
    Expander expander;
    std::u16string out;
    if (!expander.expand(expression, out, true, !keepUndefined, expandParentheses) || expander.overflowed())
        return ERROR;
    result = out;
    return SUCCESS;
}

StatusInt msMacro_expandVariable(WString& result, const WChar* name)
{
    if (!name)
        return ERROR;
    Expander expander;
    std::u16string out;
    if (!expander.valueOf(name, out))
        return ERROR;
    result = out;
    return SUCCESS;
}
