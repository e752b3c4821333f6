// Matching texts: compares, searches, the wildcard matcher and its companions.
#include "tlStringMatch.h"

#include <cctype>
#include <climits>
#include <cstring>
#include <cwctype>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include <pcre2posix.h>

#include "hostStrings.h"
#include "kvRegex.h"
#include "tlConv.h"
#include "tlStringDynamic.h"

namespace {

// ---------------------------------------------------------------------------
// Character helpers shared by the wide and the narrow forms.

inline unsigned code(char c) { return (unsigned char)c; }
// Both overloads give a non-negative value, so a narrow byte above 127 sorts after ASCII and the
// templates below can test either text type against the same constants.
inline unsigned code(char16_t c) { return c; }

// The cast to unsigned char comes first because toupper is defined only for values in that range
// and EOF; a plain negative char would be out of its domain.
inline unsigned upperOf(char c) { return (unsigned)toupper((unsigned char)c); }
inline unsigned upperOf(char16_t c)
{
    // Works on one 16-bit unit at a time. A mapping that does not fit in 16 bits is dropped and
    // the unit stands for itself, so folding never changes a text's length.
    wint_t u = towupper((wint_t)c);
    return u <= 0xFFFF ? (unsigned)u : (unsigned)c;
}
inline unsigned lowerOf(char c) { return (unsigned)tolower((unsigned char)c); }
inline unsigned lowerOf(char16_t c)
{
    // Same rule as in upperOf: a lower case form beyond 16 bits is ignored and the unit is kept.
    wint_t l = towlower((wint_t)c);
    return l <= 0xFFFF ? (unsigned)l : (unsigned)c;
}

template <class C>
size_t lengthOf(const C* s)
{
    // Counts units up to the terminator, not code points; the pointer must not be null, so the
    // public functions test for null before they get here.
    size_t n = 0;
    while (s[n])
        ++n;
    return n;
}

template <class C>
std::basic_string<C> lit(const char* ascii)
{
    // Each byte is cast to a unit by itself with no decoding, which is right for ASCII text and
    // for nothing beyond it.
    std::basic_string<C> s;
    while (*ascii)
        s.push_back((C)*ascii++);
    return s;
}

// Case-insensitive compare of at most n characters (the C runtime's
// _wcsnicmp / _strnicmp: both characters lowered). Equal characters lower
// alike, so only differing ones are looked up (long shared prefixes such as
// a folder's paths cost a plain compare).
template <class C>
int cmpNoCaseN(const C* a, const C* b, size_t n)
{
    for (size_t i = 0; i < n; ++i) {
        // Two equal terminators end the compare, so n may be larger than both lengths. Without
        // this break the loop would read past the ends.
        if (a[i] == b[i]) {
            if (!a[i])
                break;
            continue;
        }
        // When one text ends first, its terminator lowers to 0 and sorts before any character:
        // "ab" against "abc" with n = 3 gives -1 at i = 2, and nothing after that terminator is
        // read.
        unsigned ca = lowerOf(a[i]), cb = lowerOf(b[i]);
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
    return 0;
}

// Case-sensitive counterpart of cmpNoCaseN, ordering by unsigned unit value. A terminator met in
// one text alone differs from the other's character and returns, so neither text is read past its
// end.
template <class C>
int cmpN(const C* a, const C* b, size_t n)
{
    for (size_t i = 0; i < n; ++i) {
        unsigned ca = code(a[i]), cb = code(b[i]);
        if (ca != cb)
            return ca < cb ? -1 : 1;
        if (!a[i])
            break;
    }
    return 0;
}

template <class C>
bool charEq(C a, C b, bool caseSensitive)
{
    // The matcher and the searches fold to upper case, while cmpNoCaseN folds to lower case. Keep
    // that in mind for characters whose two mappings are not exact inverses of each other.
    return caseSensitive ? a == b : upperOf(a) == upperOf(b);
}

// Does text[0..] begin with the n characters of s?
template <class C>
bool startsWith(const C* text, size_t textLength, const C* s, size_t n, bool caseSensitive)
{
    // The length test comes first so that the loop cannot run past textLength, which may lie
    // before the terminator. An n of 0 is true for any text.
    if (n > textLength)
        return false;
    for (size_t i = 0; i < n; ++i)
        if (!charEq(text[i], s[i], caseSensitive))
            return false;
    return true;
}

// First position at or after from where s (n characters) occurs within the
// first textLength characters of text; npos when none.
template <class C>
size_t findIn(const C* text, size_t textLength, size_t from, const C* s, size_t n, bool caseSensitive)
{
    // Written as i + n <= textLength because textLength - n would wrap around for an s longer than
    // the text. An empty s is found at from itself as long as from is not beyond textLength.
    for (size_t i = from; i + n <= textLength; ++i)
        if (startsWith(text + i, textLength - i, s, n, caseSensitive))
            return i;
    return std::string::npos;
}

template <class C>
C* findNoCase(const C* text, const C* sought, size_t textLength)
{
    // The result points into the caller's text, with the const taken off as strstr does; an empty
    // sought text is found at the start.
    size_t at = findIn(text, textLength, 0, sought, lengthOf(sought), false);
    return at == std::string::npos ? nullptr : const_cast<C*>(text + at);
}

template <class C>
int cmpSuffixNoCaseN(const C* text1, const C* text2, size_t count)
{
    // A null text or a count of 0 also gives -1, so -1 means either "sorts before" or "could not
    // be compared"; 0 remains a sure sign of equal tails.
    if (!text1 || !text2 || !count)
        return -1;
    size_t n1 = lengthOf(text1), n2 = lengthOf(text2);
    // A text shorter than count takes part as a whole. For "report.TXT" and ".txt" with count 4
    // the tails start at 6 and 0, and both read ".TXT" once folded.
    const C* tail1 = text1 + (n1 > count ? n1 - count : 0);
    const C* tail2 = text2 + (n2 > count ? n2 - count : 0);
    for (;; ++tail1, ++tail2) {
        unsigned a = upperOf(*tail1), b = upperOf(*tail2);
        if (a != b)
            return a < b ? -1 : 1;
        // Reached only when both characters are equal, so one terminator here means that both
        // tails ended together; the loop needs no count of its own.
        if (!*tail1)
            return 0;
    }
}

// ---------------------------------------------------------------------------
// Wildcard levels 1 to 3.

inline bool isWild(unsigned c, int level) { return (level >= 1 && (c == '*' || c == '?')) || (level >= 3 && c == '|'); }

// Tells whether a pattern holds anything special at the level. The levels add up: "*" and "?" from
// 1, "[" from 2, "|" from 3, and the regular expression characters from 4. At level 0 nothing is
// special, so the answer is false for every pattern.
template <class C>
bool isRegExT(const C* pattern, int level)
{
    if (!pattern)
        return false;
    for (size_t i = 0; pattern[i]; ++i) {
        unsigned c = code(pattern[i]);
        if (isWild(c, level))
            return true;
        // A "[" right after a backslash is not counted at levels 2 and 3; from level 4 on the
        // backslash itself has already given true.
        if (level >= 2 && c == '[' && (i == 0 || code(pattern[i - 1]) != '\\'))
            return true;
        if (level >= 4 &&
            (c == '\\' || c == '^' || c == '.' || c == '$' || c == '(' || c == '{' || c == '+' || c == '-'))
            return true;
    }
    return false;
}

// Matching a whole text against a whole pattern.
//
// A pattern is a sequence of elements: one character, or a closed set from
// "[" to its "]". Whether the pattern from an element on matches the text
// from a position on depends only on those two places, so the elements are
// taken from the last to the first, each filling a row over the text
// positions from the row of the element after it: "*" holds where that row
// holds at the position or later, "|" where it holds at the position or
// the next, a character or set where the character is taken and the row
// holds at the next position. Two rows of text length are held at a time;
// time is the pattern's length times the text's.
//
// Alternatives "[ABC,DEF]" hold where one of them matches a beginning of
// the remaining text after which the row after the set holds: each
// alternative is a pattern of its own whose rows start from that row
// instead of the end of the text. An alternative holds no comma, so it has
// no alternatives of its own. A negated set of alternatives takes one
// character where no alternative matches any beginning.

enum class WildcardKind
{
    Literal,
    Any,           // "?"
    Star,          // "*"
    Optional,      // "|"
    Set,           // "[...]", "[^...]"
    Alternatives,  // "[ABC,DEF]"
};

// All positions are offsets into the pattern the element was cut from, with exclusive ends. For
// "[^a-z]" at the pattern's start: at = 0, end = 6, from = 2, to = 5, negated. Kinds other than
// Set and Alternatives leave from and to at 0.
struct WildcardElement
{
    WildcardKind kind = WildcardKind::Literal;
    size_t at = 0;    // first pattern character
    size_t end = 0;   // one past the last
    size_t from = 0;  // a set's content, without a leading "^"
    // Position of the closing "]"; from equals to for a set without content.
    size_t to = 0;
    bool negated = false;
};

// Expects open to be the position of a "[". Inner brackets are counted, so in "[a[b]c]" the set
// opened at 0 closes at 6 and not at 4; npos when the depth never comes back to 0.
template <class C>
size_t closingBracket(const C* p, size_t pn, size_t open)
{
    int depth = 0;
    for (size_t j = open; j < pn; ++j) {
        unsigned c = code(p[j]);
        if (c == '[')
            ++depth;
        else if (c == ']' && --depth == 0)
            return j;
    }
    return std::string::npos;
}

// The elements of a pattern at a level. Without alternatives a set holding
// commas is a plain set (the pieces of an alternative hold no comma).
template <class C>
std::vector<WildcardElement> wildcardElements(const C* p, size_t pn, int level, bool alternatives)
{
    std::vector<WildcardElement> out;
    // No step in the loop header: i moves on to the element's end at the bottom, since a set
    // covers several pattern characters at once.
    for (size_t i = 0; i < pn;) {
        WildcardElement e;
        e.at = i;
        e.end = i + 1;
        unsigned c = code(p[i]);
        // Looked up before the kind is chosen because a "[" is a set only if it can be closed.
        // Below level 2 the result is npos and a bracket falls through to the default kind,
        // Literal.
        size_t close = level >= 2 && c == '[' ? closingBracket(p, pn, i) : std::string::npos;
        if (level >= 1 && c == '?')
            e.kind = WildcardKind::Any;
        else if (level >= 1 && c == '*')
            e.kind = WildcardKind::Star;
        else if (level >= 3 && c == '|')
            e.kind = WildcardKind::Optional;
        else if (close != std::string::npos) {
            // A "[" that is never closed stands for itself.
            e.from = i + 1;
            e.to = close;
            e.end = close + 1;
            // With "[^]" the content becomes empty and negated, which takes any one character;
            // "[]" is empty and not negated, which takes none.
            e.negated = e.from < e.to && code(p[e.from]) == '^';
            if (e.negated)
                ++e.from;
            // The search for commas starts at the second content character, so "[,A]" stays a
            // plain set of a comma and an "A", while "[A,B]" becomes two alternatives. At level 2
            // a comma is an ordinary set member.
            bool commas = false;
            if (level >= 3)
                for (size_t k = e.from + 1; k < e.to; ++k)
                    commas = commas || code(p[k]) == ',';
            e.kind = commas && alternatives ? WildcardKind::Alternatives : WildcardKind::Set;
        }
        out.push_back(e);
        i = e.end;
    }
    return out;
}

// When spans are asked for, the piece of text that each top-level wildcard
// ("*", "?", "|") covered is recorded by the wildcard's ordinal, for the
// match a left-to-right walk finds first: "*" as short as it can be, "|"
// empty when it can be, the first alternative that fits with its longest
// piece. The rows of every element are then kept (a bit per cell) to walk
// the match forward.
template <class C>
class WildcardMatch
{
public:
    using Row = std::vector<unsigned char>;  // a flag per text position 0..text length

    // Keeps the pointers as they are, without a copy, so pattern and text must outlive the object.
    WildcardMatch(const C* pattern, size_t patternLength, const C* text, size_t textLength, int level,
                  bool caseSensitive)
        : p_(pattern), pn_(patternLength), t_(text), tn_(textLength), level_(level), cs_(caseSensitive)
    {}

    // The whole pattern matches the whole text when the row at the pattern's first element holds
    // at text position 0.
    bool run() const { return rowBefore(p_, pn_, endRow(), nullptr)[0] != 0; }

    // Fills spans with half-open text ranges, one per wildcard in pattern order. Pattern "a*b" on
    // "axbxb" gives {1, 4} for the star: stopping at the first "b" would leave "xb" unmatched, and
    // the rows rule that out.
    bool runWithSpans(std::vector<std::pair<size_t, size_t>>& spans) const
    {
        // Cut with the same arguments as in rowBefore, so that rows[k] is the row at the start of
        // elements[k] and rows[k + 1] the row after it.
        std::vector<WildcardElement> elements = wildcardElements(p_, pn_, level_, true);
        std::vector<std::vector<bool>> rows;
        rowBefore(p_, pn_, endRow(), &rows);
        size_t n = 0;
        for (const WildcardElement& e : elements)
            n += isWildcard(e) ? 1 : 0;
        // Sized before the match is tested, so after a failed match spans still has one entry per
        // wildcard, each holding npos.
        spans.assign(n, {std::string::npos, std::string::npos});
        if (!rows[0][0])
            return false;
        size_t ti = 0, w = 0;
        for (size_t k = 0; k < elements.size(); ++k) {
            size_t from = ti;
            // Passing the row after the element makes each step land on a position from which the
            // rest is known to match, so the walk goes forward once and has nothing to undo.
            ti = nextPosition(elements[k], ti, rows[k + 1]);
            if (isWildcard(elements[k]))
                spans[w++] = {from, ti};
        }
        return true;
    }

private:
    const C* p_;
    size_t pn_;
    const C* t_;
    size_t tn_;
    int level_;
    bool cs_;

    // Sets and alternatives get no span. The kinds named here are the characters isWild accepts,
    // which lets replaceWithWildcards pair the wildcards of a replacement with the spans by
    // counting.
    static bool isWildcard(const WildcardElement& e)
    {
        return e.kind == WildcardKind::Any || e.kind == WildcardKind::Star || e.kind == WildcardKind::Optional;
    }

    Row endRow() const
    {
        // One flag more than the text has characters, since "after the last character" is a
        // position too. Holding there alone is what forces a match to use up the whole text.
        Row row(tn_ + 1, 0);
        row[tn_] = 1;
        return row;
    }

    // The row at the start of pattern p whose last element is followed by
    // the row end; with rows, every element's row is kept, the last one
    // being end.
    Row rowBefore(const C* p, size_t pn, const Row& end, std::vector<std::vector<bool>>* rows) const
    {
        // Works backwards with two buffers that are swapped after each element. For pattern "a?"
        // and text "ab" the end row is {0,0,1}; "?" turns it into {0,1,0} and "a" into {1,0,0}, so
        // position 0 holds and the pattern matches. An empty pattern returns end unchanged and so
        // matches the empty text alone.
        std::vector<WildcardElement> elements = wildcardElements(p, pn, level_, true);
        if (rows)
            rows->assign(elements.size() + 1, std::vector<bool>(end.begin(), end.end()));
        Row next = end, row(tn_ + 1);
        // Counts down by testing before the decrement, because k is unsigned and could not go
        // below 0.
        for (size_t k = elements.size(); k-- > 0;) {
            fillRow(p, elements[k], next, row);
            next.swap(row);
            if (rows)
                (*rows)[k].assign(next.begin(), next.end());
        }
        return next;
    }

    // Does the one-character element e of pattern p take the character?
    bool takes(const C* p, const WildcardElement& e, C ch) const
    {
        if (e.kind == WildcardKind::Any)
            return true;
        // The comparison acts as an exclusive or: a plain set takes its members, a negated one
        // everything else.
        if (e.kind == WildcardKind::Set)
            return inSet(p, e.from, e.to, ch) != e.negated;
        return charEq(p[e.at], ch, cs_);
    }

    // Computes from next, the row after the element, the row before it. Both rows have tn_ + 1
    // entries, and each entry of out is written, so whatever the swapped buffer held before does
    // not matter.
    void fillRow(const C* p, const WildcardElement& e, const Row& next, Row& out) const
    {
        switch (e.kind) {
        case WildcardKind::Star: {
            // Running from the end, any remembers whether next held at j or at a later position,
            // so the star needs one pass instead of a search per position: next {0,1,0} gives
            // {1,1,0}.
            unsigned char any = 0;
            for (size_t j = tn_ + 1; j-- > 0;)
                out[j] = any = (unsigned char)(any | next[j]);
            return;
        }
        case WildcardKind::Optional:
            // The test j < tn_ keeps next[j + 1] inside the row; at the end of the text the "|"
            // can just be empty.
            for (size_t j = 0; j <= tn_; ++j)
                out[j] = next[j] || (j < tn_ && next[j + 1]);
            return;
        case WildcardKind::Alternatives: alternativesRow(p, e, next, out); return;
        default:
            // At j = tn_ no character is left to take, so the flag is 0, and the order of the
            // tests keeps next[j + 1] in bounds.
            for (size_t j = 0; j <= tn_; ++j)
                out[j] = j < tn_ && takes(p, e, t_[j]) && next[j + 1];
            return;
        }
    }

    // Calls f(alternative, length) for each non-empty alternative in order
    // until f returns true.
    template <class F>
    void eachAlternative(const C* p, const WildcardElement& e, F f) const
    {
        // The position e.to counts as a final comma, which is why the loop includes it; otherwise
        // the last piece would be lost. "[ABC,DEF]" gives the pieces at 1 and 5, each 3 long.
        // Empty pieces, as in "[A,,B]", are passed over.
        size_t start = e.from;
        for (size_t i = e.from; i <= e.to; ++i) {
            if (i < e.to && code(p[i]) != ',')
                continue;
            size_t an = i - start;
            const C* alt = p + start;
            start = i + 1;
            if (an && f(alt, an))
                return;
        }
    }

    // Combines the rows of all pieces. Since a piece of a plain set starts from next, a flag in
    // found already says that the piece fits there and the rest of the pattern follows it.
    void alternativesRow(const C* p, const WildcardElement& e, const Row& next, Row& out) const
    {
        // Negated: where an alternative matches a beginning of any length.
        const Row anyEnd(tn_ + 1, 1);
        Row found(tn_ + 1, 0);
        eachAlternative(p, e, [&](const C* alt, size_t an) {
            // The recursion goes one level deep, as a piece without commas cannot yield
            // alternatives again. Starting from anyEnd instead of next asks whether the piece fits
            // at all, whatever comes after it.
            Row row = rowBefore(alt, an, e.negated ? anyEnd : next, nullptr);
            for (size_t j = 0; j <= tn_; ++j)
                found[j] = found[j] || row[j];
            return false;
        });
        // For "[^AB,C]x" the text "Dx" matches: neither piece fits at 0, one character is taken
        // and the row of "x" holds at 1. The text "ABx" fails, because "AB" fits at 0.
        for (size_t j = 0; j <= tn_; ++j)
            out[j] = e.negated ? !found[j] && j < tn_ && next[j + 1] : found[j];
    }

    // Where the match found first goes on after element e taken at text
    // position ti, given the row after e.
    size_t nextPosition(const WildcardElement& e, size_t ti, const std::vector<bool>& next) const
    {
        // Expects that the match holds at ti before the element. This is what ends the star's
        // loop: next must then hold at ti or at some later position within the row.
        switch (e.kind) {
        case WildcardKind::Star:
            while (!next[ti])
                ++ti;
            return ti;
        case WildcardKind::Optional: return next[ti] ? ti : ti + 1;
        case WildcardKind::Alternatives:
            if (!e.negated)
                eachAlternative(p_, e, [&](const C* alt, size_t an) {
                    // The pieces are tried in pattern order and, within one piece, the ends from
                    // the longest down. An end counts only if the rest of the pattern matches from
                    // it. ti is changed right before the walk over the pieces stops, so each piece
                    // is tried from the same start.
                    Row reached = reachedFrom(alt, an, ti);
                    for (size_t end = tn_ + 1; end-- > ti;)
                        if (reached[end] && next[end]) {
                            ti = end;
                            return true;
                        }
                    return false;
                });
            else
                ++ti;
            return ti;
        default: return ti + 1;
        }
    }

    // The text positions where a match of the alternative that starts at
    // ti can end.
    Row reachedFrom(const C* alt, size_t an, size_t ti) const
    {
        // Runs forward, unlike rowBefore: at[j] says that the elements so far can end at j. The
        // piece "A*" on the text "ABC" from 0 goes from {1,0,0,0} over {0,1,0,0} for the "A" to
        // {0,1,1,1} for the star.
        Row at(tn_ + 1, 0), next(tn_ + 1);
        at[ti] = 1;
        // Asking for no alternatives keeps each element one that the loop below can handle, as
        // there is no branch for them here.
        for (const WildcardElement& e : wildcardElements(alt, an, level_, false)) {
            unsigned char any = 0;
            for (size_t j = 0; j <= tn_; ++j) {
                // Going up through the positions, any carries an earlier possible end to all later
                // ones.
                if (e.kind == WildcardKind::Star)
                    next[j] = any = (unsigned char)(any | at[j]);
                else if (e.kind == WildcardKind::Optional)
                    next[j] = at[j] || (j > 0 && at[j - 1]);
                else
                    next[j] = j > 0 && at[j - 1] && takes(alt, e, t_[j - 1]);
            }
            at.swap(next);
        }
        return at;
    }

    bool inSet(const C* p, size_t from, size_t to, C ch) const
    {
        // The character is folded once here; the set's members are folded as they are reached, so
        // both sides meet in the same case.
        unsigned x = cs_ ? code(ch) : upperOf(ch);
        for (size_t i = from; i < to; ++i) {
            unsigned c = code(p[i]);
            // A dash makes a range only between two content characters. First or last in the set,
            // as in "[-a]" or "[a-]", it falls through and stands for itself.
            if (c == '-' && i > from && i + 1 < to) {
                unsigned lo = cs_ ? code(p[i - 1]) : upperOf(p[i - 1]);
                unsigned hi = cs_ ? code(p[i + 1]) : upperOf(p[i + 1]);
                // The ends may come in either order: "[Z-A]" takes the same characters as "[A-Z]".
                if (lo > hi)
                    std::swap(lo, hi);
                if (lo <= x && x <= hi)
                    return true;
                // Passes over the dash itself. The two ends need no extra care, because each is
                // also visited as a member of its own.
                continue;
            }
            // A wildcard character inside a set takes any character, so "[a?]" accepts everything
            // and "[^a?]" nothing.
            if (c == '?' || c == '*' || c == '|')
                return true;
            if ((cs_ ? c : upperOf(p[i])) == x)
                return true;
        }
        return false;
    }
};

template <class C>
int matchLevels0To3(bool* matched, const C* pattern, const C* text, int level, bool cs)
{
    size_t pn = lengthOf(pattern), tn = lengthOf(text);
    // Shortcut for a pattern without special characters that equals the text; the equal lengths
    // let pn serve as the limit for both. At level 0 this compare is the entire match.
    if (pn == tn && !isRegExT(pattern, level) && (cs ? cmpN(pattern, text, pn) : cmpNoCaseN(pattern, text, pn)) == 0) {
        *matched = true;
        return TLLIB_SUCCESS;
    }
    // At level 0 a pattern that gets here differs from the text, and no wildcard could make up for
    // it.
    if (level == 0) {
        *matched = false;
        return TLLIB_SUCCESS;
    }
    *matched = WildcardMatch<C>(pattern, pn, text, tn, level, cs).run();
    return TLLIB_SUCCESS;
}

int matchPerl(bool* matched, const char* pattern, const char* text, bool cs)
{
    *matched = false;
    // A null result means that the pattern could not be compiled; matched has been set to false by
    // then, so the caller finds a defined value beside the error status. A created expression has
    // to be destroyed after use.
    pcre* regex = kvRegex_create(pattern, cs ? 0 : 1, 0, nullptr);
    if (!regex)
        return TLLIB_ERROR;
    *matched = kvRegex_matchString(regex, text) != 0;
    kvRegex_destroy(regex);
    return TLLIB_SUCCESS;
}

// Unlike levels 0 to 3, which match the whole text, regexec searches: the pattern may match
// anywhere in the text unless it is anchored with "^" and "$".
int matchPosix(bool* matched, const char* pattern, const char* text, int flags)
{
    *matched = false;
    regex_t regex;
    // A failed regcomp returns its own code rather than TLLIB_ERROR, so callers should test
    // against TLLIB_SUCCESS. There is nothing to free in that case.
    int rc = regcomp(&regex, pattern, flags);
    if (rc != 0)
        return rc;
    regmatch_t positions[45];
    // Every non-zero result of regexec, be it no match or a failure while matching, leaves matched
    // at false and the status at success.
    if (regexec(&regex, text, 45, positions, 0) == 0)
        *matched = true;
    regfree(&regex);
    return TLLIB_SUCCESS;
}

std::string toUtf8(const TChar* text) { return tlConv_toUTF8(text); }

// Shared loop of the character class tests: with all it stops at the first character that fails,
// otherwise at the first that qualifies. A null or empty text is false in both modes.
template <class C>
bool allOrAny(const C* text, bool all, bool (*qualifies)(const C*, size_t))
{
    if (!text || !text[0])
        return false;
    for (size_t i = 0; text[i]; ++i) {
        bool q = qualifies(text, i);
        if (all && !q)
            return false;
        if (!all && q)
            return true;
    }
    // Reached when nothing decided earlier: with all no character failed, so true; without it none
    // qualified, so false. Both are the value of all.
    return all;
}

template <class C>
bool alphaWide(const C* t, size_t i)
{
    // Compares raw code values without the locale. Besides the ASCII letters the codes 128 to 165
    // count as letters.
    unsigned c = code(t[i]);
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= 128 && c <= 165);
}

// Tests characters, not the form of a number: a minus is accepted at position 0 alone, but a text
// that is just "-" passes when minus is allowed. isInteger therefore counts the digits itself.
template <class C>
bool numericT(const C* text, bool all, bool point, bool minus)
{
    if (!text || !text[0])
        return false;
    for (size_t i = 0; text[i]; ++i) {
        unsigned c = code(text[i]);
        bool q = (c >= '0' && c <= '9') || (point && c == '.') || (minus && c == '-' && i == 0);
        if (all && !q)
            return false;
        if (!all && q)
            return true;
    }
    return all;
}

}  // namespace

