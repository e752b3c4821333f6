// tlString: bounded copies and in-place editing of single texts.
#include "tlString.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <cwctype>
#include <string>

#include "dlmSystem.h"
#include "hostStrings.h"
#include "mdlCnv.h"
#include "mdlString.h"
#include "msModel.h"
#include "tlConv.h"
#include "tlDgnFile.h"
#include "tlMath.h"
#include "tlMisc.h"
#include "tlStringInternal.h"
#include "tlStringMatch.h"
#include "tlStringToken.h"
#include "tlTChar.h"

namespace {

using tlStringInternal::lowerUnit;
using tlStringInternal::textLength;
using tlStringInternal::WorkBuffer;

// Backs the three public copyN functions and the limited output of replaceStringT. The terminator
// can land at out[n], so out needs n + 1 units: "abcdef" with n = 3 writes "abc" plus the
// terminator at index 3 and returns 3. Units are copied from the front, so out may equal in, but
// it must not start inside the text still to be read.
template <typename C>
int copyNT(C* out, const C* in, int n)
{
    if (!out || !in || n < 0)
        return 0;
    int i = 0;
    // The limit is tested before in[i] is read, so an input without a terminator is fine as long
    // as it holds n units.
    while (i < n && in[i]) {
        out[i] = in[i];
        ++i;
    }
    out[i] = 0;
    return i;
}

}  // namespace

// ---- bounded copies and duplicates -------------------------------------

int tlString_copyN(TChar* out, const TChar* in, int n) { return copyNT(out, in, n); }

int tlString_copyNW(WChar* out, const WChar* in, int n) { return copyNT(out, in, n); }

int tlString_copyNA(char* out, const char* in, int n) { return copyNT(out, in, n); }

// The caller owns the copy. It comes from the host allocator, so it has to be released with
// dlmSystem_mdlFree and not with free or delete.
char* tlString_strdupA(const char* text)
{
    if (!text)
        return nullptr;
    // The terminator is counted here, so the one memcpy below brings it along.
    size_t n = std::strlen(text) + 1;
    char* copy = static_cast<char*>(dlmSystem_mdlMalloc(n));
    if (copy)
        std::memcpy(copy, text, n);
    return copy;
}

// The result is that of the C runtime: the number of fields stored, or EOF when the text ends
// before the first conversion. A null argument gives 0, which a caller cannot tell from a text
// that matched nothing. The argument list is used up by the call and must not be read again
// without a new va_start.
int tlString_vsscanf(const char* text, const char* format, va_list args)
{
    if (!text || !format)
        return 0;
    return std::vsscanf(text, format, args);
}

// ---- trimming, counting, deleting -------------------------------------

void tlString_TrimLeadingWhiteSpace(TChar* text)
{
    if (!text)
        return;
    size_t skip = 0;
    while (text[skip] == u' ' || text[skip] == u'\t')
        ++skip;
    if (skip == 0)
        return;
    size_t i = 0;
    // The loop tests the unit just written, so the terminator is moved too before it stops.
    // Reading runs ahead of writing by skip units, which is why a forward copy in place loses
    // nothing.
    do {
        text[i] = text[i + skip];
    } while (text[i++]);
}

void tlString_TrimTrailingWhiteSpace(TChar* text)
{
    if (!text)
        return;
    size_t n = textLength(text);
    // Testing n > 0 first keeps text[n - 1] inside the buffer for an empty text or one made up of
    // blanks, which ends up as "".
    while (n > 0 && (text[n - 1] == u' ' || text[n - 1] == u'\t'))
        --n;
    text[n] = 0;
}

int tlString_countChars(const TChar* text, const TChar* set)
{
    if (!text || !set)
        return 0;
    int count = 0;
    // The set drives the outer loop, which is why a repeated character is counted again: "banana"
    // with the set "aa" gives 6, not 3.
    for (const TChar* s = set; *s; ++s)
        for (const TChar* t = text; *t; ++t)
            if (*t == *s)
                ++count;
    return count;
}

int tlString_countCharsA(const char* text, const char* set)
{
    if (!text || !set)
        return 0;
    int count = 0;
    for (const char* s = set; *s; ++s)
        for (const char* t = text; *t; ++t)
            if (*t == *s)
                ++count;
    return count;
}

int tlString_countTrailingDigits(const TChar* text)
{
    if (!text)
        return 0;
    size_t n = textLength(text);
    int count = 0;
    // Counts back from the end and stops at the first unit that is not an ASCII digit: "A10B205"
    // gives 3, and a text of digits gives its whole length.
    while (n > 0 && text[n - 1] >= u'0' && text[n - 1] <= u'9') {
        --n;
        ++count;
    }
    return count;
}

