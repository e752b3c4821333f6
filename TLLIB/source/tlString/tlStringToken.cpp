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

namespace
{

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
int plainToken(C* out, const C* in, const C* skip, const C* trim, const C* drop, const C* term,
               const C* stop, int K)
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
    while (pos < n)
    {
        C c = w[pos];
        if (inSet(term, c))
        {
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
    if (out)
    {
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
    for (size_t p = from; p < to; ++p)
    {
        dst[t++] = src[p];
        if (src[p] == q && p + 1 < to && src[p + 1] == q)
            ++p;
    }
    return t;
}

template <typename C>
int csvToken(C* out, const C* in, const C* skip, const C* trim, const C* drop, const C* term,
             const C* stop, const C* quotes, int K)
{
    if (out && out != in)
        out[0] = 0;
    if (!in || !in[0])
        return 0;

    const size_t len = textLength(in);
    WorkBuffer<C, 801> work(len + 1);
    if (!work)
        return 0;
    C* w = work.get();
    std::memcpy(w, in, len * sizeof(C));
    w[len] = 0;

    // Without a quote character quoting is off (no character equals 0).
    const C q = quotes ? quotes[0] : C(0);

    size_t j = 0;
    while (j < len && inSet(skip, w[j]))
        ++j;

    // end = one past the input's last character that is not a trim character.
    size_t end = len;
    while (end > j && inSet(trim, w[end - 1]))
        --end;

    size_t t = 0;           // token length; the token is built at the start of w
    size_t consumed = len;  // unless a terminator or stop character ends the member

    if (end == j)
    {
        // Only skip and trim characters are left: an empty member.
        t = 0;
    }
    else
    {
        const size_t e = end - 1;  // last character that counts

        size_t k = 0;  // run of quote characters at the member's start
        while (q && j + k <= e && w[j + k] == q)
            ++k;
        const bool allQuotes = (j + k == end);

        // For an odd run: the closing quote, the first single quote after the run.
        size_t z = 0;
        bool haveZ = false;
        if (k % 2 == 1)
        {
            for (size_t p = j + k; p <= e; ++p)
            {
                if (w[p] != q)
                    continue;
                if (p + 1 <= e && w[p + 1] == q)
                {
                    ++p;
                    continue;
                }
                z = p;
                haveZ = true;
                break;
            }
        }

        bool done = false;
        if (k >= 2)
        {
            // An empty quoted member: "" before a terminator, a stop character or the end.
            if (j + 1 == e)
            {
                t = 0;
                consumed = len;
                done = true;
            }
            else if (inSet(term, w[j + 2]))
            {
                t = 0;
                consumed = j + 3;
                done = true;
            }
            else if (inSet(stop, w[j + 2]))
            {
                t = 0;
                consumed = j + 2;
                done = true;
            }
        }
        if (!done && k % 2 == 1 && !allQuotes && haveZ &&
            (z == e || (z + 1 == e && (inSet(term, w[e]) || inSet(stop, w[e])))))
        {
            // The rest of the input is one quoted member (and perhaps a final separator).
            t = unescapeQuoted(w, w, j + 1, z, q);
            consumed = len;
            done = true;
        }

        if (!done)
        {
            bool inQuotes = false;
            size_t protectedLength = 0;
            size_t pos = j;
            if (k % 2 == 1)
            {
                // The member is quoted: its first quote opens the quotes,
                // whatever follows (a member starting """ holds a quote).
                inQuotes = true;
                pos = j + 1;
            }
            bool ended = false;
            while (pos <= e)
            {
                C c = w[pos];
                if (q && c == q)
                {
                    if (pos + 1 <= e && w[pos + 1] == q)
                    {
                        w[t++] = q;
                        pos += 2;
                        continue;
                    }
                    ++pos;
                    if (inQuotes)
                    {
                        inQuotes = false;
                        protectedLength = t;
                    }
                    else if (t == 0)
                        inQuotes = true;
                    else
                        w[t++] = c;
                    continue;
                }
                if (!inQuotes)
                {
                    if (inSet(drop, c))
                    {
                        ++pos;
                        continue;
                    }
                    if (inSet(term, c))
                    {
                        ++pos;
                        ended = true;
                        break;
                    }
                    if (inSet(stop, c))
                    {
                        ended = true;
                        break;
                    }
                }
                w[t++] = c;
                ++pos;
            }
            consumed = ended ? pos : len;

            // Trailing trim characters go, but never those inside the quotes.
            while (t > protectedLength && inSet(trim, w[t - 1]))
                --t;

            // A member written as ""text"" (doubled quotes, not enclosed):
            // the enclosing pair of quotes is removed.
            if (k % 2 == 0 && t >= 2 && w[0] == q && w[t - 1] == q)
            {
                bool other = false;
                for (size_t p = 1; p + 1 < t; ++p)
                    if (w[p] == q)
                        other = true;
                if (!other)
                {
                    std::memmove(w, w + 1, (t - 2) * sizeof(C));
                    t -= 2;
                }
            }
        }
    }

    if (out)
    {
        size_t n = t;
        if (K > 0 && static_cast<size_t>(K) < n)
            n = static_cast<size_t>(K);
        std::memcpy(out, w, n * sizeof(C));
        out[n] = 0;
    }
    return static_cast<int>(consumed);
}

}  // namespace

// ---- plain reader ----------------------------------------------------------

int tlStringToken_getWTokenN(TChar* out, const TChar* in, const TChar* skip, const TChar* trim,
                             const TChar* drop, const TChar* term, const TChar* stop, int K)
{
    return plainToken(out, in, skip, trim, drop, term, stop, K);
}

int tlStringToken_getTTokenN(TChar* out, const TChar* in, const TChar* skip, const TChar* trim,
                             const TChar* drop, const TChar* term, const TChar* stop, int K)
{
    return plainToken(out, in, skip, trim, drop, term, stop, K);
}

int tlStringToken_getTToken(TChar* out, const TChar* in, const TChar* skip, const TChar* trim,
                            const TChar* drop, const TChar* term, const TChar* stop)
{
    return plainToken(out, in, skip, trim, drop, term, stop, 0);
}

int tlStringToken_getWToken(TChar* out, const TChar* in, const TChar* skip, const TChar* trim,
                            const TChar* drop, const TChar* term, const TChar* stop)
{
    return plainToken(out, in, skip, trim, drop, term, stop, 0);
}

int tlStringToken_getATokenN(char* out, const char* in, const char* skip, const char* trim,
                             const char* drop, const char* term, const char* stop, int K)
{
    return plainToken(out, in, skip, trim, drop, term, stop, K);
}

int tlStringToken_getAToken(char* out, const char* in, const char* skip, const char* trim,
                            const char* drop, const char* term, const char* stop)
{
    return plainToken(out, in, skip, trim, drop, term, stop, 0);
}

// ---- quote-aware reader ----------------------------------------------------

int tlStringToken_getCSV(TChar* out, const TChar* in, const TChar* skip, const TChar* trim,
                         const TChar* drop, const TChar* term, const TChar* stop,
                         const TChar* quotes, int K)
{
    return csvToken(out, in, skip, trim, drop, term, stop, quotes, K);
}

int tlStringToken_getTTokenExtN(TChar* out, const TChar* in, const TChar* skip, const TChar* trim,
                                const TChar* drop, const TChar* term, const TChar* stop,
                                const TChar* quotes, int K)
{
    return csvToken(out, in, skip, trim, drop, term, stop, quotes, K);
}

int tlStringToken_getTTokenExt(TChar* out, const TChar* in, const TChar* skip, const TChar* trim,
                               const TChar* drop, const TChar* term, const TChar* stop,
                               const TChar* quotes)
{
    return csvToken(out, in, skip, trim, drop, term, stop, quotes, 0);
}

int tlStringToken_getCSVA(char* out, const char* in, const char* skip, const char* trim,
                          const char* drop, const char* term, const char* stop, const char* quotes,
                          int K)
{
    return csvToken(out, in, skip, trim, drop, term, stop, quotes, K);
}

int tlStringToken_getATokenExtN(char* out, const char* in, const char* skip, const char* trim,
                                const char* drop, const char* term, const char* stop,
                                const char* quotes, int K)
{
    return csvToken(out, in, skip, trim, drop, term, stop, quotes, K);
}

int tlStringToken_getATokenExt(char* out, const char* in, const char* skip, const char* trim,
                               const char* drop, const char* term, const char* stop,
                               const char* quotes)
{
    return csvToken(out, in, skip, trim, drop, term, stop, quotes, 0);
}

int tlStringToken_getCSVP(TChar** outP, const TChar* in, const TChar* skip, const TChar* trim,
                          const TChar* drop, const TChar* term, const TChar* stop,
                          const TChar* quotes, int K)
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

int tlStringToken_getAfterPrefixN(TChar* out, const TChar* text, const TChar* prefix,
                                  bool caseSensitive, int N)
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

namespace
{

// Writes value into dst, each character of quoteText doubled as two qc (when
// escape is set), and stops before a character whose units would pass room:
// a doubled quote is never split. Returns the units written (no terminator).
size_t putEscaped(TChar* dst, const TChar* value, const TChar* quoteText, TChar qc, bool escape,
                  size_t room)
{
    size_t t = 0;
    for (const TChar* p = value; *p; ++p)
    {
        if (escape && inSet(quoteText, *p))
        {
            if (t + 2 > room)
                break;
            dst[t++] = qc;
            dst[t++] = qc;
        }
        else
        {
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
size_t buildCSVCell(TChar* cell, const TChar* value, const TChar* separator,
                    const TChar* secondTrigger, const TChar* quoteText, bool force, size_t limit)
{
    const TChar qc = quoteText[0];
    const size_t qlen = textLength(quoteText);
    const bool enclose = force || (separator && contains(value, separator[0])) ||
                         (secondTrigger && contains(value, secondTrigger[0]));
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

int tlStringToken_formatCSV(TChar* out, const TChar* value, const TChar* separator,
                            const TChar* secondTrigger, const TChar* quote, bool force, int N)
{
    if (!out || !value)
        return 0;
    const TChar* quoteText = quote ? quote : u"\"";
    const size_t limit = N > 0 ? static_cast<size_t>(N) : 0;
    // out may be the value's own buffer: build the cell aside first.
    WorkBuffer<TChar, 513> work(2 * textLength(value) + textLength(quoteText) + 3);
    if (!work)
    {
        out[0] = 0;
        return 0;
    }
    size_t n = buildCSVCell(work.get(), value, separator, secondTrigger, quoteText, force, limit);
    std::memcpy(out, work.get(), n * sizeof(TChar));
    out[n] = 0;
    return 0;
}

int tlStringToken_formatCSVExt(TChar** strP, const TChar* value, const TChar* separator,
                               const TChar* secondTrigger, const TChar* quote, bool force)
{
    if (!strP || !value)
        return 0;
    if (!quote)
    {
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

int tlStringToken_formatCSVExtVAList(TChar** strP, const TChar* separator,
                                     const TChar* secondTrigger, const TChar* quote, bool force,
                                     const TChar* format, va_list args)
{
    if (!strP || !format || !format[0])
        return 0;
    TChar stack[512];
    tlFormat_Sink sink;
    tlFormat_initGrowW(&sink, stack, 512);
    int length = tlFormat_vformatW(&sink, format, args);
    tlFormat_terminate(&sink);
    if (length > 0 && !sink.failed)
        tlStringToken_formatCSVExt(strP, tlFormat_textW(&sink), separator, secondTrigger, quote,
                                   force);
    tlFormat_release(&sink);
    return 0;
}

int tlStringToken_formatCSVExtV(TChar** strP, const TChar* separator, const TChar* secondTrigger,
                                const TChar* quote, bool force, const TChar* format, ...)
{
    va_list args;
    va_start(args, format);
    int result = tlStringToken_formatCSVExtVAList(strP, separator, secondTrigger, quote, force,
                                                  format, args);
    va_end(args);
    return result;
}

int tlStringToken_formatForXLS(TChar* out, const TChar* value, const TChar* quote,
                               const TChar* secondTrigger, bool force, int N)
{
    if (!out || !value)
        return 0;
    const TChar* quoteText = quote ? quote : u"";
    const TChar qc = quoteText[0];
    const size_t qlen = textLength(quoteText);
    const size_t vlen = textLength(value);
    const size_t limit = N > 0 ? static_cast<size_t>(N) : 0;

    WorkBuffer<TChar, 513> work(vlen + 2 * qlen + 1);
    if (!work)
    {
        out[0] = 0;
        return 0;
    }
    TChar* cell = work.get();
    size_t t = 0;
    const bool hasQuote = contains(value, qc);
    if (!force && !hasQuote && !(secondTrigger && contains(value, secondTrigger[0])))
    {
        t = vlen < limit ? vlen : limit;
        std::memcpy(cell, value, t * sizeof(TChar));
    }
    else if (limit >= 2 * qlen)
    {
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
