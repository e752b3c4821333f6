// Shortening texts at a width, at separators and with an ellipsis (see
// tlStringTruncate.h).
#include "tlStringTruncate.h"

#include <cstring>
#include <cwchar>

#include "dlmSystem.h"
#include "tlConv.h"
#include "tlStringInternal.h"

namespace {

using tlStringInternal::inSet;
using tlStringInternal::textLength;

// Where a text may be cut. Wide text is not cut between the two halves of a
// surrogate pair; narrow text not inside a character of the locale's code
// page.
bool isLowSurrogate(TChar c) { return c >= 0xDC00 && c <= 0xDFFF; }

// Largest boundary at or below n.
size_t headCut(const TChar* text, size_t len, size_t n)
{
    // The ends 0 and len are boundaries already. For the text a, high half, low half (len 3) a cut
    // at 2 would split the pair, so it moves back to 1 and the head gets shorter, never longer
    // than asked.
    if (n > 0 && n < len && isLowSurrogate(text[n]))
        --n;
    return n;
}

// Smallest boundary at or above start.
size_t tailCut(const TChar* text, size_t len, size_t start)
{
    // Moves forward, the opposite way to headCut, so the kept tail can only shrink and the result
    // stays within the width.
    if (start > 0 && start < len && isLowSurrogate(text[start]))
        ++start;
    return start;
}

// Byte length of the character at p (an invalid byte counts as one).
size_t narrowStep(const char* text, size_t len, size_t p)
{
    // headCut and tailCut add this step in loops that end only by progress, so it must be at least
    // 1 for each position below len.
    return tlConv_narrowCharBytes(std::string_view(text + p, len - p));
}

// In a multibyte code page a byte seen alone does not tell whether it starts a character, so the
// walk begins at the front of the text. With two-byte characters, len 6 and n 3, p goes 0, 2; the
// next step would reach 4, so the cut is 2.
size_t headCut(const char* text, size_t len, size_t n)
{
    if (n >= len)
        return n;
    size_t p = 0;
    while (p < len) {
        size_t step = narrowStep(text, len, p);
        if (p + step > n)
            break;
        p += step;
    }
    return p;
}

// Walks from the front for the same reason as headCut but runs until start is reached or passed:
// with two-byte characters and start 3, p goes 0, 2, 4 and the tail begins at 4.
size_t tailCut(const char* text, size_t len, size_t start)
{
    if (start == 0 || start >= len)
        return start;
    size_t p = 0;
    while (p < start)
        p += narrowStep(text, len, p);
    return p;
}

// Declared without a body: only the two specializations below exist, so using it with another
// character type fails at link time.
template <typename C>
const C* defaultEllipsis();
template <>
const TChar* defaultEllipsis<TChar>()
{
    return u"...";
}
template <>
const char* defaultEllipsis<char>()
{
    return "...";
}

// Output buffer built aside, so that the output may be the text itself.
template <typename C>
class Builder
{
public:
    // units is the longest result without its terminator. Up to 512 units use the member array,
    // which has one more place for the terminator; longer results go to the host allocator. data
    // is null when that allocation fails, so callers test it before the first put.
    explicit Builder(size_t units)
    {
        data = units <= 512 ? stack : static_cast<C*>(dlmSystem_mdlMalloc((units + 1) * sizeof(C)));
    }
    ~Builder()
    {
        if (data && data != stack)
            dlmSystem_mdlFree(data);
    }
    // A copy would point into the other object's array or free the same heap block twice.
    Builder(const Builder&) = delete;
    Builder& operator=(const Builder&) = delete;

    // There is no bounds check: the pieces a caller puts must add up to no more than the units
    // given to the constructor.
    void put(const C* text, size_t n)
    {
        // A null ellipsis arrives here with length 0, and memcpy must not be given a null pointer
        // even for zero bytes.
        if (n == 0)
            return;
        std::memcpy(data + length, text, n * sizeof(C));
        length += n;
    }
    // Copies the result into out and returns its length.
    int finish(C* out)
    {
        // This is the first write to out, after the pieces have been read from the text. That
        // order is what lets out and text be the same buffer.
        std::memmove(out, data, length * sizeof(C));
        out[length] = 0;
        return static_cast<int>(length);
    }

