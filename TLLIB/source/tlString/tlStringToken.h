// Token readers and CSV / spreadsheet cell writers.
//
// Two readers take tokens off the front of a text:
//  - the plain reader (tlStringToken_getWTokenN and its forms) for key-ins,
//    list strings, configuration values and version numbers;
//  - the quote-aware reader (tlStringToken_getCSV, mostly reached as
//    tlStringToken_getTTokenExtN) for CSV fields and list members that may be
//    quoted: a doubled quote stands for one quote and a member's enclosing
//    quotes are removed.
//
// Every reader takes the output, the input and the character sets
//   skip   leading characters passed over before the token
//   trim   trailing characters removed from the token's end
//   drop   characters removed wherever they occur (outside quotes)
//   term   a character of this set ends the token and is consumed
//   stop   a character of this set ends the token and is NOT consumed
//   quotes (quote-aware forms) the first character is the quote character
// each given as a text whose characters form the set (null: empty set), then
// the limit K (N forms; 0 = the input's whole length; the output must hold
// K + 1 units, or the input's length + 1 when K is 0).
//
// The result is the number of input characters consumed: the caller adds it
// to its position and reads again. 0 means that nothing was left; a result
// above 0 with an empty token is an empty member.
#pragma once
#include <cstdarg>

#include "tlTypes.h"

// ---- plain reader ----------------------------------------------------------
int tlStringToken_getWTokenN(TChar* out, const TChar* in, const TChar* skip, const TChar* trim, const TChar* drop,
                             const TChar* term, const TChar* stop, int K);
int tlStringToken_getTTokenN(TChar* out, const TChar* in, const TChar* skip, const TChar* trim, const TChar* drop,
                             const TChar* term, const TChar* stop, int K);
int tlStringToken_getTToken(TChar* out, const TChar* in, const TChar* skip, const TChar* trim, const TChar* drop,
                            const TChar* term, const TChar* stop);
int tlStringToken_getWToken(TChar* out, const TChar* in, const TChar* skip, const TChar* trim, const TChar* drop,
                            const TChar* term, const TChar* stop);
// Narrow forms: narrow text and narrow character sets.
int tlStringToken_getATokenN(char* out, const char* in, const char* skip, const char* trim, const char* drop,
                             const char* term, const char* stop, int K);
int tlStringToken_getAToken(char* out, const char* in, const char* skip, const char* trim, const char* drop,
                            const char* term, const char* stop);

// ---- quote-aware reader ----------------------------------------------------
// K limits only the token copied into the output; the whole input is read.
int tlStringToken_getCSV(TChar* out, const TChar* in, const TChar* skip, const TChar* trim, const TChar* drop,
                         const TChar* term, const TChar* stop, const TChar* quotes, int K);
int tlStringToken_getTTokenExtN(TChar* out, const TChar* in, const TChar* skip, const TChar* trim, const TChar* drop,
                                const TChar* term, const TChar* stop, const TChar* quotes, int K);
int tlStringToken_getTTokenExt(TChar* out, const TChar* in, const TChar* skip, const TChar* trim, const TChar* drop,
                               const TChar* term, const TChar* stop, const TChar* quotes);
int tlStringToken_getCSVA(char* out, const char* in, const char* skip, const char* trim, const char* drop,
                          const char* term, const char* stop, const char* quotes, int K);
int tlStringToken_getATokenExtN(char* out, const char* in, const char* skip, const char* trim, const char* drop,
                                const char* term, const char* stop, const char* quotes, int K);
int tlStringToken_getATokenExt(char* out, const char* in, const char* skip, const char* trim, const char* drop,
                               const char* term, const char* stop, const char* quotes);
// Reads into a new buffer from the host allocator (input length + 1 units, at
// most K + 1) stored in *outP; the caller frees it with dlmSystem_mdlFree.
// *outP is null when nothing was read (result 0).
int tlStringToken_getCSVP(TChar** outP, const TChar* in, const TChar* skip, const TChar* trim, const TChar* drop,
                          const TChar* term, const TChar* stop, const TChar* quotes, int K);

// ---- prefixes --------------------------------------------------------------
// 0 when text starts with prefix (case-sensitive when the flag is set): the
// rest after the prefix goes to out (may be null) with limit N. 0x8000
// otherwise or for a null text or prefix.
int tlStringToken_getAfterPrefixN(TChar* out, const TChar* text, const TChar* prefix, bool caseSensitive, int N);

// ---- cell writers ----------------------------------------------------------
// CSV cell into out with limit N. The cell is enclosed in the quote (null
// quote: the double quote) when force is set or the value contains the first
// character of separator or of secondTrigger; quotes inside are doubled. out
// may be value's own buffer. 0; nothing written for a null out or value.
int tlStringToken_formatCSV(TChar* out, const TChar* value, const TChar* separator, const TChar* secondTrigger,
                            const TChar* quote, bool force, int N);
// The same appended to a heap-grown string without limit; a null quote
// appends the value unchanged.
int tlStringToken_formatCSVExt(TChar** strP, const TChar* value, const TChar* separator, const TChar* secondTrigger,
                               const TChar* quote, bool force);
// Formats the value first; an empty format or value appends nothing.
int tlStringToken_formatCSVExtV(TChar** strP, const TChar* separator, const TChar* secondTrigger, const TChar* quote,
                                bool force, const TChar* format, ...);
int tlStringToken_formatCSVExtVAList(TChar** strP, const TChar* separator, const TChar* secondTrigger,
                                     const TChar* quote, bool force, const TChar* format, va_list args);
// Spreadsheet cell with limit N: see the implementation for the quote swap.
int tlStringToken_formatForXLS(TChar* out, const TChar* value, const TChar* quote, const TChar* secondTrigger,
                               bool force, int N);