// ===========================================================================
// Compares and searches

int tlStringMatch_cmpNoCase(const TChar* text1, const TChar* text2)
{
    // A null text gives 0, the same as for equal texts; a caller that must tell the two apart has
    // to test for null beforehand.
    if (!text1 || !text2)
        return 0;
    size_t n1 = lengthOf(text1), n2 = lengthOf(text2);
    // The longer length is the limit, so that the terminator of the shorter text takes part: "ab"
    // and "abc" are compared over 3 places and differ at the last.
    return cmpNoCaseN(text1, text2, n1 > n2 ? n1 : n2);
}

int tlStringMatch_cmpNoCaseA(const char* text1, const char* text2)
{
    if (!text1 || !text2)
        return 0;
    // The narrow form folds byte by byte with tolower, so the C locale decides which bytes above
    // 127 are letters.
    size_t n1 = strlen(text1), n2 = strlen(text2);
    return cmpNoCaseN(text1, text2, n1 > n2 ? n1 : n2);
}

int tlStringMatch_cmpNoCaseN(const TChar* text1, const TChar* text2, size_t count)
{
    if (!text1 || !text2)
        return 0;
    return cmpNoCaseN(text1, text2, count);
}

int tlStringMatch_cmpNoCaseNA(const char* text1, const char* text2, size_t count)
{
    if (!text1 || !text2)
        return 0;
    return cmpNoCaseN(text1, text2, count);
}