    C* data = nullptr;
    size_t length = 0;

private:
    C stack[513];
};

// The + 1 takes the terminator along. memmove is needed because out may be the text itself.
template <typename C>
int copyWhole(C* out, const C* text, size_t len)
{
    std::memmove(out, text, (len + 1) * sizeof(C));
    return static_cast<int>(len);
}

// Cuts a text longer than width and builds the result aside. A result of 0 means the text fitted
// and was copied; a cut text returns its new length.
template <typename C>
int simpleT(C* out, const C* text, const C* ellipsis, int width, int align)
{
    if (!out || !text)
        return -1;
    const size_t elen = textLength(ellipsis);
    // An ellipsis shorter than the width guarantees that W - elen - 1 below does not wrap below
    // zero.
    if (width <= 0 || elen >= static_cast<size_t>(width))
        return -1;
    const size_t len = textLength(text);
    const size_t W = static_cast<size_t>(width);
    if (len <= W) {
        copyWhole(out, text, len);
        return 0;
    }
    if (align < 0 || align > 2)
        return -1;

    // One place of the width stays unused. Width 10 with an ellipsis of 3 keeps 6 characters, so
    // the result has 9.
    const size_t keep = W - elen - 1;
    Builder<C> b(W);
    if (!b.data)
        return -1;
    switch (align) {
    case TLSTRING_TRUNCATE_KeepEnd: {
        // len is above W here and keep is below W, so the subtraction cannot wrap.
        size_t tail = tailCut(text, len, len - keep);
        b.put(ellipsis, elen);
        b.put(text + tail, len - tail);
        break;
    }
    case TLSTRING_TRUNCATE_KeepBoth: {
        // Both sides get the same share and an odd character is given up: keep 5 gives 2 + 2. Head
        // and tail cannot overlap, since 2 * h is at most keep, which is below len.
        size_t h = keep / 2;
        size_t head = headCut(text, len, h);
        size_t tail = tailCut(text, len, len - h);
        b.put(text, head);
        b.put(ellipsis, elen);
        b.put(text + tail, len - tail);
        break;
    }
    default:
        b.put(text, headCut(text, len, keep));
        b.put(ellipsis, elen);
        break;
    }
    return b.finish(out);
}

// Tries to keep the longer side of a single separator whole and otherwise falls back to simpleT
// with both ends kept.
template <typename C>
int atSeparatorT(C* out, const C* text, const C* ellipsis, C separator, int width, int align)
{
    if (!out || !text)
        return -1;
    const size_t elen = textLength(ellipsis);
    if (width <= 0 || elen >= static_cast<size_t>(width))
        return -1;
    if (align == TLSTRING_TRUNCATE_KeepEnd || align == TLSTRING_TRUNCATE_KeepStart)
        return simpleT(out, text, ellipsis, width, align);

    const size_t len = textLength(text);
    const size_t W = static_cast<size_t>(width);
    // A text of exactly width characters goes on: it may still lose its shorter side, or be copied
    // whole by simpleT at the end.
    if (len < W)
        return copyWhole(out, text, len);

    size_t count = 0, d = 0;
    // d remembers the first separator and is used only when count is 1. A zero separator matches
    // nothing and leaves count at 0.
    for (size_t i = 0; i < len; ++i)
        if (separator && text[i] == separator) {
            if (count == 0)
                d = i;
            ++count;
        }

    int fallbackAlign = align;
    if (count == 1) {
        // t counts the separator itself. In a text of 9 with the separator at index 6, d is 6 and
        // t is 3, so the head is the longer side. Equal values favour neither side and go to the
        // fallback.
        const size_t t = len - d;  // from the separator to the end
        if (t < d && elen + d < W) {
            Builder<C> b(d + elen);
            if (!b.data)
                return -1;
            b.put(text, d);
            b.put(ellipsis, elen);
            return b.finish(out);
        }
        if (d < t && elen + t < W) {
            Builder<C> b(elen + t);
            if (!b.data)
                return -1;
            b.put(ellipsis, elen);
            // The separator is dropped along with the head, so t - 1 characters follow the
            // ellipsis.
            b.put(text + d + 1, t - 1);
            return b.finish(out);
        }
        fallbackAlign = TLSTRING_TRUNCATE_KeepBoth;
    } else if (count > 1)
        fallbackAlign = TLSTRING_TRUNCATE_KeepBoth;

    int r = simpleT(out, text, ellipsis, width, fallbackAlign);
    // simpleT answers 0 for a text it copied whole, so the length is counted from the output.
    return r < 0 ? r : static_cast<int>(textLength(out));
}

// Unlike simpleT this fills the whole width: width 10 and an ellipsis of 3 keep up to 7
// characters. Failure is reported as 0, not -1.
template <typename C>
int rightT(C* out, const C* text, const C* ellipsis, int width)
{
    if (!out || !text || width < 4)
        return 0;
    const C* E = ellipsis ? ellipsis : defaultEllipsis<C>();
    const size_t W = static_cast<size_t>(width);
    const size_t len = textLength(text);
    if (len <= W)
        return copyWhole(out, text, len);

    size_t elen = textLength(E);
    // An ellipsis wider than the limit is itself cut to W, and then no character of the text is
    // kept.
    if (elen > W)
        elen = W;
    Builder<C> b(W);
    if (!b.data)
        return 0;
    b.put(text, headCut(text, len, W - elen));
    b.put(E, elen);
    return b.finish(out);
}

// Works in the text's own buffer. For alpha;beta;gamma (16 characters), length 12 and an ellipsis
// of 3, target is 9: the cut at index 10 is still too long, the cut at index 5 fits, and alpha...
// remains. resultWhenFits lets the wide and narrow entry points answer differently for a text that
// needs no cut.
template <typename C>
int atRightSeparatorT(C* text, const C* ellipsis, C separator, int length, const C* quotes, int resultWhenFits)
{
    if (!text || length < 4)
        return TLLIB_ERROR;
    const size_t elen = textLength(ellipsis);
    const size_t L = static_cast<size_t>(length);
    if (elen >= L)
        return TLLIB_ERROR;
    size_t len = textLength(text);
    if (len <= L)
        return resultWhenFits;

    // Room for the ellipsis is set aside first. The text was longer than L, so its buffer has
    // space for target + elen characters and the terminator.
    const size_t target = L - elen;
    while (len > target) {
        size_t pos = len;
        for (size_t i = len; i-- > 0;)
            if (text[i] == separator) {
                pos = i;
                break;
            }
        if (pos == len)
            break;
        if (quotes && *quotes) {
            // An odd number of quotes between the separator and the end means the separator is
            // inside a quoted part. This counts on the text's end lying outside quotes.
            size_t n = 0;
            for (size_t i = pos + 1; i < len; ++i)
                if (inSet(quotes, text[i]))
                    ++n;
            if (n % 2 == 1) {
                // The separator lies inside a quoted part: the member that
                // holds the quoted part is dropped whole.
                size_t quote = pos;
                for (size_t i = pos; i-- > 0;)
                    if (inSet(quotes, text[i])) {
                        quote = i;
                        break;
                    }
                if (quote != pos) {
                    // For a,"b,c" the last comma is at 4 with one quote after it. The quote before
                    // it is at 2 and the comma before that at 1, so the cut leaves just a.
                    size_t before = quote;
                    for (size_t i = quote; i-- > 0;)
                        if (text[i] == separator) {
                            before = i;
                            break;
                        }
                    if (before == quote)
                        break;  // the rest is one quoted member
                    pos = before;
                }
            }
        }
        len = pos;
        // The terminator goes in on every pass, so the next pass searches and counts quotes only
        // in what is left.
        text[len] = 0;
    }
    if (len > target) {
        // A member longer than the room on its own is cut where the room ends.
        len = headCut(text, len, target);
        text[len] = 0;
    }
    if (ellipsis) {
        std::memcpy(text + len, ellipsis, elen * sizeof(C));
        text[len + elen] = 0;
    }
    return 0;
}

}  // namespace