int tlString_delete(TChar* text, int pos, int count)
{
    if (!text || !*text || count <= 0 || pos < 0)
        return 0;
    size_t len = textLength(text);
    if (static_cast<size_t>(pos) >= len)
        return 0;
    size_t after = len - pos;
    // The count is clipped to what follows pos. For "abcdef" with pos 4 and count 10, after is 2
    // and removed is 2, so the result is "abcd" and 2 is returned.
    size_t removed = static_cast<size_t>(count) < after ? static_cast<size_t>(count) : after;
    // The extra unit in the size is the terminator, which closes the shortened text. Source and
    // target overlap, hence memmove.
    std::memmove(text + pos, text + pos + removed, (after - removed + 1) * sizeof(TChar));
    return static_cast<int>(removed);
}

TChar* tlString_findChars(const TChar* text, const TChar* set, bool caseSensitive)
{
    if (!text || !set)
        return nullptr;
    // The order of set decides, not the order of text: in "a,b;c" the set ";," finds the
    // semicolon, although the comma stands earlier.
    for (const TChar* s = set; *s; ++s) {
        TChar sought = caseSensitive ? *s : lowerUnit(*s);
        for (const TChar* t = text; *t; ++t) {
            TChar c = caseSensitive ? *t : lowerUnit(*t);
            if (c == sought)
                return const_cast<TChar*>(t);
        }
    }
    return nullptr;
}

// ---- replacing characters ----------------------------------------------

namespace {

// Shared by the wide and narrow replaceChars, which differ in their control test. The result is
// built in a work buffer and copied out at the end, so out may be in and a longer replacement
// cannot overwrite input still to be read. A null or empty input is an error and leaves out
// untouched.
template <typename C, typename IsControl>
int replaceCharsT(C* out, const C* in, const C* set, const C* replacement, bool control, IsControl isControl)
{
    if (!out || !in || !*in)
        return TLLIB_ERROR;
    size_t L = 0;
    while (in[L])
        ++L;
    size_t R = 0;
    if (replacement)
        while (replacement[R])
            ++R;
    // Room for every character replaced, plus the terminator.
    size_t need = L * (R > 1 ? R : 1) + 2;
    WorkBuffer<C, 770> work(need);
    C* w = work.get();
    if (!w)
        return TLLIB_ERROR;
    size_t o = 0;
    for (size_t i = 0; i < L; ++i) {
        C c = in[i];
        bool hit = false;
        if (set) {
            for (const C* s = set; *s; ++s)
                if (*s == c) {
                    hit = true;
                    break;
                }
        }
        // The control test is asked just for characters the set did not match, so a character that
        // meets both conditions is still replaced once.
        if (!hit && control)
            hit = isControl(c);
        if (hit) {
            // With a null or empty replacement R is 0, so this loop writes nothing and the
            // character disappears.
            for (size_t r = 0; r < R; ++r)
                w[o++] = replacement[r];
        } else {
            w[o++] = c;
        }
    }
    w[o] = 0;
    std::memcpy(out, w, (o + 1) * sizeof(C));
    return TLLIB_SUCCESS;
}

}  // namespace

int tlString_replaceChars(TChar* out, const TChar* in, const TChar* set, const TChar* replacement, bool control)
{
    return replaceCharsT(out, in, set, replacement, control, [](TChar c) { return c < 32 || c == 127 || c == 255; });
}

int tlString_replaceCharsA(char* out, const char* in, const char* set, const char* replacement, bool control)
{
    // The character is made unsigned before the comparisons. Where char is signed, bytes from 128
    // up would otherwise be negative, count as below 32 and be replaced as controls.
    return replaceCharsT(out, in, set, replacement, control, [](char ch) {
        unsigned char c = static_cast<unsigned char>(ch);
        return c < 32 || c == 127 || c == 255;
    });
}

// ---- escaping and quotes -----------------------------------------------

int tlString_escapeDos(TChar* text)
{
    if (!text)
        return TLLIB_SUCCESS;
    size_t len = textLength(text);
    size_t extra = 0;
    for (size_t i = 0; i < len; ++i)
        if (text[i] == u'%' || text[i] == u'&')
            ++extra;
    if (extra == 0)
        return TLLIB_SUCCESS;
    // Walk from the end so that the text can grow in place.
    size_t o = len + extra;
    text[o] = 0;
    // The write position stays ahead of the read position by the number of escapes still to be
    // inserted, so no unread unit is overwritten. For "a&b", len is 3 and extra is 1: "b" goes to
    // index 3, "&" to 2, "^" to 1 and "a" to 0, giving "a^&b".
    for (size_t i = len; i-- > 0;) {
        TChar c = text[i];
        text[--o] = c;
        if (c == u'%')
            text[--o] = u'%';
        else if (c == u'&')
            text[--o] = u'^';
    }
    return TLLIB_SUCCESS;
}

int tlString_spaceToUnderscore(TChar* text)
{
    if (!text || !*text)
        return TLLIB_ERROR;
    for (; *text; ++text)
        if (*text == u' ')
            *text = u'_';
    return TLLIB_SUCCESS;
}