// Compares copies from which spaces, tabs, carriage returns and line feeds are removed. count
// applies to the copies: "a b c" and "abd" are equal for a count of 2, as "ab" is what remains of
// each.
int tlStringMatch_cmpNoWhiteSpace(const TChar* text1, const TChar* text2, bool caseSensitive, size_t count)
{
    if (!text1 || !text2)
        return 0;
    auto squeeze = [](const TChar* s) {
        std::u16string out;
        for (; *s; ++s)
            if (*s != u' ' && *s != u'\t' && *s != u'\r' && *s != u'\n')
                out.push_back(*s);
        return out;
    };
    try {
        std::u16string a = squeeze(text1), b = squeeze(text2);
        return caseSensitive ? cmpN(a.c_str(), b.c_str(), count) : cmpNoCaseN(a.c_str(), b.c_str(), count);
    } catch (const std::bad_alloc&) {
        return 0;
    }
}

// Gives 0 when text begins with prefix, since the prefix's length is the limit; an empty prefix
// fits every text. A null pointer gives -1, so that it cannot pass for a match.
int tlStringMatch_cmpPrefixNoCase(const TChar* text, const TChar* prefix)
{
    if (!text || !prefix)
        return -1;
    return cmpNoCaseN(text, prefix, lengthOf(prefix));
}

