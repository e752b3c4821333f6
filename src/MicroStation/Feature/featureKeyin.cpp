// featureKeyin: a feature's key-in text and its settings, each way.
#include "featureKeyin.h"

#include "hostStrings.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstring>
#include <initializer_list>
#include <string>
#include <variant>

#include "comSymbName.h"
#include "comSymbValues.h"
#include "dlmSystem.h"
#include "featureDefaults.h"
#include "generalLog.h"
#include "mainSettings.h"
#include "mdlModelRef.h"
#include "tlConv.h"
#include "tlDgnFile.h"
#include "tlLevel.h"
#include "tlMath.h"
#include "tlStringMatch.h"
#include "tlStringToken.h"
#include "tlSymbText.h"
#include "tlTChar.h"
#include "tlText.h"

namespace {
using Settings = TLLIB_SYMBOLOGYDIALOG;
using Symbology = ELEMENT_SYMBOLOGY;

// Size in units of the work buffers that the emitters fill. put() formats at most BUF - 1 units
// into a caller's buffer without being told its size, so an out buffer passed to an emitter that
// uses put() must have at least this many units.
constexpr int BUF = FEATUREKEYIN_BUFFER_SIZE;

// ---- comparisons (ASCII words, case ignored) -----------------------------------------
size_t len(const TChar* t) { return tlTChar_strlen(t); }

// Key-in words compare without regard to the case of ASCII letters.
bool pre(const TChar* k, const TChar* w)
{
    // Views make the length test cheap and keep the comparison inside both strings. An empty word
    // matches any text, since every text has a prefix of length 0.
    std::u16string_view word(w);
    std::u16string_view text(k);
    return text.size() >= word.size() && hostStrings_equalAsciiNoCase(text.substr(0, word.size()), word);
}

// When text begins with word: text moves past the word, true.
bool consumePrefix(const TChar*& text, const TChar* word)
{
    // A text that does not begin with the word is left where it was, so callers can try several
    // words one after another on the same pointer.
    if (!pre(text, word))
        return false;
    text += len(word);
    return true;
}

// Whole-text comparison: unlike pre(), a longer key-in that merely begins with the word does not
// match.
bool eq(const TChar* k, const TChar* w)
{
    return hostStrings_equalAsciiNoCase(std::u16string_view(k), std::u16string_view(w));
}

bool endsWith(const TChar* k, const TChar* w)
{
    // Both lengths are unsigned, so n >= m has to be tested before k + n - m is formed; a key-in
    // shorter than the word gives false without any comparison.
    size_t n = len(k), m = len(w);
    return n >= m && eq(k + n - m, w);
}

bool contains(const TChar* k, const TChar* w)
{
    // Tries the word at each position up to the terminator. An empty key-in never enters the loop
    // and gives false. Word boundaries are not looked at, so "place line" is also found inside
    // "place linestring".
    for (; *k; ++k)
        if (pre(k, w))
            return true;
    return false;
}

// Prefix test against a list of words; the order of the list has no effect on the answer, because
// the first hit ends the search with true.
bool anyPre(const TChar* k, std::initializer_list<const TChar*> words)
{
    for (const TChar* w : words)
        if (pre(k, w))
            return true;
    return false;
}

bool anyEq(const TChar* k, std::initializer_list<const TChar*> words)
{
    for (const TChar* w : words)
        if (eq(k, w))
            return true;
    return false;
}

// The next word of p (blanks before it skipped; ended by a blank or by a
// character of ends), at most limit characters of it into out; p moves past
// the whole word.
void takeWord(const TChar*& p, TChar* out, int limit, const TChar* ends = u"")
{
    // Only blanks are skipped before the word. A character of ends standing here is not skipped:
    // the word then comes out empty and p stays on that character.
    while (*p == u' ')
        ++p;
    int n = 0;
    // The terminator is tested before tlTChar_strchr, because a strchr search for the character 0
    // finds the end of the ends string and would count as a hit.
    while (p[n] && p[n] != u' ' && !tlTChar_strchr(ends, p[n]))
        ++n;
    // out receives the cut word but p moves by the full length n, so the tail of an overlong word
    // is not taken for the next word. With limit 16, a word of 20 characters gives 16 in out and p
    // advances by 20.
    tlTChar_copyN(out, p, n < limit ? n : limit);
    p += n;
}

// Bounded formatting into an emitter's buffer.
int put(TChar* out, const TChar* format, ...)
{
    // The result is always TLLIB_SUCCESS, so an emitter can format its key-in and return in one
    // statement. A text that is too long is cut to the buffer and is not reported as an error.
    va_list args;
    va_start(args, format);
    tlTChar_vsnprintf(out, BUF - 1, format, args);
    va_end(args);
    return TLLIB_SUCCESS;
}

// Reads the global configuration at each call. The linear tool codes depend on it: a code stored
// while it is on stands for another tool when it is read while it is off.
bool closedShapesLinear() { return gSettings.config.bCheckShapesAsLinear != 0; }

// ---- tables ----------------------------------------------------------------------------
struct Word
{
    int code;
    const TChar* word;
};

// Linear tool codes while closed shapes count as linear. The closed words are sorted in among the
// open ones, so the numbers differ from kLinearOpen: code 5 is "place composite" here and "place
// line" there. These codes are stored in linearPlaceTool, so renumbering a row changes what stored
// settings mean.
const Word kLinearClosed[] = {{1, u"place arc"},         {2, u"place block"},      {3, u"place bspline curve points"},
                              {4, u"place circle"},      {5, u"place composite"},  {6, u"place curve"},
                              {7, u"place ellipse"},     {8, u"place line"},       {9, u"place lstring"},
                              {10, u"place parabola"},   {11, u"place point"},     {12, u"place polygon"},
                              {13, u"place shape"},      {14, u"place smartline"}, {15, u"place spiral"},
                              {16, u"place Line2Points"}};
// Linear tool codes while closed shapes are features of their own. Block, circle, ellipse, polygon
// and shape have no code here; featureKeyin_getShapeToolDialogFromKeyin takes those words then.
const Word kLinearOpen[] = {{1, u"place arc"},         {2, u"place bspline curve points"},
                            {3, u"place composite"},   {4, u"place curve"},
                            {5, u"place line"},        {6, u"place lstring"},
                            {7, u"place parabola"},    {8, u"place point"},
                            {9, u"place smartline"},   {10, u"place spiral"},
                            {11, u"place Line2Points"}};
// The shape tool code is the index in this table plus 1, with 0 left for "no tool". The functions
// that use the table count to 6 by a literal, so a new row needs those bounds changed too.
const TChar* const kShape[] = {
    u"place block", u"place bspline curve points", u"place circle", u"place ellipse", u"place polygon", u"place shape"};
// The solid tool code is the index plus 1, and the users of the table have the bound 15 written
// in. "place slab icon" stands at index 9 and is therefore code 10, which is also the code given
// to the shorter "place slab".
const TChar* const kSolid[] = {u"place cone",
                               u"place cylinder",
                               u"place dome",
                               u"place ellipticalconesolid",
                               u"place ellipticalconesurface",
                               u"place ellipsoid",
                               u"place mesh",
                               u"place polyhedron",
                               u"place pyramid",
                               u"place slab icon",
                               u"place sphere",
                               u"place surface",
                               u"place torus",
                               u"place wedge",
                               u"terrainmodel import landxml"};
// The hatch tool code is the index plus 1, and the order carries meaning: the pattern kind is
// worked out from the code alone. Codes 1 to 8 are hatch, 9 to 16 crosshatch, 17 to 24 pattern
// area and 25 to 29 pattern line, so a row put in the middle would shift the kinds after it.
const TChar* const kHatch[] = {u"hatch icon",
                               u"hatch element",
                               u"hatch flood",
                               u"hatch union",
                               u"hatch intersection",
                               u"hatch difference",
                               u"hatch points",
                               u"hatch fence",
                               u"crosshatch icon",
                               u"crosshatch element",
                               u"crosshatch flood",
                               u"crosshatch union",
                               u"crosshatch intersection",
                               u"crosshatch difference",
                               u"crosshatch points",
                               u"crosshatch fence",
                               u"pattern area icon",
                               u"pattern area element",
                               u"pattern area flood",
                               u"pattern area union",
                               u"pattern area intersection",
                               u"pattern area difference",
                               u"pattern area points",
                               u"pattern area fence",
                               u"pattern line icon",
                               u"pattern line element",
                               u"pattern line scale",
                               u"pattern line single",
                               u"pattern line multiple"};
// One dimension tool: the key-in that is written for it and the other spellings that are accepted
// when it is read. also1 must be set in each row because it is compared without a null test; also2
// may be null.
struct DimWord
{
    const TChar* emitted;
    const TChar* also1;
    const TChar* also2;
};
// The dimension tool code is the index plus 1, from 1 to 18. Reading "dimension radius" gives code
// 6, and code 6 is written back as "dimcreate element radius", so a text that passes through the
// settings ends up with the first spelling.
const DimWord kDim[] = {{u"dimcreate element diameter", u"dimension diameter", nullptr},
                        {u"dimcreate element diameterextended", u"dimension diameter extended", nullptr},
                        {u"dimcreate element diameterparallel", u"dimension diameter parallel", nullptr},
                        {u"dimcreate element labelline", u"label line", nullptr},
                        {u"dimcreate element perpendicular", u"dimension diameter perpendicular", nullptr},
                        {u"dimcreate element radius", u"dimension radius", nullptr},
                        {u"dimcreate element radiusextended", u"dimension radius extended", nullptr},
                        {u"dimcreate element size", u"dimension element", u"dimension size"},
                        {u"dimcreate linear single", u"dimension linear", nullptr},
                        {u"dimcreate linear size", u"dimension location single", nullptr},
                        {u"dimcreate linear stacked", u"dimension location stacked", nullptr},
                        {u"dimcreate angular arclocation", u"dimension arc location", nullptr},
                        {u"dimcreate angular arcsize", u"dimension arc size", nullptr},
                        {u"dimcreate angular lines", u"dimension angle lines", nullptr},
                        {u"dimcreate angular location", u"dimension angle location", nullptr},
                        {u"dimcreate angular size", u"dimension angle size", nullptr},
                        {u"dimcreate ordinate", u"dimension ordinate", nullptr},
                        {u"dimcreate center mark", u"dimension center mark", nullptr}};

// The terminator symbols of a dimension: key-in word, toggle, symbol.
struct SymbolWord
{
    // The word as it stands after "dimension symbol " in the key-in. Reader and writer both go by
    // this table, so a symbol added here works in both directions.
    const TChar* word;
    int32_t Settings::*toggle;
    DIM_TERMINATOR_SYMBOL Symbology::*symbol;
};
// The order of the rows is the order in which symbolKeyins writes the symbols that are switched
// on.
const SymbolWord kSymbols[] = {{u"arrow", &Settings::arrowSymbolToggle, &Symbology::dimArrow},
                               {u"stroke", &Settings::strokeSymbolToggle, &Symbology::dimStroke},
                               {u"origin", &Settings::originSymbolToggle, &Symbology::dimOrigin},
                               {u"dot", &Settings::dotSymbolToggle, &Symbology::dimDot},
                               {u"note", &Settings::noteSymbolToggle, &Symbology::dimNote}};

// The placement-tool byte of each feature type that has one, and its value
// for "no tool" (the feature's placement key-ins are then its own).
struct ToolByte
{
    int featureType;
    uint8_t Settings::*tool;
    // The byte value that means no standard tool. It differs between types, so code outside this
    // table should ask toolIsNone instead of testing for 0.
    uint8_t none;
};
// Text uses 3 for "none" because its code 0 is a real tool, "place dialogtext icon". For the other
// types the codes start at 1 and 0 is free. A feature type without a row has no placement tool at
// all, and toolByteOf gives null for it.
const ToolByte kToolBytes[] = {
    {FEATURE_TYPE_LINEAR, &Settings::linearPlaceTool, 0},      {FEATURE_TYPE_SHAPE, &Settings::shapePlaceTool, 0},
    {FEATURE_TYPE_TEXT, &Settings::textPlaceTool, 3},          {FEATURE_TYPE_NOTE, &Settings::notePlaceTool, 0},
    {FEATURE_TYPE_SOLID, &Settings::solidPlaceTool, 0},        {FEATURE_TYPE_HATCH, &Settings::hatchPlaceTool, 0},
    {FEATURE_TYPE_DIMENSION, &Settings::dimensionPlaceTool, 0}};

// The tool byte of a feature type; null for a type without placement tools.
const ToolByte* toolByteOf(int featureType)
{
    for (const ToolByte& t : kToolBytes)
        if (t.featureType == featureType)
            return &t;
    return nullptr;
}

// The post-place / on-reset parser and emitter.
int parseAction(const TChar* keyin, const TChar* prefix, bool orReset, int32_t* mode, char* text, int textLimit,
                int32_t* onReset)
{
    // Working pointer that consumePrefix moves along the key-in. It may be null here: the test on
    // the next line looks at keyin before p is used.
    const TChar* p = keyin;
    if (!keyin || !mode || !text || !consumePrefix(p, prefix))
        return TLLIB_ERROR;
    // Follows the prefix directly, without a blank: in "Trelvamond DraftCmd PostPlaceOrResetCmd
    // place line" the rest after the prefix is "OrResetCmd place line". The reset action passes
    // orReset as false, so the word is not accepted there.
    bool isOrReset = orReset && consumePrefix(p, u"OrReset");
    int newMode = 0;
    TChar value[512] = {};
    // Two forms are possible after the prefix: "Cmd " with a command, or the bare word "Restart",
    // which is mode 3 and has no text. Anything else is an error and leaves mode, text and onReset
    // untouched.
    if (!consumePrefix(p, u"Cmd ")) {
        if (!eq(p, u"Restart"))
            return TLLIB_ERROR;
        newMode = 3;
    } else {
        while (*p == u' ' || *p == u'\t')
            ++p;
        // The number of characters read follows the size of the caller's field when that is
        // between 1 and 510; otherwise 253 is used. Either way the text and its terminator fit the
        // 512 units of value.
        int limit = textLimit > 0 && textLimit < 511 ? textLimit : 253;
        int n = 0;
        // The command ends at the first ";", so a key-in that is passed with its terminator gives
        // the same text as one without.
        while (p[n] && p[n] != u';' && n < limit)
            ++n;
        tlTChar_copyN(value, p, n);
        // Blanks before the ";" would otherwise become part of the stored command and be written
        // back each time.
        while (n > 0 && (value[n - 1] == u' ' || value[n - 1] == u'\t'))
            value[--n] = 0;
        const TChar* featureName = value;
        // Mode 0. Whatever follows "choose element" is dropped, so the stored text is exactly what
        // emitAction writes for this mode.
        if (pre(value, u"choose element")) {
            newMode = 0;
            tlTChar_strcpy(value, u"choose element");
        } else if (consumePrefix(featureName, u"Trelvamond Draft ")) {
            // Mode 2: the prefix is removed and the mode stands for it. "Cmd Trelvamond Draft abc"
            // is stored as mode 2 with the text "abc", and emitAction puts "Trelvamond Draft "
            // back in front. Any other command is mode 1 and is kept whole.
            newMode = 2;
            // The remaining text lies inside value itself. Going through a second buffer avoids
            // copying between overlapping ranges, which a plain string copy does not allow.
            TChar rest[512];
            tlTChar_strcpy(rest, featureName);
            tlTChar_strcpy(value, rest);
        } else
            newMode = 1;
    }
    *mode = newMode;
    // The action's text is a fixed-size field of textLimit bytes: a longer
    // key-in is cut at its last whole character.
    if (newMode != 3)
        tlConv_toNarrowN(text, size_t(textLimit > 0 ? textLimit : 253) + 1, value);
    // Written only when "OrReset" was read. Otherwise the caller's value stays as it was, so a
    // caller that needs a definite answer has to set it to 0 first.
    if (isOrReset && onReset)
        *onReset = 1;
    return TLLIB_SUCCESS;
}

int emitAction(TChar* out, int outSize, int mode, char* text, const TChar* word)
{
    if (!out || outSize <= 0)
        return TLLIB_ERROR;
    // Cleared before the mode is looked at, so an unknown mode returns an error together with an
    // empty text.
    out[0] = 0;
    // Mode 0 also brings the caller's text field into line with the key-in, which makes text an in
    // and out parameter here. The field must have room for the 15 bytes of this string.
    if (mode == 0 && text)
        std::strcpy(text, "choose element");
    const std::u16string wide = tlConv_fromNarrow(text);
    switch (mode) {
    case 0: tlTChar_snprintf(out, size_t(outSize - 1), u"Trelvamond DraftCmd %sCmd choose element;\n", word); break;
    case 1: tlTChar_snprintf(out, size_t(outSize - 1), u"Trelvamond DraftCmd %sCmd %s;\n", word, wide.c_str()); break;
    case 2:
        tlTChar_snprintf(out, size_t(outSize - 1), u"Trelvamond DraftCmd %sCmd Trelvamond Draft %s;\n", word,
                         wide.c_str());
        break;
    // A restart has no command, so the text is ignored. With the word "PostPlace" the result is
    // "Trelvamond DraftCmd PostPlaceRestart;", which parseAction reads back as mode 3.
    case 3: tlTChar_snprintf(out, size_t(outSize - 1), u"Trelvamond DraftCmd %sRestart;\n", word); break;
    default: return TLLIB_ERROR;
    }
    return TLLIB_SUCCESS;
}
}  // namespace

// ---- placement tools ---------------------------------------------------------------------

int featureKeyin_getLinearToolDialogFromKeyin(uint8_t* code, const TChar* keyin)
{
    if (!code || !keyin)
        return TLLIB_ERROR;
    // Read once so that the words accepted below and the table that turns the word into a code
    // belong to the same setting.
    bool closed = closedShapesLinear();
    // Test order: the open words first, then (closed shapes linear) the
    // closed ones.
    static const TChar* const order[] = {u"place arc",     u"place bspline",   u"place composite",   u"place curve",
                                         u"place lstring", u"place line",      u"place Line2Points", u"place parabola",
                                         u"place spiral",  u"place smartline", u"place point"};
    static const TChar* const closedOrder[] = {u"place block", u"place circle", u"place ellipse", u"place polygon",
                                               u"place shape"};
    const TChar* word = nullptr;
    // There is no break, but the words are compared whole and differ from each other, so at most
    // one of them can match.
    for (const TChar* w : order)
        if (eq(keyin, w))
            word = w;
    if (!word && eq(keyin, u"place bspline curve points"))
        word = u"place bspline curve points";
    // With the setting off, a closed word such as "place block" is not a linear tool and falls
    // through to the error. The rule reader relies on that to try the shape tools next.
    if (!word && closed)
        for (const TChar* w : closedOrder)
            if (eq(keyin, w))
                word = w;
    // The code byte is left untouched on failure.
    if (!word)
        return TLLIB_ERROR;
    // "place bspline" is a short form that no table holds. It is replaced by the full key-in
    // before the lookup and so gives code 3 with closed shapes linear and code 2 without.
    if (eq(word, u"place bspline"))
        word = u"place bspline curve points";
    if (closed) {
        for (const Word& w : kLinearClosed)
            if (eq(word, w.word))
                *code = uint8_t(w.code);
    } else
        for (const Word& w : kLinearOpen)
            if (eq(word, w.word))
                *code = uint8_t(w.code);
    return TLLIB_SUCCESS;
}

