// Time of the two wildcard matchers (the utility library's kvString_match*
// and the product library's tlStringMatch_*) on ordinary names and on the
// patterns that once took exponential time: long runs of "|", "*|a"
// repeated, and 200-character "*a" patterns against 10,000 characters.
#include <benchmark/benchmark.h>

#include <string>

#include "kvString.h"
#include "tlStringMatch.h"

namespace {

// Joins the piece end to end, so repeated("*a", 3) gives "*a*a*a"; a count of zero or less gives
// an empty string.
std::string repeated(const char* piece, int times)
{
    std::string out;
    for (int k = 0; k < times; ++k)
        out += piece;
    return out;
}

// Turns each char into one UTF-16 unit without decoding, which is right only for ASCII. A
// multi-byte UTF-8 character would come out as several wrong units.
std::u16string wide(const std::string& narrow) { return std::u16string(narrow.begin(), narrow.end()); }

// ---- the utility library --------------------------------------------------------------

void kvOrdinaryNames(benchmark::State& state)
{
    // One pass makes three calls, so the reported time is their sum. DoNotOptimize uses each
    // result, which keeps the compiler from dropping a call as unused.
    for (auto _ : state) {
        benchmark::DoNotOptimize(kvString_matchWithWildcards("*.dgn", "site-plan-2024.dgn", 1, 0));
        benchmark::DoNotOptimize(kvString_matchWithWildcards("L[0-9]?_*", "L12_WALLS", 2, 1));
        benchmark::DoNotOptimize(kvString_matchWithWildcardsExtA("[ROAD,STREET]|*", "STREET-1", 3, 1));
    }
}
BENCHMARK(kvOrdinaryNames);

// A run of state.range(0) "|" before a "b" that the text lacks.
void kvRunOfOptionalCharacters(benchmark::State& state)
{
    // Pattern and text are built before the timed loop, so only matching is measured.
    const std::string pattern = std::string(static_cast<size_t>(state.range(0)), '|') + "b";
    const std::string text(40, 'a');
    for (auto _ : state)
        benchmark::DoNotOptimize(kvString_matchWithWildcardsExtA(pattern.c_str(), text.c_str(), 3, 1));
}
// Two sizes show the growth: if each further "|" doubled the work, 32 would take 2^8 = 256 times
// as long as 24.
BENCHMARK(kvRunOfOptionalCharacters)->Arg(24)->Arg(32);

void kvStarOptionalRepeated(benchmark::State& state)
{
    // Gives 36 pattern characters ending in "a" against 41 text characters ending in "b".
    const std::string pattern = repeated("*|a", 12);
    const std::string text = std::string(40, 'a') + "b";
    for (auto _ : state)
        benchmark::DoNotOptimize(kvString_matchWithWildcards(pattern.c_str(), text.c_str(), 3, 1));
}
BENCHMARK(kvStarOptionalRepeated);

// "*a" state.range(0) times, with (1) or without (0) a "b" the text lacks,
// against 10,000 "a".
void kvManyStars(benchmark::State& state)
{
    // With {100, 0} the pattern has 200 characters and the text can satisfy it; with {100, 1} it
    // has 201 and must fail on the final "b".
    const std::string pattern = repeated("*a", static_cast<int>(state.range(0))) + (state.range(1) ? "b" : "");
    const std::string text(10000, 'a');
    for (auto _ : state)
        benchmark::DoNotOptimize(kvString_matchWithWildcards(pattern.c_str(), text.c_str(), 1, 1));
}
BENCHMARK(kvManyStars)->Args({100, 0})->Args({100, 1})->Unit(benchmark::kMillisecond);

void kvReplaceLongMatch(benchmark::State& state)
{
    // The text's only "b" ties the first star to the 300 "c". The other 100 stars share the 9,699
    // "a", of which 100 match the pattern's own letters and 9,599 are left to the stars.
    const std::string pattern = "*b" + repeated("*a", 100);
    const std::string text = std::string(300, 'c') + "b" + std::string(9699, 'a');
    char out[512];
    for (auto _ : state)
        benchmark::DoNotOptimize(kvString_replaceWithWildcards(text.c_str(), out, pattern.c_str(), "<*>", 1));
}
BENCHMARK(kvReplaceLongMatch)->Unit(benchmark::kMillisecond);

// ---- the product library ----------------------------------------------------------------

void tlOrdinaryNames(benchmark::State& state)
{
    bool matched = false;
    for (auto _ : state) {
        tlStringMatch_withWildcards(&matched, u"*.dgn", u"site-plan-2024.dgn", TLSTRING_WILDCARD_LEVEL_FILENAME, false);
        // The result comes back through matched, which the next call overwrites, so it is consumed
        // after each call.
        benchmark::DoNotOptimize(matched);
        tlStringMatch_withWildcards(&matched, u"L[0-9]?_*", u"L12_WALLS", TLSTRING_WILDCARD_LEVEL_SETS, true);
        benchmark::DoNotOptimize(matched);
        tlStringMatch_withWildcards(&matched, u"[ROAD,STREET]|*", u"STREET-1", TLSTRING_WILDCARD_LEVEL_EXTENDED, true);
        benchmark::DoNotOptimize(matched);
    }
}
BENCHMARK(tlOrdinaryNames);

void tlRunOfOptionalCharacters(benchmark::State& state)
{
    // Same pattern, text and sizes as kvRunOfOptionalCharacters, so the two libraries' times can
    // be compared.
    const std::u16string pattern = std::u16string(static_cast<size_t>(state.range(0)), u'|') + u"b";
    const std::u16string text(40, u'a');
    bool matched = false;
    for (auto _ : state) {
        tlStringMatch_withWildcards(&matched, pattern.c_str(), text.c_str(), TLSTRING_WILDCARD_LEVEL_EXTENDED, true);
        benchmark::DoNotOptimize(matched);
    }
}
BENCHMARK(tlRunOfOptionalCharacters)->Arg(24)->Arg(32);

// "*a" state.range(0) times and a "b" against 10,000 "a"; 850 times is past
// 2^24 pattern-and-text pairs.
void tlManyStars(benchmark::State& state)
{
    // At 850 the pattern has 1,701 characters, giving 17,010,000 pairs against 2^24 = 16,777,216;
    // at 100 it has 201, giving 2,010,000.
    const std::u16string pattern = wide(repeated("*a", static_cast<int>(state.range(0))) + "b");
    const std::u16string text(10000, u'a');
    bool matched = false;
    for (auto _ : state) {
        tlStringMatch_withWildcards(&matched, pattern.c_str(), text.c_str(), TLSTRING_WILDCARD_LEVEL_FILENAME, true);
        benchmark::DoNotOptimize(matched);
    }
}
BENCHMARK(tlManyStars)->Arg(100)->Arg(850)->Unit(benchmark::kMillisecond);

void tlAlternativesBetweenStars(benchmark::State& state)
{
    // The pattern has 40 * 8 + 1 = 321 characters. The text has no "c", so the match must fail
    // however the stars and bracketed choices are tried.
    const std::u16string pattern = wide(repeated("*|[a,b*]", 40) + "c");
    const std::u16string text(10000, u'a');
    bool matched = false;
    for (auto _ : state) {
        tlStringMatch_withWildcards(&matched, pattern.c_str(), text.c_str(), TLSTRING_WILDCARD_LEVEL_EXTENDED, true);
        benchmark::DoNotOptimize(matched);
    }
}
BENCHMARK(tlAlternativesBetweenStars)->Unit(benchmark::kMillisecond);

void tlReplaceLongMatch(benchmark::State& state)
{
    // Keep these strings equal to those in kvReplaceLongMatch, or the two replace timings stop
    // being comparable.
    const std::u16string pattern = wide("*b" + repeated("*a", 100));
    const std::u16string text = wide(std::string(300, 'c') + "b" + std::string(9699, 'a'));
    TChar out[512];
    for (auto _ : state)
        benchmark::DoNotOptimize(tlStringMatch_replaceWithWildcards(text.c_str(), out, pattern.c_str(), u"<*>",
                                                                    TLSTRING_WILDCARD_LEVEL_FILENAME, true));
}
BENCHMARK(tlReplaceLongMatch)->Unit(benchmark::kMillisecond);

}  // namespace

// Defines main, so it must stay outside the unnamed namespace. The BENCHMARK lines register their
// functions during static initialisation, before main runs them.
BENCHMARK_MAIN();
