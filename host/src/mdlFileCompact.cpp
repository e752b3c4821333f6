// mdlFile_compactPath: a path shortened for display.
#include "mdlFile.h"

namespace {

bool isSeparator(WChar c) { return c == u'\\' || c == u'/'; }

// The head: up to and including the separator after the first component
// that holds more than separators (a leading "/" or "\\" is part of it).
size_t headLength(const WString& path)
{
    size_t i = 0;
    while (i < path.size() && isSeparator(path[i]))
        ++i;
    while (i < path.size() && !isSeparator(path[i]))
        ++i;
    return i < path.size() ? i + 1 : 0;
}

}  // namespace

StatusInt mdlFile_compactPath(WString* out, const WChar* path, int maxChars)
{
    if (!out || !path || maxChars < 4)
        return ERROR;
    WString text = path;
    size_t limit = static_cast<size_t>(maxChars);
    if (text.size() <= limit) {
        *out = text;
        return SUCCESS;
    }
    const WString dots = u"...";
    size_t head = headLength(text);
    // Tails that start at a separator, longest first.
    const WString prefixes[] = {text.substr(0, head), WString()};
    for (const WString& prefix : prefixes) {
        for (size_t i = head; i < text.size(); ++i) {
            if (!isSeparator(text[i]))
                continue;
            WString candidate = prefix + dots + text.substr(i);
            if (candidate.size() <= limit) {
                *out = candidate;
                return SUCCESS;
            }
        }
    }
    *out = dots + text.substr(text.size() - (limit - dots.size()));
    return SUCCESS;
}