int featureKeyin_getLinearToolKeyinFromDialog(TChar* out, int code)
{
    if (!out)
        return TLLIB_ERROR;
    out[0] = 0;
    // The table has to be the one that was in force when the code was stored. Code 8 gives "place
    // line" from the closed table but "place point" from the open one.
    if (closedShapesLinear()) {
        for (const Word& w : kLinearClosed)
            if (w.code == code)
                return put(out, u"%s;\n", w.word);
    } else
        for (const Word& w : kLinearOpen)
            if (w.code == code)
                return put(out, u"%s;\n", w.word);
    // Reached for code 0 and for codes outside the table; out is then the empty string. placeTool
    // takes the error as "no standard tool" and keeps the user's key-ins.
    return TLLIB_ERROR;
}

int featureKeyin_getShapeToolDialogFromKeyin(uint8_t* code, const TChar* keyin)
{
    if (!code || !keyin)
        return TLLIB_ERROR;
    // Short form of the second table entry; it is written back in full as "place bspline curve
    // points".
    if (eq(keyin, u"place bspline")) {
        *code = 2;
        return TLLIB_SUCCESS;
    }
    // The index is turned into a code that starts at 1: "place polygon" stands at index 4 and
    // gives code 5.
    for (int i = 0; i < 6; ++i)
        if (eq(keyin, kShape[i])) {
            *code = uint8_t(i + 1);
            return TLLIB_SUCCESS;
        }
    return TLLIB_ERROR;
}

int featureKeyin_getShapeToolKeyinFromDialog(TChar* out, int code)
{
    if (!out)
        return TLLIB_ERROR;
    out[0] = 0;
    // Code 0 means no tool and is refused along with codes past the table, which also keeps code -
    // 1 inside kShape.
    if (code < 1 || code > 6)
        return TLLIB_ERROR;
    return put(out, u"%s;\n", kShape[code - 1]);
}

int featureKeyin_getSolidToolDialogFromKeyin(uint8_t* code, const TChar* keyin)
{
    if (!code || !keyin)
        return TLLIB_ERROR;
    // Accepted without "icon" as well; code 10 is written back as "place slab icon".
    if (eq(keyin, u"place slab")) {
        *code = 10;
        return TLLIB_SUCCESS;
    }
    for (int i = 0; i < 15; ++i)
        if (eq(keyin, kSolid[i])) {
            *code = uint8_t(i + 1);
            return TLLIB_SUCCESS;
        }
    return TLLIB_ERROR;
}

int featureKeyin_getSolidToolKeyinFromDialog(TChar* out, int code)
{
    if (!out)
        return TLLIB_ERROR;
    out[0] = 0;
    // The range is checked before kSolid is indexed. out is already empty here, so a caller that
    // ignores the error adds nothing to its text.
    if (code < 1 || code > 15)
        return TLLIB_ERROR;
    return put(out, u"%s;\n", kSolid[code - 1]);
}

int featureKeyin_getHatchToolDialogFromKeyin(uint8_t* patternKind, uint8_t* code, const TChar* keyin)
{
    if (!patternKind || !code || !keyin)
        return TLLIB_ERROR;
    // 0 means nothing found yet and also ends the search loop. The code is the table index plus 1,
    // and the kind follows from its range: "crosshatch union" stands at index 11, gives code 12,
    // and 12 lies in 9 to 16, so the kind is 1.
    int found = 0;
    // Two short forms: "hatch" stands for the first entry, "hatch icon", while "pattern line"
    // stands for code 26, "pattern line element", and not for the "icon" entry before it.
    if (eq(keyin, u"hatch"))
        found = 1;
    else if (eq(keyin, u"pattern line"))
        found = 26;
    else
        for (int i = 0; i < 29 && !found; ++i)
            if (eq(keyin, kHatch[i]))
                found = i + 1;
    // Neither of the two outputs has been written at this point, so a failed call leaves the
    // caller's kind and code as they were.
    if (!found)
        return TLLIB_ERROR;
    *code = uint8_t(found);
    *patternKind = uint8_t(found <= 8 ? 0 : found <= 16 ? 1 : found <= 24 ? 2 : 3);
    return TLLIB_SUCCESS;
}

int featureKeyin_getHatchToolKeyinFromDialog(TChar* out, int code)
{
    if (!out)
        return TLLIB_ERROR;
    out[0] = 0;
    if (code < 1 || code > 29)
        return TLLIB_ERROR;
    return put(out, u"%s;\n", kHatch[code - 1]);
}

int featureKeyin_getDimToolDialogFromKeyin(uint8_t* code, const TChar* keyin)
{
    if (!code || !keyin)
        return TLLIB_ERROR;
    // Each row is tried with the spelling that is written and then with its alternatives. The test
    // for null matters for also2, which is set in one row only.
    for (int i = 0; i < 18; ++i)
        if (eq(keyin, kDim[i].emitted) || eq(keyin, kDim[i].also1) || (kDim[i].also2 && eq(keyin, kDim[i].also2))) {
            *code = uint8_t(i + 1);
            return TLLIB_SUCCESS;
        }
    return TLLIB_ERROR;
}

int featureKeyin_getDimToolKeyinFromDialog(TChar* out, int code)
{
    if (!out)
        return TLLIB_SUCCESS;
    out[0] = 0;
    // Written without ";" and newline, unlike the other tool emitters; typeBlock appends them. A
    // code outside 1 to 18 leaves out empty but still returns success, so callers test the text
    // and not the result.
    if (code >= 1 && code <= 18)
        put(out, u"%s", kDim[code - 1].emitted);
    return TLLIB_SUCCESS;
}

int featureKeyin_getTextToolDialogFromKeyin(uint8_t* code, const TChar* keyin)
{
    if (!code || !keyin)
        return TLLIB_ERROR;
    // Starts at -1 because 0 is a valid text tool code.
    int found = -1;
    // The bare command must match whole, while the "icon" form may be followed by more text. Code
    // 3 is not given to any key-in, since it is the value for "no tool" in kToolBytes.
    if (eq(keyin, u"place dialogtext") || pre(keyin, u"place dialogtext icon"))
        found = 0;
    else if (eq(keyin, u"place text") || pre(keyin, u"place text icon"))
        found = 1;
    else if (eq(keyin, u"place node") || pre(keyin, u"place node icon"))
        found = 6;
    else if (pre(keyin, u"Trelvamond draftcmd placetext") || pre(keyin, u"orvalith draftcmd placetext"))
        found = 2;
    else if (pre(keyin, u"place bilingualtext"))
        found = 4;
    else if (eq(keyin, u"texteditor place"))
        found = 7;
    if (found < 0)
        return TLLIB_ERROR;
    *code = uint8_t(found);
    return TLLIB_SUCCESS;
}

int featureKeyin_getTextToolKeyinFromDialog(TChar* out, int code)
{
    if (!out)
        return TLLIB_ERROR;
    out[0] = 0;
    // Code 3, the "none" of the text tools, falls to the default and returns an error. Code 5
    // writes the note command, which the reading function above does not turn back into a code.
    switch (code) {
    case 0: return put(out, u"place dialogtext icon;\n");
    case 1: return put(out, u"place text;\n");
    case 2: return put(out, u"trelvamond draftcmd placetext;\n");
    case 4: return put(out, u"place bilingualtext;\n");
    case 5: return put(out, u"place note;\n");
    case 6: return put(out, u"place node icon;\n");
    case 7: return put(out, u"texteditor place;\n");
    default: return TLLIB_ERROR;
    }
}

int featureKeyin_getNoteToolDialogFromKeyin(uint8_t* code, const TChar* keyin)
{
    if (!code || !keyin)
        return TLLIB_ERROR;
    // Only the "notemode" word decides the tool. The "place note" that follows it when written is
    // a key-in of its own and is not handled here.
    if (eq(keyin, u"notemode note"))
        *code = 1;
    else if (eq(keyin, u"notemode callout"))
        *code = 2;
    else
        return TLLIB_ERROR;
    return TLLIB_SUCCESS;
}

int featureKeyin_getNoteToolKeyinFromDialog(TChar* out, int code)
{
    if (!out)
        return TLLIB_ERROR;
    out[0] = 0;
    // Two key-ins in one text. When they are read back, the first sets the tool and the second
    // joins the other key-ins; since a tool was read, storePlacementKeyins then leaves that second
    // one out of the stored placement key-in.
    if (code == 1)
        return put(out, u"notemode note;place note;\n");
    if (code == 2)
        return put(out, u"notemode callout;place note;\n");
    return TLLIB_ERROR;
}

// ---- actions --------------------------------------------------------------------------------

int featureKeyin_getPostPlaceDialogFromKeyin(const TChar* keyin, int32_t* mode, char* text, int textLimit,
                                             int32_t* onReset)
{
    // The prefix has no blank at its end because "Cmd", "Restart" or "OrReset" follows it
    // directly.
    return parseAction(keyin, u"Trelvamond DraftCmd PostPlace", true, mode, text, textLimit, onReset);
}

int featureKeyin_getPostPlaceKeyinFromDialog(TChar* out, int outSize, int mode, char* text, bool onReset)
{
    // The on-reset choice is carried by the word alone; the rest of the key-in is the same for
    // both.
    return emitAction(out, outSize, mode, text, onReset ? u"PostPlaceOrReset" : u"PostPlace");
}

int featureKeyin_getResetDialogFromKeyin(const TChar* keyin, int32_t* mode, char* text, int textLimit)
{
    // A reset action has no "OrReset" variant, so there is no flag to report and null is passed
    // for it.
    return parseAction(keyin, u"Trelvamond DraftCmd OnReset", false, mode, text, textLimit, nullptr);
}

int featureKeyin_getResetKeyinFromDialog(TChar* out, int outSize, int mode, char* text)
{
    return emitAction(out, outSize, mode, text, u"OnReset");
}

// ---- dimension symbols and justification ----------------------------------------------------

int featureKeyin_getDimSymbolDialogFromKeyin(TLLIB_SYMBOLOGYDIALOG* settings, const TChar* keyin)
{
    // The three words are taken from the key-in one after another, with p as the shared position:
    // symbol, property, value. The buffers are cleared first, so a word that is missing reads as
    // empty and matches no property.
    const TChar* p = keyin;
    if (!settings || !keyin || !consumePrefix(p, u"dimension symbol "))
        return TLLIB_ERROR;
    TChar symbolWord[512] = {}, property[512] = {}, value[512] = {};
    takeWord(p, symbolWord, 63, u";");
    takeWord(p, property, 63, u";");
    takeWord(p, value, 511, u";");
    ELEMENT_SYMBOLOGY& s = settings->symbology;
    // Applies to all the terminator symbols together and has no toggle. Only "on" switches it on;
    // any other word, and a missing one, switches it off.
    if (eq(symbolWord, u"UniformScale")) {
        s.dimTermCellScale = eq(property, u"on") ? 1 : 0;
        return TLLIB_SUCCESS;
    }
    const SymbolWord* known = nullptr;
    for (const SymbolWord& w : kSymbols)
        if (!known && eq(symbolWord, w.word))
            known = &w;
    // An unknown symbol word is accepted without changing anything; only a text that lacks the
    // "dimension symbol " prefix, or a null argument, is an error.
    if (!known)
        return TLLIB_SUCCESS;
    // The toggle goes on as soon as the symbol is known, before the property is looked at, so an
    // unknown property still leaves the symbol switched on with its earlier values.
    settings->*known->toggle = 1;
    DIM_TERMINATOR_SYMBOL* symbol = &(s.*known->symbol);
    if (eq(property, u"default"))
        symbol->symbolType = 0;
    else if (tlTChar_strcmp(property, u"char") == 0 || tlTChar_strcmp(property, u"TLTChar") == 0) {
        symbol->symbolType = 1;
        // The symbol keeps one character in at most 3 bytes.
        char narrow[8] = {};
        // A symbol is a single character, so only the first unit of the value is used.
        TChar first[2] = {value[0], 0};
        // The capacity of 4 leaves 3 bytes for the character and one for the terminator.
        tlConv_toNarrowN(narrow, 4, first);
        // symbolChar is used as four raw bytes and not as a number. They are cleared first so that
        // a shorter character leaves no bytes of the previous one behind;
        // featureKeyin_getDimSymbolKeyinFromDialog reads the same four bytes back.
        char* chars = reinterpret_cast<char*>(&symbol->symbolChar);
        std::memset(chars, 0, 4);
        std::memcpy(chars, narrow, 3);
    } else if (tlTChar_strcmp(property, u"font") == 0) {
        // The font belongs to the character form, so it selects type 1 just as "char" does. The
        // two key-ins can come in either order and complete each other.
        symbol->symbolType = 1;
        symbol->symbolFont = UInt32(tlTChar_atoi(value));
    } else if (tlTChar_strcmp(property, u"cell") == 0) {
        symbol->symbolType = 2;
        // The terminator's cell field holds 512 bytes: a longer name is cut at
        // its last whole character.
        tlConv_toNarrowN(symbol->symbolCell, sizeof(symbol->symbolCell), value);
    }
    return TLLIB_SUCCESS;
}

int featureKeyin_getDimSymbolKeyinFromDialog(TChar* out, const TChar* symbolWord, const DIM_TERMINATOR_SYMBOL* symbol)
{
    if (!out)
        return TLLIB_SUCCESS;
    // Cleared ahead of the remaining tests, so a caller that adds the text without looking at the
    // result adds nothing after an error.
    out[0] = 0;
    if (!symbolWord || !symbol)
        return TLLIB_ERROR;
    switch (symbol->symbolType) {
    case 0: return put(out, u"dimension symbol %s default;\n", symbolWord);
    case 1: {
        // One byte more than the four copied, so the text is terminated even when all four are in
        // use.
        char chars[5] = {};
        std::memcpy(chars, &symbol->symbolChar, 4);
        // The character form needs two key-ins, one for the character and one for its font;
        // reading both restores the whole symbol.
        return put(out, u"dimension symbol %s char %s;\ndimension symbol %s font %d;\n", symbolWord,
                   tlConv_fromNarrow(chars).c_str(), symbolWord, int(symbol->symbolFont));
    }
    case 2: {
        return put(out, u"dimension symbol %s cell %s;\n", symbolWord, tlConv_fromNarrow(symbol->symbolCell).c_str());
    }
    default: return TLLIB_SUCCESS;
    }
}

int featureKeyin_getDimTextJustDialogFromKeyin(const TChar* word)
{
    if (!word)
        return 0;
    // The longer words come first because both begin with "center"; testing "center" earlier would
    // give 2 for "centerright" as well.
    if (pre(word, u"centerleft"))
        return 2;
    if (pre(word, u"centerright"))
        return 4;
    // A plain "center" is read as code 2 and so comes back as "centerleft" when it is written.
    if (pre(word, u"center"))
        return 2;
    if (pre(word, u"left"))
        return 1;
    // Everything that is not recognised, including "right" itself, is code 3. A null word gives 0,
    // which is none of the four codes.
    return 3;
}

int featureKeyin_getDimTextJustKeyinFromDialog(TChar* out, int outSize, int code)
{
    if (!out || outSize <= 0)
        return TLLIB_ERROR;
    // Counterpart of the reading function: 1 left, 2 centerleft, 4 centerright, and right for 3
    // and for any other value.
    const TChar* word = code == 1 ? u"left" : code == 2 ? u"centerleft" : code == 4 ? u"centerright" : u"right";
    tlTChar_snprintf(out, size_t(outSize - 1), u"dimension text just %s;\n", word);
    return TLLIB_SUCCESS;
}

// ---- cells -----------------------------------------------------------------------------------

int featureKeyin_getActiveCellKeyin(TChar* out, int cellUsage, int placementMode, const TChar* cellName)
{
    if (!out || !cellName)
        return TLLIB_ERROR;
    out[0] = 0;
    // The usage picks the command that makes the cell active, and only usages 0 and 5 depend on
    // the placement mode: relative placement (2) writes "ar=", the others "ac=". The text has no
    // ";" at its end, which the caller adds. An unknown usage gives an empty text and success, so
    // the caller has to test the text.
    switch (cellUsage) {
    case 0:
    case 5: return put(out, placementMode == 2 ? u"ar=%s" : u"ac=%s", cellName);
    case 1: return put(out, u"ap=%s", cellName);
    case 2: return put(out, u"pt=%s", cellName);
    case 3: return put(out, u"lt=%s", cellName);
    case 4: return put(out, u"tfset active ccell %s", cellName);
    default: return TLLIB_SUCCESS;
    }
}

int featureKeyin_getActiveCellScaleKeyin(TChar* out, int cellUsage, const double scale[3], int decimals, bool xOn,
                                         bool yOn, bool zOn, double factor)
{
    if (!out)
        return TLLIB_SUCCESS;
    out[0] = 0;
    if (!scale)
        return TLLIB_ERROR;
    // The factor is applied to the numbers that are written, while the test for equal axes below
    // uses the values before scaling, so rounding in the product cannot make equal axes look
    // different.
    double x = factor * scale[0], y = factor * scale[1], z = factor * scale[2];
    if (cellUsage == 0 || cellUsage == 2 || cellUsage == 4 || cellUsage == 5) {
        // One "as=" replaces the three axis key-ins only when all three are switched on and
        // exactly equal. A scale of 2, 2, 2 with 4 decimals gives "as=2.0000;"; with only X and Y
        // on it gives "xs=2.0000;" and "ys=2.0000;", since "as=" would switch Z on as well when
        // read.
        if (xOn && yOn && zOn && scale[0] == scale[1] && scale[1] == scale[2])
            return put(out, u"as=%.*lf;\n", decimals, x);
        // These key-ins are appended, so any combination of axes can be written; they rely on out
        // having been emptied above.
        if (xOn)
            tlTChar_catSizedV(out, 511, 0, u"xs=%.*lf;\n", decimals, x);
        if (yOn)
            tlTChar_catSizedV(out, 511, 0, u"ys=%.*lf;\n", decimals, y);
        if (zOn)
            tlTChar_catSizedV(out, 511, 0, u"zs=%.*lf;\n", decimals, z);
        return TLLIB_SUCCESS;
    }
    // Patterns and terminators have a single scale, so one axis has to stand for all: the first
    // that is switched on, in the order X, Y, Z. With none on it is Z, and a caller should check
    // the toggles first, as cellBlock does.
    if (cellUsage == 1 || cellUsage == 3) {
        double v = xOn ? x : yOn ? y : z;
        return put(out, cellUsage == 1 ? u"ps=%.*lf;\n" : u"ts=%.*lf;\n", decimals, v);
    }
    return TLLIB_SUCCESS;
}

