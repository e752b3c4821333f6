// Token readers and CSV / spreadsheet cell writers (see tlStringToken.h).
#include "tlStringToken.h"

#include <cstdint>
#include <cstring>

#include "dlmSystem.h"
#include "tlFormat.h"
#include "tlString.h"
#include "tlStringDynamic.h"
#include "tlStringInternal.h"
#include "tlStringMatch.h"

namespace {

using tlStringInternal::inSet;
using tlStringInternal::textLength;
using tlStringInternal::WorkBuffer;

template <typename C>
bool contains(const C* text, C c)
{
    return c != 0 && inSet(text, c);
}

// ---- plain reader ----------------------------------------------------------

template <typename C>
int plainToken(C* out, const C* in, const C* skip, const C* trim, const C* drop, const C* term, const C* stop, int K)
{
    if (!in)
        return 0;
    size_t n = textLength(in);
    if (K > 0 && static_cast<size_t>(K) < n)
        n = static_cast<size_t>(K);

    // The reader sees only the first K characters: a longer token is split
    // and the next read goes on inside it. The copy also lets the output be
    // the input's own buffer.
    WorkBuffer<C, 513> work(n + 1);
    if (!work)
        return 0;
    C* w = work.get();
    std::memcpy(w, in, n * sizeof(C));
    w[n] = 0;

    if (out)
        out[0] = 0;
    size_t pos = 0;
    while (pos < n && inSet(skip, w[pos]))
        ++pos;

    size_t t = 0;
    while (pos < n) {
        C c = w[pos];
        if (inSet(term, c)) {
            ++pos;
            break;
        }
        if (inSet(stop, c))
            break;
        ++pos;
        if (inSet(drop, c))
            continue;
        if (out)
            out[t++] = c;
    }
    if (out) {
        while (t > 0 && inSet(trim, out[t - 1]))
            --t;
        out[t] = 0;
    }
    return static_cast<int>(pos);
}

// ---- quote-aware reader ----------------------------------------------------

// Copies from..to (exclusive) into dst, a doubled q standing for one q.
// Returns the number of units written. dst may be the start of the same
// buffer (it never overtakes from).
template <typename C>
size_t unescapeQuoted(C* dst, const C* src, size_t from, size_t to, C q)
{
    size_t t = 0;
    for (size_t p = from; p < to; ++p) {
        dst[t++] = src[p];
        if (src[p] == q && p + 1 < to && src[p + 1] == q)
            ++p;
    }
    return t;
}

// What a read gives: the token's length (built at the start of the working
// copy) and the characters consumed, counted from the input's start.
struct CsvToken
{
    size_t length;
    size_t consumed;
};

// One member of the working copy w: it starts at `first` (after the skip
// characters) and its last character that counts is `last` (the input's
// last that is not a trim character). Without a quote character q is 0,
// which no character equals, and quoting is off.
template <typename C>
struct CsvMember
{
    C* w;
    size_t len;
    size_t first;
    size_t last;
    C q;
    const C* trim;
    const C* drop;
    const C* term;
    const C* stop;

    // The run of quote characters at the member's start, and for an odd run
    // its closing quote: the first single quote after the run (a doubled
    // quote is passed over as a pair).
    size_t run = 0;
    bool allQuotes = false;
    bool closed = false;
    size_t close = 0;

    bool separates(C c) const { return inSet(term, c) || inSet(stop, c); }

    void measureQuotes()
    {
        while (q && first + run <= last && w[first + run] == q)
            ++run;
        allQuotes = first + run == last + 1;
        if (run % 2 == 0)
            return;
        for (size_t p = first + run; p <= last; ++p) {
            if (w[p] != q)
                continue;
            if (p + 1 <= last && w[p + 1] == q) {
                ++p;
                continue;
            }
            close = p;
            closed = true;
            return;
        }
    }

    // "" before a terminator (consumed), before a stop character (left), or
    // as the input's last characters that count (the whole input consumed).
    bool emptyQuoted(CsvToken& token) const
    {
        if (run < 2)
            return false;
        const size_t after = first + 2;
        if (first + 1 == last)
            token = {0, len};
        else if (inSet(term, w[after]))
            token = {0, after + 1};
        else if (inSet(stop, w[after]))
            token = {0, after};
        else
            return false;
        return true;
    }

    // The rest of the input is one quoted member, perhaps with one final
    // separator after its closing quote: the text between the quotes, the
    // whole input consumed.
    bool wholeQuoted(CsvToken& token) const
    {
        if (run % 2 == 0 || allQuotes || !closed)
            return false;
        if (!(close == last || (close + 1 == last && separates(w[last]))))
            return false;
        token = {unescapeQuoted(w, w, first + 1, close, q), len};
        return true;
    }