int tlString_spaceToUnderscoreA(char* text)
{
    if (!text || !*text)
        return TLLIB_ERROR;
    for (; *text; ++text)
        if (*text == ' ')
            *text = '_';
    return TLLIB_SUCCESS;
}

namespace {

template <typename C>
int stripOuterQuotesT(C* text)
{
    if (!text)
        return TLLIB_SUCCESS;
    size_t len = 0;
    while (text[len])
        ++len;
    size_t start = 0;
    // Requiring two remaining units keeps a lone quote from being paired with itself and the
    // unsigned subtraction from wrapping. For a text of two quotes, x and two quotes, len is 5,
    // start ends at 2 and keep is 1, which leaves "x". Two quotes alone become an empty text.
    while (len - 2 * start >= 2 && text[start] == C('"') && text[len - 1 - start] == C('"'))
        ++start;
    if (start == 0)
        return TLLIB_SUCCESS;
    size_t keep = len - 2 * start;
    std::memmove(text, text + start, keep * sizeof(C));
    text[keep] = 0;
    return TLLIB_SUCCESS;
}

}  // namespace

int tlString_stripOuterQuotes(TChar* text) { return stripOuterQuotesT(text); }

int tlString_stripOuterQuotesA(char* text) { return stripOuterQuotesT(text); }

// Feet and inch marks grow to two units while the input advances by one, so out must be a separate
// buffer: in place, the second letter would overwrite the next unread unit. As an example, 5'6"
// becomes 5ft6in and returns 7.
int tlString_symbolsToAlpha(TChar* out, const TChar* in, bool keepNonAscii)
{
    if (!out || !in)
        return 0;
    int o = 0;
    for (; *in; ++in) {
        TChar c = *in;
        if (c == u'\'') {
            out[o++] = u'f';
            out[o++] = u't';
        } else if (c == u'"') {
            out[o++] = u'i';
            out[o++] = u'n';
        } else if (keepNonAscii) {
            // Here units above 126 pass through, except 127 and 255, which become "?" together
            // with those below 32.
            out[o++] = (c < 32 || c == 127 || c == 255) ? u'?' : c;
        } else {
            out[o++] = (c >= 32 && c <= 126) ? c : u'?';
        }
    }
    out[o] = 0;
    return o;
}

// ---- replacing substrings ----------------------------------------------

namespace {

// These two overloads let findT pick the wide or narrow search by argument type.
const TChar* findNoCase(const TChar* text, const TChar* find) { return tlStringMatch_findTStringI(text, find); }
const char* findNoCase(const char* text, const char* find) { return tlStringMatch_findAStringI(text, find); }

// First occurrence of find (length fl > 0) in text, or null.
template <typename C>
const C* findT(const C* text, const C* find, size_t fl, bool caseSensitive)
{
    // The search without regard to case works on the terminated find text, so fl plays no part on
    // this path.
    if (!caseSensitive)
        return findNoCase(text, find);
    for (const C* t = text; *t; ++t) {
        size_t i = 0;
        // The test of t[i] stops the comparison at the end of the text when find is longer than
        // what is left.
        while (i < fl && t[i] && t[i] == find[i])
            ++i;
        if (i == fl)
            return t;
    }
    return nullptr;
}

// Compares up to and including the terminator, so a text that is merely the beginning of the other
// is not equal to it. Folding both sides makes the rule agree with the caseSensitive flag of the
// call.
template <typename C>
bool equalT(const C* a, const C* b, bool caseSensitive)
{
    for (;; ++a, ++b) {
        C x = caseSensitive ? *a : lowerUnit(*a);
        C y = caseSensitive ? *b : lowerUnit(*b);
        if (x != y)
            return false;
        if (!x)
            return true;
    }
}

// Copies text into out with limit n unless they are the same buffer.
template <typename C>
void copyUnlessSame(C* out, const C* in, int n)
{
    if (out != in)
        copyNT(out, in, n);
}

// Searches the input and never the result, so a replacement containing find does no harm: "aaa"
// with "aa" replaced by "b" gives "ba". The result is collected in a heap buffer, which lets out
// be in. TLLIB_ERROR also means that nothing was found; out then still receives the input, cut to
// n.
template <typename C>
int replaceStringT(C* out, const C* in, const C* find, const C* replace, int n, bool caseSensitive)
{
    if (!out || !in || !find || !replace)
        return TLLIB_ERROR;
    size_t L = textLength(in), F = textLength(find), P = textLength(replace);
    if (F == 0 || F > L) {
        copyUnlessSame(out, in, n);
        return TLLIB_ERROR;
    }
    // At most L / F separate occurrences fit into the input, and the sum ignores the characters
    // they free, so it is an upper bound. For L = 10, F = 3 and P = 5 it gives 10 + 5 * 4 + 1 = 31
    // units, while three replacements need 10 - 9 + 15 + 1 = 17.
    size_t need = L + P * (L / F + 1) + 1;
    C* work = static_cast<C*>(dlmSystem_mdlMalloc(need * sizeof(C)));
    if (!work)
        return TLLIB_ERROR;
    size_t o = 0;
    bool replaced = false;
    const C* pos = in;
    while (const C* hit = findT(pos, find, F, caseSensitive)) {
        while (pos < hit)
            work[o++] = *pos++;
        for (size_t i = 0; i < P; ++i)
            work[o++] = replace[i];
        // Searching resumes behind the occurrence. Since F is above 0, each round moves forward
        // and the loop ends.
        pos = hit + F;
        replaced = true;
    }
    while (*pos)
        work[o++] = *pos++;
    work[o] = 0;
    // The limit is applied at this point, after the full result exists, so a result cut to n still
    // counts as success if something was replaced.
    copyNT(out, work, n);
    dlmSystem_mdlFree(work);
    return replaced ? TLLIB_SUCCESS : TLLIB_ERROR;
}

}  // namespace