int featureKeyin_getChooseCellKeyin(TChar* out, int chooseCellMode, bool fromFile, const TChar* fileName)
{
    if (!out)
        return TLLIB_ERROR;
    out[0] = 0;
    switch (chooseCellMode) {
    case 1:
        // A file is opened only when the switch is on and a name is there; without a name the
        // selector is cleared and loaded instead.
        if (fromFile && fileName && fileName[0])
            return put(out, u"mdl keyin cellsel cellsel file open %s", fileName);
        return put(out, u"cellsel clear;mdl load cellsel");
    case 2: return put(out, u"Trelvamond draftcmd selectcell dialog");
    case 3: return put(out, u"show library");
    case 4: return put(out, u"tfdialog compound cell");
    // Mode 0 means that no chooser is set. It ends here with an error and an empty text, which
    // lets cellBlock skip the key-in.
    default: return TLLIB_ERROR;
    }
}

int featureKeyin_getPlaceCellKeyin(TChar* out, int cellUsage, int placementMode, bool rotated, bool interactive)
{
    if (!out)
        return TLLIB_SUCCESS;
    out[0] = 0;
    switch (cellUsage) {
    case 0:
        // A cell that is rotated about X or Y is placed by icon, whatever the placement mode says.
        // The same text is used for mode 0 and for a mode value outside 0 to 2.
        if (placementMode == 0 || rotated)
            return put(out, interactive ? u"place cell interactive" : u"place cell icon");
        if (placementMode == 1)
            return put(out, interactive ? u"place cell interactive absolute" : u"place cell absolute");
        if (placementMode == 2)
            return put(out, interactive ? u"place cell interactive relative" : u"place cell relative");
        return put(out, interactive ? u"place cell interactive" : u"place cell icon");
    case 1: return put(out, u"pattern area");
    case 2: return put(out, u"place point");
    case 3: return put(out, u"place terminator");
    case 4: return put(out, u"tfplace compound cell");
    case 5: return put(out, u"kts place cellwithtype");
    // An unknown usage gives an empty text and still success, so the caller has to look at the
    // text.
    default: return TLLIB_SUCCESS;
    }
}

int featureKeyin_getPlaceKeyinFromElementType(TChar* out, int elementType)
{
    if (!out)
        return TLLIB_ERROR;
    const TChar* word = nullptr;
    switch (elementType) {
    case ELMTYPE_LibraryCell:
    case ELMTYPE_CellHeader:
    case ELMTYPE_SharedCellDef:
    case ELMTYPE_SharedCell: word = u"place cell icon"; break;
    case ELMTYPE_Line: word = u"place line"; break;
    case ELMTYPE_LineString:
    case ELMTYPE_ComplexChain:
    case ELMTYPE_PointString: word = u"place smartline"; break;
    case ELMTYPE_Shape:
    case ELMTYPE_ComplexShape: word = u"place shape"; break;
    case ELMTYPE_TextNode:
    case ELMTYPE_Text: word = u"place dialogtext"; break;
    case ELMTYPE_Curve:
    case ELMTYPE_BsplineCurve: word = u"place curve icon"; break;
    case ELMTYPE_Ellipse: word = u"place ellipse icon"; break;
    case ELMTYPE_Arc: word = u"place arc icon"; break;
    case ELMTYPE_Surface:
    case ELMTYPE_BsplineSurface: word = u"place surface"; break;
    case ELMTYPE_Solid: word = u"place slab icon"; break;
    case ELMTYPE_Cone: word = u"place cone icon"; break;
    case ELMTYPE_Dimension: word = u"dimcreate linear size"; break;
    case ELMTYPE_MultiLine: word = u"place mline"; break;
    case ELMTYPE_Tag: word = u"attach tags"; break;
    default: break;
    }
    // The default text and the error are returned together: a caller may use "place smartline" as
    // it stands, which shapeBlock does, or take the result as a sign that the element type has no
    // command of its own.
    if (!word) {
        tlTChar_strcpy(out, u"place smartline");
        return TLLIB_ERROR;
    }
    tlTChar_strcpy(out, word);
    return TLLIB_SUCCESS;
}

// ---- key-in text from settings -------------------------------------------------------------

namespace {
constexpr int WORK_SIZE = 16384;  // working text: every generated key-in fits before the final cut

// The next key-in of a text from pos: ";" ends it outside double quotes,
// line ends are dropped, blanks before it are skipped when skipBlanks is
// set. Writes at most limit units. Returns the position after it, or -1 at
// the end of the text.
int nextKeyin(const TChar* text, int pos, TChar* out, int limit, bool skipBlanks)
{
    // -1 is given only when the position is already at the terminator. A text that ends in blanks
    // therefore first yields one empty key-in, which is why the callers skip empty results and do
    // not stop at them.
    if (!text[pos])
        return -1;
    if (skipBlanks)
        while (text[pos] == u' ' || text[pos] == u'\t' || text[pos] == u'\r' || text[pos] == u'\n')
            ++pos;
    int n = 0;
    // A ";" inside double quotes belongs to the key-in. A doubled quote switches the state twice
    // and so leaves it unchanged, which makes CSV-style quoting work without a special case.
    bool quoted = false;
    for (; text[pos]; ++pos) {
        TChar c = text[pos];
        if (c == u'"')
            quoted = !quoted;
        else if (c == u';' && !quoted) {
            ++pos;
            break;
        }
        // Line ends are dropped wherever they stand, inside quotes too, so the "\n" written after
        // each ";" does not become the start of the next key-in.
        if (c == u'\r' || c == u'\n')
            continue;
        // Past the limit the characters are dropped but the scan goes on to the closing ";", so
        // the rest of an overlong key-in is not read as a new one. out needs limit + 1 units for
        // the terminator.
        if (n < limit)
            out[n++] = c;
    }
    out[n] = 0;
    return pos;
}

// The key-in without the double quotes that enclose it whole (in place).
TChar* unquoted(TChar* k)
{
    size_t n = len(k);
    // At least two characters are needed, so that a single quote is not taken as both the opening
    // and the closing one.
    if (n >= 2 && k[0] == u'"' && k[n - 1] == u'"') {
        // The closing quote is overwritten and the result points into k, so the argument has to be
        // a writable buffer that outlives the result. Callers that still need the quoted form pass
        // a copy.
        k[n - 1] = 0;
        return k + 1;
    }
    return k;
}

// The key-in text being written.
struct Gen
{
    // Borrowed from the caller, not owned. It must hold a terminated string before a Gen is made
    // on it, since writing goes on at the end of what is there.
    TChar* buf;
    int cap;
    int length;
    // Becomes an error once a name has been refused and stays so. The key-ins after it are still
    // written, so an error means "a name was left out" and not "no text".
    int status = TLLIB_SUCCESS;

    Gen(TChar* b, int c) : buf(b), cap(c), length(int(len(b))) {}

