// Wildcard patterns typed into filters, matched at every level: the
// library's matcher (levels 0 to 5, 4 and 5 regular expressions), its helpers
// for wildcard pieces and replacements, the utility library's matchers and
// helpers, and its Perl-compatible regular expressions.
//
// Input: an option byte (level, case flag), then the fields pattern, text
// and replacement template.
#include "fuzzSupport.h"

#include "kvRegex.h"
#include "kvString.h"
#include "tlStringDynamic.h"
#include "tlStringMatch.h"

// Feeds one input to three families of pattern matchers and ignores what they answer, so a run
// fails only by crashing or by tripping a runtime check. The entry point splits the input into an
// option byte and three texts, widens the texts, and hands the same set to library, utility and
// regex in turn. Each of them takes its settings from that one option byte, so the bits overlap:
// the bit that asks PCRE for multi-line matching also sets a flag of the logical name comparison.
// Process set-up runs once, before the first input.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::initProcess();
    return 0;
}

namespace {

// The library's matcher and helpers.
void library(const fuzz::WideText& pattern, const fuzz::WideText& text, const fuzz::WideText& templ,
             const fuzz::NarrowText& npattern, const fuzz::NarrowText& ntext, TLSTRING_WILDCARD_Level level,
             bool caseSensitive)
{
    bool matched = false;
    tlStringMatch_withWildcards(&matched, pattern.get(), text.get(), level, caseSensitive);
    tlStringMatch_withWildcardsA(&matched, npattern.get(), ntext.get(), level, caseSensitive);
    tlStringMatch_findFirstWildCard(pattern.get(), level);
    tlStringMatch_isRegEx(pattern.get(), level);
    tlStringMatch_isRegExA(npattern.get(), level);
    tlStringMatch_findFirstRange(pattern.get());
    tlStringMatch_findSubStringWithWildcards(text.get(), pattern.get(), level, caseSensitive);
    // Room for the whole text and its terminator, the longest piece of the text a wildcard can
    // stand for.
    auto piece = fuzz::exactBuffer<TChar>(text.size() + 1);
    const TChar* next = nullptr;
    tlStringMatch_expandFirstWildcard(piece.get(), pattern.get(), text.get(), &next, level, caseSensitive);
    auto replaced = fuzz::exactBuffer<TChar>(512);
    tlStringMatch_replaceWithWildcards(text.get(), replaced.get(), pattern.get(), templ.get(), level, caseSensitive);
    TChar* hints = nullptr;
    tlStringMatch_buildWildcardHints(&hints, level);
    // The hints string is allocated by the call above and belongs to this function, so it is freed
    // here on each run.
    tlStringDynamic_free(&hints);
    // The cost of an edit distance grows with the product of both lengths; the limit keeps it to
    // about 511 x 511 steps, so long inputs do not stall the run.
    if (pattern.size() < 512 && text.size() < 512)
        tlStringMatch_calcLevenshteinDistance(pattern.get(), text.get());
}

// The utility library's matchers and helpers (levels 0 to 3).
void utility(const fuzz::NarrowText& pattern, const fuzz::NarrowText& text, const fuzz::NarrowText& templ,
             const fuzz::WideText& wpattern, const fuzz::WideText& wtext, int level, int caseSensitive, uint8_t options)
{
    kvString_matchWithWildcards(pattern.get(), text.get(), level, caseSensitive);
    kvString_matchWithWildcardsExtA(pattern.get(), text.get(), level, caseSensitive);
    kvString_matchWithWildcardsExtW(wpattern.get(), wtext.get(), level, caseSensitive);
    kvString_matchWithWildcardsPlus(pattern.get(), text.get(), level, caseSensitive);
    int start = 0;
    kvString_matchWithWildcardsSubStringLen(pattern.get(), &start);
    kvString_findFirstWildCard(pattern.get(), level);
    kvString_findSubStringWithWildcards(text.get(), pattern.get(), level);
    auto piece = fuzz::exactBuffer<char>(text.size() + 1);
    const char* next = nullptr;
    kvString_expandFirstWildcard(piece.get(), pattern.get(), text.get(), &next, level);
    auto replaced = fuzz::exactBuffer<char>(512);
    kvString_replaceWithWildcards(text.get(), replaced.get(), pattern.get(), templ.get(), level);
    // Bit 16 is passed on as 0 or 16, not 0 or 1, and bit 32 picks the separator between names.
    kvString_CompareLogicalNames2(pattern.get(), text.get(), options & 16, options & 32 ? ';' : ',', caseSensitive);
}

void regex(const fuzz::NarrowText& pattern, const fuzz::NarrowText& text, const fuzz::WideText& wtext, bool caseless,
           int options)
{
    auto errorText = fuzz::exactBuffer<char>(256);
    pcre* re = kvRegex_create(pattern.get(), caseless, options, errorText.get());
    // A pattern that does not compile gives null: there is nothing to match with and nothing to
    // destroy.
    if (!re)
        return;
    kvRegex_matchString(re, text.get());
    kvRegex_matchStringW(re, wtext.get());
    kvRegex_destroy(re);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::Input in(data, size);
    uint8_t options = in.byte();
    // The declarators are initialised from left to right, which fixes the order of the fields in
    // the input; reordering them changes the meaning of saved inputs.
    fuzz::NarrowText pattern(in.field()), text(in.field()), templ(in.field());
    fuzz::WideText wpattern(fuzz::wide(pattern.get())), wtext(fuzz::wide(text.get())), wtempl(fuzz::wide(templ.get()));
    // An option byte of 10 gives level 10 % 6 = 4, a regular expression, while utility gets 10 % 4
    // = 2; bit 8 is set, so case counts in both.
    auto level = static_cast<TLSTRING_WILDCARD_Level>(options % 6);
    bool caseSensitive = options & 8;

    library(wpattern, wtext, wtempl, pattern, text, level, caseSensitive);
    utility(pattern, text, templ, wpattern, wtext, options % 4, caseSensitive, options);
    // Only the option bits a caller can pass that keep the pattern text a
    // pattern (caseless, multi-line, dot-all, extended, ungreedy).
    int pcreOptions = (options & 16 ? PCRE_MULTILINE : 0) | (options & 32 ? PCRE_DOTALL : 0) |
                      (options & 64 ? PCRE_EXTENDED : 0) | (options & 128 ? PCRE_UNGREEDY : 0);
    // Case travels in its own argument with the sense turned round: the set bit means
    // case-sensitive, the parameter means caseless.
    regex(pattern, text, wtext, !caseSensitive, pcreOptions);
    return 0;
}