    // Reads character by character: a doubled quote gives one quote; a
    // single quote closes the quotes, opens them before any text, and is
    // text otherwise; outside the quotes the drop, terminator and stop
    // characters act. Trailing trim characters go, but never those inside
    // the quotes.
    CsvToken walk() const
    {
        size_t t = 0;
        bool inQuotes = false;
        size_t protectedLength = 0;
        size_t pos = first;
        if (run % 2 == 1) {
            // The member is quoted: its first quote opens the quotes,
            // whatever follows (a member starting """ holds a quote).
            inQuotes = true;
            pos = first + 1;
        }
        bool ended = false;
        while (pos <= last) {
            C c = w[pos];
            if (q && c == q) {
                if (pos + 1 <= last && w[pos + 1] == q) {
                    w[t++] = q;
                    pos += 2;
                    continue;
                }
                ++pos;
                if (inQuotes) {
                    inQuotes = false;
                    protectedLength = t;
                } else if (t == 0)
                    inQuotes = true;
                else
                    w[t++] = c;
                continue;
            }
            if (!inQuotes) {
                if (inSet(drop, c)) {
                    ++pos;
                    continue;
                }
                if (inSet(term, c)) {
                    ++pos;
                    ended = true;
                    break;
                }
                if (inSet(stop, c)) {
                    ended = true;
                    break;
                }
            }
            w[t++] = c;
            ++pos;
        }
        while (t > protectedLength && inSet(trim, w[t - 1]))
            --t;
        return {t, ended ? pos : len};
    }

    // A member the walk read as ""text"" (doubled quotes, not enclosed):
    // the enclosing pair of quotes is removed when no other quote is inside.
    size_t withoutEnclosingPair(size_t t) const
    {
        if (run % 2 != 0 || t < 2 || w[0] != q || w[t - 1] != q)
            return t;
        for (size_t p = 1; p + 1 < t; ++p)
            if (w[p] == q)
                return t;
        std::memmove(w, w + 1, (t - 2) * sizeof(C));
        return t - 2;
    }
};

template <typename C>
int csvToken(C* out, const C* in, const C* skip, const C* trim, const C* drop, const C* term, const C* stop,
             const C* quotes, int K)
{
    if (out && out != in)
        out[0] = 0;
    if (!in || !in[0])
        return 0;

    // A copy, so that the output may be the input's own buffer.
    const size_t len = textLength(in);
    WorkBuffer<C, 801> work(len + 1);
    if (!work)
        return 0;
    C* w = work.get();
    std::memcpy(w, in, len * sizeof(C));
    w[len] = 0;

    size_t j = 0;
    while (j < len && inSet(skip, w[j]))
        ++j;
    size_t end = len;  // one past the last character that is not a trim character
    while (end > j && inSet(trim, w[end - 1]))
        --end;

    CsvToken token{0, len};  // only skip and trim characters left: an empty member
    if (end > j) {
        CsvMember<C> member{w, len, j, end - 1, quotes ? quotes[0] : C(0), trim, drop, term, stop};
        member.measureQuotes();
        if (!member.emptyQuoted(token) && !member.wholeQuoted(token)) {
            token = member.walk();
            token.length = member.withoutEnclosingPair(token.length);
        }
    }

    if (out) {
        size_t n = token.length;
        if (K > 0 && static_cast<size_t>(K) < n)
            n = static_cast<size_t>(K);
        std::memcpy(out, w, n * sizeof(C));
        out[n] = 0;
    }
    return static_cast<int>(token.consumed);
}

}  // namespace

// ---- plain reader ----------------------------------------------------------

int tlStringToken_getWTokenN(TChar* out, const TChar* in, const TChar* skip, const TChar* trim, const TChar* drop,
                             const TChar* term, const TChar* stop, int K)
{
    return plainToken(out, in, skip, trim, drop, term, stop, K);
}

int tlStringToken_getTTokenN(TChar* out, const TChar* in, const TChar* skip, const TChar* trim, const TChar* drop,
                             const TChar* term, const TChar* stop, int K)
{
    return plainToken(out, in, skip, trim, drop, term, stop, K);
}

int tlStringToken_getTToken(TChar* out, const TChar* in, const TChar* skip, const TChar* trim, const TChar* drop,
                            const TChar* term, const TChar* stop)
{
    return plainToken(out, in, skip, trim, drop, term, stop, 0);
}

int tlStringToken_getWToken(TChar* out, const TChar* in, const TChar* skip, const TChar* trim, const TChar* drop,
                            const TChar* term, const TChar* stop)
{
    return plainToken(out, in, skip, trim, drop, term, stop, 0);
}

int tlStringToken_getATokenN(char* out, const char* in, const char* skip, const char* trim, const char* drop,
                             const char* term, const char* stop, int K)
{
    return plainToken(out, in, skip, trim, drop, term, stop, K);
}