int tlStringTruncate_simple(TChar* out, const TChar* text, const TChar* ellipsis, int width,
                            TLSTRING_TRUNCATE_Align align)
{
    return simpleT(out, text, ellipsis, width, align);
}

int tlStringTruncate_simpleA(char* out, const char* text, const char* ellipsis, int width,
                             TLSTRING_TRUNCATE_Align align)
{
    return simpleT(out, text, ellipsis, width, align);
}

// The two unnamed parameters are accepted for the callers' sake and take no part in the result.
int tlStringTruncate_atSeparator(TChar* out, const TChar* text, const TChar* ellipsis, TChar separator, int width,
                                 const TChar*, int, TLSTRING_TRUNCATE_Align align)
{
    return atSeparatorT(out, text, ellipsis, separator, width, align);
}

int tlStringTruncate_atSeparatorA(char* out, const char* text, const char* ellipsis, char separator, int width,
                                  const char*, int, TLSTRING_TRUNCATE_Align align)
{
    return atSeparatorT(out, text, ellipsis, separator, width, align);
}

int tlStringTruncate_right(TChar* out, const TChar* text, const TChar* ellipsis, int width)
{
    return rightT(out, text, ellipsis, width);
}

int tlStringTruncate_rightA(char* out, const char* text, const char* ellipsis, int width)
{
    return rightT(out, text, ellipsis, width);
}

int tlStringTruncate_atRightSeparatorExt(TChar* text, const TChar* ellipsis, TChar separator, int length,
                                         const TChar* quotes)
{
    // 0 is the answer for a text that already fits; the narrow form below passes TLLIB_ERROR in
    // its place.
    return atRightSeparatorT(text, ellipsis, separator, length, quotes, 0);
}

int tlStringTruncate_atRightSeparatorAExt(char* text, const char* ellipsis, char separator, int length,
                                          const char* quotes)
{
    return atRightSeparatorT(text, ellipsis, separator, length, quotes, TLLIB_ERROR);
}

int tlStringTruncate_atRightSeparator(TChar* text, TChar separator, int length)
{
    // The cast is needed: a bare nullptr gives the template no character type to deduce.
    return atRightSeparatorT(text, u"...", separator, length, static_cast<const TChar*>(nullptr), 0);
}

int tlStringTruncate_atRightSeparatorA(char* text, char separator, int length)
{
    return atRightSeparatorT(text, "...", separator, length, static_cast<const char*>(nullptr), TLLIB_ERROR);
}
