// comSymb: comparing a feature's settings with an element's symbology.
#include "comSymb.h"

#include <cstddef>
#include <cstring>

#include "tlStringAsList.h"
#include "tlStringDynamic.h"
#include "tlStringMatch.h"
#include "tlTChar.h"

namespace
{
bool beginsOrEndsWith(const TChar* text, const TChar* word)
{
    if (!text)
        return false;
    size_t length = tlTChar_strlen(text);
    size_t wordLength = tlTChar_strlen(word);
    if (length < wordLength)
        return false;
    return tlStringMatch_cmpNoCaseN(text, word, wordLength) == 0 ||
           tlStringMatch_cmpNoCaseN(text + length - wordLength, word, wordLength) == 0;
}

struct Comparison
{
    TChar** mismatch;
    SYMBOLOGY_DIFFERENCES* differences;
    MATCH_SCORE* score;
    bool stopAtFirst;
    bool matched = true;

    // Records one test; false when the comparison is to end here.
    bool test(bool passed, size_t switchOffset, const TChar* what)
    {
        if (passed)
        {
            if (score)
            {
                score->passed += 1;
                score->points += 100;
            }
            return true;
        }
        matched = false;
        if (stopAtFirst)
            return false;
        if (score)
            score->failed += 1;
        if (differences && switchOffset >= FEATURE_TOGGLE_BLOCK_OFFSET &&
            switchOffset < FEATURE_TOGGLE_BLOCK_OFFSET + FEATURE_TOGGLE_BLOCK_SIZE)
            differences->flags[switchOffset - FEATURE_TOGGLE_BLOCK_OFFSET] = 1;
        if (mismatch)
            tlStringDynamic_listAppendV(mismatch, u"%s", what);
        return true;
    }
};

bool sameNarrowNoCase(const char* a, const char* b)
{
    return tlStringMatch_cmpNoCaseA(a, b) == 0;
}

bool levelInRange(const char* range, const char* level)
{
    TChar wideRange[256] = {};
    TChar wideLevel[1024] = {};
    tlTChar_frommbs(wideRange, range, 256);
    tlTChar_frommbs(wideLevel, level, 1024);
    return tlStringAsList_isMember(wideRange, wideLevel, u",;", u" ", true);
}
}  // namespace

bool comSymb_isByLevel(const TChar* text)
{
    return beginsOrEndsWith(text, u"ByLevel");
}

bool comSymb_isByCell(const TChar* text)
{
    return beginsOrEndsWith(text, u"ByCell");
}

bool comSymb_match(const TLLIB_SYMBOLOGYDIALOG* settings, const ELEMENT_SYMBOLOGY* symbology, double drawingScale,
                   double tolerance, double errorScale, const TChar* multiScaleList, TChar** mismatch,
                   bool useRanges, SYMBOLOGY_DIFFERENCES* differences, bool stopAtFirst, MATCH_SCORE* score,
                   DgnModelRef* model)
{
    if (!settings || !symbology)
        return false;
    bool maskEmpty = true;
    for (int i = 0; i < FEATURE_ELMTYPE_COUNT; ++i)
        if (settings->elmTypeMask[i])
            maskEmpty = false;
    if (!maskEmpty && (symbology->elmType >= UInt32(FEATURE_ELMTYPE_COUNT) || !settings->elmTypeMask[symbology->elmType]))
        return false;
    if (score)
        *score = MATCH_SCORE{};

    Comparison c{mismatch, differences, score, stopAtFirst};
    const ELEMENT_SYMBOLOGY& f = settings->symbology;
    if (settings->levelToggle)
    {
        bool ok = sameNarrowNoCase(f.levelName, symbology->levelName) ||
                  (useRanges && settings->levelRangeToggle && levelInRange(settings->levelRange, symbology->levelName));
        if (!c.test(ok, offsetof(TLLIB_SYMBOLOGYDIALOG, levelToggle), u"level"))
            return false;
    }
    if (settings->colourToggle &&
        !c.test(f.colour == symbology->colour, offsetof(TLLIB_SYMBOLOGYDIALOG, colourToggle), u"colour"))
        return false;
    if (settings->weightToggle &&
        !c.test(f.weight == symbology->weight, offsetof(TLLIB_SYMBOLOGYDIALOG, weightToggle), u"weight"))
        return false;
    if (settings->lineStyleToggle &&
        !c.test(sameNarrowNoCase(f.lineStyle, symbology->lineStyle), offsetof(TLLIB_SYMBOLOGYDIALOG, lineStyleToggle),
                u"line style"))
        return false;
    return c.matched;
}
