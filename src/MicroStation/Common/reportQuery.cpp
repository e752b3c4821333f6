// reportQuery: the one check every place that runs a report query makes.
#include "reportQuery.h"

#include <string>
#include <string_view>

namespace {

typedef std::u16string_view Text;

// How the SQL text of a kind of database quotes and comments. The check does
// not know which database the query will reach (a job file or the settings
// may name any data source), so a query runs only when it reads as one
// SELECT by each of these readings: a ";" that one of them takes for quoted
// text is the end of a statement to another.
struct Reading
{
    bool bracketNames;    // [name] and `name` quote names
    bool dollarQuotes;    // $$text$$ and $tag$text$tag$ quote text
    bool escapeStrings;   // E'text' takes backslash escapes (E'\'' is one quote)
    bool nestedComments;  // "/* /* */ */" is one comment
};

constexpr Reading kReadings[] = {
    {true, false, false, false},  // SQLite, the Access driver names, SQL Server
    {false, true, true, true},    // PostgreSQL
};

// A function that loads any library into the process when SQLite runs it.
constexpr Text kLoadExtension = u"load_extension";

enum class Kind
{
    Blank,
    Comment,
    Literal,  // quoted text
    Name,     // a bare or quoted name; Token::name holds it
    Semicolon,
    Other,
    Unclosed,  // a quote or comment that does not end
};

struct Token
{
    Kind kind;
    size_t end;
    std::u16string name;
};

bool isBlank(TChar c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == u'\f' || c == u'\v'; }

bool isLetter(TChar c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_' || c >= 0x80; }

bool isDigit(TChar c) { return c >= u'0' && c <= u'9'; }

bool isWordChar(TChar c) { return isLetter(c) || isDigit(c) || c == u'$'; }

TChar lower(TChar c) { return c >= u'A' && c <= u'Z' ? static_cast<TChar>(c - u'A' + u'a') : c; }

bool equalNoCase(Text a, Text b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i]))
            return false;
    return true;
}

// Text quoted from i (the opening quote) to the closing one; a doubled
// closing quote stands for one, and with backslashes a backslash takes the
// character after it.
Token quoted(Text q, size_t i, TChar close, Kind kind, bool backslashes = false)
{
    std::u16string inner;
    for (size_t j = i + 1; j < q.size(); ++j) {
        if (backslashes && q[j] == u'\\') {
            ++j;  // the escaped character, whatever it is
            continue;
        }
        if (q[j] != close) {
            inner += q[j];
            continue;
        }
        if (close != u']' && j + 1 < q.size() && q[j + 1] == close) {
            inner += q[j++];
            continue;
        }
        return {kind, j + 1, kind == Kind::Name ? inner : std::u16string()};
    }
    return {Kind::Unclosed, q.size(), {}};
}

Token blockComment(Text q, size_t i, bool nested)
{
    int depth = 0;
    for (size_t j = i; j + 1 < q.size(); ++j) {
        if (q[j] == u'/' && q[j + 1] == u'*' && (nested || depth == 0)) {
            ++depth;
            ++j;
        } else if (q[j] == u'*' && q[j + 1] == u'/') {
            if (--depth == 0)
                return {Kind::Comment, j + 2, {}};
            ++j;
        }
    }
    return {Kind::Unclosed, q.size(), {}};
}

// "$tag$" (the tag empty or a name without "$") at i, else npos.
size_t dollarTagEnd(Text q, size_t i)
{
    size_t j = i + 1;
    if (j < q.size() && isLetter(q[j]))
        while (j < q.size() && (isLetter(q[j]) || isDigit(q[j])))
            ++j;
    return j < q.size() && q[j] == u'$' ? j + 1 : Text::npos;
}

Token dollarQuoted(Text q, size_t i, size_t tagEnd)
{
    size_t close = q.find(q.substr(i, tagEnd - i), tagEnd);
    if (close == Text::npos)
        return {Kind::Unclosed, q.size(), {}};
    return {Kind::Literal, close + (tagEnd - i), {}};
}

Token number(Text q, size_t i)
{
    size_t j = i;
    while (j < q.size() && (isDigit(q[j]) || q[j] == u'.'))
        ++j;
    if (j < q.size() && (q[j] == u'e' || q[j] == u'E')) {
        size_t k = j + 1;
        if (k < q.size() && (q[k] == u'+' || q[k] == u'-'))
            ++k;
        if (k < q.size() && isDigit(q[k])) {
            j = k;
            while (j < q.size() && isDigit(q[j]))
                ++j;
        }
    }
    return {Kind::Other, j, {}};
}

// The token that starts at i (i < q.size()) by the reading.
Token next(Text q, size_t i, const Reading& reading)
{
    TChar c = q[i];
    TChar after = i + 1 < q.size() ? q[i + 1] : 0;
    if (isBlank(c)) {
        size_t j = i;
        while (j < q.size() && isBlank(q[j]))
            ++j;
        return {Kind::Blank, j, {}};
    }
    if (c == u'-' && after == u'-') {
        size_t end = q.find_first_of(u"\r\n", i);
        return {Kind::Comment, end == Text::npos ? q.size() : end, {}};
    }
    if (c == u'/' && after == u'*')
        return blockComment(q, i, reading.nestedComments);
    if (c == u'\'')
        return quoted(q, i, u'\'', Kind::Literal);
    if (c == u'"')
        return quoted(q, i, u'"', Kind::Name);
    if (reading.bracketNames && c == u'[')
        return quoted(q, i, u']', Kind::Name);
    if (reading.bracketNames && c == u'`')
        return quoted(q, i, u'`', Kind::Name);
    if (c == u'$' && reading.dollarQuotes) {
        size_t tagEnd = dollarTagEnd(q, i);
        if (tagEnd != Text::npos)
            return dollarQuoted(q, i, tagEnd);
        return {Kind::Other, i + 1, {}};
    }
    if (isLetter(c) || c == u'$') {
        size_t j = i;
        while (j < q.size() && isWordChar(q[j]))
            ++j;
        if (reading.escapeStrings && j == i + 1 && (c == u'e' || c == u'E') && after == u'\'')
            return quoted(q, i + 1, u'\'', Kind::Literal, true);
        return {Kind::Name, j, std::u16string(q.substr(i, j - i))};
    }
    if (isDigit(c))
        return number(q, i);
    return {c == u';' ? Kind::Semicolon : Kind::Other, i + 1, {}};
}

bool readsAsOneSelect(Text q, const Reading& reading)
{
    size_t i = 0;
    while (i < q.size() && isBlank(q[i]))
        ++i;
    if (i >= q.size())
        return false;
    // The first word, bare (a quoted "select" is a name).
    Token first = next(q, i, reading);
    if (!isLetter(q[i]) || first.kind != Kind::Name || !equalNoCase(first.name, u"select"))
        return false;
    bool ended = false;  // a ";" was met: only blanks and comments may follow
    for (i = first.end; i < q.size();) {
        Token token = next(q, i, reading);
        i = token.end;
        if (token.kind == Kind::Unclosed)
            return false;
        if (token.kind == Kind::Blank || token.kind == Kind::Comment)
            continue;
        if (ended)
            return false;
        if (token.kind == Kind::Semicolon)
            ended = true;
        else if (token.kind == Kind::Name && equalNoCase(token.name, kLoadExtension))
            return false;
    }
    return true;
}

}  // namespace

bool reportQuery_isSingleSelect(const TChar* query)
{
    if (!query)
        return false;
    for (const Reading& reading : kReadings)
        if (!readsAsOneSelect(query, reading))
            return false;
    return true;
}