    void add(const TChar* text)
    {
        // Text beyond the capacity is cut without a message. The last unit is reserved for the
        // terminator, so the buffer is a valid string after each call.
        while (*text && length < cap - 1)
            buf[length++] = *text++;
        buf[length] = 0;
    }
    void addf(const TChar* format, ...)
    {
        // The line is twice BUF because a formatted key-in holds a value of up to BUF units
        // together with its key-in words.
        TChar line[2 * BUF];
        va_list args;
        va_start(args, format);
        tlTChar_vsnprintf(line, 2 * BUF - 1, format, args);
        va_end(args);
        add(line);
    }
    // A name value that would split the text when read back: refused.
    bool refused(const char* value, const TChar* what)
    {
        // These are the characters that nextKeyin ends a key-in at or drops. A level named "A;B"
        // written as "lv=A;B;" would come back as the two key-ins "lv=A" and "B".
        if (!std::strpbrk(value, ";\r\n"))
            return false;
        generalLog_write(true, 1, u"Key-in text: the %s \"%s\" holds \";\" or a line break and is left out", what,
                         tlConv_fromNarrow(value).c_str());
        // The error reaches the caller of the public function through status, while the remaining
        // key-ins are still written.
        status = TLLIB_ERROR;
        return true;
    }
};

// Returns its buffer so that it can stand as an argument of addf. The next three helpers do the
// same, and they share the caller's buffer v, so only one of them may be used in a single addf
// call.
const TChar* size(TChar* out, double value, int decimals)
{
    tlMath_formatDoubleAsString(out, value, 1, decimals);
    return out;
}

const TChar* colourText(TChar* out, UInt32 colour)
{
    tlSymb_getColourAsString(out, colour);
    return out;
}

const TChar* weightText(TChar* out, UInt32 weight)
{
    tlSymb_getWeightAsString(out, weight);
    return out;
}

const TChar* styleText(TChar* out, const char* style)
{
    tlSymb_getStyleAsString(out, tlConv_fromNarrow(style).c_str());
    return out;
}

// The mode sits in bits 4 and 5 of the cell flags: 0x10 is 1 (absolute) and 0x20 is 2 (relative).
// setPlacementMode writes the same bits when a text is read.
int placementMode(const ELEMENT_SYMBOLOGY& s) { return int((s.cellFlags >> 4) & 3); }

bool toolIsNone(const TLLIB_SYMBOLOGYDIALOG* s)
{
    // A type without a row in the table has no tool byte and gives false, so its stored placement
    // key-in is not taken for the user's key-ins.
    const ToolByte* t = toolByteOf(s->featureType);
    return t && s->*t->tool == t->none;
}

// True when the rebuild writes this key-in itself (it is dropped from the
// old text).
bool generated(const TChar* k, int type, bool closed)
{
    // Key-ins that are written for features of every type. They are matched by prefix with
    // whatever value they have, so an old value disappears even when its setting has since been
    // switched off.
    if (anyPre(k, {u"co=", u"lc=", u"lv=", u"wt=", u"active color", u"active weight ", u"active level", u"active style",
                   u"active class", u"active graphicgroup", u"linestyle scale", u"dimension weight",
                   u"Trelvamond DraftCmd PostPlace", u"Trelvamond DraftCmd OnReset"}))
        return true;
    // Receivers for the tool codes; only the result of those calls counts here.
    uint8_t a = 0, b = 0;
    switch (type) {
    case FEATURE_TYPE_CELL:
        // The list covers both the short forms and the long ones, because a user may have typed
        // either. A form missing from it would stay in the text beside the one that is written and
        // could undo the setting.
        return anyPre(k, {u"aa=",
                          u"aax=",
                          u"aay=",
                          u"ac=",
                          u"ar=",
                          u"ap=",
                          u"lt=",
                          u"pt=",
                          u"as=",
                          u"xs=",
                          u"ys=",
                          u"zs=",
                          u"pa=",
                          u"ps=",
                          u"ts=",
                          u"rc=",
                          u"active cell",
                          u"active scale",
                          u"active xscale",
                          u"active yscale",
                          u"active zscale",
                          u"active pattern angle",
                          u"active pattern scale",
                          u"attach library ",
                          u"mdl keyin cellsel cellsel file open ",
                          u"cellsel file open ",
                          u"tfset active ccell ",
                          u"tfset active celllib ",
                          u"lock useannotationscale ",
                          u"place cell interactive",
                          u"Trelvamond draftcmd placecell",
                          u"Trelvamond draftcmd selectcell"}) ||
               anyEq(k, {u"place cell icon", u"place cell relative", u"place cell absolute", u"kts place cellwithtype",
                         u"mdl keyin cellsel dialog cellsel", u"cellsel clear", u"mdl load cellsel",
                         u"mdl unload cellsel", u"pattern area", u"place point", u"place terminator", u"show library",
                         u"tfdialog compound cell", u"tfplace compound cell", u"orvalith draftcmd selectcell"});
    // Fill belongs to closed shapes, so a linear feature owns these key-ins only while closed
    // shapes count as linear. The prefix "active fill" covers "active fillcolor" too. Placement
    // commands of linear and shape features are not dropped here: placeTool empties the user's
    // text when a tool is written.
    case FEATURE_TYPE_LINEAR: return closed && pre(k, u"active fill");
    case FEATURE_TYPE_SHAPE: return pre(k, u"active fill");
    // Asking the parser instead of listing the words keeps this in step with kSolid and its short
    // form.
    case FEATURE_TYPE_SOLID: return featureKeyin_getSolidToolDialogFromKeyin(&a, k) == TLLIB_SUCCESS;
    case FEATURE_TYPE_HATCH:
        return featureKeyin_getHatchToolDialogFromKeyin(&a, &b, k) == TLLIB_SUCCESS ||
               anyPre(k, {u"active fill", u"ap=", u"active pattern cell ", u"pa=", u"active pattern angle ", u"pd=",
                          u"active pattern delta ", u"ps=", u"active pattern scale "});
    default: break;
    }
    // A note is made of text and of dimension parts, so it takes part in both lists below.
    bool textWords = type == FEATURE_TYPE_TEXT || type == FEATURE_TYPE_NOTE;
    bool dimWords = type == FEATURE_TYPE_DIMENSION || type == FEATURE_TYPE_NOTE;
    if (textWords && (anyPre(k, {u"aa=",
                                 u"aax=",
                                 u"aay=",
                                 u"ft=",
                                 u"ls=",
                                 u"th=",
                                 u"tw=",
                                 u"tx=",
                                 u"active angle",
                                 u"active font",
                                 u"active line space",
                                 u"active txsize",
                                 u"active txwidth",
                                 u"active txheight",
                                 u"textstyle color",
                                 u"textstyle nostyle",
                                 u"textstyle active",
                                 u"lock useannotationscale ",
                                 u"lspace",
                                 u"slant=",
                                 u"Trelvamond draftcmd string ",
                                 u"Trelvamond draftcmd placetext",
                                 u"texteditor addfavorite "}) ||
                      featureKeyin_getTextToolDialogFromKeyin(&a, k) == TLLIB_SUCCESS))
        return true;
    // Whole families are dropped by their common beginning, for example "dimension text just" with
    // any value. The extension on and off key-ins are compared whole, as they take no value.
    if (dimWords && (anyPre(k, {u"ld=",
                                u"ls=",
                                u"dimstyle active",
                                u"dimension setlevel",
                                u"dimstyle nostyle",
                                u"dimension annoscale",
                                u"dimension font",
                                u"dimension color",
                                u"dimension level",
                                u"dimension style",
                                u"dimension weight",
                                u"dimension stackoffset",
                                u"dimension text color",
                                u"dimension text weight",
                                u"dimension text font",
                                u"dimension extension color",
                                u"dimension extension weight",
                                u"dimension extension style",
                                u"dimension extension offset",
                                u"dimension extension extent",
                                u"dimension symbol arrow",
                                u"dimension symbol stroke",
                                u"dimension symbol origin",
                                u"dimension symbol dot",
                                u"dimension symbol note",
                                u"dimension symbol UniformScale",
                                u"dimension terminator orientterm",
                                u"dimension terminator orienthead",
                                u"dimension terminator width",
                                u"dimension terminator height",
                                u"dimension terminator minleader",
                                u"dimension terminator color",
                                u"dimension terminator weight",
                                u"dimension terminator style",
                                u"dimension text location",
                                u"dimension text orient",
                                u"dimension text just",
                                u"dimension justification",
                                u"dimension text capsule",
                                u"dimstyleset notes frame ",
                                u"dimension text textstyle",
                                u"dimension text box",
                                u"dimension text width",
                                u"dimension text height",
                                u"dimension text margin",
                                u"lock useannotationscale ",
                                u"dimension text verticalmargin"}) ||
                     anyEq(k, {u"dimension extension off", u"dimension extension on"}) ||
                     featureKeyin_getDimToolDialogFromKeyin(&a, k) == TLLIB_SUCCESS ||
                     featureKeyin_getNoteToolDialogFromKeyin(&a, k) == TLLIB_SUCCESS))
        return true;
    return false;
}

// A placement tool's key-in: written, kept as the stored placement key-in,
// and the user's placement key-ins are dropped.
void placeTool(Gen& g, TLLIB_SYMBOLOGYDIALOG* s, TChar* user, int result, const TChar* keyin)
{
    // A failed or empty tool key-in means that the feature has no standard tool. The user's text
    // then stays and is what places the element.
    if (result != TLLIB_SUCCESS || !keyin[0])
        return;
    g.add(keyin);
    TChar stored[BUF];
    tlTChar_copyN(stored, keyin, BUF - 1);
    int n = int(len(stored));
    // The end of the key-in is removed for the stored form: "place block;" with its newline is
    // stored as "place block". Separators between two key-ins stay, as in "notemode note;place
    // note".
    while (n > 0 && (stored[n - 1] == u'\n' || stored[n - 1] == u';'))
        stored[--n] = 0;
    // The place key-in keeps 511 bytes: a longer one is cut at its last whole
    // character.
    std::memset(s->placeKeyin, 0, sizeof(s->placeKeyin));
    // From now on the stored placement key-in agrees with the tool byte. Clearing the user's text
    // right after keeps an old placement command from being written next to the new one.
    tlConv_toNarrowN(s->placeKeyin, 512, stored);
    user[0] = 0;
}

void commonKeyins(Gen& g, TLLIB_SYMBOLOGYDIALOG* s)
{
    ELEMENT_SYMBOLOGY& y = s->symbology;
    // The active model is where a level name is turned into its id for the colour text below.
    DgnModelRef* model = mdlModelRef_getActive();
    TChar v[BUF];
    int type = s->featureType;
    // The level goes first on purpose: when the text is read, a by-level line style is looked up
    // through the level name, which has to be known by then.
    if (s->levelToggle && y.levelName[0] && !g.refused(y.levelName, u"level name"))
        g.addf(u"lv=%s;\n", tlConv_fromNarrow(y.levelName).c_str());
    if (s->colourToggle) {
        // The level's id is passed along with the colour to form its text; it stays 0 when the
        // feature has no level name.
        UInt32 levelId = 0;
        if (y.levelName[0])
            tlLevel_getIdFromName(&levelId, tlConv_fromNarrow(y.levelName).c_str(), model, true, true);
        tlSymb_getColourAsStringExt(v, y.colour, y.colourRgb, false, model, levelId);
        // Values up to 255 and the two highest values fit the short "co=" form. Everything between
        // them is written with "active color": colour 3 gives "co=", colour 256 gives "active
        // color". The reader handles both with one rule.
        g.addf(y.colour >= 0xFFFFFFFEu || y.colour <= 255 ? u"co=%s;\n" : u"active color %s;\n", v);
    }
    if (s->lineStyleToggle) {
        // The style name is written as a CSV cell, so a name with ";" is enclosed in quotes and
        // survives nextKeyin; readLineStyle removes the quotes again. That is why the name is not
        // put through refused() here, while the dimension style key-in, which has no quoting, does
        // that.
        TChar cell[2 * BUF];
        tlStringToken_formatCSV(cell, styleText(v, y.lineStyle), u";", nullptr, nullptr, false, 2 * BUF - 1);
        g.addf(u"lc=%s;\n", cell);
    }
    if (s->weightToggle)
        g.addf(u"wt=%s;\n", weightText(v, y.weight));
    if (s->classToggle) {
        tlSymb_getClassAsString(v, y.elmClass);
        g.addf(u"active class %s;\n", v);
    }
    if (s->graphicGroupToggle)
        g.addf(u"active graphicgroup %d;\n", y.graphicGroup);
    if (s->lineStyleScaleToggle)
        g.addf(u"linestyle scale %lf;\n", y.lineStyleScale);
    // An action whose mode is unknown is left out; the emitter returns an error for it and v is
    // not added.
    if (s->postPlaceToggle && featureKeyin_getPostPlaceKeyinFromDialog(v, BUF, s->postPlaceMode, s->postPlaceText,
                                                                       s->postPlaceOnReset != 0) == TLLIB_SUCCESS)
        g.add(v);
    if (s->resetToggle && featureKeyin_getResetKeyinFromDialog(v, BUF, s->resetMode, s->resetText) == TLLIB_SUCCESS)
        g.add(v);
    // Rotation angles and the annotation scale lock are shared by these three types. Dimensions
    // have the lock but not the angles.
    bool annotation = type == FEATURE_TYPE_CELL || type == FEATURE_TYPE_TEXT || type == FEATURE_TYPE_NOTE;
    if ((annotation || type == FEATURE_TYPE_DIMENSION) && s->annotationScaleLockToggle)
        g.add(y.hasAnnotationScale == 1 ? u"lock useannotationscale on;\n" : u"lock useannotationscale off;\n");
    if (annotation) {
        if (s->rotationXToggle)
            g.addf(u"aax=%.*lf;\n", 2, y.angleX);
        if (s->rotationYToggle)
            g.addf(u"aay=%.*lf;\n", 2, y.angleY);
        // A cell used as a pattern takes its angle from "pa=". readPatternAngle turns that back
        // into the same angle field and sets the cell usage to 1 again.
        if (s->angleToggle)
            g.addf(type == FEATURE_TYPE_CELL && s->cellUsage == 1 ? u"pa=%.*lf;\n" : u"aa=%.*lf;\n", 2, y.angleZ);
    }
}

void textKeyins(Gen& g, TLLIB_SYMBOLOGYDIALOG* s, int P)
{
    ELEMENT_SYMBOLOGY& y = s->symbology;
    TChar v[BUF];
    if (s->textStyleToggle) {
        // "No style" is a value of its own and is written as a command, which is different from
        // the toggle being off, where nothing is written and the style stays as it is.
        if (comSymb_textStyleIsNoneA(y.textStyle))
            g.add(u"textstyle nostyle;\n");
        else if (!g.refused(y.textStyle, u"text style"))
            g.addf(u"textstyle active %s;\n", tlConv_fromNarrow(y.textStyle).c_str());
    }
    // A font is written only if the settings allow one next to the text style and the name is not
    // empty; the allow functions guard the other properties below in the same way.
    if (s->fontToggle && comSymb_allowTextFont(s) && y.fontName[0] && !g.refused(y.fontName, u"font"))
        g.addf(u"ft=%s;\n", tlConv_fromNarrow(y.fontName).c_str());
    if ((s->textWidthToggle || s->textHeightToggle) && comSymb_allowTextSize(s)) {
        // "tx=" sets both sizes at once, so it is used only when both are switched on and equal. A
        // width of 2 and a height of 3 give "tw=" and "th=", and one size alone gives just its own
        // key-in.
        if (s->textWidthToggle && s->textHeightToggle && y.textWidth == y.textHeight)
            g.addf(u"tx=%.*lf;\n", P, y.textHeight);
        else {
            if (s->textWidthToggle)
                g.addf(u"tw=%.*lf;\n", P, y.textWidth);
            if (s->textHeightToggle)
                g.addf(u"th=%.*lf;\n", P, y.textHeight);
        }
    }
    if (s->lineSpacingToggle) {
        // Type and distance share one toggle but are allowed separately, so either of the two
        // key-ins can be missing.
        if (comSymb_allowTextSpacingType(s)) {
            comSymbName_getLineSpaceNameFromType(v, int(y.lineSpacingType));
            g.addf(u"lspace %s;\n", v);
        }
        if (comSymb_allowTextSpacing(s))
            g.addf(u"ls=%.*lf;\n", P, y.lineSpacing);
    }
    if (s->slantToggle && comSymb_allowTextSlant(s))
        g.addf(u"slant=%.1lf;\n", y.textSlant);
    if (s->textColourToggle && comSymb_allowColourOverride(s)) {
        // The text follows the element colour unless it is marked as different. noteColourDiffers
        // is set by readTextColour from a comparison with the element colour.
        UInt32 colour = y.noteColourDiffers ? y.textColour : y.colour;
        // colourRgb belongs to the element colour, so it may be passed only when the text has that
        // same colour; with another colour number it would describe the wrong colour.
        tlSymb_getColourAsStringExt(v, colour, colour == y.colour ? y.colourRgb : nullptr, false,
                                    mdlModelRef_getActive(), 0);
        g.addf(u"textstyle color %s;\n", v);
    }
}

// The dimension style, annotation scale, stack offset and the dimension's
// own symbology.
void dimStyleKeyins(Gen& g, TLLIB_SYMBOLOGYDIALOG* s, int P)
{
    ELEMENT_SYMBOLOGY& y = s->symbology;
    TChar v[BUF];
    if (s->dimStyleToggle) {
        if (comSymb_dimStyleIsNone(y.dimStyle))
            g.add(u"dimstyle nostyle;\n");
        else if (!g.refused(y.dimStyle, u"dimension style"))
            g.addf(u"dimstyle active %s;\n", tlConv_fromNarrow(y.dimStyle).c_str());
    }
    if (s->annotationScaleOverrideToggle) {
        // With the override switched on but no scale in use, "off" is written;
        // readAnnotationScaleOverride takes that word before it tries to read a number.
        if (y.dimUseStyleAnnotationScale)
            g.addf(u"dimension annoscale %.*lf;\n", P, y.dimAnnotationScale);
        else
            g.add(u"dimension annoscale off;\n");
    }
    if (s->stackOffsetToggle)
        g.addf(u"dimension stackoffset %s;\n", size(v, y.dimStackOffset, P));
    // Colour, weight, style and level share their toggles and fields with the common key-ins, so a
    // dimension or a note carries both forms, for example "wt=" and "dimension weight", with the
    // same value.
    if (s->colourToggle) {
        tlSymb_getColourAsStringExt(v, y.colour, y.colourRgb, false, mdlModelRef_getActive(), 0);
        g.addf(u"dimension color %s;\n", v);
    }
    if (s->weightToggle)
        g.addf(u"dimension weight %s;\n", weightText(v, y.weight));
    // This key-in has no quoting, so a name that would split the text is refused here although
    // commonKeyins can still write it in quotes.
    if (s->lineStyleToggle && !g.refused(y.lineStyle, u"line style"))
        g.addf(u"dimension style %s;\n", styleText(v, y.lineStyle));
    if (s->levelToggle && y.levelName[0] && !g.refused(y.levelName, u"level name"))
        g.addf(u"dimension setlevel %s;\n", tlConv_fromNarrow(y.levelName).c_str());
}

// P and L are the numbers of decimals: the offset uses P and the extent L, as in the other
// dimension key-ins.
void extensionKeyins(Gen& g, TLLIB_SYMBOLOGYDIALOG* s, int P, int L)
{
    ELEMENT_SYMBOLOGY& y = s->symbology;
    TChar v[BUF];
    if (s->extensionColourToggle)
        g.addf(u"dimension extension color %s;\n", colourText(v, y.dimExtLineColour));
    if (s->extensionWeightToggle)
        g.addf(u"dimension extension weight %s;\n", weightText(v, y.dimExtLineWeight));
    if (s->extensionStyleToggle && !g.refused(y.dimExtLineStyle, u"line style"))
        g.addf(u"dimension extension style %s;\n", tlConv_fromNarrow(y.dimExtLineStyle).c_str());
    if (s->extensionOffsetToggle)
        g.addf(u"dimension extension offset %s;\n", size(v, y.dimExtLineOffset, P));
    // On or off is the value and not the toggle. The reader tells the two apart by the ending of
    // the key-in.
    if (s->extensionLinesToggle)
        g.addf(u"dimension extension %s;\n", y.dimExtLinesShown == 1 ? u"on" : u"off");
    if (s->extensionExtensionToggle)
        g.addf(u"dimension extension extent %s;\n", size(v, y.dimExtLineExtend, L));
}

void terminatorKeyins(Gen& g, TLLIB_SYMBOLOGYDIALOG* s, int L)
{
    ELEMENT_SYMBOLOGY& y = s->symbology;
    TChar v[BUF];
    // Each key-in stands behind its own toggle, so a property that the feature leaves to the
    // dimension style is not mentioned in the text.
    if (s->terminatorFitToggle)
        g.addf(u"dimension terminator orientterm %d;\n", int(y.dimFitOption));
    if (s->arrowHeadToggle)
        g.addf(u"dimension terminator orienthead %d;\n", int(y.dimArrowhead));
    if (s->terminatorWidthToggle)
        g.addf(u"dimension terminator width %s;\n", size(v, y.dimTermWidth, L));
    if (s->terminatorHeightToggle)
        g.addf(u"dimension terminator height %s;\n", size(v, y.dimTermHeight, L));
    if (s->minimumLeaderToggle)
        g.addf(u"dimension terminator minleader %s;\n", size(v, y.dimMinLeader, L));
    if (s->terminatorColourToggle)
        g.addf(u"dimension terminator color %s;\n", colourText(v, y.dimTermColour));
    if (s->terminatorWeightToggle)
        g.addf(u"dimension terminator weight %s;\n", weightText(v, y.dimTermWeight));
    if (s->terminatorStyleToggle && !g.refused(y.dimTermStyle, u"line style"))
        g.addf(u"dimension terminator style %s;\n", tlConv_fromNarrow(y.dimTermStyle).c_str());
}

// The terminator symbols that are on, and the uniform-scale flag once when
// one of them is a cell.
void symbolKeyins(Gen& g, TLLIB_SYMBOLOGYDIALOG* s)
{
    ELEMENT_SYMBOLOGY& y = s->symbology;
    TChar v[BUF];
    bool cellSymbol = false;
    for (const SymbolWord& w : kSymbols) {
        const DIM_TERMINATOR_SYMBOL& symbol = y.*w.symbol;
        if (!(s->*w.toggle))
            continue;
        // Noted before the name is checked, so the uniform-scale key-in is written even when the
        // only cell symbol is left out because of its name.
        if (symbol.symbolType == 2) {
            cellSymbol = true;
            if (g.refused(symbol.symbolCell, u"cell name"))
                continue;
        }
        featureKeyin_getDimSymbolKeyinFromDialog(v, w.word, &symbol);
        g.add(v);
    }
    // The scale flag belongs to all symbols, so it comes once after the loop and not with each
    // symbol. Without a cell symbol it has no use and is not written.
    if (cellSymbol)
        g.add(y.dimTermCellScale ? u"dimension symbol UniformScale on;\n" : u"dimension symbol UniformScale off;\n");
}

// Text placement, justification, frames, margins and the dimension text's
// style, size, font and symbology.
void dimTextKeyins(Gen& g, TLLIB_SYMBOLOGYDIALOG* s, int P, int L)
{
    ELEMENT_SYMBOLOGY& y = s->symbology;
    TChar v[BUF];
    // Orientation comes before location, and the order counts when the text is read: an
    // orientation of 1 sets the location too, and the location key-in after it then has the last
    // word.
    if (s->textOrientationToggle)
        g.addf(u"dimension text orient %d;\n", int(y.dimTextHorizontal));
    if (s->textLocationToggle)
        g.addf(u"dimension text location %d;\n", int(y.dimTextLocation));
    if (s->dimJustificationToggle) {
        featureKeyin_getDimTextJustKeyinFromDialog(v, BUF, int(y.dimTextJustification));
        g.add(v);
    }
    // Both frame key-ins are written in each case, so that a frame left from earlier is switched
    // off. On reading, "off" does not change the frame value, so "capsule on" followed by "box
    // off" still gives the capsule, 2.
    if (s->textFrameToggle) {
        if (y.dimTextFrame == 0)
            g.add(u"dimension text capsule off;\ndimension text box off;\n");
        else if (y.dimTextFrame == 1)
            g.add(u"dimension text capsule off;\ndimension text box on;\n");
        else
            g.add(u"dimension text capsule on;\ndimension text box off;\n");
    }
    if (s->notesTextFrameToggle) {
        comSymb_getMLTextFrameNameFromNum(v, int(y.dimNoteFrame));
        g.addf(u"dimstyleset notes frame %s;\n", v);
    }
    if (s->leftMarginToggle)
        g.addf(u"dimension text margin %s;\n", size(v, y.dimTextMarginH, L));
    if (s->lowerMarginToggle)
        g.addf(u"dimension text verticalmargin %s;\n", size(v, y.dimTextMarginV, L));
    if (s->textStyleToggle) {
        // Uses the same name that storeNoStyle puts into the field, so that "no style" survives
        // being written and read.
        if (comSymb_textStyleIsNoneA(y.textStyle))
            g.add(u"dimension text textstyle Style (none);\n");
        else if (!g.refused(y.textStyle, u"text style"))
            g.addf(u"dimension text textstyle %s;\n", tlConv_fromNarrow(y.textStyle).c_str());
    }
    // A dimension may set its text size without asking; for a note the text rules decide. The font
    // below follows the same pattern.
    if (comSymb_allowTextSize(s) || s->featureType == FEATURE_TYPE_DIMENSION) {
        if (s->dimTextWidthToggle)
            g.addf(u"dimension text width %s;\n", size(v, y.dimTextWidth, P));
        if (s->dimTextHeightToggle)
            g.addf(u"dimension text height %s;\n", size(v, y.dimTextHeight, P));
    }
    if (s->dimFontToggle && (comSymb_allowTextFont(s) || s->featureType == FEATURE_TYPE_DIMENSION) && y.dimFont[0] &&
        !g.refused(y.dimFont, u"font"))
        g.addf(u"dimension text font %s;\n", tlConv_fromNarrow(y.dimFont).c_str());
    if (s->dimTextColourToggle)
        g.addf(u"dimension text color %s;\n", colourText(v, y.dimTextColour));
    if (s->dimTextWeightToggle)
        g.addf(u"dimension text weight %s;\n", weightText(v, y.dimTextWeight));
}

// The dimension key-ins: sizes with P decimals; the extension extent,
// terminator sizes and margins with L.
void dimKeyins(Gen& g, TLLIB_SYMBOLOGYDIALOG* s, int P)
{
    // Two decimals more than the file shows. With 2 shown, L is 4 and the caller's P is 4 as well;
    // with 4 shown, L is 6 and P is 5.
    int L = tlDgnFile_getNumDecPlaces() + 2;
    // The style goes first, ahead of the single properties, so that what the feature sets itself
    // comes after the style it is meant to change.
    dimStyleKeyins(g, s, P);
    extensionKeyins(g, s, P, L);
    terminatorKeyins(g, s, L);
    symbolKeyins(g, s);
    dimTextKeyins(g, s, P, L);
}

void cellBlock(Gen& g, TLLIB_SYMBOLOGYDIALOG* s, int P)
{
    ELEMENT_SYMBOLOGY& y = s->symbology;
    TChar v[BUF];
    // The library comes before the cell name, so that it is attached by the time the cell is
    // looked for in it. Compound cells (usage 4) have their own library command.
    if (s->cellLibraryToggle && !g.refused(y.cellLibrary, u"cell library"))
        g.addf(s->cellUsage == 4 ? u"tfset active celllib %s;\n" : u"rc=%s;\n",
               tlConv_fromNarrow(y.cellLibrary).c_str());
    if (s->cellNameToggle && !g.refused(y.cellName, u"cell name")) {
        // The result has no terminator and can be empty for an unknown usage, so both the result
        // and the text are checked before ";" is added.
        if (featureKeyin_getActiveCellKeyin(v, s->cellUsage, placementMode(y), tlConv_fromNarrow(y.cellName).c_str()) ==
                TLLIB_SUCCESS &&
            v[0])
            g.addf(u"%s;\n", v);
        g.addf(u"Trelvamond draftcmd SelectCell Regex %d;\n", s->cellNameRegex);
    }
    if (s->cellScaleXToggle || s->cellScaleYToggle || s->cellScaleZToggle) {
        // v is filled even when the axes were joined into one key-in, and the emitter has already
        // put ";" after each part, so the text is added as it is.
        featureKeyin_getActiveCellScaleKeyin(v, s->cellUsage, y.cellScale, P, s->cellScaleXToggle != 0,
                                             s->cellScaleYToggle != 0, s->cellScaleZToggle != 0, 1.0);
        g.add(v);
    }
    // The file name is checked only if the chooser would really use it: mode 1, file switch on,
    // name not empty. A bad name in an unused field must not set the error status, and the order
    // of the conditions sees to that.
    if (!(s->chooseCellMode == 1 && s->chooseCellFromFile && s->cellSelectorFile[0] &&
          g.refused(s->cellSelectorFile, u"cell selector file")) &&
        featureKeyin_getChooseCellKeyin(v, s->chooseCellMode, s->chooseCellFromFile != 0,
                                        tlConv_fromNarrow(s->cellSelectorFile).c_str()) == TLLIB_SUCCESS)
        g.addf(u"%s;\n", v);
    if (s->placeCellInteractiveToggle)
        g.addf(u"Trelvamond DraftCmd PlaceCell Interactive %d;\n", int(s->placeCellInteractive));
    // Only X and Y count: a rotation about Z is carried by the angle key-in and does not stop
    // absolute or relative placement.
    bool rotated = (s->rotationXToggle && y.angleX != 0.0) || (s->rotationYToggle && y.angleY != 0.0);
    // Interactive is passed as false because that choice has its own key-in just above. Settings
    // and text would otherwise have two places for it.
    featureKeyin_getPlaceCellKeyin(v, s->cellUsage, placementMode(y), rotated, false);
    if (v[0])
        g.addf(u"%s;\n", v);
    // 0 is the default origin and is not written; the setting has no toggle of its own.
    if (s->placeCellOrigin != 0)
        g.addf(u"Trelvamond DraftCmd PlaceCell Origin %d;\n", s->placeCellOrigin);
}

void shapeBlock(Gen& g, TLLIB_SYMBOLOGYDIALOG* s, TChar* user)
{
    ELEMENT_SYMBOLOGY& y = s->symbology;
    TChar v[BUF];
    if (s->fillToggle) {
        // Fill is written for "off" too, since the toggle says that the feature controls it. A
        // fill colour makes sense only on a filled shape and is left out otherwise.
        g.addf(u"active fill %s;\n", y.isFilled ? u"on" : u"off");
        if (s->fillColourToggle && y.isFilled)
            g.addf(u"active fillcolor %s;\n", colourText(v, y.fillColour));
    }
    if (s->featureType == FEATURE_TYPE_HATCH) {
        if (s->hatchSpacingToggle) {
            // A plain hatch (kind 0) has one distance; the other kinds are written with two,
            // separated by a comma, and secondOfPair reads the second.
            if (y.patternKind != 0)
                g.addf(u"pd=%.5lf,%.5lf;\n", y.patternSpacing1, y.patternSpacing2);
            else
                g.addf(u"pd=%.5lf;\n", y.patternSpacing1);
        }
        if (s->hatchAngleToggle) {
            // Only a crosshatch (kind 1) has a second angle: 45 and 135 give
            // "pa=45.00000,135.00000". For the other kinds the second value is not written, even
            // when the field holds one.
            if (y.patternKind == 1)
                g.addf(u"pa=%.5lf,%.5lf;\n", y.patternAngle1, y.patternAngle2);
            else
                g.addf(u"pa=%.5lf;\n", y.patternAngle1);
        }
        if (s->patternCellToggle && !g.refused(y.patternCell, u"pattern cell"))
            g.addf(u"ap=%s;\n", tlConv_fromNarrow(y.patternCell).c_str());
        if (s->patternScaleToggle)
            g.addf(u"ps=%.5lf;\n", y.patternScale);
        // An unknown code returns an error, and placeTool then leaves the user's key-ins in place.
        int r = featureKeyin_getHatchToolKeyinFromDialog(v, s->hatchPlaceTool);
        placeTool(g, s, user, r, v);
    } else if (s->featureType == FEATURE_TYPE_SHAPE) {
        int r = featureKeyin_getShapeToolKeyinFromDialog(v, s->shapePlaceTool);
        placeTool(g, s, user, r, v);
    } else if (s->linearPlaceTool == 0 && !s->placeKeyin[0]) {
        // A linear feature with neither a tool nor a stored key-in gets a command from its element
        // type. The result can be ignored because v holds "place smartline" when the type has
        // none. The command is not stored as the placement key-in, so it is worked out again each
        // time.
        featureKeyin_getPlaceKeyinFromElementType(v, int(y.elmType));
        g.addf(u"%s;\n", v);
        user[0] = 0;
    } else {
        // With tool 0 and a stored placement key-in this returns an error and placeTool does
        // nothing; the stored key-in has already become the user's text and is inserted at the
        // end.
        int r = featureKeyin_getLinearToolKeyinFromDialog(v, s->linearPlaceTool);
        placeTool(g, s, user, r, v);
    }
}

void textBlock(Gen& g, TLLIB_SYMBOLOGYDIALOG* s, TChar* user, int P)
{
    ELEMENT_SYMBOLOGY& y = s->symbology;
    TChar v[BUF];
    if (s->textStringToggle) {
        // Comes before the constraint text on purpose: reading a "suggest" key-in resets the rule
        // to 0, and a rule read after it would bring the old value back.
        g.addf(u"Trelvamond draftcmd string regex %d;\n", s->textStringRegex);
        // Changes the text in the settings themselves, so the dialog record and the key-in agree
        // afterwards. Only the letters A to Z are converted; other bytes, among them those of
        // characters of several bytes, stay as they are.
        if (s->textStringCaseToggle)
            for (char* c = y.textString; *c; ++c) {
                if (s->textStringCase == 2 && *c >= 'a' && *c <= 'z')
                    *c = char(*c - 32);
                else if (s->textStringCase == 3 && *c >= 'A' && *c <= 'Z')
                    *c = char(*c + 32);
            }
        const TChar* word =
            s->textStringMatch ? u"Trelvamond draftcmd string match " : u"Trelvamond draftcmd string suggest ";
        // The quotes enclose the whole key-in and not just the text. nextKeyin then passes over
        // the ";" inside, and unquoted() removes the pair before the rules are tried: a text "A;B"
        // comes back as "A;B".
        if (std::strchr(y.textString, ';'))
            g.addf(u"\"%s%s\";\n", word, tlConv_fromNarrow(y.textString).c_str());
        else
            g.addf(u"%s%s;\n", word, tlConv_fromNarrow(y.textString).c_str());
    }
    if (s->textStringCaseToggle)
        g.addf(u"Trelvamond draftcmd string case %d;\n", s->textStringCase);
    // No toggle here either: 0 is the default and is not written.
    if (s->textStringOrigin != 0)
        g.addf(u"Trelvamond draftcmd string origin %d;\n", s->textStringOrigin);
    if (s->textStringOffsetToggle)
        g.addf(u"Trelvamond draftcmd string offset %.*lf %.*lf;\n", P, s->textStringOffsetX, P, s->textStringOffsetY);
    if (s->normalisedAngleToggle)
        g.add(u"active angle FlipText;\n");
    // 3 is the value for "no tool" of text features. The stored placement key-in then stands in
    // for the user's text and is kept.
    if (s->textPlaceTool != 3) {
        int r = featureKeyin_getTextToolKeyinFromDialog(v, s->textPlaceTool);
        placeTool(g, s, user, r, v);
    }
    if (s->textFavouriteToggle && s->textFavourite[0] && !g.refused(s->textFavourite, u"text favourite"))
        g.addf(u"texteditor addfavorite %s;\n", tlConv_fromNarrow(s->textFavourite).c_str());
}

int decimalsP()
{
    int d = tlDgnFile_getNumDecPlaces();
    // At least 3 shown decimals are assumed and one more is added: a file with 2 gives 4, a file
    // with 5 gives 6.
    return (d > 3 ? d : 3) + 1;
}

// Cuts a text longer than limit after its last ";" that fits (with the
// newline that follows it when there is room).
void cutAtSemicolon(TChar* text, int limit)
{
    int n = int(len(text));
    if (n <= limit)
        return;
    // Searches backwards from the last unit that may stay. With a limit of 10, the text "lv=1;"
    // newline "co=2;" newline has its ";" at 4 and 10; the search starts at 9, stops at 4 and
    // leaves the first key-in with its newline.
    int i = limit - 1;
    while (i >= 0 && text[i] != u';')
        --i;
    // Not even the first key-in fits, so nothing is kept; half a key-in would be read as a
    // different command.
    if (i < 0) {
        text[0] = 0;
        return;
    }
    // i + 2 is at most the limit here, so keeping the newline does not make the result longer than
    // allowed.
    if (i + 1 < limit && text[i + 1] == u'\n')
        text[i + 2] = 0;
    else
        text[i + 1] = 0;
}

int insertUser(TChar* text, int cap, const TChar* user, int position)
{
    if (!text || !user)
        return TLLIB_ERROR;
    // The user's key-ins are brought into one form, each with ";" and a newline and without the
    // blanks before it, so the result does not depend on how they were typed.
    std::u16string members;
    TChar k[WORK_SIZE];
    for (int pos = 0; (pos = nextKeyin(user, pos, k, WORK_SIZE - 1, true)) >= 0;)
        if (k[0]) {
            members += k;
            members += u";\n";
        }
    // Nothing to insert: text is untouched, also not cut, and the error says only that.
    // featureKeyin_getKeyinFromDialog ignores it and does its own cut afterwards.
    if (members.empty())
        return TLLIB_ERROR;
    std::u16string generatedText(text);
    // The end is the default. It is used for a negative position and for one past the last
    // generated key-in.
    size_t at = generatedText.size();
    if (position == 0)
        at = 0;
    else if (position > 0) {
        // Before the generated key-in with index position.
        int index = 0;
        bool quoted = false;
        for (size_t i = 0; i < generatedText.size(); ++i) {
            if (generatedText[i] == u'"')
                quoted = !quoted;
            else if (generatedText[i] == u';' && !quoted && ++index == position) {
                // The newline belongs to the key-in before it, so the insertion goes after it and
                // each key-in keeps its own line.
                size_t j = i + 1;
                if (j < generatedText.size() && generatedText[j] == u'\n')
                    ++j;
                if (j < generatedText.size())
                    at = j;
                break;
            }
        }
    }
    std::u16string result = generatedText.substr(0, at) + members + generatedText.substr(at);
    // A hard cut to the buffer first; cutAtSemicolon then removes a key-in that was cut in half,
    // if the text is longer than its limit.
    if (int(result.size()) > cap - 1)
        result.resize(size_t(cap - 1));
    tlTChar_copyN(text, result.c_str(), cap - 1);
    // For the large work buffer the limit is the buffer itself, because the caller makes the final
    // cut. For a public caller it is the length that a key-in text may have.
    cutAtSemicolon(text, cap == WORK_SIZE ? WORK_SIZE - 1 : FEATUREKEYIN_TEXT_LIMIT);
    return TLLIB_SUCCESS;
}
}  // namespace

