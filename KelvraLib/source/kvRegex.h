// Perl-compatible regular expressions (PCRE, 8-bit library in UTF-8 mode).
// Compile, match and destroy right away; nothing is cached.
#pragma once
#include "msTypes.h"
#include <pcre.h>

// Compiles pattern (UTF-8) with the caller's PCRE option bits plus PCRE_UTF8,
// and PCRE_CASELESS when caseless is non-zero. Null for a null pattern or a
// compile error; on an error PCRE's message goes to errorText when given (at
// most 255 bytes and a terminator; the buffer holds at least 256 bytes).
// The caller releases the result with kvRegex_destroy.
pcre* kvRegex_create(const char* pattern, int caseless, int options, char* errorText);
// 1 when the expression matches anywhere in subject, else 0 (also for a null
// argument or a subject that is not valid UTF-8).
int kvRegex_matchString(const pcre* regex, const char* subject);
// The same for a wide subject, converted to the locale's narrow text first; a
// subject that cannot be converted is matched as the empty text.
int kvRegex_matchStringW(const pcre* regex, const WChar* subject);
// Frees the compiled expression; null is ignored.
void kvRegex_destroy(pcre* regex);