int tlStringMatch_cmpPrefixNoCaseA(const char* text, const char* prefix)
{
    if (!text || !prefix)
        return -1;
    return cmpNoCaseN(text, prefix, strlen(prefix));
}

int tlStringMatch_cmpSuffixN(const TChar* text1, const TChar* text2, size_t count)
{
    if (!text1 || !text2 || !count)
        return -1;
    size_t n1 = lengthOf(text1), n2 = lengthOf(text2);
    // The tails are compared from their starts. If one text is shorter than count, the tails
    // differ in length and are not aligned at the end: "xab" and "ab" with count 3 give 1, as "x"
    // meets "a".
    return cmpN(text1 + (n1 > count ? n1 - count : 0), text2 + (n2 > count ? n2 - count : 0), count);
}

int tlStringMatch_cmpSuffixNoCaseN(const TChar* text1, const TChar* text2, size_t count)
{
    return cmpSuffixNoCaseN(text1, text2, count);
}

int tlStringMatch_cmpSuffixNoCaseNA(const char* text1, const char* text2, size_t count)
{
    return cmpSuffixNoCaseN(text1, text2, count);
}

int tlStringMatch_cmpSuffixNoCase(const TChar* text, const TChar* suffix)
{
    if (!text || !suffix)
        return -1;
    // With the suffix's length as the count, the suffix takes part as a whole. An empty suffix
    // makes the count 0 and so gives -1, whereas the prefix form gives 0 for an empty prefix.
    return cmpSuffixNoCaseN(text, suffix, lengthOf(suffix));
}