int featureKeyin_insertUserKeyins(TChar* text, const TChar* userKeyins, int position)
{
    // text has to be a buffer of FEATUREKEYIN_TEXT_LIMIT + 1 units, since the result may grow to
    // that size.
    return insertUser(text, FEATUREKEYIN_TEXT_LIMIT + 1, userKeyins, position);
}

int featureKeyin_getDimKeyinsFromDialog(TChar* out, TLLIB_SYMBOLOGYDIALOG* settings, int decimals)
{
    if (!out || !settings)
        return TLLIB_ERROR;
    // Writes behind what out already holds, so out must be a terminated string and a caller that
    // wants the dimension key-ins alone has to empty it first.
    Gen g(out, FEATUREKEYIN_TEXT_LIMIT + 1);
    dimKeyins(g, settings, decimals);
    // An error here means that a name was refused; the other key-ins are in out all the same.
    return g.status;
}

int featureKeyin_getTextKeyinsFromDialog(TChar* out, TLLIB_SYMBOLOGYDIALOG* settings, int decimals)
{
    if (!out || !settings)
        return TLLIB_ERROR;
    // Appends to out just like the dimension variant, with the same capacity and the same need for
    // a terminated string at the start.
    Gen g(out, FEATUREKEYIN_TEXT_LIMIT + 1);
    textKeyins(g, settings, decimals);
    return g.status;
}

namespace {
// The user's own key-ins of the old text (narrow, FEATURE_KEYIN_SIZE bytes)
// into user, each ended by ";" and a newline: the key-ins that the rebuild
// writes itself are dropped. old (WORK_SIZE units) holds the old text wide.
void userKeyinsOfOldText(TChar* user, TChar* old, const char* keyin, int type, bool closed)
{
    // As many units as the key-in field keeps bytes: the old text always fits.
    tlConv_copyN(old, FEATUREKEYIN_TEXT_LIMIT + 1, tlConv_fromNarrowField(keyin, FEATURE_KEYIN_SIZE - 1));
    // Starts at the end of what user holds, so the caller must have emptied it.
    Gen users(user, WORK_SIZE);
    TChar k[WORK_SIZE];
    // Blanks at the front are kept here, as the key-ins are passed on the way the user wrote them;
    // insertUser removes them later.
    for (int pos = 0; (pos = nextKeyin(old, pos, k, WORK_SIZE - 1, false)) >= 0;) {
        if (!k[0])
            continue;
        // unquoted() writes into its argument. The test therefore runs on a copy, and the key-in
        // that is kept still has its quotes, which it needs if it holds a ";".
        TChar copy[WORK_SIZE];
        tlTChar_strcpy(copy, k);
        if (!generated(unquoted(copy), type, closed)) {
            users.add(k);
            users.add(u";\n");
        }
    }
}

// The key-ins of the feature type's own block; a placement tool replaces
// the user's key-ins.
void typeBlock(Gen& g, TLLIB_SYMBOLOGYDIALOG* s, TChar* user, int P)
{
    TChar v[BUF];
    switch (s->featureType) {
    case FEATURE_TYPE_CELL: cellBlock(g, s, P); break;
    case FEATURE_TYPE_LINEAR:
    case FEATURE_TYPE_SHAPE:
    case FEATURE_TYPE_HATCH: shapeBlock(g, s, user); break;
    case FEATURE_TYPE_TEXT:
        // The text properties come before the placement tool, so that they are set by the time the
        // text is placed. A note follows the same order, with the dimension properties in between.
        textKeyins(g, s, P);
        textBlock(g, s, user, P);
        break;
    case FEATURE_TYPE_NOTE:
        textKeyins(g, s, P);
        dimKeyins(g, s, P);
        // The emitter fills v while the arguments are being evaluated. v is passed as a pointer,
        // so placeTool sees the finished text whichever argument is evaluated first.
        placeTool(g, s, user, featureKeyin_getNoteToolKeyinFromDialog(v, s->notePlaceTool), v);
        break;
    case FEATURE_TYPE_SOLID:
        placeTool(g, s, user, featureKeyin_getSolidToolKeyinFromDialog(v, s->solidPlaceTool), v);
        break;
    case FEATURE_TYPE_ELEMENT:
        // "choose element" is only a stand-by for a feature that would otherwise do nothing; a
        // key-in of the user takes its place.
        if (!user[0])
            g.add(u"choose element;\n");
        break;
    case FEATURE_TYPE_DIMENSION:
        dimKeyins(g, s, P);
        featureKeyin_getDimToolKeyinFromDialog(v, s->dimensionPlaceTool);
        // An empty text means no tool, since the dimension emitter reports success in any case.
        // The missing ";" and newline are added here, so that placeTool gets the same form as from
        // the other emitters.
        if (v[0]) {
            tlTChar_strcat(v, u";\n");
            placeTool(g, s, user, TLLIB_SUCCESS, v);
        }
        break;
    default: break;  // separators and any-element features: the common key-ins only
    }
}

// Stores the text narrow into keyin (FEATURE_KEYIN_SIZE bytes); a text
// longer in the code page than the field is cut after its last whole
// key-in.
void storeNarrow(char* keyin, const TChar* text)
{
    char narrow[FEATURE_KEYIN_SIZE];
    // Anything but success is taken as "did not fit". The limit in units has been kept by now, but
    // a character can take several bytes in the code page, so the text may still be too long.
    if (tlConv_toNarrowN(narrow, sizeof narrow, text) != TLLIB_SUCCESS) {
        // Cuts back to the last complete key-in, or to nothing if there is no ";" in the part that
        // fits.
        char* last = std::strrchr(narrow, ';');
        if (last)
            last[1] = 0;
        else
            narrow[0] = 0;
        size_t m = std::strlen(narrow);
        // The newline is put back after the last ";" only if it and the terminator still fit into
        // the field.
        if (m + 1 < size_t(FEATURE_KEYIN_SIZE) && m > 0) {
            narrow[m] = '\n';
            narrow[m + 1] = 0;
        }
    }
    // Copied only now that the text is final, so the caller's field goes from the old text to the
    // new one in a single step; the terminator is included.
    std::memcpy(keyin, narrow, std::strlen(narrow) + 1);
}
}  // namespace

int featureKeyin_getKeyinFromDialog(TLLIB_SYMBOLOGYDIALOG* settings, char* keyin)
{
    if (!settings || !keyin)
        return TLLIB_ERROR;
    // One block for three buffers of WORK_SIZE units each, so there is a single pointer to free
    // and a single failure to handle. If it fails, keyin still holds the old text.
    TChar* work = static_cast<TChar*>(dlmSystem_mdlMalloc(sizeof(TChar) * 3 * WORK_SIZE));
    if (!work)
        return TLLIB_ERROR;
    TChar* text = work;                  // the new text
    TChar* old = work + WORK_SIZE;       // the old text, wide
    TChar* user = work + 2 * WORK_SIZE;  // the user's key-ins
    TLLIB_SYMBOLOGYDIALOG* s = settings;

    // Both buffers must be valid strings before they are used: a Gen on user begins at the end of
    // its present content.
    old[0] = 0;
    user[0] = 0;
    // Has to come first. keyin is input and output, and the commands blocks below may change or
    // clear the user's text that is collected here.
    userKeyinsOfOldText(user, old, keyin, s->featureType, closedShapesLinear());
    // A placement key-in stored for a feature without a standard tool
    // stands for the user's key-ins.
    if (s->placeKeyin[0] && toolIsNone(s)) {
        // The user's buffer holds 1024 units, more than the field has bytes.
        tlConv_copyN(user, 1024, tlConv_fromNarrowField(s->placeKeyin, sizeof(s->placeKeyin) - 1));
    }

    // Emptied before the Gen is made, since that takes its start position from the string length.
    text[0] = 0;
    Gen g(text, WORK_SIZE);
    int P = decimalsP();
    // The common key-ins go before those of the type, because the latter can depend on them: a
    // text colour, for example, is compared on reading with the element colour read so far.
    commonKeyins(g, s);
    typeBlock(g, s, user, P);

    // The user's key-ins at their place; the whole cut and stored.
    insertUser(text, WORK_SIZE, user, s->keyinOrder);
    // insertUser cut only to the work buffer and did nothing at all without user key-ins, so the
    // limit for the stored text is applied here in either case.
    cutAtSemicolon(text, FEATUREKEYIN_TEXT_LIMIT);
    storeNarrow(keyin, text);
    dlmSystem_mdlFree(work);
    // The new text has been stored even when this is an error; the error tells the caller that a
    // name was left out.
    return g.status;
}

// ---- settings from key-in text ---------------------------------------------------------------

