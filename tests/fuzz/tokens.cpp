// Token readers over key-ins, list strings and CSV lines (the library's plain
// and quote-aware readers, the utility library's readers) and the CSV and
// spreadsheet cell writers over the tokens read.
//
// Input: an option byte, the limit K (0 to 255), the character sets skip,
// trim, drop, term, stop and quotes, then the text. Every reader walks the
// whole text token by token, each output an exact heap buffer of the size
// its header asks for.
#include "fuzzSupport.h"

#include <cstring>

#include "dlmSystem.h"
#include "kvString.h"
#include "tlStringDynamic.h"
#include "tlStringToken.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::initProcess();
    return 0;
}

namespace {

template <typename Char>
size_t length(const Char* text)
{
    size_t n = 0;
    while (text[n])
        ++n;
    return n;
}

// Calls read(out, at) until it reports nothing left (or consumes nothing it
// should not), the output sized for the limit or the rest of the text.
template <typename Char, typename Read, typename Use>
void walk(const Char* text, int limit, Read read, Use use)
{
    size_t at = 0, total = length(text);
    for (int steps = 0; steps <= static_cast<int>(total) + 1; ++steps) {
        size_t units = (limit > 0 ? static_cast<size_t>(limit) : total - at) + 1;
        auto out = fuzz::exactBuffer<Char>(units);
        int used = read(out.get(), text + at);
        if (used <= 0)
            return;
        if (static_cast<size_t>(used) > total - at)
            __builtin_trap();  // consumed past the text's end
        use(out.get());
        at += static_cast<size_t>(used);
    }
}

struct Sets
{
    fuzz::NarrowText skip, trim, drop, term, stop, quotes;
    fuzz::WideText wskip, wtrim, wdrop, wterm, wstop, wquotes;
    explicit Sets(fuzz::Input& in)
        : skip(in.field()), trim(in.field()), drop(in.field()), term(in.field()), stop(in.field()), quotes(in.field()),
          wskip(fuzz::wide(skip.get())), wtrim(fuzz::wide(trim.get())), wdrop(fuzz::wide(drop.get())),
          wterm(fuzz::wide(term.get())), wstop(fuzz::wide(stop.get())), wquotes(fuzz::wide(quotes.get()))
    {}
};

// The CSV and spreadsheet writers over one token.
void writeCell(const TChar* token, const Sets& s, uint8_t options, int limit)
{
    size_t n = static_cast<size_t>(limit > 0 ? limit : 64);
    auto cell = fuzz::exactBuffer<TChar>(n + 1);
    tlStringToken_formatCSV(cell.get(), token, s.wterm.get(), s.wstop.get(), options & 4 ? nullptr : s.wquotes.get(),
                            options & 8, static_cast<int>(n));
    tlStringToken_formatForXLS(cell.get(), token, s.wquotes.get(), s.wstop.get(), options & 8, static_cast<int>(n));
    TChar* line = nullptr;
    tlStringToken_formatCSVExt(&line, token, s.wterm.get(), s.wstop.get(), options & 4 ? nullptr : s.wquotes.get(),
                               options & 8);
    tlStringToken_formatCSVExtV(&line, s.wterm.get(), s.wstop.get(), s.wquotes.get(), options & 8, u"%s|%d", token,
                                limit);
    tlStringDynamic_free(&line);
}

// The utility library's editors that write without a size, each into the
// room its header asks for, and their sized twins.
void editing(const fuzz::NarrowText& text, const fuzz::WideText& wtext, const Sets& s, int K)
{
    size_t perChar = s.term.size() > 1 ? s.term.size() : 1;
    auto replaced = fuzz::exactBuffer<char>(text.size() * perChar + 1);
    kvString_replaceCharsA(replaced.get(), text.get(), s.drop.get(), s.term.get(), K & 1);
    auto wreplaced = fuzz::exactBuffer<WChar>(wtext.size() * (s.wterm.size() > 1 ? s.wterm.size() : 1) + 1);
    kvString_replaceCharsW(wreplaced.get(), wtext.get(), s.wdrop.get(), s.wterm.get(), K & 2);
    auto alpha = fuzz::exactBuffer<char>(text.size() * 2 + 1);
    kvString_symbolsToAlpha(alpha.get(), text.get(), K & 4);
    auto narrow = fuzz::exactBuffer<char>(wtext.size() * 3 + 1);
    kvString_copyNarrowFromWide(narrow.get(), wtext.get());
    auto limited = fuzz::exactBuffer<char>(static_cast<size_t>(K) + 1);
    kvString_replace(limited.get(), text.get(), s.drop.get(), s.term.get(), K, K & 8);
    kvString_truncate(limited.get(), text.get(), s.stop.size() ? s.stop.get() : nullptr, K);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::Input in(data, size);
    uint8_t options = in.byte();
    int K = in.byte();
    Sets s(in);
    fuzz::NarrowText text(in.rest().substr(0, in.rest().find('\0')));
    fuzz::WideText wtext(fuzz::wide(text.get()));
    auto noUse = [](const auto*) {};

    walk(
        wtext.get(), K,
        [&](TChar* out, const TChar* at) {
            return tlStringToken_getTTokenN(out, at, s.wskip.get(), s.wtrim.get(), s.wdrop.get(), s.wterm.get(),
                                            s.wstop.get(), K);
        },
        [&](const TChar* token) { writeCell(token, s, options, K); });
    walk(
        wtext.get(), 0,
        [&](TChar* out, const TChar* at) {
            return tlStringToken_getWToken(out, at, s.wskip.get(), s.wtrim.get(), s.wdrop.get(), s.wterm.get(),
                                           s.wstop.get());
        },
        noUse);
    walk(
        text.get(), K,
        [&](char* out, const char* at) {
            return tlStringToken_getATokenN(out, at, s.skip.get(), s.trim.get(), s.drop.get(), s.term.get(),
                                            s.stop.get(), K);
        },
        noUse);
    walk(
        wtext.get(), K,
        [&](TChar* out, const TChar* at) {
            return tlStringToken_getTTokenExtN(out, at, s.wskip.get(), s.wtrim.get(), s.wdrop.get(), s.wterm.get(),
                                               s.wstop.get(), s.wquotes.get(), K);
        },
        [&](const TChar* token) { writeCell(token, s, options >> 1, K); });
    walk(
        wtext.get(), K,
        [&](TChar* out, const TChar* at) {
            return tlStringToken_getCSV(out, at, s.wskip.get(), s.wtrim.get(), s.wdrop.get(), s.wterm.get(),
                                        s.wstop.get(), s.wquotes.get(), K);
        },
        noUse);
    walk(
        text.get(), K,
        [&](char* out, const char* at) {
            return tlStringToken_getCSVA(out, at, s.skip.get(), s.trim.get(), s.drop.get(), s.term.get(), s.stop.get(),
                                         s.quotes.get(), K);
        },
        noUse);
    walk(
        text.get(), 0,
        [&](char* out, const char* at) {
            return tlStringToken_getATokenExt(out, at, s.skip.get(), s.trim.get(), s.drop.get(), s.term.get(),
                                              s.stop.get(), s.quotes.get());
        },
        noUse);
    {
        size_t at = 0, total = wtext.size();
        for (size_t steps = 0; steps <= total + 1; ++steps) {
            TChar* token = nullptr;
            int used = tlStringToken_getCSVP(&token, wtext.get() + at, s.wskip.get(), s.wtrim.get(), s.wdrop.get(),
                                             s.wterm.get(), s.wstop.get(), s.wquotes.get(), K);
            if (token)
                dlmSystem_mdlFree(token);
            if (used <= 0 || static_cast<size_t>(used) > total - at)
                break;
            at += static_cast<size_t>(used);
        }
    }
    {
        auto rest = fuzz::exactBuffer<TChar>(static_cast<size_t>(K) + 1);
        tlStringToken_getAfterPrefixN(rest.get(), wtext.get(), s.wskip.get(), options & 1, K);
    }

    // The utility library's readers (the sized forms with the limit, the
    // others on the whole text; a null output only counts).
    walk(
        text.get(), K,
        [&](char* out, const char* at) {
            return kvString_getTokenSizedA(out, at, s.skip.get(), s.trim.get(), s.drop.get(), s.term.get(),
                                           s.stop.get(), K);
        },
        noUse);
    walk(
        wtext.get(), K,
        [&](WChar* out, const WChar* at) {
            return kvString_getTokenSizedExtW(out, at, s.wskip.get(), s.wtrim.get(), s.wdrop.get(), s.wterm.get(),
                                              s.wstop.get(), s.wquotes.get(), K);
        },
        noUse);
    walk(
        text.get(), 0,
        [&](char* out, const char* at) {
            return kvString_getTokenExtA(options & 16 ? nullptr : out, at, s.skip.get(), s.trim.get(), s.drop.get(),
                                         s.term.get(), s.stop.get(), s.quotes.get());
        },
        noUse);
    walk(
        wtext.get(), 0,
        [&](WChar* out, const WChar* at) {
            return kvString_getTokenW(out, at, s.wskip.get(), s.wtrim.get(), s.wdrop.get(), s.wterm.get(),
                                      s.wstop.get());
        },
        noUse);
    editing(text, wtext, s, K);
    return 0;
}