int tlStringMatch_cmpSuffixNoCaseA(const char* text, const char* suffix)
{
    if (!text || !suffix)
        return -1;
    return cmpSuffixNoCaseN(text, suffix, strlen(suffix));
}

TChar* tlStringMatch_findTStringI(const TChar* text, const TChar* sought)
{
    if (!text || !sought)
        return nullptr;
    return findNoCase(text, sought, lengthOf(text));
}

char* tlStringMatch_findAStringI(const char* text, const char* sought)
{
    if (!text || !sought)
        return nullptr;
    return findNoCase(text, sought, strlen(text));
}

// count limits how much of text is searched, and an occurrence must lie wholly inside it: "cd" in
// "abcdef" is found with count 4 but not with 3.
TChar* tlStringMatch_findStringNI(const TChar* text, const TChar* sought, size_t count)
{
    if (!text || !sought || !count)
        return nullptr;
    size_t n = lengthOf(text);
    if (n < lengthOf(sought))
        return nullptr;
    // The smaller of the two lengths keeps the search from running past the terminator when count
    // is larger than the text.
    return findNoCase(text, sought, n < count ? n : count);
}

char* tlStringMatch_findStringNAI(const char* text, const char* sought, size_t count)
{
    if (!text || !sought || !count)
        return nullptr;
    size_t n = strlen(text);
    if (n < strlen(sought))
        return nullptr;
    return findNoCase(text, sought, n < count ? n : count);
}

// count1 limits the text searched and count2 the sought text: sought "bx" with count2 = 1 looks
// for "b" alone and is found at 1 in "abc".
TChar* tlStringMatch_findStringExt(const TChar* text, const TChar* sought, size_t count1, size_t count2,
                                   bool caseSensitive)
{
    if (!text || !sought || !count1 || !count2)
        return nullptr;
    size_t n1 = lengthOf(text), n2 = lengthOf(sought);
    if (n1 > count1)
        n1 = count1;
    if (n2 > count2)
        n2 = count2;
    size_t at = findIn(text, n1, 0, sought, n2, caseSensitive);
    return at == std::string::npos ? nullptr : const_cast<TChar*>(text + at);
}

// Finds the first character of text that is a member of set, as strpbrk does; set is not looked
// for as a whole.
TChar* tlStringMatch_findSubString(const TChar* text, const TChar* set)
{
    if (!text || !set)
        return nullptr;
    for (const TChar* p = text; *p; ++p)
        for (const TChar* s = set; *s; ++s)
            if (*s == *p)
                return const_cast<TChar*>(p);
    return nullptr;
}

bool tlStringMatch_isQuoted(const TChar* text, const TChar* quote)
{
    if (!text || !quote || !quote[0])
        return false;
    TChar q = quote[0];
    size_t n = lengthOf(text);
    // At least one character must stand between the quotes, and the characters next to them must
    // not be quotes, so a text with doubled quotes at its ends is not taken as quoted. Just the
    // first character of quote is used.
    return n > 2 && text[0] == q && text[n - 1] == q && text[1] != q && text[n - 2] != q;
}

// ===========================================================================
// The matcher

int tlStringMatch_withWildcards(bool* matched, const TChar* pattern, const TChar* text, TLSTRING_WILDCARD_Level level,
                                bool caseSensitive)
{
    // Levels 0 to 3 use the matcher above, 4 the Perl and 5 the POSIX expressions. On bad
    // arguments matched is left as it was, so the status has to be checked before it is read.
    if (!matched || !pattern || !text || level < 0 || level > 5)
        return TLLIB_ERROR;
    if (level <= 3)
        return matchLevels0To3(matched, pattern, text, level, caseSensitive);
    // Pattern and text meet in UTF-8 whatever the locale.
    std::string p = toUtf8(pattern), t = toUtf8(text);
    if (level == 4)
        return matchPerl(matched, p.c_str(), t.c_str(), caseSensitive);
    // REG_UTF belongs to the conversion above: without it a character that takes several UTF-8
    // bytes would be matched as several characters.
    return matchPosix(matched, p.c_str(), t.c_str(), REG_UTF | (caseSensitive ? 0 : REG_ICASE));
}

int tlStringMatch_withWildcardsA(bool* matched, const char* pattern, const char* text, TLSTRING_WILDCARD_Level level,
                                 bool caseSensitive)
{
    if (!matched || !pattern || !text || level < 0 || level > 5)
        return TLLIB_ERROR;
    if (level <= 3)
        return matchLevels0To3(matched, pattern, text, level, caseSensitive);
    if (level == 4)
        return matchPerl(matched, pattern, text, caseSensitive);
    // No conversion and no REG_UTF here, so pattern and text meet byte by byte in whatever
    // encoding the caller uses.
    return matchPosix(matched, pattern, text, caseSensitive ? 0 : REG_ICASE);
}

bool tlStringMatch_charIsWildcard(TChar c, TLSTRING_WILDCARD_Level level) { return isWild(c, level); }

