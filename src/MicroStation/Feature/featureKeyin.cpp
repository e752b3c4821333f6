// featureKeyin: a feature's key-in text and its settings, each way.
#include "featureKeyin.h"

#include <cmath>
#include <cstdarg>
#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <string>

#include "comSymb.h"
#include "comSymbName.h"
#include "dlmSystem.h"
#include "featureDefaults.h"
#include "generalLog.h"
#include "mainSettings.h"
#include "mdlModelRef.h"
#include "tlDgnFile.h"
#include "tlLevel.h"
#include "tlMath.h"
#include "tlStringMatch.h"
#include "tlStringToken.h"
#include "tlSymb.h"
#include "tlTChar.h"
#include "tlText.h"

namespace
{
constexpr int BUF = FEATUREKEYIN_BUFFER_SIZE;

// ---- comparisons (ASCII words, case ignored) -----------------------------------------
TChar lower(TChar c)
{
    return (c >= u'A' && c <= u'Z') ? TChar(c + 32) : c;
}

bool pre(const TChar* k, const TChar* w)
{
    for (; *w; ++k, ++w)
        if (lower(*k) != lower(*w))
            return false;
    return true;
}

bool preCase(const TChar* k, const TChar* w)
{
    for (; *w; ++k, ++w)
        if (*k != *w)
            return false;
    return true;
}

bool eq(const TChar* k, const TChar* w)
{
    for (; *k && *w; ++k, ++w)
        if (lower(*k) != lower(*w))
            return false;
    return *k == 0 && *w == 0;
}

bool contains(const TChar* k, const TChar* w)
{
    for (; *k; ++k)
        if (pre(k, w))
            return true;
    return false;
}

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

bool anyContains(const TChar* k, std::initializer_list<const TChar*> words)
{
    for (const TChar* w : words)
        if (contains(k, w))
            return true;
    return false;
}

size_t len(const TChar* t)
{
    return tlTChar_strlen(t);
}

// Bounded formatting into an emitter's buffer.
int put(TChar* out, const TChar* format, ...)
{
    va_list args;
    va_start(args, format);
    tlTChar_vsnprintf(out, BUF - 1, format, args);
    va_end(args);
    return TLLIB_SUCCESS;
}

bool closedShapesLinear()
{
    return gSettings.config.bCheckShapesAsLinear != 0;
}

// ---- tables ----------------------------------------------------------------------------
struct Word
{
    int code;
    const TChar* word;
};

const Word kLinearClosed[] = {{1, u"place arc"},      {2, u"place block"},     {3, u"place bspline curve points"},
                              {4, u"place circle"},   {5, u"place composite"}, {6, u"place curve"},
                              {7, u"place ellipse"},  {8, u"place line"},      {9, u"place lstring"},
                              {10, u"place parabola"}, {11, u"place point"},   {12, u"place polygon"},
                              {13, u"place shape"},   {14, u"place smartline"}, {15, u"place spiral"},
                              {16, u"place Line2Points"}};
const Word kLinearOpen[] = {{1, u"place arc"},       {2, u"place bspline curve points"}, {3, u"place composite"},
                            {4, u"place curve"},     {5, u"place line"},                 {6, u"place lstring"},
                            {7, u"place parabola"},  {8, u"place point"},                {9, u"place smartline"},
                            {10, u"place spiral"},   {11, u"place Line2Points"}};
const TChar* const kShape[] = {u"place block",   u"place bspline curve points", u"place circle",
                               u"place ellipse", u"place polygon",              u"place shape"};
const TChar* const kSolid[] = {u"place cone",     u"place cylinder",
                               u"place dome",     u"place ellipticalconesolid",
                               u"place ellipticalconesurface", u"place ellipsoid",
                               u"place mesh",     u"place polyhedron",
                               u"place pyramid",  u"place slab icon",
                               u"place sphere",   u"place surface",
                               u"place torus",    u"place wedge",
                               u"terrainmodel import landxml"};
const TChar* const kHatch[] = {
    u"hatch icon",        u"hatch element",        u"hatch flood",        u"hatch union",
    u"hatch intersection", u"hatch difference",    u"hatch points",       u"hatch fence",
    u"crosshatch icon",   u"crosshatch element",   u"crosshatch flood",   u"crosshatch union",
    u"crosshatch intersection", u"crosshatch difference", u"crosshatch points", u"crosshatch fence",
    u"pattern area icon", u"pattern area element", u"pattern area flood", u"pattern area union",
    u"pattern area intersection", u"pattern area difference", u"pattern area points", u"pattern area fence",
    u"pattern line icon", u"pattern line element", u"pattern line scale", u"pattern line single",
    u"pattern line multiple"};
struct DimWord
{
    const TChar* emitted;
    const TChar* also1;
    const TChar* also2;
};
const DimWord kDim[] = {
    {u"dimcreate element diameter", u"dimension diameter", nullptr},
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

// The post-place / on-reset parser and emitter.
int parseAction(const TChar* keyin, const TChar* prefix, bool orReset, int32_t* mode, char* text, int textLimit,
                int32_t* onReset)
{
    if (!keyin || !mode || !text || !pre(keyin, prefix))
        return TLLIB_ERROR;
    const TChar* p = keyin + len(prefix);
    bool isOrReset = false;
    if (orReset && pre(p, u"OrReset"))
    {
        isOrReset = true;
        p += 7;
    }
    int newMode = 0;
    TChar value[512] = {};
    if (!pre(p, u"Cmd "))
    {
        if (!eq(p, u"Restart"))
            return TLLIB_ERROR;
        newMode = 3;
    }
    else
    {
        p += 4;
        while (*p == u' ' || *p == u'\t')
            ++p;
        int limit = textLimit > 0 && textLimit < 511 ? textLimit : 253;
        int n = 0;
        while (p[n] && p[n] != u';' && n < limit)
            ++n;
        tlTChar_copyN(value, p, n);
        while (n > 0 && (value[n - 1] == u' ' || value[n - 1] == u'\t'))
            value[--n] = 0;
        if (pre(value, u"choose element"))
        {
            newMode = 0;
            tlTChar_strcpy(value, u"choose element");
        }
        else if (pre(value, u"Trelvamond Draft "))
        {
            newMode = 2;
            TChar rest[512];
            tlTChar_strcpy(rest, value + 17);
            tlTChar_strcpy(value, rest);
        }
        else
            newMode = 1;
    }
    *mode = newMode;
    if (newMode != 3)
        tlTChar_tombs(text, value, size_t(textLimit > 0 ? textLimit : 253) + 1);
    if (isOrReset && onReset)
        *onReset = 1;
    return TLLIB_SUCCESS;
}

int emitAction(TChar* out, int outSize, int mode, char* text, const TChar* word)
{
    if (!out || outSize <= 0)
        return TLLIB_ERROR;
    out[0] = 0;
    TChar wide[512] = {};
    if (mode == 0 && text)
        std::strcpy(text, "choose element");
    if (text)
        tlTChar_frommbs(wide, text, 512);
    switch (mode)
    {
        case 0: tlTChar_snprintf(out, size_t(outSize - 1), u"Trelvamond DraftCmd %sCmd choose element;\n", word); break;
        case 1: tlTChar_snprintf(out, size_t(outSize - 1), u"Trelvamond DraftCmd %sCmd %s;\n", word, wide); break;
        case 2:
            tlTChar_snprintf(out, size_t(outSize - 1), u"Trelvamond DraftCmd %sCmd Trelvamond Draft %s;\n", word, wide);
            break;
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
    bool closed = closedShapesLinear();
    // Test order: the open words first, then (closed shapes linear) the
    // closed ones.
    static const TChar* const order[] = {u"place arc",   u"place bspline",  u"place composite", u"place curve",
                                         u"place lstring", u"place line",   u"place Line2Points", u"place parabola",
                                         u"place spiral", u"place smartline", u"place point"};
    static const TChar* const closedOrder[] = {u"place block", u"place circle", u"place ellipse", u"place polygon",
                                               u"place shape"};
    const TChar* word = nullptr;
    for (const TChar* w : order)
        if (eq(keyin, w))
            word = w;
    if (!word && eq(keyin, u"place bspline curve points"))
        word = u"place bspline curve points";
    if (!word && closed)
        for (const TChar* w : closedOrder)
            if (eq(keyin, w))
                word = w;
    if (!word)
        return TLLIB_ERROR;
    if (eq(word, u"place bspline"))
        word = u"place bspline curve points";
    if (closed)
    {
        for (const Word& w : kLinearClosed)
            if (eq(word, w.word))
                *code = uint8_t(w.code);
    }
    else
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
    if (closedShapesLinear())
    {
        for (const Word& w : kLinearClosed)
            if (w.code == code)
                return put(out, u"%s;\n", w.word);
    }
    else
        for (const Word& w : kLinearOpen)
            if (w.code == code)
                return put(out, u"%s;\n", w.word);
    return TLLIB_ERROR;
}

int featureKeyin_getShapeToolDialogFromKeyin(uint8_t* code, const TChar* keyin)
{
    if (!code || !keyin)
        return TLLIB_ERROR;
    if (eq(keyin, u"place bspline"))
    {
        *code = 2;
        return TLLIB_SUCCESS;
    }
    for (int i = 0; i < 6; ++i)
        if (eq(keyin, kShape[i]))
        {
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
    if (code < 1 || code > 6)
        return TLLIB_ERROR;
    return put(out, u"%s;\n", kShape[code - 1]);
}

int featureKeyin_getSolidToolDialogFromKeyin(uint8_t* code, const TChar* keyin)
{
    if (!code || !keyin)
        return TLLIB_ERROR;
    if (eq(keyin, u"place slab"))
    {
        *code = 10;
        return TLLIB_SUCCESS;
    }
    for (int i = 0; i < 15; ++i)
        if (eq(keyin, kSolid[i]))
        {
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
    if (code < 1 || code > 15)
        return TLLIB_ERROR;
    return put(out, u"%s;\n", kSolid[code - 1]);
}

int featureKeyin_getHatchToolDialogFromKeyin(uint8_t* patternKind, uint8_t* code, const TChar* keyin)
{
    if (!patternKind || !code || !keyin)
        return TLLIB_ERROR;
    int found = 0;
    if (eq(keyin, u"hatch"))
        found = 1;
    else if (eq(keyin, u"pattern line"))
        found = 26;
    else
        for (int i = 0; i < 29 && !found; ++i)
            if (eq(keyin, kHatch[i]))
                found = i + 1;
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
    for (int i = 0; i < 18; ++i)
        if (eq(keyin, kDim[i].emitted) || eq(keyin, kDim[i].also1) || (kDim[i].also2 && eq(keyin, kDim[i].also2)))
        {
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
    if (code >= 1 && code <= 18)
        put(out, u"%s", kDim[code - 1].emitted);
    return TLLIB_SUCCESS;
}

int featureKeyin_getTextToolDialogFromKeyin(uint8_t* code, const TChar* keyin)
{
    if (!code || !keyin)
        return TLLIB_ERROR;
    int found = -1;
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
    switch (code)
    {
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
    return parseAction(keyin, u"Trelvamond DraftCmd PostPlace", true, mode, text, textLimit, onReset);
}

int featureKeyin_getPostPlaceKeyinFromDialog(TChar* out, int outSize, int mode, char* text, bool onReset)
{
    return emitAction(out, outSize, mode, text, onReset ? u"PostPlaceOrReset" : u"PostPlace");
}

int featureKeyin_getResetDialogFromKeyin(const TChar* keyin, int32_t* mode, char* text, int textLimit)
{
    return parseAction(keyin, u"Trelvamond DraftCmd OnReset", false, mode, text, textLimit, nullptr);
}

int featureKeyin_getResetKeyinFromDialog(TChar* out, int outSize, int mode, char* text)
{
    return emitAction(out, outSize, mode, text, u"OnReset");
}

// ---- dimension symbols and justification ----------------------------------------------------

uint8_t* featureKeyin_dimSymbolUniformScale(ELEMENT_SYMBOLOGY* symbology)
{
    // The byte after the five terminator-symbol records.
    return symbology ? &symbology->reserved7228[0] : nullptr;
}

uint8_t* featureKeyin_textColourDiffers(ELEMENT_SYMBOLOGY* symbology)
{
    // The byte after the text colour.
    return symbology ? &symbology->reserved3864[0] : nullptr;
}

int featureKeyin_getDimSymbolDialogFromKeyin(TLLIB_SYMBOLOGYDIALOG* settings, const TChar* keyin)
{
    if (!settings || !keyin || !pre(keyin, u"dimension symbol "))
        return TLLIB_ERROR;
    const TChar* p = keyin + 17;
    TChar words[3][512] = {};
    const int limits[3] = {63, 63, 511};
    for (int i = 0; i < 3; ++i)
    {
        while (*p == u' ')
            ++p;
        int n = 0;
        while (p[n] && p[n] != u' ' && p[n] != u';')
            ++n;
        tlTChar_copyN(words[i], p, n < limits[i] ? n : limits[i]);
        p += n;
    }
    ELEMENT_SYMBOLOGY& s = settings->symbology;
    const TChar* symbolWord = words[0];
    const TChar* property = words[1];
    const TChar* value = words[2];
    DIM_TERMINATOR_SYMBOL* symbol = nullptr;
    if (eq(symbolWord, u"arrow"))
        settings->arrowSymbolToggle = 1, symbol = &s.arrowSymbol;
    else if (eq(symbolWord, u"stroke"))
        settings->strokeSymbolToggle = 1, symbol = &s.strokeSymbol;
    else if (eq(symbolWord, u"origin"))
        settings->originSymbolToggle = 1, symbol = &s.originSymbol;
    else if (eq(symbolWord, u"dot"))
        settings->dotSymbolToggle = 1, symbol = &s.dotSymbol;
    else if (eq(symbolWord, u"note"))
        settings->noteSymbolToggle = 1, symbol = &s.noteSymbol;
    else if (eq(symbolWord, u"UniformScale"))
    {
        *featureKeyin_dimSymbolUniformScale(&s) = eq(property, u"on") ? 1 : 0;
        return TLLIB_SUCCESS;
    }
    else
        return TLLIB_SUCCESS;
    if (eq(property, u"default"))
        symbol->symbolType = 0;
    else if (tlTChar_strcmp(property, u"char") == 0 || tlTChar_strcmp(property, u"TLTChar") == 0)
    {
        symbol->symbolType = 1;
        char narrow[8] = {};
        TChar first[2] = {value[0], 0};
        tlTChar_tombs(narrow, first, 4);
        char* chars = reinterpret_cast<char*>(&symbol->symbolChar);
        std::memset(chars, 0, 4);
        std::memcpy(chars, narrow, 3);
    }
    else if (tlTChar_strcmp(property, u"font") == 0)
    {
        symbol->symbolType = 1;
        symbol->symbolFont = UInt32(tlTChar_atoi(value));
    }
    else if (tlTChar_strcmp(property, u"cell") == 0)
    {
        symbol->symbolType = 2;
        tlTChar_tombs(symbol->symbolCell, value, sizeof(symbol->symbolCell));
    }
    return TLLIB_SUCCESS;
}

int featureKeyin_getDimSymbolKeyinFromDialog(TChar* out, const TChar* symbolWord, const DIM_TERMINATOR_SYMBOL* symbol)
{
    if (!out)
        return TLLIB_SUCCESS;
    out[0] = 0;
    if (!symbolWord || !symbol)
        return TLLIB_ERROR;
    switch (symbol->symbolType)
    {
        case 0: return put(out, u"dimension symbol %s default;\n", symbolWord);
        case 1:
        {
            char chars[5] = {};
            std::memcpy(chars, &symbol->symbolChar, 4);
            TChar wide[8] = {};
            tlTChar_frommbs(wide, chars, 8);
            return put(out, u"dimension symbol %s char %s;\ndimension symbol %s font %d;\n", symbolWord, wide, symbolWord,
                       int(symbol->symbolFont));
        }
        case 2:
        {
            TChar cell[512] = {};
            tlTChar_frommbs(cell, symbol->symbolCell, 512);
            return put(out, u"dimension symbol %s cell %s;\n", symbolWord, cell);
        }
        default: return TLLIB_SUCCESS;
    }
}

int featureKeyin_getDimTextJustDialogFromKeyin(const TChar* word)
{
    if (!word)
        return 0;
    if (pre(word, u"centerleft"))
        return 2;
    if (pre(word, u"centerright"))
        return 4;
    if (pre(word, u"center"))
        return 2;
    if (pre(word, u"left"))
        return 1;
    return 3;
}

int featureKeyin_getDimTextJustKeyinFromDialog(TChar* out, int outSize, int code)
{
    if (!out || outSize <= 0)
        return TLLIB_ERROR;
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
    switch (cellUsage)
    {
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
    double x = factor * scale[0], y = factor * scale[1], z = factor * scale[2];
    if (cellUsage == 0 || cellUsage == 2 || cellUsage == 4 || cellUsage == 5)
    {
        if (xOn && yOn && zOn && scale[0] == scale[1] && scale[1] == scale[2])
            return put(out, u"as=%.*lf;\n", decimals, x);
        if (xOn)
            tlTChar_catSizedV(out, 511, 0, u"xs=%.*lf;\n", decimals, x);
        if (yOn)
            tlTChar_catSizedV(out, 511, 0, u"ys=%.*lf;\n", decimals, y);
        if (zOn)
            tlTChar_catSizedV(out, 511, 0, u"zs=%.*lf;\n", decimals, z);
        return TLLIB_SUCCESS;
    }
    if (cellUsage == 1 || cellUsage == 3)
    {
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
    switch (chooseCellMode)
    {
        case 1:
            if (fromFile && fileName && fileName[0])
                return put(out, u"mdl keyin cellsel cellsel file open %s", fileName);
            return put(out, u"cellsel clear;mdl load cellsel");
        case 2: return put(out, u"Trelvamond draftcmd selectcell dialog");
        case 3: return put(out, u"show library");
        case 4: return put(out, u"tfdialog compound cell");
        default: return TLLIB_ERROR;
    }
}

int featureKeyin_getPlaceCellKeyin(TChar* out, int cellUsage, int placementMode, bool rotated, bool interactive)
{
    if (!out)
        return TLLIB_SUCCESS;
    out[0] = 0;
    switch (cellUsage)
    {
        case 0:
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
        default: return TLLIB_SUCCESS;
    }
}

int featureKeyin_getPlaceKeyinFromElementType(TChar* out, int elementType)
{
    if (!out)
        return TLLIB_ERROR;
    const TChar* word = nullptr;
    switch (elementType)
    {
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
    if (!word)
    {
        tlTChar_strcpy(out, u"place smartline");
        return TLLIB_ERROR;
    }
    tlTChar_strcpy(out, word);
    return TLLIB_SUCCESS;
}

// ---- key-in text from settings -------------------------------------------------------------

namespace
{
constexpr int WORK_SIZE = 16384;  // working text: every generated key-in fits before the final cut

// The next key-in of a text from pos: ";" ends it outside double quotes,
// line ends are dropped, blanks before it are skipped when skipBlanks is
// set. Writes at most limit units. Returns the position after it, or -1 at
// the end of the text.
int nextKeyin(const TChar* text, int pos, TChar* out, int limit, bool skipBlanks)
{
    if (!text[pos])
        return -1;
    if (skipBlanks)
        while (text[pos] == u' ' || text[pos] == u'\t' || text[pos] == u'\r' || text[pos] == u'\n')
            ++pos;
    int n = 0;
    bool quoted = false;
    for (; text[pos]; ++pos)
    {
        TChar c = text[pos];
        if (c == u'"')
            quoted = !quoted;
        else if (c == u';' && !quoted)
        {
            ++pos;
            break;
        }
        if (c == u'\r' || c == u'\n')
            continue;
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
    if (n >= 2 && k[0] == u'"' && k[n - 1] == u'"')
    {
        k[n - 1] = 0;
        return k + 1;
    }
    return k;
}

// The key-in text being written.
struct Gen
{
    TChar* buf;
    int cap;
    int length;
    int status = TLLIB_SUCCESS;

    Gen(TChar* b, int c) : buf(b), cap(c), length(int(len(b))) {}

    void add(const TChar* text)
    {
        while (*text && length < cap - 1)
            buf[length++] = *text++;
        buf[length] = 0;
    }
    void addf(const TChar* format, ...)
    {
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
        if (!std::strpbrk(value, ";\r\n"))
            return false;
        TChar wide[BUF] = {};
        tlTChar_frommbs(wide, value, BUF);
        generalLog_write(true, 1, u"Key-in text: the %s \"%s\" holds \";\" or a line break and is left out", what, wide);
        status = TLLIB_ERROR;
        return true;
    }
};

struct Wide
{
    TChar text[BUF];
    explicit Wide(const char* narrow)
    {
        text[0] = 0;
        tlTChar_frommbs(text, narrow, BUF);
    }
    operator const TChar*() const { return text; }
};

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
    tlSymb_getStyleAsString(out, Wide(style));
    return out;
}

int placementMode(const ELEMENT_SYMBOLOGY& s)
{
    return int((s.elementFlags >> 4) & 3);
}

bool toolIsNone(const TLLIB_SYMBOLOGYDIALOG* s)
{
    switch (s->featureType)
    {
        case FEATURE_TYPE_LINEAR: return s->linearPlaceTool == 0;
        case FEATURE_TYPE_SHAPE: return s->shapePlaceTool == 0;
        case FEATURE_TYPE_TEXT: return s->textPlaceTool == 3;
        case FEATURE_TYPE_NOTE: return s->notePlaceTool == 0;
        case FEATURE_TYPE_SOLID: return s->solidPlaceTool == 0;
        case FEATURE_TYPE_HATCH: return s->hatchPlaceTool == 0;
        case FEATURE_TYPE_DIMENSION: return s->dimensionPlaceTool == 0;
        default: return false;
    }
}

// True when the rebuild writes this key-in itself (it is dropped from the
// old text).
bool generated(const TChar* k, int type, bool closed)
{
    if (anyPre(k, {u"co=", u"lc=", u"lv=", u"wt=", u"active color", u"active weight ", u"active level",
                   u"active style", u"active class", u"active graphicgroup", u"linestyle scale", u"dimension weight",
                   u"Trelvamond DraftCmd PostPlace", u"Trelvamond DraftCmd OnReset"}))
        return true;
    uint8_t a = 0, b = 0;
    switch (type)
    {
        case FEATURE_TYPE_CELL:
            return anyPre(k, {u"aa=", u"aax=", u"aay=", u"ac=", u"ar=", u"ap=", u"lt=", u"pt=", u"as=", u"xs=", u"ys=",
                              u"zs=", u"pa=", u"ps=", u"ts=", u"rc=", u"active cell", u"active scale",
                              u"active xscale", u"active yscale", u"active zscale", u"active pattern angle",
                              u"active pattern scale", u"attach library ", u"mdl keyin cellsel cellsel file open ",
                              u"cellsel file open ", u"tfset active ccell ", u"tfset active celllib ",
                              u"lock useannotationscale ", u"place cell interactive",
                              u"Trelvamond draftcmd placecell", u"Trelvamond draftcmd selectcell"}) ||
                   anyEq(k, {u"place cell icon", u"place cell relative", u"place cell absolute",
                             u"kts place cellwithtype", u"mdl keyin cellsel dialog cellsel", u"cellsel clear",
                             u"mdl load cellsel", u"mdl unload cellsel", u"pattern area", u"place point",
                             u"place terminator", u"show library", u"tfdialog compound cell",
                             u"tfplace compound cell", u"orvalith draftcmd selectcell"});
        case FEATURE_TYPE_LINEAR: return closed && pre(k, u"active fill");
        case FEATURE_TYPE_SHAPE: return pre(k, u"active fill");
        case FEATURE_TYPE_SOLID: return featureKeyin_getSolidToolDialogFromKeyin(&a, k) == TLLIB_SUCCESS;
        case FEATURE_TYPE_HATCH:
            return featureKeyin_getHatchToolDialogFromKeyin(&a, &b, k) == TLLIB_SUCCESS ||
                   anyPre(k, {u"active fill", u"ap=", u"active pattern cell ", u"pa=", u"active pattern angle ", u"pd=",
                              u"active pattern delta ", u"ps=", u"active pattern scale "});
        default: break;
    }
    bool textWords = type == FEATURE_TYPE_TEXT || type == FEATURE_TYPE_NOTE;
    bool dimWords = type == FEATURE_TYPE_DIMENSION || type == FEATURE_TYPE_NOTE;
    if (textWords &&
        (anyPre(k, {u"aa=", u"aax=", u"aay=", u"ft=", u"ls=", u"th=", u"tw=", u"tx=", u"active angle",
                    u"active font", u"active line space", u"active txsize", u"active txwidth", u"active txheight",
                    u"textstyle color", u"textstyle nostyle", u"textstyle active", u"lock useannotationscale ",
                    u"lspace", u"slant=", u"Trelvamond draftcmd string ", u"Trelvamond draftcmd placetext",
                    u"texteditor addfavorite "}) ||
         featureKeyin_getTextToolDialogFromKeyin(&a, k) == TLLIB_SUCCESS))
        return true;
    if (dimWords &&
        (anyPre(k, {u"ld=", u"ls=", u"dimstyle active", u"dimension setlevel", u"dimstyle nostyle",
                    u"dimension annoscale", u"dimension font", u"dimension color", u"dimension level",
                    u"dimension style", u"dimension weight", u"dimension stackoffset", u"dimension text color",
                    u"dimension text weight", u"dimension text font", u"dimension extension color",
                    u"dimension extension weight", u"dimension extension style", u"dimension extension offset",
                    u"dimension extension extent", u"dimension symbol arrow", u"dimension symbol stroke",
                    u"dimension symbol origin", u"dimension symbol dot", u"dimension symbol note",
                    u"dimension symbol UniformScale", u"dimension terminator orientterm",
                    u"dimension terminator orienthead", u"dimension terminator width",
                    u"dimension terminator height", u"dimension terminator minleader", u"dimension terminator color",
                    u"dimension terminator weight", u"dimension terminator style", u"dimension text location",
                    u"dimension text orient", u"dimension text just", u"dimension justification",
                    u"dimension text capsule", u"dimstyleset notes frame ", u"dimension text textstyle",
                    u"dimension text box", u"dimension text width", u"dimension text height",
                    u"dimension text margin", u"lock useannotationscale ", u"dimension text verticalmargin"}) ||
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
    if (result != TLLIB_SUCCESS || !keyin[0])
        return;
    g.add(keyin);
    TChar stored[BUF];
    tlTChar_copyN(stored, keyin, BUF - 1);
    int n = int(len(stored));
    while (n > 0 && (stored[n - 1] == u'\n' || stored[n - 1] == u';'))
        stored[--n] = 0;
    std::memset(s->placeKeyin, 0, sizeof(s->placeKeyin));
    tlTChar_tombs(s->placeKeyin, stored, 512);
    user[0] = 0;
}

void commonKeyins(Gen& g, TLLIB_SYMBOLOGYDIALOG* s)
{
    ELEMENT_SYMBOLOGY& y = s->symbology;
    DgnModelRef* model = mdlModelRef_getActive();
    TChar v[BUF];
    int type = s->featureType;
    if (s->levelToggle && y.levelName[0] && !g.refused(y.levelName, u"level name"))
        g.addf(u"lv=%s;\n", Wide(y.levelName).text);
    if (s->colourToggle)
    {
        UInt32 levelId = 0;
        if (y.levelName[0])
            tlLevel_getIdFromName(&levelId, Wide(y.levelName), model, true, true);
        tlSymb_getColourAsStringExt(v, y.colour, y.colourRgb, false, model, levelId);
        g.addf(y.colour >= 0xFFFFFFFEu || y.colour <= 255 ? u"co=%s;\n" : u"active color %s;\n", v);
    }
    if (s->lineStyleToggle)
    {
        TChar cell[2 * BUF];
        tlStringToken_formatCSV(cell, styleText(v, y.lineStyle), u";", nullptr, nullptr, false, 2 * BUF - 1);
        g.addf(u"lc=%s;\n", cell);
    }
    if (s->weightToggle)
        g.addf(u"wt=%s;\n", weightText(v, y.weight));
    if (s->classToggle)
    {
        tlSymb_getClassAsString(v, y.elementClass);
        g.addf(u"active class %s;\n", v);
    }
    if (s->graphicGroupToggle)
        g.addf(u"active graphicgroup %d;\n", y.graphicGroup);
    if (s->lineStyleScaleToggle)
        g.addf(u"linestyle scale %lf;\n", y.lineStyleScale);
    if (s->postPlaceToggle &&
        featureKeyin_getPostPlaceKeyinFromDialog(v, BUF, s->postPlaceMode, s->postPlaceText, s->postPlaceOnReset != 0) ==
            TLLIB_SUCCESS)
        g.add(v);
    if (s->resetToggle && featureKeyin_getResetKeyinFromDialog(v, BUF, s->resetMode, s->resetText) == TLLIB_SUCCESS)
        g.add(v);
    if ((type == 0 || type == 3 || type == 6 || type == 7) && s->annotationScaleLockToggle)
        g.add(y.annotationScaleOn == 1 ? u"lock useannotationscale on;\n" : u"lock useannotationscale off;\n");
    if (type == 0 || type == 3 || type == 7)
    {
        if (s->rotationXToggle)
            g.addf(u"aax=%.*lf;\n", 2, y.rotation[0]);
        if (s->rotationYToggle)
            g.addf(u"aay=%.*lf;\n", 2, y.rotation[1]);
        if (s->angleToggle)
            g.addf(type == 0 && s->cellUsage == 1 ? u"pa=%.*lf;\n" : u"aa=%.*lf;\n", 2, y.rotation[2]);
    }
}

void textKeyins(Gen& g, TLLIB_SYMBOLOGYDIALOG* s, int P)
{
    ELEMENT_SYMBOLOGY& y = s->symbology;
    TChar v[BUF];
    if (s->textStyleToggle)
    {
        if (comSymb_textStyleIsNoneA(y.textStyleName))
            g.add(u"textstyle nostyle;\n");
        else if (!g.refused(y.textStyleName, u"text style"))
            g.addf(u"textstyle active %s;\n", Wide(y.textStyleName).text);
    }
    if (s->fontToggle && comSymb_allowTextFont(s) && y.fontName[0] && !g.refused(y.fontName, u"font"))
        g.addf(u"ft=%s;\n", Wide(y.fontName).text);
    if ((s->textWidthToggle || s->textHeightToggle) && comSymb_allowTextSize(s))
    {
        if (s->textWidthToggle && s->textHeightToggle && y.textWidth == y.textHeight)
            g.addf(u"tx=%.*lf;\n", P, y.textHeight);
        else
        {
            if (s->textWidthToggle)
                g.addf(u"tw=%.*lf;\n", P, y.textWidth);
            if (s->textHeightToggle)
                g.addf(u"th=%.*lf;\n", P, y.textHeight);
        }
    }
    if (s->lineSpacingToggle)
    {
        if (comSymb_allowTextSpacingType(s))
        {
            comSymbName_getLineSpaceNameFromType(v, int(y.lineSpacingType));
            g.addf(u"lspace %s;\n", v);
        }
        if (comSymb_allowTextSpacing(s))
            g.addf(u"ls=%.*lf;\n", P, y.lineSpacing);
    }
    if (s->slantToggle && comSymb_allowTextSlant(s))
        g.addf(u"slant=%.1lf;\n", y.slant);
    if (s->textColourToggle && comSymb_allowColourOverride(s))
    {
        UInt32 colour = *featureKeyin_textColourDiffers(&y) ? y.textColour : y.colour;
        tlSymb_getColourAsStringExt(v, colour, colour == y.colour ? y.colourRgb : nullptr, false,
                                    mdlModelRef_getActive(), 0);
        g.addf(u"textstyle color %s;\n", v);
    }
}

void dimKeyins(Gen& g, TLLIB_SYMBOLOGYDIALOG* s, int P)
{
    ELEMENT_SYMBOLOGY& y = s->symbology;
    int L = tlDgnFile_getNumDecPlaces() + 2;
    TChar v[BUF];
    if (s->dimStyleToggle)
    {
        if (comSymb_dimStyleIsNone(y.dimStyleName))
            g.add(u"dimstyle nostyle;\n");
        else if (!g.refused(y.dimStyleName, u"dimension style"))
            g.addf(u"dimstyle active %s;\n", Wide(y.dimStyleName).text);
    }
    if (s->annotationScaleOverrideToggle)
    {
        if (y.annotationScaleOverrideOn)
            g.addf(u"dimension annoscale %.*lf;\n", P, y.annotationScaleOverride);
        else
            g.add(u"dimension annoscale off;\n");
    }
    if (s->stackOffsetToggle)
        g.addf(u"dimension stackoffset %s;\n", size(v, y.stackOffset, P));
    if (s->colourToggle)
    {
        tlSymb_getColourAsStringExt(v, y.colour, y.colourRgb, false, mdlModelRef_getActive(), 0);
        g.addf(u"dimension color %s;\n", v);
    }
    if (s->weightToggle)
        g.addf(u"dimension weight %s;\n", weightText(v, y.weight));
    if (s->lineStyleToggle && !g.refused(y.lineStyle, u"line style"))
        g.addf(u"dimension style %s;\n", styleText(v, y.lineStyle));
    if (s->levelToggle && y.levelName[0] && !g.refused(y.levelName, u"level name"))
        g.addf(u"dimension setlevel %s;\n", Wide(y.levelName).text);
    if (s->extensionColourToggle)
        g.addf(u"dimension extension color %s;\n", colourText(v, y.extensionColour));
    if (s->extensionWeightToggle)
        g.addf(u"dimension extension weight %s;\n", weightText(v, y.extensionWeight));
    if (s->extensionStyleToggle && !g.refused(y.extensionStyle, u"line style"))
        g.addf(u"dimension extension style %s;\n", Wide(y.extensionStyle).text);
    if (s->extensionOffsetToggle)
        g.addf(u"dimension extension offset %s;\n", size(v, y.extensionOffset, P));
    if (s->extensionLinesToggle)
        g.addf(u"dimension extension %s;\n", y.extensionLinesOn == 1 ? u"on" : u"off");
    if (s->extensionExtensionToggle)
        g.addf(u"dimension extension extent %s;\n", size(v, y.extensionExtension, L));
    if (s->terminatorFitToggle)
        g.addf(u"dimension terminator orientterm %d;\n", int(y.terminatorFit));
    if (s->arrowHeadToggle)
        g.addf(u"dimension terminator orienthead %d;\n", int(y.arrowHead));
    if (s->terminatorWidthToggle)
        g.addf(u"dimension terminator width %s;\n", size(v, y.terminatorWidth, L));
    if (s->terminatorHeightToggle)
        g.addf(u"dimension terminator height %s;\n", size(v, y.terminatorHeight, L));
    if (s->minimumLeaderToggle)
        g.addf(u"dimension terminator minleader %s;\n", size(v, y.minimumLeader, L));
    if (s->terminatorColourToggle)
        g.addf(u"dimension terminator color %s;\n", colourText(v, y.terminatorColour));
    if (s->terminatorWeightToggle)
        g.addf(u"dimension terminator weight %s;\n", weightText(v, y.terminatorWeight));
    if (s->terminatorStyleToggle && !g.refused(y.terminatorStyle, u"line style"))
        g.addf(u"dimension terminator style %s;\n", Wide(y.terminatorStyle).text);
    struct
    {
        int32_t toggle;
        const TChar* word;
        const DIM_TERMINATOR_SYMBOL* symbol;
    } symbols[] = {{s->arrowSymbolToggle, u"arrow", &y.arrowSymbol},
                   {s->strokeSymbolToggle, u"stroke", &y.strokeSymbol},
                   {s->originSymbolToggle, u"origin", &y.originSymbol},
                   {s->dotSymbolToggle, u"dot", &y.dotSymbol},
                   {s->noteSymbolToggle, u"note", &y.noteSymbol}};
    bool cellSymbol = false;
    for (auto& sym : symbols)
        if (sym.toggle)
        {
            if (sym.symbol->symbolType == 2)
            {
                cellSymbol = true;
                if (g.refused(sym.symbol->symbolCell, u"cell name"))
                    continue;
            }
            featureKeyin_getDimSymbolKeyinFromDialog(v, sym.word, sym.symbol);
            g.add(v);
        }
    if (cellSymbol)
        g.add(*featureKeyin_dimSymbolUniformScale(&y) ? u"dimension symbol UniformScale on;\n"
                                                      : u"dimension symbol UniformScale off;\n");
    if (s->textOrientationToggle)
        g.addf(u"dimension text orient %d;\n", int(y.textOrientation));
    if (s->textLocationToggle)
        g.addf(u"dimension text location %d;\n", int(y.textLocation));
    if (s->dimJustificationToggle)
    {
        featureKeyin_getDimTextJustKeyinFromDialog(v, BUF, int(y.dimJustification));
        g.add(v);
    }
    if (s->textFrameToggle)
    {
        if (y.textFrame == 0)
            g.add(u"dimension text capsule off;\ndimension text box off;\n");
        else if (y.textFrame == 1)
            g.add(u"dimension text capsule off;\ndimension text box on;\n");
        else
            g.add(u"dimension text capsule on;\ndimension text box off;\n");
    }
    if (s->notesTextFrameToggle)
    {
        comSymb_getMLTextFrameNameFromNum(v, int(y.notesTextFrame));
        g.addf(u"dimstyleset notes frame %s;\n", v);
    }
    if (s->leftMarginToggle)
        g.addf(u"dimension text margin %s;\n", size(v, y.leftMargin, L));
    if (s->lowerMarginToggle)
        g.addf(u"dimension text verticalmargin %s;\n", size(v, y.lowerMargin, L));
    if (s->textStyleToggle)
    {
        if (comSymb_textStyleIsNoneA(y.textStyleName))
            g.add(u"dimension text textstyle Style (none);\n");
        else if (!g.refused(y.textStyleName, u"text style"))
            g.addf(u"dimension text textstyle %s;\n", Wide(y.textStyleName).text);
    }
    if (comSymb_allowTextSize(s) || s->featureType == FEATURE_TYPE_DIMENSION)
    {
        if (s->dimTextWidthToggle)
            g.addf(u"dimension text width %s;\n", size(v, y.dimTextWidth, P));
        if (s->dimTextHeightToggle)
            g.addf(u"dimension text height %s;\n", size(v, y.dimTextHeight, P));
    }
    if (s->dimFontToggle && (comSymb_allowTextFont(s) || s->featureType == FEATURE_TYPE_DIMENSION) &&
        y.dimFontName[0] && !g.refused(y.dimFontName, u"font"))
        g.addf(u"dimension text font %s;\n", Wide(y.dimFontName).text);
    if (s->dimTextColourToggle)
        g.addf(u"dimension text color %s;\n", colourText(v, y.dimTextColour));
    if (s->dimTextWeightToggle)
        g.addf(u"dimension text weight %s;\n", weightText(v, y.dimTextWeight));
}

void cellBlock(Gen& g, TLLIB_SYMBOLOGYDIALOG* s, int P)
{
    ELEMENT_SYMBOLOGY& y = s->symbology;
    TChar v[BUF];
    if (s->cellLibraryToggle && !g.refused(y.cellLibrary, u"cell library"))
        g.addf(s->cellUsage == 4 ? u"tfset active celllib %s;\n" : u"rc=%s;\n", Wide(y.cellLibrary).text);
    if (s->cellNameToggle && !g.refused(y.cellName, u"cell name"))
    {
        if (featureKeyin_getActiveCellKeyin(v, s->cellUsage, placementMode(y), Wide(y.cellName)) == TLLIB_SUCCESS && v[0])
            g.addf(u"%s;\n", v);
        g.addf(u"Trelvamond draftcmd SelectCell Regex %d;\n", s->cellNameRegex);
    }
    if (s->cellScaleXToggle || s->cellScaleYToggle || s->cellScaleZToggle)
    {
        featureKeyin_getActiveCellScaleKeyin(v, s->cellUsage, y.cellScale, P, s->cellScaleXToggle != 0,
                                             s->cellScaleYToggle != 0, s->cellScaleZToggle != 0, 1.0);
        g.add(v);
    }
    if (!(s->chooseCellMode == 1 && s->chooseCellFromFile && s->cellSelectorFile[0] &&
          g.refused(s->cellSelectorFile, u"cell selector file")) &&
        featureKeyin_getChooseCellKeyin(v, s->chooseCellMode, s->chooseCellFromFile != 0, Wide(s->cellSelectorFile)) ==
            TLLIB_SUCCESS)
        g.addf(u"%s;\n", v);
    if (s->placeCellInteractiveToggle)
        g.addf(u"Trelvamond DraftCmd PlaceCell Interactive %d;\n", int(s->placeCellInteractive));
    bool rotated = (s->rotationXToggle && y.rotation[0] != 0.0) || (s->rotationYToggle && y.rotation[1] != 0.0);
    featureKeyin_getPlaceCellKeyin(v, s->cellUsage, placementMode(y), rotated, false);
    if (v[0])
        g.addf(u"%s;\n", v);
    if (s->placeCellOrigin != 0)
        g.addf(u"Trelvamond DraftCmd PlaceCell Origin %d;\n", s->placeCellOrigin);
}

void shapeBlock(Gen& g, TLLIB_SYMBOLOGYDIALOG* s, TChar* user)
{
    ELEMENT_SYMBOLOGY& y = s->symbology;
    TChar v[BUF];
    if (s->fillToggle)
    {
        g.addf(u"active fill %s;\n", y.filled ? u"on" : u"off");
        if (s->fillColourToggle && y.filled)
            g.addf(u"active fillcolor %s;\n", colourText(v, y.fillColour));
    }
    if (s->featureType == FEATURE_TYPE_HATCH)
    {
        if (s->hatchSpacingToggle)
        {
            if (y.hatchKind != 0)
                g.addf(u"pd=%.5lf,%.5lf;\n", y.hatchSpacing[0], y.hatchSpacing[1]);
            else
                g.addf(u"pd=%.5lf;\n", y.hatchSpacing[0]);
        }
        if (s->hatchAngleToggle)
        {
            if (y.hatchKind == 1)
                g.addf(u"pa=%.5lf,%.5lf;\n", y.hatchAngle[0], y.hatchAngle[1]);
            else
                g.addf(u"pa=%.5lf;\n", y.hatchAngle[0]);
        }
        if (s->patternCellToggle && !g.refused(y.patternCell, u"pattern cell"))
            g.addf(u"ap=%s;\n", Wide(y.patternCell).text);
        if (s->patternScaleToggle)
            g.addf(u"ps=%.5lf;\n", y.patternScale);
        int r = featureKeyin_getHatchToolKeyinFromDialog(v, s->hatchPlaceTool);
        placeTool(g, s, user, r, v);
    }
    else if (s->featureType == FEATURE_TYPE_SHAPE)
    {
        int r = featureKeyin_getShapeToolKeyinFromDialog(v, s->shapePlaceTool);
        placeTool(g, s, user, r, v);
    }
    else if (s->linearPlaceTool == 0 && !s->placeKeyin[0])
    {
        featureKeyin_getPlaceKeyinFromElementType(v, int(y.elmType));
        g.addf(u"%s;\n", v);
        user[0] = 0;
    }
    else
    {
        int r = featureKeyin_getLinearToolKeyinFromDialog(v, s->linearPlaceTool);
        placeTool(g, s, user, r, v);
    }
}

void textBlock(Gen& g, TLLIB_SYMBOLOGYDIALOG* s, TChar* user, int P)
{
    ELEMENT_SYMBOLOGY& y = s->symbology;
    TChar v[BUF];
    if (s->textStringToggle)
    {
        g.addf(u"Trelvamond draftcmd string regex %d;\n", s->textStringRegex);
        if (s->textStringCaseToggle)
            for (char* c = y.textString; *c; ++c)
            {
                if (s->textStringCase == 2 && *c >= 'a' && *c <= 'z')
                    *c = char(*c - 32);
                else if (s->textStringCase == 3 && *c >= 'A' && *c <= 'Z')
                    *c = char(*c + 32);
            }
        const TChar* word =
            s->textStringMatch ? u"Trelvamond draftcmd string match " : u"Trelvamond draftcmd string suggest ";
        if (std::strchr(y.textString, ';'))
            g.addf(u"\"%s%s\";\n", word, Wide(y.textString).text);
        else
            g.addf(u"%s%s;\n", word, Wide(y.textString).text);
    }
    if (s->textStringCaseToggle)
        g.addf(u"Trelvamond draftcmd string case %d;\n", s->textStringCase);
    if (s->textStringOrigin != 0)
        g.addf(u"Trelvamond draftcmd string origin %d;\n", s->textStringOrigin);
    if (s->textStringOffsetToggle)
        g.addf(u"Trelvamond draftcmd string offset %.*lf %.*lf;\n", P, s->textStringOffsetX, P, s->textStringOffsetY);
    if (s->normalisedAngleToggle)
        g.add(u"active angle FlipText;\n");
    if (s->textPlaceTool != 3)
    {
        int r = featureKeyin_getTextToolKeyinFromDialog(v, s->textPlaceTool);
        placeTool(g, s, user, r, v);
    }
    if (s->textFavouriteToggle && s->textFavourite[0] && !g.refused(s->textFavourite, u"text favourite"))
        g.addf(u"texteditor addfavorite %s;\n", Wide(s->textFavourite).text);
}

int decimalsP()
{
    int d = tlDgnFile_getNumDecPlaces();
    return (d > 3 ? d : 3) + 1;
}

// Cuts a text longer than limit after its last ";" that fits (with the
// newline that follows it when there is room).
void cutAtSemicolon(TChar* text, int limit)
{
    int n = int(len(text));
    if (n <= limit)
        return;
    int i = limit - 1;
    while (i >= 0 && text[i] != u';')
        --i;
    if (i < 0)
    {
        text[0] = 0;
        return;
    }
    if (i + 1 < limit && text[i + 1] == u'\n')
        text[i + 2] = 0;
    else
        text[i + 1] = 0;
}

int insertUser(TChar* text, int cap, const TChar* user, int position)
{
    if (!text || !user)
        return TLLIB_ERROR;
    std::u16string members;
    TChar k[WORK_SIZE];
    for (int pos = 0; (pos = nextKeyin(user, pos, k, WORK_SIZE - 1, true)) >= 0;)
        if (k[0])
        {
            members += k;
            members += u";\n";
        }
    if (members.empty())
        return TLLIB_ERROR;
    std::u16string generatedText(text);
    size_t at = generatedText.size();
    if (position == 0)
        at = 0;
    else if (position > 0)
    {
        // Before the generated key-in with index position.
        int index = 0;
        bool quoted = false;
        for (size_t i = 0; i < generatedText.size(); ++i)
        {
            if (generatedText[i] == u'"')
                quoted = !quoted;
            else if (generatedText[i] == u';' && !quoted && ++index == position)
            {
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
    if (int(result.size()) > cap - 1)
        result.resize(size_t(cap - 1));
    tlTChar_copyN(text, result.c_str(), cap - 1);
    cutAtSemicolon(text, cap == WORK_SIZE ? WORK_SIZE - 1 : FEATUREKEYIN_TEXT_LIMIT);
    return TLLIB_SUCCESS;
}
}  // namespace

int featureKeyin_insertUserKeyins(TChar* text, const TChar* userKeyins, int position)
{
    return insertUser(text, FEATUREKEYIN_TEXT_LIMIT + 1, userKeyins, position);
}

int featureKeyin_getDimKeyinsFromDialog(TChar* out, TLLIB_SYMBOLOGYDIALOG* settings, int decimals)
{
    if (!out || !settings)
        return TLLIB_ERROR;
    Gen g(out, FEATUREKEYIN_TEXT_LIMIT + 1);
    dimKeyins(g, settings, decimals);
    return g.status;
}

int featureKeyin_getTextKeyinsFromDialog(TChar* out, TLLIB_SYMBOLOGYDIALOG* settings, int decimals)
{
    if (!out || !settings)
        return TLLIB_ERROR;
    Gen g(out, FEATUREKEYIN_TEXT_LIMIT + 1);
    textKeyins(g, settings, decimals);
    return g.status;
}

int featureKeyin_getKeyinFromDialog(TLLIB_SYMBOLOGYDIALOG* settings, char* keyin)
{
    if (!settings || !keyin)
        return TLLIB_ERROR;
    TChar* work = static_cast<TChar*>(dlmSystem_mdlMalloc(sizeof(TChar) * 3 * WORK_SIZE));
    if (!work)
        return TLLIB_ERROR;
    TChar* text = work;                   // the new text
    TChar* old = work + WORK_SIZE;        // the old text, wide
    TChar* user = work + 2 * WORK_SIZE;   // the user's key-ins
    TLLIB_SYMBOLOGYDIALOG* s = settings;
    int type = s->featureType;
    bool closed = closedShapesLinear();

    // 1-2. The old text: the generated key-ins are dropped, the others kept.
    old[0] = 0;
    user[0] = 0;
    {
        char copy[FEATURE_KEYIN_SIZE];
        std::memcpy(copy, keyin, FEATURE_KEYIN_SIZE - 1);
        copy[FEATURE_KEYIN_SIZE - 1] = 0;
        tlTChar_frommbs(old, copy, FEATUREKEYIN_TEXT_LIMIT + 1);
    }
    Gen users(user, WORK_SIZE);
    TChar k[WORK_SIZE];
    for (int pos = 0; (pos = nextKeyin(old, pos, k, WORK_SIZE - 1, false)) >= 0;)
    {
        if (!k[0])
            continue;
        TChar copy[WORK_SIZE];
        tlTChar_strcpy(copy, k);
        const TChar* bare = unquoted(copy);
        bool drop = type == FEATURE_TYPE_ANY ? generated(bare, -1, closed) : generated(bare, type, closed);
        if (!drop)
        {
            users.add(k);
            users.add(u";\n");
        }
    }

    // 3. A placement key-in stored for a feature without a standard tool.
    if (s->placeKeyin[0] && toolIsNone(s))
    {
        char stored[sizeof(s->placeKeyin)];
        std::memcpy(stored, s->placeKeyin, sizeof(stored) - 1);
        stored[sizeof(stored) - 1] = 0;
        user[0] = 0;
        tlTChar_frommbs(user, stored, 1024);
    }

    // 4-6. The generated key-ins.
    text[0] = 0;
    Gen g(text, WORK_SIZE);
    int P = decimalsP();
    commonKeyins(g, s);
    TChar v[BUF];
    switch (type)
    {
        case FEATURE_TYPE_CELL: cellBlock(g, s, P); break;
        case FEATURE_TYPE_LINEAR:
        case FEATURE_TYPE_SHAPE:
        case FEATURE_TYPE_HATCH: shapeBlock(g, s, user); break;
        case FEATURE_TYPE_TEXT:
            textKeyins(g, s, P);
            textBlock(g, s, user, P);
            break;
        case FEATURE_TYPE_NOTE:
        {
            textKeyins(g, s, P);
            dimKeyins(g, s, P);
            int r = featureKeyin_getNoteToolKeyinFromDialog(v, s->notePlaceTool);
            placeTool(g, s, user, r, v);
            break;
        }
        case FEATURE_TYPE_SOLID:
        {
            int r = featureKeyin_getSolidToolKeyinFromDialog(v, s->solidPlaceTool);
            placeTool(g, s, user, r, v);
            break;
        }
        case FEATURE_TYPE_ELEMENT:
            if (!user[0])
                g.add(u"choose element;\n");
            break;
        case FEATURE_TYPE_DIMENSION:
        {
            dimKeyins(g, s, P);
            featureKeyin_getDimToolKeyinFromDialog(v, s->dimensionPlaceTool);
            if (v[0])
            {
                tlTChar_strcat(v, u";\n");
                placeTool(g, s, user, TLLIB_SUCCESS, v);
            }
            break;
        }
        default: break;  // separators and any-element features: the common key-ins only
    }

    // 7-8. The user's key-ins at their place; the whole cut and stored.
    insertUser(text, WORK_SIZE, user, s->keyinOrder);
    cutAtSemicolon(text, FEATUREKEYIN_TEXT_LIMIT);
    char narrow[FEATURE_KEYIN_SIZE];
    size_t n = tlTChar_tombs(narrow, text, FEATURE_KEYIN_SIZE);
    if (n == size_t(-1))
    {
        dlmSystem_mdlFree(work);
        return TLLIB_ERROR;
    }
    if (n >= size_t(FEATURE_KEYIN_SIZE))
    {
        // Longer in the code page than the field: cut after the last whole key-in.
        char* last = std::strrchr(narrow, ';');
        if (last)
            last[1] = 0;
        else
            narrow[0] = 0;
        size_t m = std::strlen(narrow);
        if (m + 1 < size_t(FEATURE_KEYIN_SIZE) && m > 0)
        {
            narrow[m] = '\n';
            narrow[m + 1] = 0;
        }
    }
    std::memcpy(keyin, narrow, std::strlen(narrow) + 1);
    dlmSystem_mdlFree(work);
    return g.status;
}

// ---- settings from key-in text ---------------------------------------------------------------

namespace
{
// True when k begins with w (case ignored); *v is the rest.
bool P(const TChar* k, const TChar* w, const TChar** v)
{
    if (!pre(k, w))
        return false;
    *v = k + len(w);
    return true;
}

void setPlacementMode(ELEMENT_SYMBOLOGY& y, int mode)
{
    y.elementFlags = (y.elementFlags & ~ELMSYMB_FLAG_PLACEMENT_MASK) | (mode == 1 ? 0x10u : mode == 2 ? 0x20u : 0u);
}

// A value written as a CSV cell (enclosed in double quotes, quotes doubled)
// without its quotes, into out (limit units).
void csvValue(TChar* out, const TChar* value, int limit)
{
    while (*value == u' ')
        ++value;
    if (*value != u'"')
    {
        tlTChar_copyN(out, value, limit);
        return;
    }
    int n = 0;
    for (const TChar* p = value + 1; *p && n < limit; ++p)
    {
        if (*p == u'"')
        {
            if (p[1] != u'"')
                break;
            ++p;
        }
        out[n++] = *p;
    }
    out[n] = 0;
}

void narrowTrimmed(char* out, size_t capacity, const TChar* value)
{
    while (*value == u' ' || *value == u'\t')
        ++value;
    TChar t[BUF];
    int n = tlTChar_copyN(t, value, BUF - 1);
    while (n > 0 && (t[n - 1] == u' ' || t[n - 1] == u'\t'))
        t[--n] = 0;
    std::memset(out, 0, capacity);
    tlTChar_tombs(out, t, capacity);
}

bool allDigits(const TChar* t)
{
    if (!*t)
        return false;
    for (; *t; ++t)
        if (*t < u'0' || *t > u'9')
            return false;
    return true;
}
}  // namespace

int featureKeyin_getDialogFromKeyin(TLLIB_SYMBOLOGYDIALOG* settings, const TChar* keyin, bool closedAsLinear,
                                    bool setMask, bool inferType, const TChar* replaceChars,
                                    const TChar* replacements)
{
    if (!settings || !keyin)
        return TLLIB_ERROR;
    TLLIB_SYMBOLOGYDIALOG* s = settings;
    ELEMENT_SYMBOLOGY& y = s->symbology;
    DgnModelRef* model = mdlModelRef_getActive();

    std::u16string textCopy(keyin, std::min(len(keyin), size_t(FEATUREKEYIN_TEXT_LIMIT)));
    const TChar* text = textCopy.c_str();
    std::u16string others;
    bool toolRead = false;

    // 1.
    if (inferType)
        s->featureType = -1;
    y.textFrame = 0;
    s->chooseCellMode = 0;

    auto infer = [&](int n) {
        if (inferType)
            s->featureType = n;
    };
    auto toList = [&](const TChar* raw) {
        if (!others.empty())
            others += u";";
        others += raw;
    };
    auto num = [&](const TChar* v) {
        return (replaceChars && replacements) ? tlTChar_atofExt(v, replaceChars, replacements) : tlTChar_atof(v);
    };
    auto lineStyleValue = [&](const TChar* v) {
        TChar cell[BUF];
        csvValue(cell, v, BUF - 1);
        std::memset(y.lineStyle, 0, sizeof(y.lineStyle));
        tlSymb_getStyleAsStringA(y.lineStyle, cell);
        // A by-level style names the level's own style in its by-level form.
        TChar wide[64];
        tlTChar_frommbs(wide, y.lineStyle, 64);
        if (comSymb_isByLevel(wide))
        {
            char byLevel[64] = {};
            if (tlLevel_getStyleByLevelName(byLevel, u"ByLevel", Wide(y.levelName), 64, model) == TLLIB_SUCCESS)
            {
                std::memset(y.lineStyle, 0, sizeof(y.lineStyle));
                std::strcpy(y.lineStyle, byLevel);
            }
        }
    };
    auto cellKeyin = [&](const TChar* v, int usage) {
        s->cellNameToggle = 1;
        narrowTrimmed(y.cellName, 512, v);
        s->cellUsage = usage;
        setPlacementMode(y, 1);
    };
    auto readFill = [&]() { infer(closedAsLinear ? FEATURE_TYPE_LINEAR : FEATURE_TYPE_SHAPE); };

    // 2.
    TChar raw[BUF];
    for (int pos = 0; (pos = nextKeyin(text, pos, raw, 511, true)) >= 0;)
    {
        if (!raw[0])
            continue;
        TChar copy[BUF];
        tlTChar_strcpy(copy, raw);
        const TChar* k = unquoted(copy);
        const TChar* v = nullptr;
        uint8_t code = 0, kind = 0;

        if (P(k, u"lv=", &v) || P(k, u"active level ", &v))
        {
            s->levelToggle = 1;
            tlSymb_getLevelAsString(y.levelName, v);
        }
        else if (P(k, u"co=", &v) || P(k, u"active color ", &v))
        {
            s->colourToggle = 1;
            tlSymb_getColourFromString(&y.colour, y.colourRgb, v);
        }
        else if (P(k, u"wt=", &v) || P(k, u"active weight ", &v))
        {
            s->weightToggle = 1;
            tlSymb_getWeightFromString(&y.weight, v);
        }
        else if (P(k, u"lc=", &v) || P(k, u"active style ", &v))
        {
            s->lineStyleToggle = 1;
            lineStyleValue(v);
        }
        else if (P(k, u"active class ", &v))
        {
            s->classToggle = 1;
            tlSymb_getClassFromString(&y.elementClass, v);
        }
        else if (P(k, u"active graphicgroup ", &v))
        {
            s->graphicGroupToggle = 1;
            y.graphicGroup = tlTChar_atoi(v);
        }
        else if (P(k, u"linestyle scale ", &v))
        {
            s->lineStyleScaleToggle = 1;
            y.lineStyleScale = num(v);
        }
        else if (P(k, u"lock useannotationscale o", &v))
        {
            s->annotationScaleLockToggle = 1;
            y.annotationScaleOn = eq(v, u"ff") ? 0 : 1;
        }
        else if (P(k, u"textstyle active ", &v) && v[0])
        {
            infer(FEATURE_TYPE_TEXT);
            s->textStyleToggle = 1;
            narrowTrimmed(y.textStyleName, 512, v);
        }
        else if (P(k, u"textstyle nostyle", &v))
        {
            infer(FEATURE_TYPE_TEXT);
            s->textStyleToggle = 1;
            std::memset(y.textStyleName, 0, sizeof(y.textStyleName));
            std::strcpy(y.textStyleName, "Style (none)");
        }
        else if (P(k, u"textstyle color ", &v))
        {
            s->textColourToggle = 1;
            tlSymb_getColourFromString(&y.textColour, nullptr, v);
            *featureKeyin_textColourDiffers(&y) = (s->colourToggle && y.textColour != y.colour) ? 1 : 0;
        }
        else if (P(k, u"dimstyle active ", &v) && v[0])
        {
            infer(FEATURE_TYPE_DIMENSION);
            std::memset(y.dimStyleName, 0, sizeof(y.dimStyleName));
            if (eq(v, u"none"))
                std::strcpy(y.dimStyleName, "Style (none)");
            else
            {
                s->dimStyleToggle = 1;
                narrowTrimmed(y.dimStyleName, 128, v);
            }
        }
        else if (P(k, u"dimstyle nostyle", &v))
        {
            infer(FEATURE_TYPE_DIMENSION);
            s->dimStyleToggle = 1;
            std::memset(y.dimStyleName, 0, sizeof(y.dimStyleName));
            std::strcpy(y.dimStyleName, "Style (none)");
        }
        else if (P(k, u"dimension annoscale ", &v))
        {
            infer(FEATURE_TYPE_DIMENSION);
            s->annotationScaleOverrideToggle = 1;
            if (eq(v, u"off"))
                y.annotationScaleOverrideOn = 0;
            else
            {
                y.annotationScaleOverrideOn = 1;
                y.annotationScaleOverride = num(v);
            }
        }
        else if (P(k, u"dimension color ", &v))
        {
            s->colourToggle = 1;
            tlSymb_getColourFromString(&y.colour, nullptr, v);
        }
        else if (P(k, u"dimension weight ", &v))
        {
            s->weightToggle = 1;
            tlSymb_getWeightFromString(&y.weight, v);
        }
        else if (P(k, u"dimension style ", &v))
        {
            s->lineStyleToggle = 1;
            lineStyleValue(v);
        }
        else if (P(k, u"dimension font ", &v) || P(k, u"dimension text font ", &v))
        {
            s->dimFontToggle = 1;
            TChar name[256] = {};
            if (allDigits(v))
                tlText_getFontNameFromNum(name, tlTChar_atoi(v), model);
            else
                tlTChar_copyN(name, v, 255);
            std::memset(y.dimFontName, 0, sizeof(y.dimFontName));
            tlTChar_tombs(y.dimFontName, name, sizeof(y.dimFontName));
        }
        else if (P(k, u"dimension level ", &v) || P(k, u"dimension setlevel ", &v) || P(k, u"ld=", &v))
        {
            s->levelToggle = 1;
            if (!eq(v, u"active"))
                tlSymb_getLevelAsString(y.levelName, v);
        }
        else if (P(k, u"dimension stackoffset ", &v))
            s->stackOffsetToggle = 1, y.stackOffset = num(v);
        else if (P(k, u"dimension text color ", &v))
            s->dimTextColourToggle = 1, tlSymb_getColourFromString(&y.dimTextColour, nullptr, v);
        else if (P(k, u"dimension text weight ", &v))
            s->dimTextWeightToggle = 1, tlSymb_getWeightFromString(&y.dimTextWeight, v);
        else if (P(k, u"dimension extension color ", &v))
            s->extensionColourToggle = 1, tlSymb_getColourFromString(&y.extensionColour, nullptr, v);
        else if (P(k, u"dimension extension weight ", &v))
            s->extensionWeightToggle = 1, tlSymb_getWeightFromString(&y.extensionWeight, v);
        else if (P(k, u"dimension extension style ", &v))
            s->extensionStyleToggle = 1, narrowTrimmed(y.extensionStyle, 64, v);
        else if (P(k, u"dimension extension offset ", &v))
            s->extensionOffsetToggle = 1, y.extensionOffset = num(v);
        else if (P(k, u"dimension extension on", &v) || P(k, u"dimension extension off", &v))
        {
            s->extensionLinesToggle = 1;
            size_t n = len(k);
            y.extensionLinesOn = (n >= 3 && eq(k + n - 3, u"off")) ? 0 : 1;
        }
        else if (P(k, u"dimension extension extent ", &v))
            s->extensionExtensionToggle = 1, y.extensionExtension = num(v);
        else if (P(k, u"dimension terminator orientterm ", &v))
            s->terminatorFitToggle = 1, y.terminatorFit = UInt32(tlTChar_atoi(v));
        else if (P(k, u"dimension terminator orienthead ", &v))
            s->arrowHeadToggle = 1, y.arrowHead = UInt32(tlTChar_atoi(v));
        else if (P(k, u"dimension terminator width ", &v))
            s->terminatorWidthToggle = 1, y.terminatorWidth = num(v);
        else if (P(k, u"dimension terminator height ", &v))
            s->terminatorHeightToggle = 1, y.terminatorHeight = num(v);
        else if (P(k, u"dimension terminator minleader ", &v))
            s->minimumLeaderToggle = 1, y.minimumLeader = num(v);
        else if (P(k, u"dimension terminator color ", &v))
            s->terminatorColourToggle = 1, tlSymb_getColourFromString(&y.terminatorColour, nullptr, v);
        else if (P(k, u"dimension terminator weight ", &v))
            s->terminatorWeightToggle = 1, tlSymb_getWeightFromString(&y.terminatorWeight, v);
        else if (P(k, u"dimension terminator style ", &v))
            s->terminatorStyleToggle = 1, narrowTrimmed(y.terminatorStyle, 64, v);
        else if (P(k, u"dimension symbol ", &v))
            featureKeyin_getDimSymbolDialogFromKeyin(s, k);
        else if (P(k, u"dimension text orient ", &v))
        {
            s->textOrientationToggle = 1;
            y.textOrientation = UInt32(tlTChar_atoi(v));
            if (y.textOrientation == 1)
            {
                y.textOrientation = 0;
                s->textLocationToggle = 1;
                y.textLocation = 1;
            }
        }
        else if (P(k, u"dimension text location ", &v))
            s->textLocationToggle = 1, y.textLocation = UInt32(tlTChar_atoi(v));
        else if (P(k, u"dimension text just ", &v) || P(k, u"dimension justification ", &v))
            s->dimJustificationToggle = 1, y.dimJustification = UInt32(featureKeyin_getDimTextJustDialogFromKeyin(v));
        else if (P(k, u"dimension text capsule ", &v))
        {
            s->textFrameToggle = 1;
            if (pre(v, u"on"))
                y.textFrame = 2;
        }
        else if (P(k, u"dimension text box ", &v))
        {
            s->textFrameToggle = 1;
            if (pre(v, u"on"))
                y.textFrame = 1;
        }
        else if (P(k, u"dimstyleset notes frame ", &v))
        {
            int frame = 0;
            if (comSymb_getMLTextFrameNumFromName(&frame, v) == TLLIB_SUCCESS)
            {
                s->notesTextFrameToggle = 1;
                y.notesTextFrame = UInt32(frame);
            }
        }
        else if (P(k, u"dimension text width ", &v))
            s->dimTextWidthToggle = 1, y.dimTextWidth = num(v);
        else if (P(k, u"dimension text textstyle ", &v))
        {
            s->textStyleToggle = 1;
            std::memset(y.textStyleName, 0, sizeof(y.textStyleName));
            if (comSymb_textStyleIsNone(v))
                std::strcpy(y.textStyleName, "Style (none)");
            else
                narrowTrimmed(y.textStyleName, 512, v);
        }
        else if (P(k, u"dimension text height ", &v))
            s->dimTextHeightToggle = 1, y.dimTextHeight = num(v);
        else if (P(k, u"dimension text margin ", &v))
            s->leftMarginToggle = 1, y.leftMargin = num(v);
        else if (P(k, u"dimension text verticalmargin ", &v))
            s->lowerMarginToggle = 1, y.lowerMargin = num(v);
        else if (featureKeyin_getDimToolDialogFromKeyin(&code, k) == TLLIB_SUCCESS)
        {
            infer(FEATURE_TYPE_DIMENSION);
            if (s->featureType == FEATURE_TYPE_DIMENSION)
                s->dimensionPlaceTool = code, toolRead = true;
            else
                toList(raw);
        }
        else if (featureKeyin_getSolidToolDialogFromKeyin(&code, k) == TLLIB_SUCCESS)
        {
            infer(FEATURE_TYPE_SOLID);
            if (s->featureType == FEATURE_TYPE_SOLID)
                s->solidPlaceTool = code, toolRead = true;
            else
                toList(raw);
        }
        else if (featureKeyin_getHatchToolDialogFromKeyin(&kind, &code, k) == TLLIB_SUCCESS)
        {
            infer(FEATURE_TYPE_HATCH);
            if (s->featureType == FEATURE_TYPE_HATCH)
                y.hatchKind = kind, s->hatchPlaceTool = code, toolRead = true;
            else
                toList(raw);
        }
        else if (featureKeyin_getLinearToolDialogFromKeyin(&code, k) == TLLIB_SUCCESS)
        {
            infer(FEATURE_TYPE_LINEAR);
            if (s->featureType == FEATURE_TYPE_LINEAR || s->featureType == FEATURE_TYPE_SHAPE)
                s->linearPlaceTool = code, toolRead = true;
            else
                toList(raw);
        }
        else if (featureKeyin_getShapeToolDialogFromKeyin(&code, k) == TLLIB_SUCCESS)
        {
            infer(FEATURE_TYPE_SHAPE);
            if (s->featureType == FEATURE_TYPE_LINEAR || s->featureType == FEATURE_TYPE_SHAPE)
                s->shapePlaceTool = code, toolRead = true;
            else
                toList(raw);
        }
        else if (featureKeyin_getNoteToolDialogFromKeyin(&code, k) == TLLIB_SUCCESS)
        {
            infer(FEATURE_TYPE_NOTE);
            if (s->featureType == FEATURE_TYPE_NOTE)
                s->notePlaceTool = code, toolRead = true;
            else
                toList(raw);
        }
        else if (P(k, u"ft=", &v) || P(k, u"active font ", &v))
        {
            infer(FEATURE_TYPE_TEXT);
            s->fontToggle = 1;
            std::memset(y.fontName, 0, sizeof(y.fontName));
            comSymb_getFontFromString(nullptr, y.fontName, v, model);
        }
        else if (P(k, u"tw=", &v) || P(k, u"active txwidth ", &v))
            infer(FEATURE_TYPE_TEXT), s->textWidthToggle = 1, y.textWidth = num(v);
        else if (P(k, u"th=", &v) || P(k, u"active txheight ", &v))
            infer(FEATURE_TYPE_TEXT), s->textHeightToggle = 1, y.textHeight = num(v);
        else if (P(k, u"tx=", &v) || P(k, u"active txsize ", &v))
        {
            infer(FEATURE_TYPE_TEXT);
            s->textWidthToggle = s->textHeightToggle = 1;
            y.textWidth = y.textHeight = num(v);
        }
        else if (P(k, u"lspace ", &v))
        {
            infer(FEATURE_TYPE_TEXT);
            s->lineSpacingToggle = 1;
            y.lineSpacingType = UInt32(comSymbName_getLineSpaceTypeFromName(v));
        }
        else if (P(k, u"ls=", &v) || P(k, u"active line space ", &v))
            infer(FEATURE_TYPE_TEXT), s->lineSpacingToggle = 1, y.lineSpacing = num(v);
        else if (P(k, u"slant=", &v))
            infer(FEATURE_TYPE_TEXT), s->slantToggle = 1, y.slant = num(v);
        else if (P(k, u"Trelvamond draftcmd string regex ", &v))
        {
            infer(FEATURE_TYPE_TEXT);
            int r = tlTChar_atoi(v);
            if (r >= 0 && r <= 5)
                s->textStringRegex = r;
        }
        else if (P(k, u"Trelvamond draftcmd string case ", &v))
        {
            infer(FEATURE_TYPE_TEXT);
            int c = tlTChar_atoi(v);
            if (c >= 0 && c <= 4)
                s->textStringCaseToggle = 1, s->textStringCase = c;
        }
        else if (P(k, u"Trelvamond draftcmd string match ", &v) || P(k, u"Trelvamond draftcmd string suggest ", &v))
        {
            infer(FEATURE_TYPE_TEXT);
            bool match = pre(k, u"Trelvamond draftcmd string match ");
            if (v[0])
            {
                s->textStringToggle = 1;
                s->textStringMatch = match ? 1 : 0;
                if (!match)
                    s->textStringRegex = 0;
                TChar value[BUF];
                csvValue(value, v, 255);
                std::memset(y.textString, 0, sizeof(y.textString));
                tlTChar_tombs(y.textString, value, sizeof(y.textString));
            }
        }
        else if (P(k, u"Trelvamond draftcmd string origin ", &v))
            s->textStringOrigin = tlTChar_atoi(v);
        else if (P(k, u"Trelvamond draftcmd string offset ", &v))
        {
            TChar a[17] = {}, b[17] = {};
            const TChar* p = v;
            while (*p == u' ')
                ++p;
            int n = 0;
            while (p[n] && p[n] != u' ')
                ++n;
            tlTChar_copyN(a, p, n < 16 ? n : 16);
            p += n;
            while (*p == u' ')
                ++p;
            n = 0;
            while (p[n] && p[n] != u' ')
                ++n;
            tlTChar_copyN(b, p, n < 16 ? n : 16);
            if (a[0] && b[0])
            {
                s->textStringOffsetX = num(a);
                s->textStringOffsetY = num(b);
                bool zero = tlMath_compareDoublesWithinUOR(s->textStringOffsetX, 0.0, model, 0.001, nullptr, false) &&
                            tlMath_compareDoublesWithinUOR(s->textStringOffsetY, 0.0, model, 0.001, nullptr, false);
                if (!zero)
                    s->textStringOffsetToggle = 1;
            }
        }
        else if (P(k, u"texteditor addfavorite ", &v))
        {
            std::memset(s->textFavourite, 0, sizeof(s->textFavourite));
            tlTChar_tombs(s->textFavourite, v, 255);
            s->textFavouriteToggle = s->textFavourite[0] ? 1 : 0;
        }
        else if (featureKeyin_getTextToolDialogFromKeyin(&code, k) == TLLIB_SUCCESS)
        {
            infer(FEATURE_TYPE_TEXT);
            if (s->featureType == FEATURE_TYPE_TEXT)
                s->textPlaceTool = code, toolRead = true;
            else
                toList(raw);
        }
        else if (P(k, u"ac=", &v) || P(k, u"ar=", &v) || P(k, u"active cell ", &v))
        {
            infer(FEATURE_TYPE_CELL);
            narrowTrimmed(y.cellName, 512, v);
            if (s->featureType == FEATURE_TYPE_CELL)
            {
                s->cellNameToggle = 1;
                s->cellUsage = 0;
                setPlacementMode(y, pre(k, u"ar=") ? 2 : 1);
            }
            else
                toList(raw);
        }
        else if (P(k, u"ap=", &v) || P(k, u"active pattern cell ", &v))
        {
            infer(FEATURE_TYPE_HATCH);
            if (s->featureType == FEATURE_TYPE_CELL)
                cellKeyin(v, 1);
            else if (s->featureType == FEATURE_TYPE_HATCH)
                s->patternCellToggle = 1, narrowTrimmed(y.patternCell, 256, v);
            else
                toList(raw);
        }
        else if (P(k, u"pa=", &v) || P(k, u"active pattern angle ", &v))
        {
            infer(FEATURE_TYPE_HATCH);
            if (s->featureType == FEATURE_TYPE_CELL)
                s->angleToggle = 1, y.rotation[2] = num(v), s->cellUsage = 1;
            else if (s->featureType == FEATURE_TYPE_HATCH)
            {
                s->hatchAngleToggle = 1;
                y.hatchAngle[0] = num(v);
                if (const TChar* comma = tlTChar_strchr(v, u','))
                    y.hatchAngle[1] = num(comma + 1);
            }
            else
                toList(raw);
        }
        else if (P(k, u"pd=", &v) || P(k, u"active pattern delta ", &v))
        {
            infer(FEATURE_TYPE_HATCH);
            if (s->featureType == FEATURE_TYPE_HATCH)
            {
                s->hatchSpacingToggle = 1;
                y.hatchSpacing[0] = num(v);
                if (const TChar* comma = tlTChar_strchr(v, u','))
                    y.hatchSpacing[1] = num(comma + 1);
            }
            else
                toList(raw);
        }
        else if (P(k, u"ps=", &v) || P(k, u"active pattern scale ", &v))
        {
            infer(FEATURE_TYPE_HATCH);
            if (s->featureType == FEATURE_TYPE_HATCH)
                s->patternScaleToggle = 1, y.patternScale = num(v);
            else
                toList(raw);
        }
        else if (P(k, u"pt=", &v) || P(k, u"active point ", &v) || P(k, u"lt=", &v) ||
                 P(k, u"active terminator ", &v) || P(k, u"tfset active ccell ", &v))
        {
            infer(FEATURE_TYPE_CELL);
            int usage = (pre(k, u"pt=") || pre(k, u"active point ")) ? 2 : pre(k, u"tfset") ? 4 : 3;
            if (s->featureType == FEATURE_TYPE_CELL)
                cellKeyin(v, usage);
            else
                toList(raw);
        }
        else if (P(k, u"Trelvamond DraftCmd PlaceCell Interactive ", &v))
        {
            if (eq(v, u"OFF"))
                s->placeCellInteractiveToggle = 0;
            else if (eq(v, u"ON"))
                s->placeCellInteractiveToggle = 1;
            else
                s->placeCellInteractiveToggle = 1, s->placeCellInteractive = uint8_t(tlTChar_atoi(v));
        }
        else if (P(k, u"Trelvamond DraftCmd PlaceCell Origin ", &v))
            s->placeCellOrigin = tlTChar_atoi(v);
        else if (P(k, u"aax=", &v))
            s->rotationXToggle = 1, y.rotation[0] = num(v);
        else if (P(k, u"aay=", &v))
            s->rotationYToggle = 1, y.rotation[1] = num(v);
        else if (P(k, u"active angle pt", &v))
            toList(raw);
        else if (P(k, u"aa=", &v))
            s->angleToggle = 1, y.rotation[2] = num(v);
        else if (P(k, u"active angle ", &v))
        {
            if (eq(v, u"fliptext"))
                s->normalisedAngleToggle = 1;
            else
                s->angleToggle = 1, y.rotation[2] = num(v);
        }
        else if (P(k, u"rc=", &v) || P(k, u"attach library ", &v) || P(k, u"tfset active celllib ", &v))
        {
            infer(FEATURE_TYPE_CELL);
            narrowTrimmed(y.cellLibrary, 256, v);
            if (s->featureType == FEATURE_TYPE_CELL)
                s->cellLibraryToggle = 1;
            else
                toList(raw);
        }
        else if (P(k, u"as=", &v) || P(k, u"ts=", &v) || P(k, u"active scale ", &v))
        {
            y.cellScale[0] = y.cellScale[1] = y.cellScale[2] = num(v);
            s->cellScaleXToggle = s->cellScaleYToggle = s->cellScaleZToggle = 1;
        }
        else if (P(k, u"xs=", &v) || P(k, u"active xscale ", &v))
            y.cellScale[0] = num(v), s->cellScaleXToggle = 1;
        else if (P(k, u"ys=", &v) || P(k, u"active yscale ", &v))
            y.cellScale[1] = num(v), s->cellScaleYToggle = 1;
        else if (P(k, u"zs=", &v) || P(k, u"active zscale ", &v))
            y.cellScale[2] = num(v), s->cellScaleZToggle = 1;
        else if (P(k, u"kts place cellwithtype", &v))
            s->cellUsage = 5;
        else if (contains(k, u"place cell"))
        {
            const TChar* p = len(k) > 11 ? k + 11 : k + len(k);
            if (pre(p, u"interactive "))
            {
                s->placeCellInteractiveToggle = 1;
                p += 12;
            }
            setPlacementMode(y, pre(p, u"absolute") ? 1 : pre(p, u"relative") ? 2 : 0);
        }
        else if (contains(k, u"tfplace compound cell"))
            setPlacementMode(y, 1), s->cellUsage = 4;
        else if (anyEq(k, {u"mdl keyin cellsel dialog cellsel", u"mdl load cellsel", u"mdl unload cellsel",
                           u"cellsel clear"}))
            s->chooseCellMode = 1;
        else if (P(k, u"mdl keyin cellsel cellsel file open ", &v) || P(k, u"cellsel file open ", &v))
        {
            s->chooseCellMode = 1;
            s->chooseCellFromFile = 1;
            narrowTrimmed(s->cellSelectorFile, 256, v);
        }
        else if (P(k, u"Trelvamond draftcmd SelectCell Regex ", &v))
            s->cellNameRegex = tlTChar_atoi(v);
        else if (eq(k, u"Trelvamond draftcmd selectcell dialog") || contains(k, u"Trelvamond draftcmd selectcell") ||
                 contains(k, u"orvalith draftcmd selectcell"))
            s->chooseCellMode = 2;
        else if (pre(k, u"Trelvamond DraftCmd PostPlace"))
        {
            if (featureKeyin_getPostPlaceDialogFromKeyin(k, &s->postPlaceMode, s->postPlaceText, 253,
                                                         &s->postPlaceOnReset) == TLLIB_SUCCESS)
                s->postPlaceToggle = 1;
        }
        else if (pre(k, u"Trelvamond DraftCmd OnReset"))
        {
            if (featureKeyin_getResetDialogFromKeyin(k, &s->resetMode, s->resetText, 253) == TLLIB_SUCCESS)
                s->resetToggle = 1;
        }
        else if (contains(k, u"show library"))
            s->chooseCellMode = 3;
        else if (eq(k, u"tfdialog compound cell"))
            s->chooseCellMode = 4;
        else if (eq(k, u"active fill on") || eq(k, u"active fill off"))
        {
            readFill();
            s->fillToggle = 1;
            y.filled = eq(k, u"active fill on") ? 1 : 0;
        }
        else if (P(k, u"active fillcolor", &v))
        {
            readFill();
            s->fillColourToggle = 1;
            tlSymb_getColourFromString(&y.fillColour, nullptr, v);
        }
        else
            toList(raw);
    }

    // 3. The type from the whole text.
    if (inferType)
    {
        int t = -1;
        if (anyContains(text, {u"place arc", u"place bspline", u"place composite", u"place curve", u"place lstring",
                               u"place line", u"place Line2Points", u"place parabola", u"place spiral",
                               u"place smartline", u"place point"}))
            t = 1;
        else if (anyContains(text, {u"place block", u"place circle", u"place ellipse", u"place polygon", u"place shape"}))
            t = closedAsLinear ? 1 : 2;
        else if (anyContains(text, {u"place cell", u"place point", u"pattern area", u"pattern line", u"show library",
                                    u"place terminator"}))
            t = 0;
        else if (anyContains(text, {u"place node", u"place text", u"place tags", u"place dialogtext",
                                    u"wordprocessor place"}))
            t = 3;
        else if (anyContains(text, {u"dimension element", u"dimension size", u"dimension ordinate", u"dimension angle",
                                    u"dimension radial", u"dimension centre", u"dimension diameter",
                                    u"dimension radius"}))
            t = 6;
        else if (contains(text, u"place hatch"))
            t = 8;
        else if (contains(text, u"place note"))
            t = 7;
        else if (anyContains(text, {u"place slab", u"place cone", u"place cylinder", u"place dome",
                                    u"place ellipticalconesolid", u"place ellipticalconesurface", u"place ellipsoid",
                                    u"place mesh", u"place polyhedron", u"place pyramid", u"place sphere",
                                    u"place surface", u"place torus", u"place wedge", u"terrainmodel import landxml"}))
            t = 9;
        else if (contains(text, u"choose element"))
            t = 4;
        if (t >= 0)
            s->featureType = t;
        else if (s->featureType == -1)
            s->featureType = FEATURE_TYPE_ELEMENT;
    }

    // 4. Key-ins that no setting stands for: the placement key-ins.
    if (!others.empty() && !toolRead)
    {
        std::u16string place = others;
        switch (s->featureType)
        {
            case FEATURE_TYPE_TEXT: s->textPlaceTool = 3; break;
            case FEATURE_TYPE_DIMENSION: s->dimensionPlaceTool = 0; break;
            case FEATURE_TYPE_LINEAR: s->linearPlaceTool = 0; break;
            case FEATURE_TYPE_SHAPE: s->shapePlaceTool = 0; break;
            case FEATURE_TYPE_SOLID: s->solidPlaceTool = 0; break;
            case FEATURE_TYPE_HATCH: s->hatchPlaceTool = 0; break;
            case FEATURE_TYPE_NOTE: s->notePlaceTool = 0; break;
            default: place.clear(); break;
        }
        if (!place.empty())
        {
            size_t nl = place.find(u'\n');
            if (nl != std::u16string::npos)
                place.resize(nl);
            while (!place.empty() && place.back() == u';')
                place.pop_back();
        }
        else
            place = others;
        std::memset(s->placeKeyin, 0, sizeof(s->placeKeyin));
        tlTChar_tombs(s->placeKeyin, place.c_str(), 512);
    }

    // 5-6.
    if (setMask)
        featureDefaults_setElmTypeMask(s, s->featureType, closedAsLinear);
    if (y.elmType == 0)
        y.elmType = UInt32(featureDefaults_getElmTypeFromFeatureType(s->featureType));
    return TLLIB_SUCCESS;
}