int tlString_replaceString(TChar* out, const TChar* in, const TChar* find, const TChar* replace, int n,
                           bool caseSensitive)
{
    return replaceStringT(out, in, find, replace, n, caseSensitive);
}

int tlString_replaceStringA(char* out, const char* in, const char* find, const char* replace, int n, bool caseSensitive)
{
    return replaceStringT(out, in, find, replace, n, caseSensitive);
}

int tlString_replaceStringOnce(TChar* out, const TChar* in, const TChar* find, const TChar* replace, int n,
                               bool caseSensitive)
{
    if (!out || !in || !find || !replace)
        return TLLIB_ERROR;
    size_t L = textLength(in), F = textLength(find), P = textLength(replace);
    // An empty text sought has no occurrence to replace.
    const TChar* hit = (F == 0 || L < F) ? nullptr : findT(in, find, F, caseSensitive);
    // The order of the tests matters: a hit implies L >= F, so L + P - F cannot wrap. The result
    // has to be shorter than n: with L = 8, F = 1, P = 3 and n = 10 it would be 10 units, so the
    // replacement is refused and the input is copied instead.
    if (!hit || n < 0 || L + P - F >= static_cast<size_t>(n)) {
        copyUnlessSame(out, in, n);
        return TLLIB_ERROR;
    }
    size_t before = static_cast<size_t>(hit - in);
    size_t total = L + P - F;
    WorkBuffer<TChar, 1024> work(total + 1);
    TChar* w = work.get();
    if (!w)
        return TLLIB_ERROR;
    // Three pieces are joined: the text before the hit, the replacement and the text behind the
    // hit. They go through a work buffer because out may be in, as in the rounds of
    // tlString_replaceIterative.
    std::memcpy(w, in, before * sizeof(TChar));
    std::memcpy(w + before, replace, P * sizeof(TChar));
    std::memcpy(w + before + P, hit + F, (L - before - F) * sizeof(TChar));
    w[total] = 0;
    std::memcpy(out, w, (total + 1) * sizeof(TChar));
    return TLLIB_SUCCESS;
}

// Rescans its own result, unlike tlString_replaceString. Replacing two blanks by one turns "a",
// three blanks, "b" into two blanks and then one, where the single pass stops at two. Success
// means that at least the first replacement was made; a later round that finds nothing or would
// reach the limit ends the work and keeps the text so far.
int tlString_replaceIterative(TChar* out, const TChar* in, const TChar* find, const TChar* replace, int n,
                              bool caseSensitive)
{
    if (!out || !in || !find || !replace)
        return TLLIB_ERROR;
    size_t F = textLength(find);
    // Refused: replacing would never end (an empty text sought is in every
    // replacement). The replacement is searched with the call's own case
    // rule, since that is the rule by which it would be found again.
    if (equalT(find, replace, caseSensitive) || F == 0 || findT(replace, find, F, caseSensitive))
        return TLLIB_ERROR;
    // The first round moves the text from in to out, so the later rounds can work on out alone. If
    // it fails, out already holds the copied input.
    if (tlString_replaceStringOnce(out, in, find, replace, n, caseSensitive) != TLLIB_SUCCESS)
        return TLLIB_ERROR;
    // A replacement as long as the text sought can shuffle characters around
    // for a long time; the cap stops a cycle. Longer replacements stop at the
    // limit, shorter ones when the text runs out.
    for (long rounds = 0; rounds < 1000000; ++rounds)
        if (tlString_replaceStringOnce(out, out, find, replace, n, caseSensitive) != TLLIB_SUCCESS)
            break;
    return TLLIB_SUCCESS;
}

// ---- mail links ----------------------------------------------------------