// Looks for the single-character wildcards known to isWild; a "[" is not reported at any level,
// unlike in tlStringMatch_isRegEx.
TChar* tlStringMatch_findFirstWildCard(const TChar* text, TLSTRING_WILDCARD_Level level)
{
    if (!text)
        return nullptr;
    for (const TChar* p = text; *p; ++p)
        if (isWild(*p, level))
            return const_cast<TChar*>(p);
    return nullptr;
}

bool tlStringMatch_isRegEx(const TChar* pattern, TLSTRING_WILDCARD_Level level) { return isRegExT(pattern, level); }

bool tlStringMatch_isRegExA(const char* pattern, TLSTRING_WILDCARD_Level level) { return isRegExT(pattern, level); }

// Returns the closing "]" of the first bracket pair that has content, not its "[". In "a[]b[xy]"
// the pair at 1 is empty and dropped, and the result points to position 7.
TChar* tlStringMatch_findFirstRange(const TChar* text)
{
    if (!text)
        return nullptr;
    const TChar* open = nullptr;
    for (const TChar* p = text; *p; ++p) {
        // A further "[" replaces the one remembered, so for nested brackets the inner pair
        // decides.
        if (*p == u'[')
            open = p;
        else if (*p == u']') {
            if (open && p - open > 1)
                return const_cast<TChar*>(p);
            open = nullptr;
        }
    }
    return nullptr;
}

namespace {

// The pattern's first wildcard piece: prefix before the first wildcard, the
// wildcard, and the literal after it up to the next wildcard or the end.
struct FirstPiece
{
    size_t wildcard;       // position of the first wildcard in the pattern
    size_t literalLength;  // characters of the literal after it
    bool literalEndsPattern;
};

// For "ab*cd?e" at level 1 the piece has wildcard = 2 and literalLength = 2, and the literal does
// not end the pattern. Returns false, with piece untouched, when there is no wildcard.
bool firstPiece(const TChar* pattern, int level, FirstPiece& piece)
{
    const TChar* w = tlStringMatch_findFirstWildCard(pattern, (TLSTRING_WILDCARD_Level)level);
    if (!w)
        return false;
    piece.wildcard = (size_t)(w - pattern);
    size_t n = 0;
    while (w[1 + n] && !isWild(w[1 + n], level))
        ++n;
    piece.literalLength = n;
    piece.literalEndsPattern = !w[1 + n];
    return true;
}

// Position in text of the prefix occurrence that the piece's literal
// follows as the wildcard allows; npos when none.
size_t findPieceStart(const TChar* text, const TChar* pattern, int level, bool cs, const FirstPiece& piece)
{
    size_t tn = lengthOf(text);
    const TChar* literal = pattern + piece.wildcard + 1;
    size_t ln = piece.literalLength;
    TChar wc = pattern[piece.wildcard];
    // Tries each occurrence of the prefix in turn. With a wildcard at the pattern's start the
    // prefix is empty and found at every position; the loop still ends, because findIn gives npos
    // once pos is past the text's end. The pattern beyond the second wildcard takes no part.
    for (size_t pos = 0;; ++pos) {
        pos = findIn(text, tn, pos, pattern, piece.wildcard, cs);
        if (pos == std::string::npos)
            return pos;
        size_t after = pos + piece.wildcard;
        bool ok = false;
        // The "?" must have a character to cover. Testing after < tn first also keeps tn - after -
        // 1 from wrapping around.
        if (wc == u'?')
            ok = after < tn && startsWith(text + after + 1, tn - after - 1, literal, ln, cs);
        else if (wc == u'*')
            ok = findIn(text, tn, after, literal, ln, cs) != std::string::npos;
        else
            ok = startsWith(text + after, tn - after, literal, ln, cs) ||
                 (after < tn && startsWith(text + after + 1, tn - after - 1, literal, ln, cs));
        if (ok)
            return pos;
    }
}

}  // namespace

TChar* tlStringMatch_findSubStringWithWildcards(const TChar* text, const TChar* pattern, TLSTRING_WILDCARD_Level level,
                                                bool caseSensitive)
{
    if (!text || !pattern)
        return nullptr;
    size_t tn = lengthOf(text), pn = lengthOf(pattern);
    // Equal texts are settled first, which is the one way a pattern without a wildcard can be
    // found, since firstPiece refuses it below.
    if (tn == pn && (caseSensitive ? cmpN(text, pattern, tn) : cmpNoCaseN(text, pattern, tn)) == 0)
        return const_cast<TChar*>(text);
    FirstPiece piece;
    if (!firstPiece(pattern, level, piece))
        return nullptr;
    size_t pos = findPieceStart(text, pattern, level, caseSensitive, piece);
    return pos == std::string::npos ? nullptr : const_cast<TChar*>(text + pos);
}

// Copies to output what the pattern's first wildcard covers. The caller's buffer must have room
// for that piece and a terminator; the text's length plus one is enough in every case.
int tlStringMatch_expandFirstWildcard(TChar* output, const TChar* pattern, const TChar* text, const TChar** nextText,
                                      TLSTRING_WILDCARD_Level level, bool caseSensitive)
{
    if (!output)
        return TLLIB_ERROR;
    // Emptied before the other arguments are tested, so that each later error return leaves an
    // empty text behind.
    output[0] = 0;
    if (!pattern || !text)
        return TLLIB_ERROR;
    FirstPiece piece;
    if (!firstPiece(pattern, level, piece))
        return TLLIB_ERROR;
    size_t pos = findPieceStart(text, pattern, level, caseSensitive, piece);
    if (pos == std::string::npos)
        return TLLIB_ERROR;
    size_t tn = lengthOf(text);
    // The wildcard begins right after the prefix. pos comes from findPieceStart, so the literal is
    // known to follow as the wildcard allows.
    size_t from = pos + piece.wildcard, length = 0;
    const TChar* literal = pattern + piece.wildcard + 1;
    TChar wc = pattern[piece.wildcard];
    if (wc == u'?')
        length = 1;
    else if (wc == u'*') {
        // A literal at the end of the pattern lets the star run as far as it can: "a*c" on "abcdc"
        // has from = 1 and length = 5 - 1 - 1 = 3, giving "bcd". Before another wildcard the star
        // stops at the literal's first occurrence, and that search must succeed because
        // findPieceStart made the same one.
        if (piece.literalEndsPattern) {
            // The literal closes the pattern: the star takes all but it.
            if (tn - from < piece.literalLength)
                return TLLIB_ERROR;
            length = tn - from - piece.literalLength;
        } else
            length = findIn(text, tn, from, literal, piece.literalLength, caseSensitive) - from;
    } else
        length = startsWith(text + from, tn - from, literal, piece.literalLength, caseSensitive) ? 0 : 1;
    memcpy(output, text + from, length * sizeof(TChar));
    output[length] = 0;
    // Points into the caller's text just behind the covered piece, where the literal starts, so a
    // caller can go on from there.
    if (nextText)
        *nextText = text + from + length;
    return TLLIB_SUCCESS;
}