int tlStringToken_getAToken(char* out, const char* in, const char* skip, const char* trim, const char* drop,
                            const char* term, const char* stop)
{
    return plainToken(out, in, skip, trim, drop, term, stop, 0);
}

// ---- quote-aware reader ----------------------------------------------------

int tlStringToken_getCSV(TChar* out, const TChar* in, const TChar* skip, const TChar* trim, const TChar* drop,
                         const TChar* term, const TChar* stop, const TChar* quotes, int K)
{
    return csvToken(out, in, skip, trim, drop, term, stop, quotes, K);
}

int tlStringToken_getTTokenExtN(TChar* out, const TChar* in, const TChar* skip, const TChar* trim, const TChar* drop,
                                const TChar* term, const TChar* stop, const TChar* quotes, int K)
{
    return csvToken(out, in, skip, trim, drop, term, stop, quotes, K);
}

int tlStringToken_getTTokenExt(TChar* out, const TChar* in, const TChar* skip, const TChar* trim, const TChar* drop,
                               const TChar* term, const TChar* stop, const TChar* quotes)
{
    return csvToken(out, in, skip, trim, drop, term, stop, quotes, 0);
}

int tlStringToken_getCSVA(char* out, const char* in, const char* skip, const char* trim, const char* drop,
                          const char* term, const char* stop, const char* quotes, int K)
{
    return csvToken(out, in, skip, trim, drop, term, stop, quotes, K);
}

int tlStringToken_getATokenExtN(char* out, const char* in, const char* skip, const char* trim, const char* drop,
                                const char* term, const char* stop, const char* quotes, int K)
{
    return csvToken(out, in, skip, trim, drop, term, stop, quotes, K);
}

int tlStringToken_getATokenExt(char* out, const char* in, const char* skip, const char* trim, const char* drop,
                               const char* term, const char* stop, const char* quotes)
{
    return csvToken(out, in, skip, trim, drop, term, stop, quotes, 0);
}

int tlStringToken_getCSVP(TChar** outP, const TChar* in, const TChar* skip, const TChar* trim, const TChar* drop,
                          const TChar* term, const TChar* stop, const TChar* quotes, int K)
{
    if (!outP)
        return 0;
    *outP = nullptr;
    if (!in || !in[0])
        return 0;
    size_t units = textLength(in);
    if (K > 0 && static_cast<size_t>(K) < units)
        units = static_cast<size_t>(K);
    TChar* buffer = static_cast<TChar*>(dlmSystem_mdlCalloc(units + 1, sizeof(TChar)));
    if (!buffer)
        return 0;
    int consumed = csvToken(buffer, in, skip, trim, drop, term, stop, quotes, K);
    *outP = buffer;
    return consumed;
}

// ---- prefixes --------------------------------------------------------------

int tlStringToken_getAfterPrefixN(TChar* out, const TChar* text, const TChar* prefix, bool caseSensitive, int N)
{
    if (!text || !prefix)
        return TLLIB_ERROR;
    const size_t plen = textLength(prefix);
    bool starts;
    if (caseSensitive)
        starts = textLength(text) >= plen && std::memcmp(text, prefix, plen * sizeof(TChar)) == 0;
    else
        starts = tlStringMatch_cmpPrefixNoCase(text, prefix) == 0;
    if (!starts)
        return TLLIB_ERROR;
    if (out)
        tlString_copyN(out, text + plen, N);
    return 0;
}

// ---- cell writers ----------------------------------------------------------

namespace {

// Writes value into dst, each character of quoteText doubled as two qc (when
// escape is set), and stops before a character whose units would pass room:
// a doubled quote is never split. Returns the units written (no terminator).
size_t putEscaped(TChar* dst, const TChar* value, const TChar* quoteText, TChar qc, bool escape, size_t room)
{
    size_t t = 0;
    for (const TChar* p = value; *p; ++p) {
        if (escape && inSet(quoteText, *p)) {
            if (t + 2 > room)
                break;
            dst[t++] = qc;
            dst[t++] = qc;
        } else {
            if (t + 1 > room)
                break;
            dst[t++] = *p;
        }
    }
    return t;
}

size_t putText(TChar* dst, const TChar* text)
{
    size_t n = textLength(text);
    std::memcpy(dst, text, n * sizeof(TChar));
    return n;
}

// Builds a CSV cell into cell (which must hold 2 * value length + quote
// length + 2 units) with at most limit units (SIZE_MAX: none). Returns its
// length.
size_t buildCSVCell(TChar* cell, const TChar* value, const TChar* separator, const TChar* secondTrigger,
                    const TChar* quoteText, bool force, size_t limit)
{
    const TChar qc = quoteText[0];
    const size_t qlen = textLength(quoteText);
    const bool enclose =
        force || (separator && contains(value, separator[0])) || (secondTrigger && contains(value, secondTrigger[0]));
    const bool escape = contains(value, qc);
    if (!enclose)
        return putEscaped(cell, value, quoteText, qc, escape, limit);

    size_t room = 0;
    if (limit == SIZE_MAX)
        room = SIZE_MAX;
    else if (limit >= 1 + qlen)
        room = limit - 1 - qlen;
    else
        return 0;  // not even the quotes fit
    size_t t = 0;
    cell[t++] = qc;
    t += putEscaped(cell + t, value, quoteText, qc, escape, room);
    t += putText(cell + t, quoteText);
    return t;
}

}  // namespace

