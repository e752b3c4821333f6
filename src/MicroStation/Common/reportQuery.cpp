// reportQuery: the one check every place that runs a report query makes.
#include "reportQuery.h"

#include <string_view>

namespace {

bool isBlank(TChar c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == u'\f' || c == u'\v'; }

bool isWordChar(TChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_' || c == u'$' ||
           c >= 0x80;
}

// The position after the quoted text or comment that starts at i, or npos
// when it is not closed; i itself when nothing starts there.
size_t skipQuotedOrComment(std::u16string_view q, size_t i)
{
    TChar c = q[i];
    TChar close = c == u'[' ? u']' : c;
    if (c == u'\'' || c == u'"' || c == u'`' || c == u'[') {
        for (size_t j = i + 1; j < q.size(); ++j) {
            if (q[j] != close)
                continue;
            if (close != u']' && j + 1 < q.size() && q[j + 1] == close) {
                ++j;  // a doubled quote stands for one
                continue;
            }
            return j + 1;
        }
        return std::u16string_view::npos;
    }
    if (c == u'-' && i + 1 < q.size() && q[i + 1] == u'-') {
        size_t end = q.find_first_of(u"\r\n", i);
        return end == std::u16string_view::npos ? q.size() : end;
    }
    if (c == u'/' && i + 1 < q.size() && q[i + 1] == u'*') {
        size_t end = q.find(u"*/", i + 2);
        return end == std::u16string_view::npos ? end : end + 2;
    }
    return i;
}

}  // namespace

bool reportQuery_isSingleSelect(const TChar* query)
{
    if (!query)
        return false;
    std::u16string_view q(query);
    size_t i = 0;
    while (i < q.size() && isBlank(q[i]))
        ++i;
    static constexpr std::u16string_view kSelect = u"select";
    if (q.size() - i < kSelect.size())
        return false;
    for (size_t k = 0; k < kSelect.size(); ++k) {
        TChar c = q[i + k];
        if (c >= u'A' && c <= u'Z')
            c = static_cast<TChar>(c - u'A' + u'a');
        if (c != kSelect[k])
            return false;
    }
    i += kSelect.size();
    if (i < q.size() && isWordChar(q[i]))
        return false;
    bool ended = false;  // a ";" was met: only blanks and comments may follow
    while (i < q.size()) {
        size_t next = skipQuotedOrComment(q, i);
        if (next == std::u16string_view::npos)
            return false;
        if (next != i) {
            bool comment = q[i] == u'-' || q[i] == u'/';
            if (ended && !comment)
                return false;
            i = next;
            continue;
        }
        if (q[i] == u';') {
            if (ended)
                return false;
            ended = true;
        } else if (ended && !isBlank(q[i]))
            return false;
        ++i;
    }
    return true;
}