int tlStringMatch_replaceWithWildcards(const TChar* text, TChar* output, const TChar* pattern, const TChar* replacement,
                                       TLSTRING_WILDCARD_Level level, bool caseSensitive)
{
    // The output is cut at 511 characters without a change of status, so the caller's buffer needs
    // room for 512 with the terminator.
    constexpr size_t limit = 511;
    if (!output)
        return TLLIB_ERROR;
    std::u16string result;
    // Once output is known to be non-null, every return goes through here, so the output is
    // terminated on errors too.
    auto finish = [&](int status) {
        size_t n = result.size() < limit ? result.size() : limit;
        memcpy(output, result.data(), n * sizeof(TChar));
        output[n] = 0;
        return status;
    };
    if (!text || !pattern || !replacement)
        return finish(TLLIB_ERROR);
    bool matched = false;
    if (tlStringMatch_withWildcards(&matched, pattern, text, level, caseSensitive) != TLLIB_SUCCESS || !matched) {
        // A text that does not match is handed back unchanged together with the error status, so
        // the output can still be used as the name to keep.
        result = text;
        return finish(TLLIB_ERROR);
    }
    // These levels record no spans, so the replacement is taken as it stands, wildcard characters
    // included.
    if (level == 0 || level >= 4) {
        result = replacement;
        return finish(TLLIB_SUCCESS);
    }
    // What each wildcard of the pattern covered in the text.
    std::vector<std::pair<size_t, size_t>> spans;
    // The match runs again because tlStringMatch_withWildcards tells yes or no but not what was
    // covered. With pattern "a*.?", text "abc.d" and replacement "x*-?" the spans are {1, 3} and
    // {4, 5}, and the result is "xbc-d".
    if (!WildcardMatch<TChar>(pattern, lengthOf(pattern), text, lengthOf(text), level, caseSensitive)
             .runWithSpans(spans))
        spans.clear();
    size_t next = 0;
    for (const TChar* r = replacement; *r; ++r) {
        if (!isWild(*r, level)) {
            result.push_back(*r);
            continue;
        }
        // A replacement with more wildcards than the pattern has is an error; the part built up to
        // that point is still written to output.
        if (next >= spans.size() || spans[next].first == std::string::npos)
            return finish(TLLIB_ERROR);
        // Pieces are used by order and not by kind: the replacement's first wildcard receives the
        // first piece, whichever of the wildcard characters it is.
        result.append(text + spans[next].first, spans[next].second - spans[next].first);
        ++next;
    }
    return finish(TLLIB_SUCCESS);
}

int tlStringMatch_buildWildcardHints(TChar** hints, TLSTRING_WILDCARD_Level level)
{
    if (!hints || level < 0 || level > 5)
        return TLLIB_ERROR;
    static const char* const level1 = "? - Represents any single letter or number\n"
                                      "* - Represents zero or more characters";
    static const char* const level2 = "\n| - Represents either zero or one character\n"
                                      "[ABC] - Represents a subset of allowed characters (A, B or C)\n"
                                      "[A-Z] - Represents a range of allowed characters (from A to Z)\n"
                                      "[^A-Z] - Represents a range of disallowed characters (from A to Z)";
    static const char* const level3 = "\n[ABC,DEF] - Represents either the string ABC or DEF";
    if (level <= 3) {
        std::string text;
        if (level == 0)
            text = "No wildcards allowed";
        else {
            // The texts add up from level to level; each later block starts with its own line
            // feed, so the earlier one needs none at its end.
            text = level1;
            if (level >= 2)
                text += level2;
            if (level >= 3)
                text += level3;
        }
        std::u16string wide = lit<char16_t>(text.c_str());
        // The text goes in as an argument and not as the format, so nothing in it can be read as a
        // format directive.
        return tlStringDynamic_addV(hints, u"%s", wide.c_str());
    }
    static const char* const lines[] = {
        "? - Matches the preceding character 0 or 1 times only, e.g. 'colou?r' will match 'colour' or 'color'.",
        "* - Matches the preceding character 0 or more times, e.g. fre*d will match 'frd', 'fred', 'freed', etc.",
        "+ - Matches the previous character 1 or more times, e.g. fre+d will match 'fred', 'freed', 'freeed', etc.",
        "{n} - Matches the preceding character, or character range, n times exactly.",
        "{n,m} - Matches the preceding character at least n times but not more than m times.",
        "{n,} - Matches the preceding character at least n times.",
        "[A-Z] - Represents a range of allowed characters (from A to Z)",
        "[ABC] - Represents a subset of allowed characters (A, B or C)",
        "^ - Outside square brackets matches only at the beginning of the target string.",
        "$ - Match only at the end of the target string.",
        ". - Matches any character(s) in this position.",
        "() - Used to form a discrete group, e.g. '(ABC|DEF)' will match either 'ABC' or 'DEF'",
        "| - Match left OR right values, e.g. 'gr(a|e)y' will match 'gray' or 'grey'.",
        "[:digit:] - Only the digits 0 to 9",
        "[:alnum:] - Any alphanumeric character 0-9 OR A-Z or a-z.",
        "[:alpha:] - Any alpha character A-Z or a-z.",
        "[:space:] - Any whitespace characters (space, tab, NL, FF, VT, CR).",
    };
    // Four heading texts and the 17 lines above. The array size, the loop bound, the directives in
    // the format and the argument list have to change together.
    std::u16string w[21];
    w[0] = lit<char16_t>(level == 4 ? "Enter any Perl regular expression."
                                    : "Enter any POSIX (extended) regular expression.");
    w[1] = lit<char16_t>("For examples and further details, see:");
    w[2] = lit<char16_t>(level == 4 ? "https://www.pcre.org/original/doc/html/pcrepattern.html"
                                    : "https://pubs.opengroup.org/onlinepubs/9699919799/basedefs/V1_chap09.html");
    w[3] = lit<char16_t>("NB: To match the RE with the entire string, start the expression with ^ and end it with $.");
    for (int i = 0; i < 17; ++i)
        w[4 + i] = lit<char16_t>(lines[i]);
    return tlStringDynamic_addV(hints,
                                u"%s\n%s\n%s\n\n%s\n\n"
                                u"%s\n%s\n%s\n%s\n%s\n%s\n%s\n%s\n%s\n%s\n%s\n%s\n%s\n%s\n%s\n%s\n%s\n",
                                w[0].c_str(), w[1].c_str(), w[2].c_str(), w[3].c_str(), w[4].c_str(), w[5].c_str(),
                                w[6].c_str(), w[7].c_str(), w[8].c_str(), w[9].c_str(), w[10].c_str(), w[11].c_str(),
                                w[12].c_str(), w[13].c_str(), w[14].c_str(), w[15].c_str(), w[16].c_str(),
                                w[17].c_str(), w[18].c_str(), w[19].c_str(), w[20].c_str());
}