namespace {

// Characters that stand for themselves in a mailto: header value: the
// unreserved ones and the delimiters that need no encoding there. Everything
// else, the apostrophe and "+" included (some clients read "+" as a blank),
// is percent-encoded, non-ASCII characters byte by byte of their UTF-8 form.
bool mailtoPlain(TChar c)
{
    if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9'))
        return true;
    switch (c) {
    case u'-':
    case u'.':
    case u'_':
    case u'~':
    case u'!':
    case u'$':
    case u'(':
    case u')':
    case u'*':
    case u',':
    case u';':
    case u':':
    case u'@': return true;
    default: return false;
    }
}

void appendPercent(std::u16string& out, unsigned byteValue)
{
    static const char16_t hex[] = u"0123456789ABCDEF";
    out += u'%';
    // The high four bits come first, so byte 0xC3 is written as "%C3".
    out += hex[(byteValue >> 4) & 0xF];
    out += hex[byteValue & 0xF];
}

// Plain characters stay; every other character becomes its UTF-8 bytes in
// percent codes (half a surrogate pair as U+FFFD).
std::u16string mailtoEncode(const TChar* text, size_t len)
{
    std::u16string out;
    // Three units per input unit are exact when each character is ASCII and needs encoding. Other
    // characters can need more, and the string then grows by itself.
    out.reserve(len * 3);
    for (size_t i = 0; i < len; ++i) {
        TChar c = text[i];
        if (mailtoPlain(c)) {
            out += c;
            continue;
        }
        // Both halves of a surrogate pair must be converted in one call, because together they
        // form one character of four UTF-8 bytes. The test i + 1 < len keeps a high half at the
        // end from pairing with something beyond the given length.
        bool pair = c >= 0xD800 && c <= 0xDBFF && i + 1 < len && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF;
        size_t units = pair ? 2 : 1;
        for (char b : tlConv_toUTF8(std::u16string_view(text + i, units)))
            appendPercent(out, static_cast<unsigned char>(b));
        // Steps over the low half, which was already encoded with the high one.
        i += units - 1;
    }
    return out;
}

// A part of the link: at most 1023 characters (never half a character),
// encoded.
std::u16string mailtoPart(const TChar* text)
{
    size_t len = textLength(text);
    if (len > 1023) {
        len = 1023;
        // If the last unit kept is a high surrogate, its partner was cut off, so it is dropped as
        // well and 1022 units remain.
        if (text[len - 1] >= 0xD800 && text[len - 1] <= 0xDBFF)
            --len;
    }
    return mailtoEncode(text, len);
}

}  // namespace

int tlString_escapeHtml(TChar* text)
{
    if (!text)
        return TLLIB_SUCCESS;
    // The text is encoded completely before anything is written back, since the result may be
    // longer than its source. One unit such as U+20AC becomes "%E2%82%AC", nine units.
    std::u16string encoded = mailtoEncode(text, textLength(text));
    std::memcpy(text, encoded.c_str(), (encoded.size() + 1) * sizeof(TChar));
    return TLLIB_SUCCESS;
}

int tlString_buildMailTo(TChar* out, int n, const TChar* address, const TChar* cc, const TChar* bcc,
                         const TChar* subject, const TChar* body)
{
    if (!out)
        return TLLIB_ERROR;
    std::u16string link = u"mailto:";
    if (address && *address)
        link += mailtoPart(address);
    // The question mark is written even when no header field follows, so an address alone gives
    // "mailto:address?".
    link += u'?';
    if (subject)
        link += u"subject=" + mailtoPart(subject) + u"&";
    if (cc)
        link += u"cc=" + mailtoPart(cc) + u"&";
    if (bcc)
        link += u"bcc=" + mailtoPart(bcc) + u"&";
    if (body)
        link += u"body=" + mailtoPart(body);
    // A link longer than the limit is cut before an escape, not inside one,
    // and not inside the escapes of one character.
    if (n >= 0 && link.size() > static_cast<size_t>(n)) {
        // Example: the address U+00E9 gives "mailto:%C3%A9?", 14 units. With n = 11 the last unit
        // kept is the second "%", so cut becomes 10. What starts there is "%A9", a continuation
        // byte, so cut goes back to 7 and "mailto:" is left.
        size_t cut = static_cast<size_t>(n);
        if (cut >= 1 && link[cut - 1] == u'%')
            cut -= 1;
        else if (cut >= 2 && link[cut - 2] == u'%')
            cut -= 2;
        // UTF-8 continuation bytes run from 0x80 to 0xBF, so their first hex digit is 8, 9, A or
        // B. If such an escape begins at the cut, the character it belongs to started earlier and
        // would be left incomplete.
        auto continuation = [&](size_t at) {
            TChar h = link[at + 1];
            return link[at] == u'%' && (h == u'8' || h == u'9' || h == u'A' || h == u'B');
        };
        while (cut >= 3 && continuation(cut))
            cut -= 3;
        link.resize(cut);
    }
    tlString_copyN(out, link.c_str(), n);
    return TLLIB_SUCCESS;
}