namespace {
constexpr int KEYIN_READ_LIMIT = 511;   // characters of one key-in that are read
constexpr int NO_FEATURE_TYPE = -1;     // a key-in that implies no feature type
constexpr size_t STYLE_NAME_SIZE = 64;  // a line-style name read: at most 63 characters

void setPlacementMode(Symbology& y, int mode)
{
    // Clears the two mode bits and keeps the other cell flags. A mode other than 1 or 2 leaves
    // both bits at 0, which placementMode reads as placement by icon.
    y.cellFlags = (y.cellFlags & ~CELL_FLAG_PLACEMENT_MASK) | (mode == 1 ? 0x10u : mode == 2 ? 0x20u : 0u);
}

// A value written as a CSV cell (enclosed in double quotes, quotes doubled)
// without its quotes, into out (limit units).
void csvValue(TChar* out, const TChar* value, int limit)
{
    while (*value == u' ')
        ++value;
    // A value that does not begin with a quote is not a CSV cell and is copied as it is, so a name
    // typed by hand needs no quotes.
    if (*value != u'"') {
        tlTChar_copyN(out, value, limit);
        return;
    }
    int n = 0;
    for (const TChar* p = value + 1; *p && n < limit; ++p) {
        if (*p == u'"') {
            // A quote followed by another is one quote of the value; a single one ends it. The
            // cell "a""b" with its enclosing quotes gives a"b, and anything after the closing
            // quote is ignored.
            if (p[1] != u'"')
                break;
            ++p;
        }
        out[n++] = *p;
    }
    out[n] = 0;
}

// The value without the blanks around it, narrow, into the capacity bytes
// of out (cleared first).
void narrowTrimmed(char* out, size_t capacity, const TChar* value)
{
    std::u16string_view text(value);
    // For a value of blanks alone the search gives npos; the minimum turns that into the full
    // length, so all of it is removed and no range error can arise.
    text.remove_prefix(std::min(text.size(), text.find_first_not_of(u" \t")));
    // An empty text gives npos here, and npos + 1 wraps to 0, which makes the substring empty and
    // needs no case of its own.
    std::u16string trimmed(text.substr(0, text.find_last_not_of(u" \t") + 1));
    // A fixed-size field of the record: a longer value keeps its whole
    // characters that fit, as the field can hold no more.
    std::memset(out, 0, capacity);
    tlConv_toNarrowN(out, capacity, trimmed.c_str());
}

template <size_t N>
void narrowTrimmed(char (&out)[N], const TChar* value)
{
    // Takes the capacity from the array type, so a field passed by name cannot be given a wrong
    // size.
    narrowTrimmed(out, N, value);
}

// The name of "no style" in a style-name field.
template <size_t N>
void storeNoStyle(char (&name)[N])
{
    // The rest of the field is cleared too, so no part of an earlier, longer name is left behind.
    // The field must have at least 13 bytes for this name and its terminator.
    std::memset(name, 0, N);
    std::strcpy(name, "Style (none)");
}

bool allDigits(const TChar* t)
{
    // An empty text is not a number; without this test a missing font would be looked up as font
    // 0.
    if (!*t)
        return false;
    for (; *t; ++t)
        if (*t < u'0' || *t > u'9')
            return false;
    return true;
}

// One reading of a key-in text into settings: the settings, the caller's
// switches, the key-in being read and what the reading collects.
struct Reader
{
    Settings* s;
    // Refers to the symbology inside s, so both members describe one record and it must outlive
    // the reader.
    Symbology& y;
    DgnModelRef* model;
    bool closedAsLinear;
    // Off means that the feature's type is given and stays. A key-in that belongs to another type
    // then goes to the other key-ins instead of changing the type.
    bool inferType;
    const TChar* replaceChars;
    const TChar* replacements;
    std::u16string others;       // the key-ins that no setting stands for, joined by ";"
    bool toolRead = false;       // a placement tool of the feature's own type was read
    const TChar* raw = nullptr;  // the key-in being read, as written
    const TChar* k = nullptr;    // the same without the double quotes that enclose it whole

