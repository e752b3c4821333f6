#include "mdlParse.h"
#include "mdlParseDriver.h"

#include "mdlCommandTable.h"
#include "mdlCommandTableDriver.h"

#include <algorithm>
#include <cwctype>
#include <map>
#include <utility>

namespace {
struct ParseState
{
    std::map<std::pair<WString, UInt64>, WString> words;  // by upper-cased task and number
};

ParseState& state()
{
    static ParseState s;
    return s;
}

WString upper(const WChar* text)
{
    WString out(text ? text : u"");
    for (WChar& c : out)
        c = static_cast<WChar>(std::towupper(c));
    return out;
}
}  // namespace

StatusInt mdlParse_reconstructFullKeyin(WChar* out, int capacity, const WChar* taskId, UInt64 commandNumber,
                                        const WChar* unparsed)
{
    if (!out || capacity < 1)
        return ERROR;
    WString rest(unparsed ? unparsed : u"");
    WString text = rest;
    WString words;
    auto found = state().words.find({upper(taskId), commandNumber});
    if (found != state().words.end())
        words = found->second;
    else if (!dgnhost_findCommandWords(taskId, commandNumber, &words))
        words.clear();
    if (!words.empty())
        text = words + (rest.empty() ? WString() : u" " + rest);
    size_t n = std::min(text.size(), static_cast<size_t>(capacity - 1));
    text.copy(out, n);
    out[n] = 0;
    return SUCCESS;
}

void dgnhost_defineKeyinWords(const WChar* taskId, UInt64 commandNumber, const WChar* words)
{
    state().words[{upper(taskId), commandNumber}] = WString(words ? words : u"");
}

void dgnhost_clearKeyinWords() { state().words.clear(); }