// ---- version numbers ---------------------------------------------------

int tlString_splitVersionNumber(const TChar* text, const TChar* separators, int* major, int* minor, int* release)
{
    int* outs[3] = {major, minor, release};
    // The results are cleared before the arguments are checked, so a failed call leaves zeros and
    // a missing minor or release number reads as 0: "2.5" split at "." gives 2, 5 and 0.
    for (int* o : outs)
        if (o)
            *o = 0;
    if (!text || !separators || !major)
        return TLLIB_ERROR;
    const TChar* pos = text;
    for (int part = 0; part < 3; ++part) {
        TChar token[16];
        int used = tlStringToken_getTTokenN(token, pos, u" ", u" ", nullptr, separators, nullptr, 15);
        if (used <= 0) {
            if (part == 0)
                return TLLIB_ERROR;
            break;
        }
        // The position advances even when the caller passed null for this part, so the release
        // number is still read from the third place when minor is not wanted.
        pos += used;
        if (outs[part])
            *outs[part] = static_cast<int>(tlTChar_atol(token));
    }
    return TLLIB_SUCCESS;
}

// ---- numeric range lists and bit masks ---------------------------------

namespace {

bool isDigit(TChar c) { return c >= u'0' && c <= u'9'; }

// Sets the bits for low to high in either order, clipped to the values the mask can hold. With
// lowest 1, four bytes and the range 5 to 30, bit starts at 4 and end is 30: bits 4 to 7 are set
// singly, bytes 1 and 2 by memset, and bits 24 to 29 singly. Existing bits stay, so ranges may
// overlap.
void setBits(byte* mask, int maskSize, int lowest, long long low, long long high)
{
    if (low > high)
        std::swap(low, high);
    // A range wholly outside the mask leaves bit at or beyond end, so neither loop runs and the
    // memset is skipped.
    long long first = low > lowest ? low : lowest;
    long long last = static_cast<long long>(lowest) + 8LL * maskSize - 1;
    if (high < last)
        last = high;
    // Whole bytes at once: a range member may name a hundred million values.
    long long bit = first - lowest, end = last - lowest + 1;
    for (; bit < end && bit % 8; ++bit)
        mask[bit / 8] |= static_cast<byte>(1u << (bit % 8));
    if (end - bit >= 8) {
        std::memset(mask + bit / 8, 0xFF, static_cast<size_t>((end - bit) / 8));
        bit += (end - bit) / 8 * 8;
    }
    for (; bit < end; ++bit)
        mask[bit / 8] |= static_cast<byte>(1u << (bit % 8));
}

}  // namespace

// Clears the mask and then adds the list's members one after another. Members that name no number
// are skipped and values outside the mask are clipped by setBits; neither makes the call fail.
int tlString_buildBitMaskFromString(byte* mask, const TChar* text, int maskSize, int lowest)
{
    if (!mask || !text)
        return TLLIB_ERROR;
    if (maskSize < 0)
        maskSize = 0;
    std::memset(mask, 0, static_cast<size_t>(maskSize));
    const TChar* pos = text;
    TChar member[256];
    int used;
    while ((used = tlStringToken_getTTokenN(member, pos, nullptr, nullptr, u" ", u",", nullptr, 255)) > 0) {
        // The position moves on before the member is looked at, so each continue below goes to the
        // next member and cannot repeat the same one.
        pos += used;
        // An empty member or a lone "-" names no value.
        const TChar* digits = member[0] == u'-' ? member + 1 : member;
        if (!isDigit(digits[0]))
            continue;
        if (tlStringMatch_isNumeric(member, true, false, true)) {
            long v = tlTChar_atol(member);
            setBits(mask, maskSize, lowest, v, v);
            continue;
        }
        // A range: the first number, then "-" and the second number.
        const TChar* p = digits;
        while (isDigit(*p))
            ++p;
        // The first "-" behind the leading digits separates the numbers, so a sign of the second
        // one stays with it: "-5--2" is read as -5 and -2. With nothing behind the separator there
        // is no range, and the member is ignored.
        if (*p == u'-' && p[1])
            setBits(mask, maskSize, lowest, tlTChar_atol(member), tlTChar_atol(p + 1));
    }
    return TLLIB_SUCCESS;
}