    // With type inference the key-in makes the feature one of this type.
    void infer(int type)
    {
        // The latest key-in that implies a type wins. inferTypeFromText may still replace the
        // result once the whole text has been read.
        if (inferType)
            s->featureType = type;
    }
    // Fill key-ins make a closed feature: linear or shape by the caller's rule.
    void inferClosed() { infer(closedAsLinear ? FEATURE_TYPE_LINEAR : FEATURE_TYPE_SHAPE); }
    // The key-in is none of the settings': it joins the other key-ins.
    void toOthers()
    {
        if (!others.empty())
            others += u";";
        // The form as written is used, with its quotes, because the joined text is stored as a
        // key-in and may be split at ";" again.
        others += raw;
    }
    double number(const TChar* v) const
    {
        // The replacement needs both strings; with either of them missing the number is read as it
        // stands.
        return (replaceChars && replacements) ? tlTChar_atofExt(v, replaceChars, replacements) : tlTChar_atof(v);
    }
    bool typeIs(int type) const { return s->featureType == type; }
};

// ---- the rules of the reader ----------------------------------------------------------------
// Each key-in is taken by the first rule of kRules that matches it. A simple
// rule switches its toggle on and stores the value (the rest of the key-in
// after the word) in its field; any other rule names the step that reads
// the key-in. A step returns false when the key-in is not its own after all
// (the next rules are tried).

// How a rule's words match a key-in (case ignored).
enum class Match : uint8_t
{
    Prefix,    // the key-in begins with a word; the value is the rest
    Equal,     // the key-in is a word
    Contains,  // the key-in holds a word
    Any,       // the step decides
};

// What a simple rule reads, and the type of its field.
enum class Value : uint8_t
{
    Step,       // none: the rule's step reads the key-in
    Number,     // a number (the caller's characters replaced): double, or one axis of three
    Integer,    // an integer: uint32_t or int32_t of the symbology, int32_t of the settings
    Colour,     // a colour without its RGB value: uint32_t
    ColourRgb,  // a colour and its RGB value (the symbology's colourRgb): uint32_t
    Weight,     // a line weight: uint32_t
    Level,      // a level name (the name in the active model): the level-name field
    Class,      // an element class: int32_t
    StyleName,  // a line-style name without blanks around it: a 128-byte name field
};

// One value of three (X, Y, Z or the angles about them).
struct Axis
{
    // Pointer to the whole array plus an index, since a member pointer cannot name a single
    // element of an array.
    double (Symbology::*values)[3];
    int index;
};

// The field a simple rule stores its value in.
using Field = std::variant<std::monostate, double Symbology::*, Axis, uint32_t Symbology::*, int32_t Symbology::*,
                           int32_t Settings::*, char (Symbology::*)[128], char (Symbology::*)[1024]>;

using Step = bool (*)(Reader& r, const TChar* value);

// A rule is of one of two kinds: with a step, which does all the work, or with a kind and a field.
// fieldsFitValues checks when the program is built that no rule mixes the two.
struct Rule
{
    // Room for four words. The first null ends the list, so unused entries have to be at the end.
    const TChar* words[4];                // the key-in words (unused ones null)
    int32_t Settings::*toggle = nullptr;  // null: the value has no toggle
    Value kind = Value::Step;
    Field field = {};
    int infer = NO_FEATURE_TYPE;  // the feature type the key-in implies
    Step step = nullptr;
    Match match = Match::Prefix;
};

constexpr Rule read(std::initializer_list<const TChar*> words, Step step, Match match = Match::Prefix)
{
    // Starting from an empty rule leaves the unused words null, which is what ends the list. More
    // than four words would write past the array, and as kRules is a constant expression, that
    // does not compile.
    Rule rule{};
    int i = 0;
    for (const TChar* w : words)
        rule.words[i++] = w;
    rule.step = step;
    rule.match = match;
    return rule;
}

constexpr Rule readIfEqual(std::initializer_list<const TChar*> words, Step step)
{
    return read(words, step, Match::Equal);
}

constexpr Rule readIfContains(std::initializer_list<const TChar*> words, Step step)
{
    return read(words, step, Match::Contains);
}

// No words are needed because the step itself asks a parser whether the key-in is a tool; it
// returns false to pass the key-in on.
constexpr Rule readAlways(Step step) { return read({}, step, Match::Any); }

// ---- simple values --------------------------------------------------------------------------

double& numberField(Reader& r, const Field& field)
{
    // A number goes into a double of its own or into one axis of an array. std::get would throw
    // for any other field, but fieldsFitValues rules that out for the table.
    if (const auto* member = std::get_if<double Symbology::*>(&field))
        return r.y.**member;
    const Axis& axis = std::get<Axis>(field);
    return (r.y.*axis.values)[axis.index];
}

void storeInteger(Reader& r, const Field& field, int value)
{
    // The three integer fields differ in signedness and in the record they belong to; the last
    // branch is the settings, the first two are the symbology.
    if (const auto* code = std::get_if<uint32_t Symbology::*>(&field))
        r.y.** code = UInt32(value);
    else if (const auto* signedCode = std::get_if<int32_t Symbology::*>(&field))
        r.y.** signedCode = value;
    else
        r.s->*std::get<int32_t Settings::*>(field) = value;
}

void storeValue(Reader& r, const Rule& rule, const TChar* v)
{
    Symbology& y = r.y;
    const Field& f = rule.field;
    switch (rule.kind) {
    case Value::Step: break;
    case Value::Number: numberField(r, f) = r.number(v); break;
    case Value::Integer: storeInteger(r, f, tlTChar_atoi(v)); break;
    // Null for the RGB value: colourRgb belongs to the element colour, and a terminator or text
    // colour must not overwrite it.
    case Value::Colour: tlSymb_getColourFromString(&(y.*std::get<uint32_t Symbology::*>(f)), nullptr, v); break;
    case Value::ColourRgb: tlSymb_getColourFromString(&(y.*std::get<uint32_t Symbology::*>(f)), y.colourRgb, v); break;
    case Value::Weight: tlSymb_getWeightFromString(&(y.*std::get<uint32_t Symbology::*>(f)), v); break;
    case Value::Level: tlSymb_getLevelAsString(y.*std::get<char(Symbology::*)[1024]>(f), v); break;
    case Value::Class: tlSymb_getClassFromString(&(y.*std::get<int32_t Symbology::*>(f)), v); break;
    // The field has 128 bytes, but the shorter limit of 64 is applied, so at most 63 bytes of a
    // name are kept.
    case Value::StyleName: narrowTrimmed(y.*std::get<char(Symbology::*)[128]>(f), STYLE_NAME_SIZE, v); break;
    }
}

// ---- the steps: common words ----------------------------------------------------------------

bool readLineStyle(Reader& r, const TChar* v)
{
    r.s->lineStyleToggle = 1;
    TChar cell[BUF];
    // Undoes the CSV quoting that commonKeyins puts around a style name.
    csvValue(cell, v, BUF - 1);
    std::memset(r.y.lineStyle, 0, sizeof(r.y.lineStyle));
    tlSymb_getStyleAsStringA(r.y.lineStyle, cell);
    // A by-level style names the level's own style in its by-level form.
    if (comSymb_isByLevel(tlConv_fromNarrow(r.y.lineStyle).c_str())) {
        // Uses the level name read so far, so a level key-in has to stand before the line style in
        // the text. If the lookup fails, the style stays as it was read.
        char byLevel[64] = {};
        if (tlLevel_getStyleByLevelName(byLevel, u"ByLevel", tlConv_fromNarrow(r.y.levelName).c_str(), 64, r.model) ==
            TLLIB_SUCCESS) {
            std::memset(r.y.lineStyle, 0, sizeof(r.y.lineStyle));
            std::strcpy(r.y.lineStyle, byLevel);
        }
    }
    return true;
}

// The rest of "lock useannotationscale o": "ff" is off, anything else on.
bool readAnnotationScaleLock(Reader& r, const TChar* v)
{
    r.s->annotationScaleLockToggle = 1;
    // The rule's word ends in "o", so "on" leaves "n" and "off" leaves "ff" as the value.
    r.y.hasAnnotationScale = eq(v, u"ff") ? 0 : 1;
    return true;
}

bool readPostPlace(Reader& r, const TChar*)
{
    Settings* s = r.s;
    // The whole key-in is passed, not the value, because the parser removes the prefix itself. A
    // malformed action is still taken by this rule, but its toggle is not switched on.
    if (featureKeyin_getPostPlaceDialogFromKeyin(r.k, &s->postPlaceMode, s->postPlaceText, FEATURE_ACTION_TEXT_SIZE - 1,
                                                 &s->postPlaceOnReset) == TLLIB_SUCCESS)
        s->postPlaceToggle = 1;
    return true;
}

bool readOnReset(Reader& r, const TChar*)
{
    Settings* s = r.s;
    if (featureKeyin_getResetDialogFromKeyin(r.k, &s->resetMode, s->resetText, FEATURE_ACTION_TEXT_SIZE - 1) ==
        TLLIB_SUCCESS)
        s->resetToggle = 1;
    return true;
}

bool readOther(Reader& r, const TChar*)
{
    // Used for "active angle pt", which takes points and no number. Its rule stands before "active
    // angle ", which would otherwise read "pt" as a number.
    r.toOthers();
    return true;
}

// ---- the steps: text ------------------------------------------------------------------------

// A text style by name; without a name the key-in is no style key-in.
bool readTextStyle(Reader& r, const TChar* v)
{
    // False lets the following rules see the key-in; as none of them takes it, it ends up among
    // the other key-ins and is not lost.
    if (!v[0])
        return false;
    r.infer(FEATURE_TYPE_TEXT);
    r.s->textStyleToggle = 1;
    narrowTrimmed(r.y.textStyle, v);
    return true;
}

bool readNoTextStyle(Reader& r, const TChar*)
{
    r.infer(FEATURE_TYPE_TEXT);
    r.s->textStyleToggle = 1;
    storeNoStyle(r.y.textStyle);
    return true;
}

// The text colour; it differs from the element colour only when that is set.
bool readTextColour(Reader& r, const TChar* v)
{
    r.s->textColourToggle = 1;
    tlSymb_getColourFromString(&r.y.textColour, nullptr, v);
    // Compares with the element colour as read so far, so the colour key-in has to come first in
    // the text, which is the order in which the text is written.
    r.y.noteColourDiffers = (r.s->colourToggle && r.y.textColour != r.y.colour) ? 1 : 0;
    return true;
}

bool readFont(Reader& r, const TChar* v)
{
    r.infer(FEATURE_TYPE_TEXT);
    r.s->fontToggle = 1;
    std::memset(r.y.fontName, 0, sizeof(r.y.fontName));
    comSymb_getFontFromString(nullptr, r.y.fontName, v, r.model);
    return true;
}

bool readTextSize(Reader& r, const TChar* v)
{
    r.infer(FEATURE_TYPE_TEXT);
    r.s->textWidthToggle = 1;
    r.s->textHeightToggle = 1;
    // One number serves for both sizes, the counterpart of the joined "tx=" that textKeyins
    // writes.
    r.y.textWidth = r.y.textHeight = r.number(v);
    return true;
}

bool readLineSpacingType(Reader& r, const TChar* v)
{
    r.infer(FEATURE_TYPE_TEXT);
    r.s->lineSpacingToggle = 1;
    r.y.lineSpacingType = UInt32(comSymbName_getLineSpaceTypeFromName(v));
    return true;
}

// The matching rule of the constraint text (0 to 5; others ignored).
bool readStringRegex(Reader& r, const TChar* v)
{
    r.infer(FEATURE_TYPE_TEXT);
    int regex = tlTChar_atoi(v);
    // A value out of range keeps the earlier rule. The key-in counts as read in any case and does
    // not join the other key-ins.
    if (regex >= 0 && regex <= 5)
        r.s->textStringRegex = regex;
    return true;
}

// The case of the constraint text (0 to 4; others ignored).
bool readStringCase(Reader& r, const TChar* v)
{
    r.infer(FEATURE_TYPE_TEXT);
    int textCase = tlTChar_atoi(v);
    if (textCase >= 0 && textCase <= 4) {
        r.s->textStringCaseToggle = 1;
        r.s->textStringCase = textCase;
    }
    return true;
}

// The constraint text, to match or to suggest (a suggestion is never a
// pattern).
bool readConstraintText(Reader& r, const TChar* v)
{
    r.infer(FEATURE_TYPE_TEXT);
    if (!v[0])
        return true;
    // The value no longer holds the word that was matched, so the key-in itself has to say which
    // of the two it was.
    bool match = pre(r.k, u"Trelvamond draftcmd string match ");
    r.s->textStringToggle = 1;
    r.s->textStringMatch = match ? 1 : 0;
    // A suggestion resets the matching rule, also one that was read earlier in the same text.
    if (!match)
        r.s->textStringRegex = 0;
    TChar value[BUF];
    // 255 characters and the terminator correspond to the 256 bytes of the field; quotes around
    // the value alone are removed on the way.
    csvValue(value, v, 255);
    // The text field holds 256 bytes: a longer text is cut at its last whole
    // character.
    std::memset(r.y.textString, 0, sizeof(r.y.textString));
    tlConv_toNarrowN(r.y.textString, sizeof(r.y.textString), value);
    return true;
}

// Two blank-separated offsets; the toggle stays off for a zero offset.
bool readStringOffset(Reader& r, const TChar* v)
{
    TChar x[17] = {}, y[17] = {};
    const TChar* p = v;
    takeWord(p, x, 16);
    takeWord(p, y, 16);
    // Both offsets are needed. With one of them missing, the key-in is dropped and the earlier
    // offsets stay.
    if (!x[0] || !y[0])
        return true;
    Settings* s = r.s;
    s->textStringOffsetX = r.number(x);
    s->textStringOffsetY = r.number(y);
    // The test for zero allows a small tolerance in the units of the model, so an offset that is
    // only rounding noise does not switch the toggle on.
    bool zero = tlMath_compareDoublesWithinUOR(s->textStringOffsetX, 0.0, r.model, 0.001, nullptr, false) &&
                tlMath_compareDoublesWithinUOR(s->textStringOffsetY, 0.0, r.model, 0.001, nullptr, false);
    if (!zero)
        s->textStringOffsetToggle = 1;
    return true;
}

bool readFavourite(Reader& r, const TChar* v)
{
    std::memset(r.s->textFavourite, 0, sizeof(r.s->textFavourite));
    // The favourite keeps 254 bytes: a longer text is cut at its last whole
    // character.
    tlConv_toNarrowN(r.s->textFavourite, 255, v);

    // The toggle follows the content, so an empty favourite switches it off.
    r.s->textFavouriteToggle = r.s->textFavourite[0] ? 1 : 0;
    return true;
}

// "fliptext" keeps text readable; any other value is the angle.
bool readActiveAngle(Reader& r, const TChar* v)
{
    // Two settings share this command: the word sets the flag for readable text and leaves the
    // angle alone, and a number sets the angle and leaves the flag alone.
    if (eq(v, u"fliptext"))
        r.s->normalisedAngleToggle = 1;
    else {
        r.s->angleToggle = 1;
        r.y.angleZ = r.number(v);
    }
    return true;
}

// ---- the steps: dimensions ------------------------------------------------------------------

// A dimension style by name ("none": no style, the toggle left as it is);
// without a name the key-in is no style key-in.
bool readDimStyle(Reader& r, const TChar* v)
{
    if (!v[0])
        return false;
    r.infer(FEATURE_TYPE_DIMENSION);
    if (eq(v, u"none"))
        storeNoStyle(r.y.dimStyle);
    else {
        r.s->dimStyleToggle = 1;
        narrowTrimmed(r.y.dimStyle, v);
    }
    return true;
}

bool readNoDimStyle(Reader& r, const TChar*)
{
    r.infer(FEATURE_TYPE_DIMENSION);
    r.s->dimStyleToggle = 1;
    storeNoStyle(r.y.dimStyle);
    return true;
}

bool readAnnotationScaleOverride(Reader& r, const TChar* v)
{
    r.infer(FEATURE_TYPE_DIMENSION);
    r.s->annotationScaleOverrideToggle = 1;
    // "off" has to be recognised as a word first, as it would otherwise be read as a number.
    if (eq(v, u"off"))
        r.y.dimUseStyleAnnotationScale = 0;
    else {
        r.y.dimUseStyleAnnotationScale = 1;
        r.y.dimAnnotationScale = r.number(v);
    }
    return true;
}

// A font by name, or by number in the active model.
bool readDimFont(Reader& r, const TChar* v)
{
    r.s->dimFontToggle = 1;
    TChar name[256] = {};
    // A value of digits alone is a font number, so a font whose name is just digits cannot be
    // given by name here.
    if (allDigits(v))
        tlText_getFontNameFromNum(name, tlTChar_atoi(v), r.model);
    else
        tlTChar_copyN(name, v, 255);
    std::memset(r.y.dimFont, 0, sizeof(r.y.dimFont));
    tlConv_toNarrowN(r.y.dimFont, sizeof(r.y.dimFont), name);
    return true;
}

// The dimension's level; "active" keeps the level name as it is.
bool readDimLevel(Reader& r, const TChar* v)
{
    r.s->levelToggle = 1;
    if (!eq(v, u"active"))
        tlSymb_getLevelAsString(r.y.levelName, v);
    return true;
}

bool readExtensionLines(Reader& r, const TChar*)
{
    r.s->extensionLinesToggle = 1;
    // The value is empty because the rule's word takes in the whole key-in, so the ending of the
    // key-in decides.
    r.y.dimExtLinesShown = endsWith(r.k, u"off") ? 0 : 1;
    return true;
}

bool readDimSymbol(Reader& r, const TChar*)
{
    // The result is not used: the rule's prefix has already matched, and a symbol word that is
    // unknown is ignored, not passed on to the other key-ins.
    featureKeyin_getDimSymbolDialogFromKeyin(r.s, r.k);
    return true;
}

// Orientation 1 (text above) is stored as in-line text at location 1.
bool readTextOrientation(Reader& r, const TChar* v)
{
    r.s->textOrientationToggle = 1;
    r.y.dimTextHorizontal = UInt32(tlTChar_atoi(v));
    // "dimension text orient 1" thus sets orientation 0 and location 1, and switches on the
    // toggles of both. A location key-in later in the text replaces the location again.
    if (r.y.dimTextHorizontal == 1) {
        r.y.dimTextHorizontal = 0;
        r.s->textLocationToggle = 1;
        r.y.dimTextLocation = 1;
    }
    return true;
}

bool readDimJustification(Reader& r, const TChar* v)
{
    r.s->dimJustificationToggle = 1;
    r.y.dimTextJustification = UInt32(featureKeyin_getDimTextJustDialogFromKeyin(v));
    return true;
}

// A frame key-in: "on" sets the frame; "off" leaves it (frames are cleared
// before a text is read).
bool readFrame(Reader& r, const TChar* v, UInt32 frame)
{
    // The toggle goes on for "off" as well, which is how "no frame" is recorded: toggle on and
    // frame 0. This depends on featureKeyin_getDialogFromKeyin having set the frame to 0 before
    // the first key-in.
    r.s->textFrameToggle = 1;
    if (pre(v, u"on"))
        r.y.dimTextFrame = frame;
    return true;
}

bool readCapsule(Reader& r, const TChar* v) { return readFrame(r, v, 2); }

bool readBox(Reader& r, const TChar* v) { return readFrame(r, v, 1); }

// A note frame by name; an unknown name changes nothing.
bool readNotesFrame(Reader& r, const TChar* v)
{
    int frame = 0;
    // The toggle is switched on after the lookup, so an unknown frame name does not leave a frame
    // of 0 switched on.
    if (comSymb_getMLTextFrameNumFromName(&frame, v) == TLLIB_SUCCESS) {
        r.s->notesTextFrameToggle = 1;
        r.y.dimNoteFrame = UInt32(frame);
    }
    return true;
}

bool readDimTextStyle(Reader& r, const TChar* v)
{
    r.s->textStyleToggle = 1;
    if (comSymb_textStyleIsNone(v))
        storeNoStyle(r.y.textStyle);
    else
        narrowTrimmed(r.y.textStyle, v);
    return true;
}

// ---- the steps: placement tools -------------------------------------------------------------

// A placement tool of a type: stored when the feature is of that type
// (linear and shape tools: either of the two), else one of the other
// key-ins. True when stored.
bool placementTool(Reader& r, int type, uint8_t Settings::*tool, uint8_t code)
{
    // With type inference the feature becomes this type right here, so the test below succeeds.
    // Without it the type is fixed and the tool has to fit.
    r.infer(type);
    bool linearOrShape = type == FEATURE_TYPE_LINEAR || type == FEATURE_TYPE_SHAPE;
    // Linear and shape features accept each other's tools, since whether a closed shape is linear
    // is a matter of configuration.
    bool own = r.typeIs(type) || (linearOrShape && (r.typeIs(FEATURE_TYPE_LINEAR) || r.typeIs(FEATURE_TYPE_SHAPE)));
    if (!own) {
        r.toOthers();
        return false;
    }
    r.s->*tool = code;
    // Tells storePlacementKeyins that the feature has a standard tool and that the other key-ins
    // do not place it.
    r.toolRead = true;
    return true;
}

bool readDimensionTool(Reader& r, const TChar*)
{
    uint8_t code = 0;
    if (featureKeyin_getDimToolDialogFromKeyin(&code, r.k) != TLLIB_SUCCESS)
        return false;
    // The result is ignored and true returned on purpose: a tool that belongs to another type has
    // already been put among the other key-ins, and passing it on would add it twice.
    placementTool(r, FEATURE_TYPE_DIMENSION, &Settings::dimensionPlaceTool, code);
    return true;
}

bool readSolidTool(Reader& r, const TChar*)
{
    uint8_t code = 0;
    if (featureKeyin_getSolidToolDialogFromKeyin(&code, r.k) != TLLIB_SUCCESS)
        return false;
    placementTool(r, FEATURE_TYPE_SOLID, &Settings::solidPlaceTool, code);
    return true;
}

bool readHatchTool(Reader& r, const TChar*)
{
    uint8_t kind = 0, code = 0;
    if (featureKeyin_getHatchToolDialogFromKeyin(&kind, &code, r.k) != TLLIB_SUCCESS)
        return false;
    // The kind belongs to the tool, so it changes only when the tool is stored; a hatch command in
    // a feature of another type leaves the pattern alone.
    if (placementTool(r, FEATURE_TYPE_HATCH, &Settings::hatchPlaceTool, code))
        r.y.patternKind = kind;
    return true;
}

bool readLinearTool(Reader& r, const TChar*)
{
    uint8_t code = 0;
    // The parser asks the global setting whether closed words count. If not, "place block" is
    // refused here, and the shape rule, which comes next in the table, takes it.
    if (featureKeyin_getLinearToolDialogFromKeyin(&code, r.k) != TLLIB_SUCCESS)
        return false;
    placementTool(r, FEATURE_TYPE_LINEAR, &Settings::linearPlaceTool, code);
    return true;
}

bool readShapeTool(Reader& r, const TChar*)
{
    uint8_t code = 0;
    if (featureKeyin_getShapeToolDialogFromKeyin(&code, r.k) != TLLIB_SUCCESS)
        return false;
    placementTool(r, FEATURE_TYPE_SHAPE, &Settings::shapePlaceTool, code);
    return true;
}

bool readNoteTool(Reader& r, const TChar*)
{
    uint8_t code = 0;
    if (featureKeyin_getNoteToolDialogFromKeyin(&code, r.k) != TLLIB_SUCCESS)
        return false;
    placementTool(r, FEATURE_TYPE_NOTE, &Settings::notePlaceTool, code);
    return true;
}

bool readTextTool(Reader& r, const TChar*)
{
    uint8_t code = 0;
    if (featureKeyin_getTextToolDialogFromKeyin(&code, r.k) != TLLIB_SUCCESS)
        return false;
    placementTool(r, FEATURE_TYPE_TEXT, &Settings::textPlaceTool, code);
    return true;
}

// ---- the steps: cells -----------------------------------------------------------------------

// The active cell of a usage, placed at absolute positions.
void cellOfUsage(Reader& r, const TChar* v, int usage)
{
    r.s->cellNameToggle = 1;
    narrowTrimmed(r.y.cellName, v);
    r.s->cellUsage = usage;
    // The rule for these usages carries no placement mode, so absolute (1) is set.
    setPlacementMode(r.y, 1);
}

// The active cell ("ar=": placed relative); the name is kept whatever the
// feature's type.
bool readActiveCell(Reader& r, const TChar* v)
{
    r.infer(FEATURE_TYPE_CELL);
    // Stored ahead of the type test on purpose; the toggle and the usage below are set for cell
    // features only.
    narrowTrimmed(r.y.cellName, v);
    if (!r.typeIs(FEATURE_TYPE_CELL)) {
        r.toOthers();
        return true;
    }
    r.s->cellNameToggle = 1;
    r.s->cellUsage = 0;
    // The key-in itself is asked, since the value no longer has the word: "ar=" is relative (2),
    // "ac=" and "active cell " are absolute (1). featureKeyin_getActiveCellKeyin makes the same
    // distinction when writing.
    setPlacementMode(r.y, pre(r.k, u"ar=") ? 2 : 1);
    return true;
}

// A cell of a usage other than the active cell, in cell features only.
bool readCellOfUsage(Reader& r, const TChar* v, int usage)
{
    r.infer(FEATURE_TYPE_CELL);
    // The type is tested after the inference, so a text being read for its type reaches the first
    // branch and a feature of a fixed other type the second.
    if (r.typeIs(FEATURE_TYPE_CELL))
        cellOfUsage(r, v, usage);
    else
        r.toOthers();
    return true;
}

bool readPointCell(Reader& r, const TChar* v) { return readCellOfUsage(r, v, 2); }

bool readTerminatorCell(Reader& r, const TChar* v) { return readCellOfUsage(r, v, 3); }

bool readCompoundCell(Reader& r, const TChar* v) { return readCellOfUsage(r, v, 4); }

// "OFF", "ON", or the interactive mode (which switches it on).
bool readPlaceCellInteractive(Reader& r, const TChar* v)
{
    // The two words change the toggle alone and keep the mode; a number sets both. cellBlock
    // writes the number form, so the mode survives.
    if (eq(v, u"OFF"))
        r.s->placeCellInteractiveToggle = 0;
    else if (eq(v, u"ON"))
        r.s->placeCellInteractiveToggle = 1;
    else {
        r.s->placeCellInteractiveToggle = 1;
        r.s->placeCellInteractive = uint8_t(tlTChar_atoi(v));
    }
    return true;
}

// The cell library; the name is kept whatever the feature's type.
bool readCellLibrary(Reader& r, const TChar* v)
{
    r.infer(FEATURE_TYPE_CELL);
    narrowTrimmed(r.y.cellLibrary, v);
    if (r.typeIs(FEATURE_TYPE_CELL))
        r.s->cellLibraryToggle = 1;
    else
        r.toOthers();
    return true;
}

bool readUniformCellScale(Reader& r, const TChar* v)
{
    // One number for all axes, so all three toggles go on; this reads both the "as=" of placed
    // cells and the "ts=" of terminators.
    r.y.cellScale[0] = r.y.cellScale[1] = r.y.cellScale[2] = r.number(v);
    r.s->cellScaleXToggle = r.s->cellScaleYToggle = r.s->cellScaleZToggle = 1;
    return true;
}

bool readCellWithType(Reader& r, const TChar*)
{
    r.s->cellUsage = 5;
    return true;
}

// The cell placement command: what follows its first words (interactive,
// then absolute or relative; anything else places by icon).
bool readPlaceCell(Reader& r, const TChar*)
{
    // Skips the length of "place cell " from the start of the key-in. The minimum keeps the
    // pointer inside a bare "place cell", which is one character shorter and leaves an empty rest,
    // that is, placement by icon.
    const TChar* p = r.k + std::min(len(r.k), len(u"place cell "));
    if (consumePrefix(p, u"interactive "))
        r.s->placeCellInteractiveToggle = 1;
    // For "place cell interactive relative" the word "interactive " has been passed by now,
    // "relative" remains and the mode is 2.
    setPlacementMode(r.y, pre(p, u"absolute") ? 1 : pre(p, u"relative") ? 2 : 0);
    return true;
}

bool readPlaceCompoundCell(Reader& r, const TChar*)
{
    setPlacementMode(r.y, 1);
    r.s->cellUsage = 4;
    return true;
}

// The cell choosers: the host's cell selector (1), the product's (2), the
// library dialog (3), the compound-cell dialog (4).
bool readCellSelector(Reader& r, const TChar*)
{
    r.s->chooseCellMode = 1;
    return true;
}

bool readCellSelectorFile(Reader& r, const TChar* v)
{
    r.s->chooseCellMode = 1;
    // The switch is what later makes featureKeyin_getChooseCellKeyin write the file form and not
    // the form that clears and loads the selector.
    r.s->chooseCellFromFile = 1;
    narrowTrimmed(r.s->cellSelectorFile, v);
    return true;
}

bool readCellChooser(Reader& r, const TChar*)
{
    r.s->chooseCellMode = 2;
    return true;
}

bool readShowLibrary(Reader& r, const TChar*)
{
    r.s->chooseCellMode = 3;
    return true;
}

bool readCompoundCellDialog(Reader& r, const TChar*)
{
    r.s->chooseCellMode = 4;
    return true;
}

// ---- the steps: patterns and fill -----------------------------------------------------------

// The number after the "," of a pair, when there is one.
void secondOfPair(Reader& r, const TChar* v, double& second)
{
    // Without a comma the second value stays as it was, which matches the writer: it leaves the
    // second number out where the pattern kind has none.
    if (const TChar* comma = tlTChar_strchr(v, u','))
        second = r.number(comma + 1);
}

// The pattern cell: a cell feature's cell of usage 1, a hatch feature's
// pattern cell.
bool readPatternCell(Reader& r, const TChar* v)
{
    r.infer(FEATURE_TYPE_HATCH);
    // Reached when the type is given and not inferred: with inference the line above has just made
    // the feature a hatch. A type that the placement words give later does not bring the key-in
    // back here.
    if (r.typeIs(FEATURE_TYPE_CELL))
        cellOfUsage(r, v, 1);
    else if (r.typeIs(FEATURE_TYPE_HATCH)) {
        r.s->patternCellToggle = 1;
        narrowTrimmed(r.y.patternCell, v);
    } else
        r.toOthers();
    return true;
}

// The pattern angle: a cell feature's angle (cell usage 1), a hatch
// feature's angles.
bool readPatternAngle(Reader& r, const TChar* v)
{
    r.infer(FEATURE_TYPE_HATCH);
    if (r.typeIs(FEATURE_TYPE_CELL)) {
        r.s->angleToggle = 1;
        r.y.angleZ = r.number(v);
        // A pattern angle in a cell feature means that its cell is used as a pattern, the
        // counterpart of "pa=" in commonKeyins.
        r.s->cellUsage = 1;
    } else if (r.typeIs(FEATURE_TYPE_HATCH)) {
        r.s->hatchAngleToggle = 1;
        r.y.patternAngle1 = r.number(v);
        secondOfPair(r, v, r.y.patternAngle2);
    } else
        r.toOthers();
    return true;
}

bool readPatternDelta(Reader& r, const TChar* v)
{
    r.infer(FEATURE_TYPE_HATCH);
    if (!r.typeIs(FEATURE_TYPE_HATCH)) {
        // A feature that is not a hatch has no field for this, so the key-in is kept as one of the
        // other key-ins.
        r.toOthers();
        return true;
    }
    r.s->hatchSpacingToggle = 1;
    r.y.patternSpacing1 = r.number(v);
    secondOfPair(r, v, r.y.patternSpacing2);
    return true;
}

bool readPatternScale(Reader& r, const TChar* v)
{
    r.infer(FEATURE_TYPE_HATCH);
    if (!r.typeIs(FEATURE_TYPE_HATCH)) {
        r.toOthers();
        return true;
    }
    r.s->patternScaleToggle = 1;
    r.y.patternScale = r.number(v);
    return true;
}

bool readFill(Reader& r, const TChar*)
{
    r.inferClosed();
    r.s->fillToggle = 1;
    // The rule matches the two key-ins whole, so whatever is not "on" is "off".
    r.y.isFilled = eq(r.k, u"active fill on") ? 1 : 0;
    return true;
}

bool readFillColour(Reader& r, const TChar* v)
{
    r.inferClosed();
    r.s->fillColourToggle = 1;
    tlSymb_getColourFromString(&r.y.fillColour, nullptr, v);
    return true;
}

// ---- the rules, in the order they are tried -------------------------------------------------

// Short names for the table.
using S = Settings;
using Y = Symbology;

// The first rule that takes a key-in ends the search, so the order is part of the meaning. A
// narrower word has to stand before a wider one: "active angle pt" before "active angle ", "kts
// place cellwithtype" before anything that contains "place cell", and "SelectCell Regex" before
// the chooser that contains "selectcell". The tool rules look at each key-in that gets that far,
// so the dimension settings stand before them.
constexpr Rule kRules[] = {
    // Common.
    {{u"lv=", u"active level "}, &S::levelToggle, Value::Level, &Y::levelName},
    {{u"co=", u"active color "}, &S::colourToggle, Value::ColourRgb, &Y::colour},
    {{u"wt=", u"active weight "}, &S::weightToggle, Value::Weight, &Y::weight},
    read({u"lc=", u"active style "}, readLineStyle),
    {{u"active class "}, &S::classToggle, Value::Class, &Y::elmClass},
    {{u"active graphicgroup "}, &S::graphicGroupToggle, Value::Integer, &Y::graphicGroup},
    {{u"linestyle scale "}, &S::lineStyleScaleToggle, Value::Number, &Y::lineStyleScale},
    read({u"lock useannotationscale o"}, readAnnotationScaleLock),
    // Text and dimension styles.
    read({u"textstyle active "}, readTextStyle),
    read({u"textstyle nostyle"}, readNoTextStyle),
    read({u"textstyle color "}, readTextColour),
    read({u"dimstyle active "}, readDimStyle),
    read({u"dimstyle nostyle"}, readNoDimStyle),
    // Dimensions.
    read({u"dimension annoscale "}, readAnnotationScaleOverride),
    {{u"dimension color "}, &S::colourToggle, Value::Colour, &Y::colour},
    {{u"dimension weight "}, &S::weightToggle, Value::Weight, &Y::weight},
    read({u"dimension style "}, readLineStyle),
    read({u"dimension font ", u"dimension text font "}, readDimFont),
    read({u"dimension level ", u"dimension setlevel ", u"ld="}, readDimLevel),
    {{u"dimension stackoffset "}, &S::stackOffsetToggle, Value::Number, &Y::dimStackOffset},
    {{u"dimension text color "}, &S::dimTextColourToggle, Value::Colour, &Y::dimTextColour},
    {{u"dimension text weight "}, &S::dimTextWeightToggle, Value::Weight, &Y::dimTextWeight},
    {{u"dimension extension color "}, &S::extensionColourToggle, Value::Colour, &Y::dimExtLineColour},
    {{u"dimension extension weight "}, &S::extensionWeightToggle, Value::Weight, &Y::dimExtLineWeight},
    {{u"dimension extension style "}, &S::extensionStyleToggle, Value::StyleName, &Y::dimExtLineStyle},
    {{u"dimension extension offset "}, &S::extensionOffsetToggle, Value::Number, &Y::dimExtLineOffset},
    read({u"dimension extension on", u"dimension extension off"}, readExtensionLines),
    {{u"dimension extension extent "}, &S::extensionExtensionToggle, Value::Number, &Y::dimExtLineExtend},
    {{u"dimension terminator orientterm "}, &S::terminatorFitToggle, Value::Integer, &Y::dimFitOption},
    {{u"dimension terminator orienthead "}, &S::arrowHeadToggle, Value::Integer, &Y::dimArrowhead},
    {{u"dimension terminator width "}, &S::terminatorWidthToggle, Value::Number, &Y::dimTermWidth},
    {{u"dimension terminator height "}, &S::terminatorHeightToggle, Value::Number, &Y::dimTermHeight},
    {{u"dimension terminator minleader "}, &S::minimumLeaderToggle, Value::Number, &Y::dimMinLeader},
    {{u"dimension terminator color "}, &S::terminatorColourToggle, Value::Colour, &Y::dimTermColour},
    {{u"dimension terminator weight "}, &S::terminatorWeightToggle, Value::Weight, &Y::dimTermWeight},
    {{u"dimension terminator style "}, &S::terminatorStyleToggle, Value::StyleName, &Y::dimTermStyle},
    read({u"dimension symbol "}, readDimSymbol),
    read({u"dimension text orient "}, readTextOrientation),
    {{u"dimension text location "}, &S::textLocationToggle, Value::Integer, &Y::dimTextLocation},
    read({u"dimension text just ", u"dimension justification "}, readDimJustification),
    read({u"dimension text capsule "}, readCapsule),
    read({u"dimension text box "}, readBox),
    read({u"dimstyleset notes frame "}, readNotesFrame),
    {{u"dimension text width "}, &S::dimTextWidthToggle, Value::Number, &Y::dimTextWidth},
    read({u"dimension text textstyle "}, readDimTextStyle),
    {{u"dimension text height "}, &S::dimTextHeightToggle, Value::Number, &Y::dimTextHeight},
    {{u"dimension text margin "}, &S::leftMarginToggle, Value::Number, &Y::dimTextMarginH},
    {{u"dimension text verticalmargin "}, &S::lowerMarginToggle, Value::Number, &Y::dimTextMarginV},
    // Placement tools.
    readAlways(readDimensionTool),
    readAlways(readSolidTool),
    readAlways(readHatchTool),
    readAlways(readLinearTool),
    readAlways(readShapeTool),
    readAlways(readNoteTool),
    // Text.
    read({u"ft=", u"active font "}, readFont),
    {{u"tw=", u"active txwidth "}, &S::textWidthToggle, Value::Number, &Y::textWidth, FEATURE_TYPE_TEXT},
    {{u"th=", u"active txheight "}, &S::textHeightToggle, Value::Number, &Y::textHeight, FEATURE_TYPE_TEXT},
    read({u"tx=", u"active txsize "}, readTextSize),
    read({u"lspace "}, readLineSpacingType),
    {{u"ls=", u"active line space "}, &S::lineSpacingToggle, Value::Number, &Y::lineSpacing, FEATURE_TYPE_TEXT},
    {{u"slant="}, &S::slantToggle, Value::Number, &Y::textSlant, FEATURE_TYPE_TEXT},
    read({u"Trelvamond draftcmd string regex "}, readStringRegex),
    read({u"Trelvamond draftcmd string case "}, readStringCase),
    read({u"Trelvamond draftcmd string match ", u"Trelvamond draftcmd string suggest "}, readConstraintText),
    {{u"Trelvamond draftcmd string origin "}, nullptr, Value::Integer, &S::textStringOrigin},
    read({u"Trelvamond draftcmd string offset "}, readStringOffset),
    read({u"texteditor addfavorite "}, readFavourite),
    readAlways(readTextTool),
    // Cells and patterns.
    read({u"ac=", u"ar=", u"active cell "}, readActiveCell),
    read({u"ap=", u"active pattern cell "}, readPatternCell),
    read({u"pa=", u"active pattern angle "}, readPatternAngle),
    read({u"pd=", u"active pattern delta "}, readPatternDelta),
    read({u"ps=", u"active pattern scale "}, readPatternScale),
    read({u"pt=", u"active point "}, readPointCell),
    read({u"lt=", u"active terminator "}, readTerminatorCell),
    read({u"tfset active ccell "}, readCompoundCell),
    read({u"Trelvamond DraftCmd PlaceCell Interactive "}, readPlaceCellInteractive),
    {{u"Trelvamond DraftCmd PlaceCell Origin "}, nullptr, Value::Integer, &S::placeCellOrigin},
    // Angles.
    {{u"aax="}, &S::rotationXToggle, Value::Number, &Y::angleX},
    {{u"aay="}, &S::rotationYToggle, Value::Number, &Y::angleY},
    read({u"active angle pt"}, readOther),
    {{u"aa="}, &S::angleToggle, Value::Number, &Y::angleZ},
    read({u"active angle "}, readActiveAngle),
    // Cell libraries, scales, placement and choosers.
    read({u"rc=", u"attach library ", u"tfset active celllib "}, readCellLibrary),
    read({u"as=", u"ts=", u"active scale "}, readUniformCellScale),
    {{u"xs=", u"active xscale "}, &S::cellScaleXToggle, Value::Number, Axis{&Y::cellScale, 0}},
    {{u"ys=", u"active yscale "}, &S::cellScaleYToggle, Value::Number, Axis{&Y::cellScale, 1}},
    {{u"zs=", u"active zscale "}, &S::cellScaleZToggle, Value::Number, Axis{&Y::cellScale, 2}},
    read({u"kts place cellwithtype"}, readCellWithType),
    readIfContains({u"place cell"}, readPlaceCell),
    readIfContains({u"tfplace compound cell"}, readPlaceCompoundCell),
    readIfEqual({u"mdl keyin cellsel dialog cellsel", u"mdl load cellsel", u"mdl unload cellsel", u"cellsel clear"},
                readCellSelector),
    read({u"mdl keyin cellsel cellsel file open ", u"cellsel file open "}, readCellSelectorFile),
    {{u"Trelvamond draftcmd SelectCell Regex "}, nullptr, Value::Integer, &S::cellNameRegex},
    readIfContains({u"Trelvamond draftcmd selectcell", u"orvalith draftcmd selectcell"}, readCellChooser),
    // Actions.
    read({u"Trelvamond DraftCmd PostPlace"}, readPostPlace),
    read({u"Trelvamond DraftCmd OnReset"}, readOnReset),
    // More choosers, and fill.
    readIfContains({u"show library"}, readShowLibrary),
    readIfEqual({u"tfdialog compound cell"}, readCompoundCellDialog),
    readIfEqual({u"active fill on", u"active fill off"}, readFill),
    read({u"active fillcolor"}, readFillColour),
};

// Every simple rule's field has the type its value needs.
constexpr bool fieldsFitValues()
{
    for (const Rule& rule : kRules) {
        const Field& f = rule.field;
        bool fits = false;
        switch (rule.kind) {
        // A step rule must have a step and must not have a field, because a field there would be
        // ignored without notice.
        case Value::Step: fits = rule.step && std::holds_alternative<std::monostate>(f); break;
        case Value::Number: fits = std::holds_alternative<double Y::*>(f) || std::holds_alternative<Axis>(f); break;
        case Value::Integer:
            fits = std::holds_alternative<uint32_t Y::*>(f) || std::holds_alternative<int32_t Y::*>(f) ||
                   std::holds_alternative<int32_t S::*>(f);
            break;
        case Value::Colour:
        case Value::ColourRgb:
        case Value::Weight: fits = std::holds_alternative<uint32_t Y::*>(f); break;
        case Value::Level: fits = std::holds_alternative<char(Y::*)[1024]>(f); break;
        case Value::Class: fits = std::holds_alternative<int32_t Y::*>(f); break;
        case Value::StyleName: fits = std::holds_alternative<char(Y::*)[128]>(f); break;
        }
        // Simple rules need the value behind the word, which only the prefix match gives, and must
        // not have a step, as applyRule would then run the step and never store the value.
        if (!fits || (rule.kind != Value::Step && (rule.step || rule.match != Match::Prefix)))
            return false;
    }
    return true;
}
// With this check the std::get calls in storeValue and its helpers cannot meet a wrong
// alternative, so a mistake in the table shows up when the program is built and not when a key-in
// is read.
static_assert(fieldsFitValues(), "a key-in rule's field does not fit its value");

// When a rule's words match the key-in: the value after the word.
bool matches(const Rule& rule, const TChar* k, const TChar** value)
{
    *value = k;
    if (rule.match == Match::Any)
        return true;
    for (const TChar* word : rule.words) {
        if (!word)
            break;
        // A fresh pointer for each word. Only the prefix match moves it, so for the other two
        // kinds the value is the whole key-in.
        const TChar* rest = k;
        bool hit = rule.match == Match::Prefix  ? consumePrefix(rest, word)
                   : rule.match == Match::Equal ? eq(k, word)
                                                : contains(k, word);
        if (hit) {
            *value = rest;
            return true;
        }
    }
    return false;
}

bool applyRule(Reader& r, const Rule& rule)
{
    const TChar* v = nullptr;
    if (!matches(rule, r.k, &v))
        return false;
    // The step's answer is passed on: false means that the key-in is not its own, and the search
    // goes on with the next rule.
    if (rule.step)
        return rule.step(r, v);
    if (rule.infer != NO_FEATURE_TYPE)
        r.infer(rule.infer);
    // Rules for values that have no toggle, such as the origins, leave this null; their value
    // counts whenever it is not the default.
    if (rule.toggle)
        r.s->*rule.toggle = 1;
    storeValue(r, rule, v);
    return true;
}

// One key-in: the first rule that takes it; else one of the other key-ins.
void readKeyin(Reader& r)
{
    // Stops at the first rule that reports the key-in as taken, so a key-in sets off one rule at
    // most. What no rule takes is kept for storePlacementKeyins.
    for (const Rule& rule : kRules)
        if (applyRule(r, rule))
            return;
    r.toOthers();
}

// ---- the feature type from the whole text ---------------------------------------------------

// The placement words that decide the type, in the order tried; closed
// shapes are linear features when the caller counts them so.
struct TypeWords
{
    int featureType;
    // Makes this row give a linear feature when the caller counts closed shapes as linear; the row
    // itself names the shape type.
    bool linearWhenClosedCount;
    // Room for 16 words; unused entries are null and are skipped when the text is searched.
    const TChar* words[16];
};
// The rows are ordered by precedence and not by the order of the words in the text: a text that
// holds both "place line" and "place cell" is a linear feature, whichever comes first.
const TypeWords kTypeWords[] = {
    {FEATURE_TYPE_LINEAR,
     false,
     {u"place arc", u"place bspline", u"place composite", u"place curve", u"place lstring", u"place line",
      u"place Line2Points", u"place parabola", u"place spiral", u"place smartline", u"place point"}},
    {FEATURE_TYPE_SHAPE, true, {u"place block", u"place circle", u"place ellipse", u"place polygon", u"place shape"}},
    {FEATURE_TYPE_CELL,
     false,
     {u"place cell", u"place point", u"pattern area", u"pattern line", u"show library", u"place terminator"}},
    {FEATURE_TYPE_TEXT,
     false,
     {u"place node", u"place text", u"place tags", u"place dialogtext", u"wordprocessor place"}},
    {FEATURE_TYPE_DIMENSION,
     false,
     {u"dimension element", u"dimension size", u"dimension ordinate", u"dimension angle", u"dimension radial",
      u"dimension centre", u"dimension diameter", u"dimension radius"}},
    {FEATURE_TYPE_HATCH, false, {u"place hatch"}},
    {FEATURE_TYPE_NOTE, false, {u"place note"}},
    {FEATURE_TYPE_SOLID,
     false,
     {u"place slab", u"place cone", u"place cylinder", u"place dome", u"place ellipticalconesolid",
      u"place ellipticalconesurface", u"place ellipsoid", u"place mesh", u"place polyhedron", u"place pyramid",
      u"place sphere", u"place surface", u"place torus", u"place wedge", u"terrainmodel import landxml"}},
    {FEATURE_TYPE_ELEMENT, false, {u"choose element"}},
};

// The type the text's placement words give; else the type the key-ins
// implied, and a text that implied none is an "other element" feature.
void inferTypeFromText(Reader& r, const TChar* text)
{
    // The whole text is searched and not single key-ins, so a placement word inside a longer
    // command, or behind other words, counts as well.
    for (const TypeWords& t : kTypeWords)
        for (const TChar* word : t.words)
            if (word && contains(text, word)) {
                r.s->featureType = t.linearWhenClosedCount && r.closedAsLinear ? FEATURE_TYPE_LINEAR : t.featureType;
                return;
            }
    // No placement word was found. A type implied by the key-ins stays, for example text from
    // "tx="; only a text that implied nothing gets the default.
    if (r.s->featureType == NO_FEATURE_TYPE)
        r.s->featureType = FEATURE_TYPE_ELEMENT;
}

// Key-ins that no setting stands for, when no placement tool of the
// feature's own type was read: for a type with placement tools they are its
// placement key-in (the first line, without a trailing ";") and its tool is
// "none"; for the others the whole list is kept.
void storePlacementKeyins(Reader& r)
{
    // With a tool read, the standard command places the element and the stored placement key-in is
    // left as it is.
    if (r.others.empty() || r.toolRead)
        return;
    std::u16string place = r.others;
    if (const ToolByte* t = toolByteOf(r.s->featureType)) {
        // Sets the byte to the value for "none", which is 3 for text and 0 for the others.
        // toolIsNone then tells the writer to use the stored key-in in place of the user's text.
        r.s->*t->tool = t->none;
        size_t nl = place.find(u'\n');
        if (nl != std::u16string::npos)
            place.resize(nl);
        // Removes the separators at the end, so the stored form is the same as the one placeTool
        // stores.
        while (!place.empty() && place.back() == u';')
            place.pop_back();
    }
    // The place key-in keeps 511 bytes: a longer one is cut at its last whole
    // character.
    std::memset(r.s->placeKeyin, 0, sizeof(r.s->placeKeyin));
    tlConv_toNarrowN(r.s->placeKeyin, 512, place.c_str());
}
}  // namespace

