// Perl-compatible regular expressions on PCRE.
#include "kvRegex.h"

#include <climits>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <string>

#include "kvConv.h"

pcre* kvRegex_create(const char* pattern, int caseless, int options, char* errorText)
{
    if (!pattern)
        return nullptr;
    int flags = options | PCRE_UTF8;
    if (caseless)
        flags |= PCRE_CASELESS;
    const char* message = nullptr;
    int offset = 0;
    pcre* regex = pcre_compile(pattern, flags, &message, &offset, nullptr);
    // errorText is written only after a compile error; success and a null pattern leave it as it
    // was.
    if (!regex && errorText) {
        size_t n = message ? strlen(message) : 0;
        if (n > 255)
            n = 255;
        if (n)
            memcpy(errorText, message, n);
        errorText[n] = 0;
    }
    return regex;
}

int kvRegex_matchString(const pcre* regex, const char* subject)
{
    if (!regex || !subject)
        return 0;
    size_t length = strlen(subject);
    // pcre_exec takes the length as an int.
    if (length > INT_MAX)
        return 0;
    // No room is given for match positions, so a match returns 0 instead of a count of groups.
    // Negative codes cover both no match and errors such as a subject that is not valid UTF-8; all
    // of them read as no match.
    int rc = pcre_exec(regex, nullptr, subject, (int)length, 0, 0, nullptr, 0);
    return rc >= 0 ? 1 : 0;
}

int kvRegex_matchStringW(const pcre* regex, const WChar* subject)
{
    if (!regex || !subject)
        return 0;
    std::string narrow;
    kvConv_toNarrowExact(subject, narrow);  // empty when it cannot be converted
    return kvRegex_matchString(regex, narrow.c_str());
}

void kvRegex_destroy(pcre* regex)
{
    if (regex)
        pcre_free(regex);
}