// Walks the bits upwards and keeps the last set value in previous. The "-" of a run is written at
// its second value and its last value when the run ends. For bits 0, 1, 2 and 4 with lowest 1:
// "1", then "-" at 2, nothing at 3, and "3,5" at 5, giving "1-3,5".
int tlString_buildStringFromBitMask(TChar* out, const byte* mask, int maskSize, int lowest)
{
    if (!out || !mask)
        return TLLIB_ERROR;
    out[0] = 0;
    TChar* end = out;
    bool any = false, runOpen = false;
    long previous = 0;
    for (long i = 0; i < 8L * maskSize; ++i) {
        // Stretches that change nothing are passed over at once, eight bytes
        // or one byte at a time: empty ones, and full ones that continue the
        // open run (a range member may name a hundred million values).
        if (i % 8 == 0) {
            // A full stretch may be skipped only if its first value directly follows the last one
            // written or passed. Otherwise its start has to go through the bit loop, which writes
            // the comma and opens the run.
            bool continues = runOpen && previous == i - 1 + lowest;
            long bytes = i % 64 == 0 && i + 64 <= 8L * maskSize ? 8 : 1;
            UInt64 word = 0;
            std::memcpy(&word, mask + i / 8, static_cast<size_t>(bytes));
            UInt64 full = bytes == 8 ? ~UInt64(0) : UInt64(0xFF);
            if (word == 0 || (word == full && continues)) {
                // A skipped full stretch moves previous to its last value, so the run can later be
                // closed with the right number. An empty stretch leaves previous alone, and the
                // gap closes the run at the next set bit or after the loop.
                if (word)
                    previous += 8 * bytes;
                // One less than the stretch, because the loop's own ++i adds the last step.
                i += 8 * bytes - 1;
                continue;
            }
        }
        if (!(mask[i / 8] & (1u << (i % 8))))
            continue;
        long v = i + lowest;
        if (!any) {
            end += tlTChar_sprintf(end, u"%d", static_cast<int>(v));
            any = true;
        } else if (v != previous + 1) {
            if (runOpen)
                end += tlTChar_sprintf(end, u"%ld", previous);
            end += tlTChar_sprintf(end, u",%ld", v);
            runOpen = false;
        } else if (!runOpen) {
            end += tlTChar_sprintf(end, u"-");
            runOpen = true;
        }
        previous = v;
    }
    // A run that reaches the last set bit has its "-" but not yet its end value, because no later
    // bit closed it.
    if (runOpen)
        tlTChar_sprintf(end, u"%ld", previous);
    return TLLIB_SUCCESS;
}

// ---- numbers and distances as text -------------------------------------

void tlString_fromUors(TChar* out, double distance, bool masterUnits, int decimals)
{
    if (!out)
        return;
    if (masterUnits)
        distance *= tlDgnFile_getUors();
    // Raise the display accuracy for the call; the model's own precision
    // (whatever its kind) is put back exactly afterwards.
    DgnModelRef* model = mdlModelRef_getActive();
    int savedPrecision = 0;
    bool raised = false;
    // The accuracy is only ever raised, and only if the old precision could be read, since without
    // that value it could not be put back.
    if (tlDgnFile_getUnitsAccuracy() < decimals && mdlModelRef_getLinearPrecision(model, &savedPrecision) == SUCCESS) {
        tlDgnFile_setUnitsAccuracy(decimals);
        raised = true;
    }
    TChar text[MDLSTRING_UORS_SIZE];
    text[0] = 0;
    StatusInt status = mdlString_fromUors(text, distance);
    // Put back right after the formatting and whatever its status, so a failed conversion does not
    // leave the model with the raised precision.
    if (raised)
        mdlModelRef_setLinearPrecision(model, savedPrecision);
    tlString_copyN(out, text, MDLSTRING_UORS_SIZE - 1);
    // Without a model to format in, the text stays empty.
    if (status == SUCCESS && out[0] && decimals >= 0) {
        tlMath_trimDoubleAsTString(out, decimals);
        // A whole number keeps no decimal separator at its end ("2", not "2.").
        TChar separator[4] = u".";
        tlMisc_getLocaleDecimalSeparator(separator);
        size_t n = textLength(out);
        // With n > 1 at least one character stays in front of the removed separator.
        if (n > 1 && out[n - 1] == separator[0])
            out[n - 1] = 0;
    }
}

void tlString_toUors(double* distance, const TChar* text, bool masterUnits)
{
    if (!distance || !text)
        return;
    double uors = 0.0;
    // The caller's value is written just after a successful conversion, so a text that cannot be
    // read leaves *distance as it was. Callers should set a default first.
    if (mdlString_toUors(&uors, text) != SUCCESS)
        return;
    if (masterUnits) {
        double perMaster = tlDgnFile_getUors();
        if (perMaster > 0.0)
            uors /= perMaster;
    }
    *distance = uors;
}