int featureKeyin_getDialogFromKeyin(TLLIB_SYMBOLOGYDIALOG* settings, const TChar* keyin, bool closedAsLinear,
                                    bool setMask, bool inferType, const TChar* replaceChars, const TChar* replacements)
{
    if (!settings || !keyin)
        return TLLIB_ERROR;
    // The reader works directly on the caller's record, so settings that the text does not mention
    // keep their values.
    Reader r{settings,     settings->symbology, mdlModelRef_getActive(), closedAsLinear, inferType,
             replaceChars, replacements};
    // A copy cut to the length that a stored text may have; the reader is bounded by it however
    // long the caller's text is.
    std::u16string textCopy(keyin, std::min(len(keyin), size_t(FEATUREKEYIN_TEXT_LIMIT)));
    const TChar* text = textCopy.c_str();

    // What every reading starts from: the type unknown (when it is worked
    // out), no text frame, no cell chooser.
    if (inferType)
        settings->featureType = NO_FEATURE_TYPE;
    // The "off" forms of the frame key-ins do not clear anything, so a frame from an earlier
    // reading would survive without this.
    settings->symbology.dimTextFrame = 0;
    settings->chooseCellMode = 0;

    TChar raw[BUF];
    for (int pos = 0; (pos = nextKeyin(text, pos, raw, KEYIN_READ_LIMIT, true)) >= 0;) {
        // Empty key-ins come from ";;" and from blanks at the end of the text.
        if (!raw[0])
            continue;
        // Two forms are needed at once: raw keeps the quotes for the list of other key-ins, while
        // the copy loses them for the rules. Both buffers are reused for the next key-in, so no
        // step may keep a pointer into them.
        TChar copy[BUF];
        tlTChar_strcpy(copy, raw);
        r.raw = raw;
        r.k = unquoted(copy);
        readKeyin(r);
    }

    // Waits until all key-ins have been read, because the placement words overrule the type that
    // single key-ins implied.
    if (inferType)
        inferTypeFromText(r, text);
    // Comes after the type is settled, since the type decides which tool byte is set to "none" and
    // how much of the list is kept.
    storePlacementKeyins(r);
    if (setMask)
        featureDefaults_setElmTypeMask(settings, settings->featureType, closedAsLinear);
    // An element type that is already set is kept; only a missing one is filled in from the
    // feature type, which therefore has to be final by now.
    if (settings->symbology.elmType == 0)
        settings->symbology.elmType = UInt32(featureDefaults_getElmTypeFromFeatureType(settings->featureType));
    return TLLIB_SUCCESS;
}