int tlStringToken_formatCSV(TChar* out, const TChar* value, const TChar* separator, const TChar* secondTrigger,
                            const TChar* quote, bool force, int N)
{
    if (!out || !value)
        return 0;
    const TChar* quoteText = quote ? quote : u"\"";
    const size_t limit = N > 0 ? static_cast<size_t>(N) : 0;
    // out may be the value's own buffer: build the cell aside first.
    WorkBuffer<TChar, 513> work(2 * textLength(value) + textLength(quoteText) + 3);
    if (!work) {
        out[0] = 0;
        return 0;
    }
    size_t n = buildCSVCell(work.get(), value, separator, secondTrigger, quoteText, force, limit);
    std::memcpy(out, work.get(), n * sizeof(TChar));
    out[n] = 0;
    return 0;
}

int tlStringToken_formatCSVExt(TChar** strP, const TChar* value, const TChar* separator, const TChar* secondTrigger,
                               const TChar* quote, bool force)
{
    if (!strP || !value)
        return 0;
    if (!quote) {
        tlStringDynamic_add(strP, value);
        return 0;
    }
    WorkBuffer<TChar, 513> work(2 * textLength(value) + textLength(quote) + 3);
    if (!work)
        return 0;
    size_t n = buildCSVCell(work.get(), value, separator, secondTrigger, quote, force, SIZE_MAX);
    work.get()[n] = 0;
    tlStringDynamic_add(strP, work.get());
    return 0;
}

int tlStringToken_formatCSVExtVAList(TChar** strP, const TChar* separator, const TChar* secondTrigger,
                                     const TChar* quote, bool force, const TChar* format, va_list args)
{
    if (!strP || !format || !format[0])
        return 0;
    TChar stack[512];
    tlFormat_Sink sink;
    tlFormat_initGrowW(&sink, stack, 512);
    int length = tlFormat_vformatW(&sink, format, args);
    tlFormat_terminate(&sink);
    if (length > 0 && !sink.failed)
        tlStringToken_formatCSVExt(strP, tlFormat_textW(&sink), separator, secondTrigger, quote, force);
    tlFormat_release(&sink);
    return 0;
}

int tlStringToken_formatCSVExtV(TChar** strP, const TChar* separator, const TChar* secondTrigger, const TChar* quote,
                                bool force, const TChar* format, ...)
{
    va_list args;
    va_start(args, format);
    int result = tlStringToken_formatCSVExtVAList(strP, separator, secondTrigger, quote, force, format, args);
    va_end(args);
    return result;
}

int tlStringToken_formatForXLS(TChar* out, const TChar* value, const TChar* quote, const TChar* secondTrigger,
                               bool force, int N)
{
    if (!out || !value)
        return 0;
    const TChar* quoteText = quote ? quote : u"";
    const TChar qc = quoteText[0];
    const size_t qlen = textLength(quoteText);
    const size_t vlen = textLength(value);
    const size_t limit = N > 0 ? static_cast<size_t>(N) : 0;

    WorkBuffer<TChar, 513> work(vlen + 2 * qlen + 1);
    if (!work) {
        out[0] = 0;
        return 0;
    }
    TChar* cell = work.get();
    size_t t = 0;
    const bool hasQuote = contains(value, qc);
    if (!force && !hasQuote && !(secondTrigger && contains(value, secondTrigger[0]))) {
        t = vlen < limit ? vlen : limit;
        std::memcpy(cell, value, t * sizeof(TChar));
    } else if (limit >= 2 * qlen) {
        // A spreadsheet cell cannot hold its own quote: the other kind of
        // quote takes its place. (Below 2 * quote length not even the quotes
        // fit within N: the cell stays empty.)
        const TChar other = qc == u'\'' ? u'"' : u'\'';
        size_t room = limit > 2 * qlen + 2 ? limit - 2 * qlen - 2 : 0;
        t += putText(cell + t, quoteText);
        for (size_t i = 0; i < vlen && i < room; ++i)
            cell[t++] = (!force && hasQuote && inSet(quoteText, value[i])) ? other : value[i];
        t += putText(cell + t, quoteText);
    }
    std::memcpy(out, cell, t * sizeof(TChar));
    out[t] = 0;
    return 0;
}