// Counts the single-character insertions, deletions and replacements between two texts,
// case-sensitively. A null text counts as empty, so the distance is then the length of the other.
int tlStringMatch_calcLevenshteinDistance(const TChar* text1, const TChar* text2)
{
    size_t n1 = text1 ? lengthOf(text1) : 0, n2 = text2 ? lengthOf(text2) : 0;
    if (!n1 || !n2)
        return (int)(n1 ? n1 : n2);
    try {
        // Two rows are enough: previous[j] is the distance from the first i - 1 characters of
        // text1 to the first j of text2, and current is the same for i characters. The starting
        // row 0, 1, 2 and so on is the cost of building text2 from nothing.
        std::vector<size_t> previous(n2 + 1), current(n2 + 1);
        for (size_t j = 0; j <= n2; ++j)
            previous[j] = j;
        for (size_t i = 1; i <= n1; ++i) {
            current[0] = i;
            for (size_t j = 1; j <= n2; ++j) {
                // Equal characters cost nothing, so the distance of the two shorter beginnings is
                // carried over.
                if (text1[i - 1] == text2[j - 1])
                    current[j] = previous[j - 1];
                else {
                    // Takes the least of replacing (diagonal), deleting (above) and inserting
                    // (left), then adds 1. For "cat" and "cut" the diagonal is 0 at the "c",
                    // becomes 1 at "a" against "u" and stays 1 at the "t".
                    size_t best = previous[j - 1];
                    if (previous[j] < best)
                        best = previous[j];
                    if (current[j - 1] < best)
                        best = current[j - 1];
                    current[j] = best + 1;
                }
            }
            // After the swap the finished row is in previous, which is why the result is read from
            // there after the loop.
            previous.swap(current);
        }
        return (int)previous[n2];
    } catch (const std::bad_alloc&) {
        // A distance cannot be negative, so -1 stands clearly for a lack of memory.
        return -1;
    }
}

// ===========================================================================
// Character classes

bool tlStringMatch_isAlpha(const TChar* text, bool all) { return allOrAny<TChar>(text, all, alphaWide<TChar>); }

// Accepts the ASCII letters alone; the codes 128 to 165 that the wide form counts as letters are
// not included here.
bool tlStringMatch_isAlphaA(const char* text, bool all)
{
    return allOrAny<char>(text, all, [](const char* t, size_t i) {
        unsigned c = code(t[i]);
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    });
}

bool tlStringMatch_isAlphaNumeric(const TChar* text, bool all)
{
    return allOrAny<TChar>(text, all,
                           [](const TChar* t, size_t i) { return alphaWide(t, i) || (t[i] >= u'0' && t[i] <= u'9'); });
}

bool tlStringMatch_isNumeric(const TChar* text, bool all, bool allowDecimalPoint, bool allowLeadingMinus)
{
    return numericT(text, all, allowDecimalPoint, allowLeadingMinus);
}

bool tlStringMatch_isNumericA(const char* text, bool all, bool allowDecimalPoint, bool allowLeadingMinus)
{
    return numericT(text, all, allowDecimalPoint, allowLeadingMinus);
}

bool tlStringMatch_isNumericW(const WChar* text, bool all, bool allowDecimalPoint, bool allowLeadingMinus)
{
    return numericT(text, all, allowDecimalPoint, allowLeadingMinus);
}

bool tlStringMatch_isPrintable(const TChar* text, bool all)
{
    // An empty text has no character that fails and counts as printable when all are asked for.
    // This differs from the other class tests, where allOrAny makes an empty text false.
    if (text && !text[0] && all)
        return true;
    // Control codes below 32, 127 and 255 do not qualify; every other code does.
    return allOrAny<TChar>(text, all,
                           [](const TChar* t, size_t i) { return !(t[i] < 32 || t[i] == 127 || t[i] == 255); });
}

// ===========================================================================
// Numeric range member

namespace {

inline bool isBlank(TChar c) { return c == u' ' || c == u'\t'; }

// Reads one number: blanks, an optional "-" sign, blanks, then the
// characters up to the next "-" (when stopAtDash) or the end, without
// trailing blanks. The sign is part of the number only when it comes first.
std::u16string readNumber(const TChar*& s, bool stopAtDash)
{
    // s is advanced for the caller: on return it points to the dash that stopped the reading or to
    // the terminator, and the range check decides by that.
    std::u16string number;
    while (isBlank(*s))
        ++s;
    // The sign is taken before the search for a dash begins, so it is not mistaken for the range's
    // dash: "-5--3" is read as "-5", the dash, and "-3". Blanks after the sign are dropped, so "-
    // 5" becomes "-5".
    if (*s == u'-') {
        number.push_back(u'-');
        ++s;
        while (isBlank(*s))
            ++s;
    }
    size_t bodyStart = number.size();
    while (*s && !(stopAtDash && *s == u'-'))
        number.push_back(*s++);
    // Blanks inside the number stay in it, and isInteger then refuses a text such as "1 2".
    while (number.size() > bodyStart && isBlank(number.back()))
        number.pop_back();
    return number;
}

// A decimal integer with an optional leading minus and at least one digit.
bool isInteger(const std::u16string& number)
{
    // The sign is left out of the count, so "-" alone and an empty text are refused. valueOf
    // relies on this when it reads number[0].
    size_t digits = number.size() - (number.size() && number[0] == u'-' ? 1 : 0);
    return digits > 0 && tlStringMatch_isNumeric(number.c_str(), true, false, true);
}

// The number's value, held to the 32-bit range.
int valueOf(const std::u16string& number)
{
    bool negative = number[0] == u'-';
    long long value = 0;
    for (size_t i = negative ? 1 : 0; i < number.size(); ++i) {
        value = value * 10 + (number[i] - u'0');
        // Held at INT_MAX + 1 after every digit, so a long row of digits cannot overflow value.
        // The extra 1 is needed for the negative side: "-99999999999" ends at -2147483648, while a
        // positive value is brought down to 2147483647 below.
        if (value > (long long)INT_MAX + 1)
            value = (long long)INT_MAX + 1;
    }
    if (negative)
        value = -value;
    if (value > INT_MAX)
        value = INT_MAX;
    return (int)value;
}

}  // namespace

bool tlStringMatch_isValidNumericRange(const TChar* text, bool allowSingle, int* low, int* high, bool* isRange)
{
    if (isRange)
        *isRange = false;
    if (!text)
        return false;
    // low and high are read before they are written: on entry they can carry the limits for the
    // range. A null pointer counts as 0.
    int entryLow = low ? *low : 0, entryHigh = high ? *high : 0;
    const TChar* s = text;
    std::u16string first = readNumber(s, true);
    if (!isInteger(first))
        return false;
    int lowValue = valueOf(first);
    // Written before the rest is checked, so low may have changed even when the function returns
    // false.
    if (low)
        *low = lowValue;
    // readNumber stops at a dash or at the end, so no dash means that the text was a single
    // number. Both ends then take its value, also when allowSingle is false and the answer is no.
    if (*s != u'-') {
        if (high)
            *high = lowValue;
        return allowSingle;
    }
    ++s;
    // Not stopping at a dash puts a third part into this number: "1-2-3" gives "2-3", which
    // isInteger refuses.
    std::u16string second = readNumber(s, false);
    if (!isInteger(second))
        return false;
    int highValue = valueOf(second);
    // Set as soon as two numbers have been read, so "9-3" returns false with isRange true, and a
    // caller can tell a wrong order from a text that is no range.
    if (isRange)
        *isRange = true;
    if (lowValue > highValue)
        return false;
    // The limit applies only if the entry values form a real span: with 1 and 100 on entry "5-200"
    // is refused, with 0 and 0 it is accepted. entryLow serves just to tell whether a limit was
    // given.
    if (entryHigh > entryLow && highValue > entryHigh)
        return false;
    if (high)
        *high = highValue;
    return true;
}
