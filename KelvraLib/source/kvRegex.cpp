// Perl-compatible regular expressions on PCRE.
#include "kvRegex.h"

#include <climits>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <string>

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
    if (!regex && errorText)
    {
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
    if (length > INT_MAX)
        return 0;
    int rc = pcre_exec(regex, nullptr, subject, (int)length, 0, 0, nullptr, 0);
    return rc >= 0 ? 1 : 0;
}

// Wide text to the locale's multibyte text, one code point at a time, within
// capacity bytes (terminator included). False when a character cannot be
// represented or the text does not fit.
static bool toLocaleNarrow(const WChar* in, char* out, size_t capacity)
{
    mbstate_t state{};
    size_t used = 0;
    char one[MB_LEN_MAX];
    for (const WChar* p = in; *p; ++p)
    {
        char32_t cp = *p;
        if (cp >= 0xD800 && cp <= 0xDBFF && p[1] >= 0xDC00 && p[1] <= 0xDFFF)
        {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (p[1] - 0xDC00);
            ++p;
        }
        size_t n = wcrtomb(one, (wchar_t)cp, &state);
        if (n == (size_t)-1 || used + n + 1 > capacity)
            return false;
        memcpy(out + used, one, n);
        used += n;
    }
    out[used] = 0;
    return true;
}

int kvRegex_matchStringW(const pcre* regex, const WChar* subject)
{
    if (!regex || !subject)
        return 0;
    size_t length = 0;
    while (subject[length])
        ++length;
    size_t capacity = length * 4 + 4;
    char* narrow = (char*)malloc(capacity);
    if (!narrow)
        return 0;
    if (!toLocaleNarrow(subject, narrow, capacity))
        narrow[0] = 0;
    int result = kvRegex_matchString(regex, narrow);
    free(narrow);
    return result;
}

void kvRegex_destroy(pcre* regex)
{
    if (regex)
        pcre_free(regex);
}