int tlString_uorToWorkingUnit(TChar* out, double uors, int type, int decimals)
{
    if (!out || type < 0 || type > 2)
        return TLLIB_ERROR;
    if (type == 0) {
        tlTChar_sprintf(out, u"%.*lf", decimals, uors);
        return TLLIB_SUCCESS;
    }
    // A negative distance is written as its size with a leading minus, so
    // that every part counts the same way ("-1:500", not "-2:500").
    TChar* p = out;
    if (uors < 0) {
        *p++ = u'-';
        uors = -uors;
    }
    // Splits from large to small: whole master units first, then the rest in UORs for the smaller
    // units. With 1000 sub units to the master unit, a distance of 1.5 master units gives master 1
    // and a rest of 500 sub units, so type 1 with no decimals writes "1:500".
    double master = std::floor(mdlCnv_uorsToMasterUnits(uors));
    double rest = uors - mdlCnv_masterUnitsToUors(master);
    if (type == 1) {
        tlTChar_sprintf(p, u"%d:%.*lf", static_cast<int>(master), decimals, mdlCnv_uorsToSubUnits(rest));
    } else {
        // For type 2 the sub units are cut to a whole number too, and what remains is written in
        // UORs as the third part.
        double sub = std::floor(mdlCnv_uorsToSubUnits(rest));
        tlTChar_sprintf(p, u"%d:%d:%.*lf", static_cast<int>(master), static_cast<int>(sub), decimals,
                        rest - mdlCnv_subUnitsToUors(sub));
    }
    return TLLIB_SUCCESS;
}

// Rewrites text in place, so its buffer must hold 256 units whatever the length passed in. A
// number with fewer than four integer digits is left exactly as it came, without rounding to
// decimals.
void tlString_formatNumberWithSeparator(TChar* text, TChar separator, int decimals)
{
    if (!text || !separator)
        return;
    TChar work[256];
    int len = tlTChar_snprintf(work, 255, u"%.*lf", decimals, tlTChar_atof(text));
    if (len <= 0 || len > 255)
        return;  // a number of more than 255 characters is left as it was
    // Integer part (the sign kept apart: only digits are grouped) and the
    // fraction set aside.
    const TChar* digits = work[0] == u'-' ? work + 1 : work;
    const TChar* point = digits;
    while (*point && *point != u'.')
        ++point;
    size_t intLen = static_cast<size_t>(point - digits);
    // Sign, digits and one separator for each full group behind the first: seven digits need 7 + 2
    // = 9 units. An integer part of no digits would wrap the subtraction, but the intLen test
    // below returns in that case.
    size_t groupedLen = (digits != work ? 1 : 0) + intLen + (intLen - 1) / 3;
    if (intLen < 4 || groupedLen > 255)
        return;
    TChar fraction[65];
    fraction[0] = 0;
    if (*point == u'.')
        tlString_copyN(fraction, point + 1, 64);
    TChar grouped[256];
    size_t o = 0;
    if (digits != work)
        grouped[o++] = u'-';
    for (size_t i = 0; i < intLen; ++i) {
        // A separator goes in wherever the digits still to come form whole groups of three. For
        // "1234567" that is at i = 1 and i = 4, giving "1,234,567" with a comma; i > 0 prevents
        // one at the front of "123456".
        if (i > 0 && (intLen - i) % 3 == 0)
            grouped[o++] = separator;
        grouped[o++] = digits[i];
    }
    grouped[o] = 0;
    if (fraction[0] && decimals > 0 && o + 1 + textLength(fraction) + decimals + 2 < 256) {
        grouped[o++] = u'.';
        tlString_copyN(grouped + o, fraction, 64);
        tlMath_trimDoubleAsTString(grouped, decimals);
        size_t n = textLength(grouped);
        // When trimming takes away the whole fraction, the point left at the end is removed as
        // well.
        if (n > 0 && grouped[n - 1] == u'.')
            grouped[n - 1] = 0;
    }
    tlString_copyN(text, grouped, 255);
}

// ---- list members without regard to case --------------------------------------

bool tlString_listContainsNoCase(const TChar* const* list, const TChar* text)
{
    if (!list || !*list || !text)
        return false;
    constexpr int memberLimit = 255;
    TChar member[memberLimit + 1];
    for (const TChar* at = *list;;) {
        // The limit is one less than the array size, which leaves room for the terminator.
        int used = tlStringToken_getTTokenN(member, at, nullptr, nullptr, nullptr, u";", nullptr, memberLimit);
        if (used == 0 || !member[0])
            return false;
        if (tlStringMatch_cmpNoCase(member, text) == 0)
            return true;
        // Since a used count of 0 has already returned, the position changes in each round and the
        // walk cannot stay on one member.
        at += used;
    }
}

// Only the first parts are compared, so "abc,1" and "ABC,2" are equal whatever follows the comma.
bool tlString_firstTokensEqualNoCase(const TChar* text1, const void* /*ignored*/, const TChar* text2)
{
    if (!text1 || !text2 || !text1[0] || !text2[0])
        return false;
    constexpr int tokenLimit = 767;
    TChar first1[tokenLimit + 1];
    TChar first2[tokenLimit + 1];
    tlStringToken_getTTokenN(first1, text1, nullptr, nullptr, nullptr, u",", nullptr, tokenLimit);
    tlStringToken_getTTokenN(first2, text2, nullptr, nullptr, nullptr, u",", nullptr, tokenLimit);
    return tlStringMatch_cmpNoCase(first1, first2) == 0;
}
