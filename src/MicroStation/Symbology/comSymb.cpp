// comSymb: comparing a feature's settings with an element's symbology.
#include "comSymb.h"
#include "tlConv.h"
#include "tlFile.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "comSymbMatch.h"
#include "comSymbMatchCell.h"
#include "comSymbMatchDim.h"
#include "comSymbMatchTags.h"
#include "comSymbMatchText.h"
#include "dialog.h"
#include "errorMsg.h"
#include "feature.h"
#include "mainSettings.h"
#include "mdlCnv.h"
#include "mdlElement.h"
#include "mdlInput.h"
#include "mdlLevelAccess.h"
#include "mdlLevelIterator.h"
#include "mdlLinkage.h"
#include "mdlModelRef.h"
#include "mdlTag.h"
#include "msDialog.h"
#include "msListModel.h"
#include "msValueDescr.h"
#include "tagValuesText.h"
#include "tlCell.h"
#include "tlConfig.h"
#include "tlDgnFile.h"
#include "tlDialogMsgBox.h"
#include "tlElm.h"
#include "tlFile.h"
#include "tlLevel.h"
#include "tlLineStyle.h"
#include "tlMath.h"
#include "tlMisc.h"
#include "tlString.h"
#include "tlStringAsList.h"
#include "tlStringDynamic.h"
#include "tlStringMatch.h"
#include "tlStringToken.h"
#include "tlSymb.h"
#include "tlTChar.h"
#include "tlText.h"

// Writes the line-style text as narrow characters. ByLevel text is resolved through the level to
// the style it carries, ByCell becomes the plain word, and other text is copied. When the level or
// its style name can't be found, the buffer still gets "ByLevel" and the error status is returned,
// so the text is usable either way. Only null arguments leave the buffer untouched.
int comSymb_getStyleAsMSString(char* out, const TChar* styleText, int levelId, DgnModelRef* model)
{
    if (!out || !styleText)
        return TLLIB_ERROR;
    TChar text[COMSYMB_STYLE_TEXT_SIZE] = {};
    int status = TLLIB_SUCCESS;
    if (comSymb_isByLevel(styleText)) {
        tlTChar_strcpy(text, u"ByLevel");
        DgnModelRef* owner = nullptr;
        Int32 style = 0;
        TChar name[TLLINESTYLE_NAME_SIZE + 1] = {};
        // The level may live in another file than the model, so the file that owns it is found
        // first and the style number is read from that owner.
        status = tlLevel_getModelRefFromLevelId(static_cast<UInt32>(levelId), model, &owner, false, true);
        if (status == TLLIB_SUCCESS)
            status = mdlLevel_getElementStyle(&style, owner, static_cast<LevelId>(levelId)) == SUCCESS ? TLLIB_SUCCESS
                                                                                                       : TLLIB_ERROR;
        if (status == TLLIB_SUCCESS) {
            // A style the model does not name may be one of the file that
            // holds the level (a level library's).
            status = tlLineStyle_getNameFromNumber(name, style, model);
            if (status != TLLIB_SUCCESS && owner != model)
                status = tlLineStyle_getNameFromNumber(name, style, owner);
        }
        // Styles 0 to 7 put the name in parentheses, and others put it before two spaces. With the
        // name "3" for style 3 the text is "(3) ByLevel"; a style numbered outside that range and
        // named "Fence" gives "Fence  ByLevel".
        if (status == TLLIB_SUCCESS)
            tlTChar_snprintf(text, COMSYMB_STYLE_TEXT_SIZE - 1,
                             style >= 0 && style <= 7 ? u"(%s) ByLevel" : u"%s  ByLevel", name);
    } else if (comSymb_isByCell(styleText))
        tlTChar_strcpy(text, u"ByCell");
    else
        tlString_copyN(text, styleText, COMSYMB_STYLE_TEXT_SIZE - 1);
    out[0] = 0;
    // The caller's buffer holds COMSYMB_STYLE_TEXT_SIZE bytes: a longer text
    // is cut at a whole character.
    tlConv_toNarrowN(out, COMSYMB_STYLE_TEXT_SIZE, text);
    return status;
}

// ==== comparing a feature with an element ============================================
namespace {
// ByLevel and ByCell are the two highest 32-bit values and stand for no colour of their own. The
// colour checks therefore keep them apart from both table indexes and true colours.
constexpr UInt32 COLOUR_BYLEVEL = 0xFFFFFFFFu;
constexpr UInt32 COLOUR_BYCELL = 0xFFFFFFFEu;
// Largest difference in degrees at which two angles still count as equal; the limit itself passes.
constexpr double ANGLE_TOLERANCE = 0.25;
// Longest tag or tag-set name in characters; token buffers need one more for the terminator.
constexpr int TAG_NAME_LIMIT = 32;

// Values 0 to 255 are colour table indexes and the top two are ByLevel and ByCell, so 255 and
// 0xFFFFFFFE give false while 256 and 0xFFFFFFFD give true.
bool isTrueColour(UInt32 colour) { return colour >= 256 && colour <= 0xFFFFFFFDu; }

std::u16string colourName(UInt32 colour)
{
    TChar text[64] = {};
    tlSymb_getColourAsString(text, colour);
    return text;
}

std::u16string weightName(UInt32 weight)
{
    TChar text[64] = {};
    tlSymb_getWeightAsString(text, weight);
    return text;
}

// The colour, weight and line-style name of a level, for the ByLevel
// similarities; 0 and empty when the level is not found.
struct LevelSymbology
{
    UInt32 colour = 0;
    UInt32 weight = 0;
    std::u16string style;
};
// Finds the level by name and reads its symbology from the file that owns it, or from the model
// when no owner is reported. An empty or unknown name gives the zero record. A style number
// without a name leaves only the style empty; colour and weight are kept.
LevelSymbology levelSymbology(const char* levelName, DgnModelRef* model)
{
    LevelSymbology level;
    UInt32 id = 0;
    DgnModelRef* owner = nullptr;
    std::u16string name = tlConv_fromNarrow(levelName);
    if (name.empty() || tlLevel_getIdFromNameExt(&id, name.c_str(), model, &owner, true, true) != TLLIB_SUCCESS)
        return level;
    Int32 style = 0;
    // A fresh record is returned on failure so that values the call may have written halfway don't
    // reach the similarity scores.
    if (mdlLevel_getSymbology(&level.colour, &style, &level.weight, owner ? owner : model, LevelId(id)) != SUCCESS)
        return LevelSymbology();
    TChar styleName[TLLINESTYLE_NAME_SIZE + 1] = {};
    if (tlLineStyle_getNameFromNumber(styleName, style, owner ? owner : model) == TLLIB_SUCCESS)
        level.style = styleName;
    return level;
}

// Reads "set,tag,..." or "set,..." tokens at ",", the double quote as quote.
std::vector<std::u16string> tagTokens(const char* list)
{
    std::vector<std::u16string> out;
    std::u16string text = tlConv_fromNarrow(list);
    TChar member[TAG_NAME_LIMIT + 1];
    // The tokenizer returns how many characters it consumed, which moves the pointer on; 0 ends
    // the loop. A list "A,x,B,y" gives four entries, which the caller pairs up itself.
    for (const TChar* p = text.c_str();
         int n = tlStringToken_getTTokenExtN(member, p, u" ", u" ", nullptr, u",", nullptr, u"\"", TAG_NAME_LIMIT);
         p += n)
        out.push_back(member);
    return out;
}

// One comparison of a feature with an element. Each check returns true to go on and false to stop,
// which is not the same as matched or failed: a mismatch is recorded in the test, and false comes
// back only when the comparison is to end there. The members are references, so the settings, the
// element's symbology and the test must outlive this object. It is filled by position, so the
// order of the members up to the test must stay.
struct Match
{
    const TLLIB_SYMBOLOGYDIALOG& feature;
    const ELEMENT_SYMBOLOGY& f;
    const ELEMENT_SYMBOLOGY& e;
    double drawingScale, tolerance, errorScale;
    const TChar* multiScaleList;
    bool useRanges;
    DgnModelRef* model;
    COMSYMBMATCH_TEST& test;
    const CONFIG_SETTINGS& settings = gSettings.config;
    LevelSymbology featureLevel, elementLevel;
    bool noteText = false;
    bool symbologyOfCell = false;  // a graphic cell compared by a cell or any-element feature

    std::u16string range(const char* text) const { return tlConv_fromNarrow(text); }
    // Records a pass and returns true, so a check can end with it. 100 points stand for an exact
    // match; the checks give 99 when a range or an equivalent value matched instead.
    bool passed(int weight = 0, int points = 100)
    {
        test.pass(weight, points);
        return true;
    }

    // Names are compared without regard to case and an exact match wins before the range is tried,
    // so the range can only add matches. The range counts only when both the caller and the
    // feature allow it.
    bool level()
    {
        if (!feature.levelToggle)
            return true;
        int weight = comSymbMatch_weight(settings.weightLevelName);
        if (tlStringMatch_cmpNoCaseA(f.levelName, e.levelName) == 0)
            return passed(weight);
        if (useRanges && feature.levelRangeToggle &&
            comSymb_matchLevelInRangeString(range(feature.levelRange).c_str(), tlConv_fromNarrow(e.levelName).c_str(),
                                            model))
            return passed(weight, 99);
        return test.fail(
            COMSYMBMATCH_FLAG(levelToggle), weight,
            [&] { return comSymbMatch_getStringScoreA(f.levelName, e.levelName, false); }, u"level (%s)",
            tlConv_fromNarrow(f.levelName).c_str());
    }

    // Index colours and true colours follow different rules. Two equal indexes pass fully.
    // Different indexes pass with 99 points when their RGB values agree and the setting permits
    // it, or when the feature's range holds the element's colour. If either colour is a true
    // colour, the RGB bytes decide and the range isn't consulted.
    bool colour()
    {
        if (!feature.colourToggle || symbologyOfCell)
            return true;
        const UInt32 fc = f.colour, ec = e.colour;
        // Only three bytes are compared: red, green and blue.
        const bool sameRgb = std::memcmp(f.colourRgb, e.colourRgb, 3) == 0;
        const int weight = comSymbMatch_weight(settings.weightColour);
        if (!isTrueColour(fc) && !isTrueColour(ec)) {
            if (fc == ec)
                return passed(weight);
            // ByLevel and ByCell are kept out of the RGB comparison, so between indexes an RGB
            // match needs two real table entries. With the setting on, indexes 3 and 7 that show
            // the same RGB pass with 99 points.
            bool matched = settings.bCheckRgbColourMatch && sameRgb && fc != COLOUR_BYLEVEL && fc != COLOUR_BYCELL &&
                           ec != COLOUR_BYLEVEL && ec != COLOUR_BYCELL;
            // With a colour range switched on, the range alone decides and replaces the RGB result
            // above.
            if (useRanges && feature.colourRangeToggle)
                matched = comSymb_matchColourInRangeString(range(feature.colourRange).c_str(), ec);
            if (matched)
                return passed(weight, 99);
        } else if (sameRgb && ((isTrueColour(fc) && isTrueColour(ec)) || settings.bCheckRgbColourMatch))
            return passed(weight);
        return test.fail(
            COMSYMBMATCH_FLAG(colourToggle), weight,
            [&] { return comSymbMatch_getColourScore(fc, ec, featureLevel.colour, elementLevel.colour, true); },
            u"%s (%s)", u"colour", colourName(fc).c_str());
    }

    // Applies only to the text elements of a note feature, whose colour is held in the feature's
    // text colour. The element's own colour is compared with it, and the feature's general colour
    // range serves here as well.
    bool noteTextColour()
    {
        if (!noteText || !feature.dimTextColourToggle)
            return true;
        const int weight = comSymbMatch_weight(settings.weightColour);
        if (e.colour == f.dimTextColour)
            return passed(weight);
        if (useRanges && feature.colourRangeToggle &&
            comSymb_matchColourInRangeString(range(feature.colourRange).c_str(), e.colour))
            return passed(weight, 99);
        return test.fail(
            COMSYMBMATCH_FLAG(dimTextColourToggle), weight,
            [&] {
                return comSymbMatch_getColourScore(f.dimTextColour, e.colour, featureLevel.colour, elementLevel.colour,
                                                   true);
            },
            u"text colour (%s)", colourName(f.dimTextColour).c_str());
    }

    bool weight()
    {
        const bool noteWeight = noteText && feature.dimTextWeightToggle;
        if (!noteWeight && (!feature.weightToggle || symbologyOfCell))
            return true;
        // For the text of a note, the expected weight is the feature's text weight, and a failure
        // is then flagged and worded as text weight.
        const UInt32 expected = noteText ? f.dimTextWeight : f.weight;
        const int w = comSymbMatch_weight(settings.weightWeight);
        if (e.weight == expected)
            return passed(w);
        if (useRanges && feature.weightRangeToggle &&
            comSymb_matchWeightInRangeString(range(feature.weightRange).c_str(), e.weight))
            return passed(w, 99);
        // ByLevel weights can only be scored through the weights of the two levels, which is why
        // both are handed over; they are 0 when no score was asked for.
        auto similarity = [&] {
            return comSymbMatch_getWeightScore(expected, e.weight, featureLevel.weight, elementLevel.weight);
        };
        if (noteText)
            return test.fail(COMSYMBMATCH_FLAG(dimTextWeightToggle), w, similarity, u"text weight (%s)",
                             weightName(f.dimTextWeight).c_str());
        return test.fail(COMSYMBMATCH_FLAG(weightToggle), w, similarity, u"%s (%s)", u"weight",
                         weightName(f.weight).c_str());
    }

    // Compares the style names first and the scale second. The scale is still examined after a
    // name mismatch unless the comparison stops at the first failure, so both differences can be
    // listed in one run.
    bool style()
    {
        if (!feature.lineStyleToggle || symbologyOfCell)
            return true;
        const std::u16string fs = tlConv_fromNarrow(f.lineStyle), es = tlConv_fromNarrow(e.lineStyle);
        const int w = comSymbMatch_weight(settings.weightStyle);
        if (comSymbMatch_matchStyles(es.c_str(), fs.c_str()))
            test.pass(w);
        else if (useRanges && feature.lineStyleRangeToggle &&
                 comSymb_matchStyleInRangeString(range(feature.lineStyleRange).c_str(), es.c_str()))
            test.pass(w, 99);
        else if (!test.fail(
                     COMSYMBMATCH_FLAG(lineStyleToggle), w,
                     [&] {
                         return comSymbMatch_getLineStyleScore(fs.c_str(), es.c_str(), featureLevel.style.c_str(),
                                                               elementLevel.style.c_str());
                     },
                     u"%s (%s)", u"style", fs.c_str()))
            return false;
        return styleScale();
    }

    // The scale matters only for custom line styles; an element with another style skips the
    // comparison. It runs after the name check and carries weight 0.
    bool styleScale()
    {
        if (!feature.lineStyleScaleToggle)
            return passed();
        if (!tlSymb_isCustomLineStyle(e.lineStyle))
            return true;
        const bool byScale = f.lineStyleScaleByScale != 0;
        int similarity = 0;
        // When the scale follows the drawing scale, the feature's value is compared with the
        // drawing scale and the list of further scales in play. Otherwise the factor is 1.0 and no
        // list is given, so the plain values are compared.
        bool matched = comSymb_matchTwoDoublesInRangeWithMultiScale(
            e.lineStyleScale, f.lineStyleScale, nullptr, byScale ? drawingScale : 1.0,
            byScale ? multiScaleList : nullptr, tolerance, errorScale, nullptr, false, &similarity, model);
        // Scales 0 and 1 are treated as the same in either direction, because an element or
        // feature without a stored scale holds 0 where another holds 1.
        if (matched || (e.lineStyleScale == 1.0 && f.lineStyleScale == 0.0) ||
            (e.lineStyleScale == 0.0 && f.lineStyleScale == 1.0))
            return passed(0, 99);
        double uors = tlDgnFile_getUors();
        // The decimals shown follow the units per master unit: 10000 gives four. A value of zero
        // or less gives none, which also keeps the logarithm away from invalid input.
        int precision = uors > 0.0 ? int(std::log10(uors)) : 0;
        return test.fail(
            COMSYMBMATCH_FLAG(lineStyleScaleToggle), 0, [&] { return similarity; }, u"linestyle scale (%.*f)",
            precision, e.lineStyleScale);
    }

    // Runs the model name, class, size, graphic group and user data checks in that order. Each one
    // is skipped when its switch is off, and the user data check ends the sequence.
    bool properties()
    {
        if (feature.modelNameToggle) {
            std::u16string list = tlConv_fromNarrow(f.modelName), name = tlConv_fromNarrow(e.modelName);
            if (tlDgnFile_isFileNameModelNameInList(name.c_str(), list.c_str(), TLSTRING_WILDCARD_LEVEL_EXTENDED))
                test.pass();
            else if (!test.fail(
                         COMSYMBMATCH_FLAG(modelNameToggle), 0,
                         [&] { return comSymbMatch_getStringScore(list.c_str(), name.c_str(), true); },
                         u"Not in design/model '%s'", list.c_str()))
                return false;
        }
        if (feature.classToggle) {
            TChar name[64] = {};
            tlSymb_getClassAsString(name, int(f.elmClass));
            if (e.elmClass == f.elmClass)
                test.pass();
            else if (!test.fail(COMSYMBMATCH_FLAG(classToggle), 0, comSymbMatch_noSimilarity, u"class (%s)",
                                static_cast<const TChar*>(name)))
                return false;
        }
        // Only an upper limit is tested, and a value equal to it passes. The same switch covers
        // two measures, kilobytes or number of components, and the message uses the unit chosen.
        if (feature.sizeLimitToggle) {
            const bool kb = feature.sizeLimitIsMemory != 0;
            const double value = kb ? e.elementSizeKb : e.componentCount;
            const double maximum = kb ? f.elementSizeKb : f.componentCount;
            if (value <= maximum)
                test.pass();
            else if (!test.fail(
                         COMSYMBMATCH_FLAG(sizeLimitToggle), 0,
                         [&] { return comSymbMatch_getDoubleScore(maximum, value); },
                         kb ? u"Element over maximum size (%.0lf / %.0lf kB)"
                            : u"Element over maximum size (%.0lf / %.0lf components)",
                         value, maximum))
                return false;
        }
        if (feature.graphicGroupToggle) {
            if (e.graphicGroup == f.graphicGroup)
                test.pass();
            else if (!test.fail(
                         COMSYMBMATCH_FLAG(graphicGroupToggle), 0,
                         [&] {
                             return comSymbMatch_getUIntScore(UInt32(f.graphicGroup), UInt32(e.graphicGroup), 65536);
                         },
                         u"Gfx Group (%d)", int(f.graphicGroup)))
                return false;
        }
        return userData();
    }

    // Compares the signature and then, when switched on, the contents. A signature mismatch
    // doesn't prevent the content comparison unless the test stops at the first failure. A
    // signature of 0 on the element means that it carries no such data, and gets a message of its
    // own.
    bool userData()
    {
        if (!feature.userDataToggle)
            return true;
        if (e.userDataSignature == f.userDataSignature)
            test.pass();
        else if (!(e.userDataSignature == 0
                       ? test.fail(COMSYMBMATCH_FLAG(userDataToggle), 0, comSymbMatch_noSimilarity, u"No Attribute Set")
                       : test.fail(COMSYMBMATCH_FLAG(userDataToggle), 0, comSymbMatch_noSimilarity, u"Attribute (%d)",
                                   int(f.userDataSignature))))
            return false;
        if (!feature.userDataContentToggle)
            return true;
        // The mode is the feature's own embedded one, never the body's owner type.
        const UInt32 featureLength = std::min<UInt32>(f.userDataLength, sizeof(f.userData));
        // The stored lengths are limited to the buffers, so a larger length can't make the
        // comparison read past them.
        const UInt32 elementLength = std::min<UInt32>(e.userDataLength, sizeof(e.userData));
        if (comSymb_matchUserDataContents(f.userData, featureLength, e.userData, elementLength, f.userDataMatchMode,
                                          test.differences))
            return passed();
        // The content comparison writes its own difference text, so the failure is recorded by
        // hand here. Calling the usual fail would need a second message for the same mismatch.
        test.result = false;
        test.setFlag(COMSYMBMATCH_FLAG(userDataContentToggle));
        if (test.stopAtFirst)
            return false;
        test.countFailure(0, 0);
        return true;
    }

    // Tag checks run from the cheapest to the most detailed, and a false from one skips the rest.
    // They need the setting for attached tags, and elements marked as parts of a complex element
    // are passed over.
    bool tags()
    {
        Elm_hdr header;
        // The header is kept as raw bytes, so it is copied into a real header before use instead
        // of being read through a cast pointer.
        std::memcpy(&header, e.elmHeader, sizeof(header));
        if (!settings.bCheckAttachedTags || tlElm_getComplexFlagFromElmHdr(&header))
            return true;
        return tagCount() && tagSets() && requiredTags() && tagSymbology() && tagValues();
    }

    bool tagCount()
    {
        if (!feature.tagCountToggle)
            return true;
        // The counts are stored as floating point and rounded to whole numbers first, so the
        // operator compares integers. The element's count is the left operand and the feature's
        // the right, which matters for greater and less.
        const int elementCount = int(mdlCnv_roundDoubleToULong(e.tagCount));
        const int featureCount = int(mdlCnv_roundDoubleToULong(f.tagCount));
        if (tlMath_matchIntByOperator(elementCount, TLMATH_LOGIC_Operator(f.tagCountOperator), featureCount))
            return passed();
        return test.fail(
            COMSYMBMATCH_FLAG(tagCountToggle), 0,
            [&] { return comSymbMatch_getUIntScore(UInt32(featureCount), UInt32(elementCount), 256); },
            u"attached tag sets (%d)", featureCount);
    }

    // Every set on the element must be in the feature's list; the reverse isn't asked here. With
    // the element holding "A,B" and the feature "A,C", B fails and the missing C goes unnoticed.
    // The first unlisted set ends the check, so one failure is reported at most. An element
    // without sets passes.
    bool tagSets()
    {
        if (!feature.tagSetsToggle)
            return true;
        // As large as the whole list, so even a list of one single name fits.
        char member[sizeof(e.tagSets)];
        for (int i = 0; tlStringAsList_getEntryTokenA(member, e.tagSets, ",", "\"", i) == TLLIB_SUCCESS; ++i) {
            if (!member[0] || tlStringAsList_isMemberAExt(f.tagSets, member, ",", nullptr, "\"", false))
                continue;
            std::u16string name = tlConv_fromNarrow(member);
            return test.fail(
                COMSYMBMATCH_FLAG(tagSetsToggle), 0,
                [&] {
                    return comSymbMatch_getBestListScore(tlConv_fromNarrow(f.tagSets).c_str(), name.c_str(), true, u"`",
                                                         u"\"");
                },
                u"tag set (%s)", name.c_str());
        }
        return passed();
    }

    // Looks for a tag that the feature requires and the element lacks. "<NONE>" requires nothing,
    // "<ALL>" requires each tag defined in the feature's tag sets, and other text is a list of set
    // and tag names in turn.
    bool requiredTags()
    {
        if (!feature.tagDefinitionsToggle)
            return true;
        std::u16string definitions = tlConv_fromNarrow(f.tagDefinitions);
        if (definitions == u"<NONE>")
            return passed();
        const std::u16string elementSets = tlConv_fromNarrow(e.tagSets),
                             elementTags = tlConv_fromNarrow(e.tagDefinitions);
        // A tag counts as present only when its set and name are found together in the element's
        // lists; a negative index means absent.
        auto present = [&](const std::u16string& set, const std::u16string& tag) {
            return tagValues_getTagIndex(set.c_str(), tag.c_str(), elementSets.c_str(), elementTags.c_str(), model) >=
                   0;
        };
        std::u16string missingSet, missingTag;
        int found = 0, defined = 0;
        const bool all = definitions == u"<ALL>";
        if (all)
            for (const std::u16string& set : tagTokens(f.tagSets)) {
                DgnTagDefinition* defs = nullptr;
                int count = 0;
                // A set whose definition can't be read is skipped and adds nothing to the totals,
                // so it can't cause a failure here.
                if (mdlTag_getSetDef(&defs, &count, set.c_str(), model) != SUCCESS)
                    continue;
                defined += count;
                for (int i = 0; i < count; ++i) {
                    std::u16string tag(defs[i].name);
                    if (!present(set, tag)) {
                        missingSet = set;
                        missingTag = tag;
                        // Leaves only the current set. The remaining sets are still counted for
                        // the score, and if another lacks a tag too, that later one is the one
                        // named in the message.
                        break;
                    }
                    ++found;
                }
                // The definitions were allocated by the read above and must be released for each
                // set, also after the inner loop ended early.
                mdlTag_freeSetDef(&defs);
            }
        else {
            std::vector<std::u16string> pairs = tagTokens(f.tagDefinitions);
            // Names are taken two at a time, so a last name without a partner is ignored.
            for (size_t i = 0; i + 1 < pairs.size(); i += 2)
                if (!present(pairs[i], pairs[i + 1])) {
                    missingSet = pairs[i];
                    missingTag = pairs[i + 1];
                    break;
                }
        }
        if (missingTag.empty() && missingSet.empty())
            return passed();
        return test.fail(
            COMSYMBMATCH_FLAG(tagDefinitionsToggle), 0,
            [&] {
                // The score is the share of required tags found, held at 99 so that a failure
                // never looks perfect. Counting in a set stops at its first missing tag: four tags
                // with the second missing give 1 of 4, a score of 25.
                if (all)
                    return defined > 0 ? std::min(99, found * 100 / defined) : 0;
                return comSymbMatch_getBestListScore(definitions.c_str(), missingTag.c_str(), true, u"`", u"\"");
            },
            u"required tag missing (%s.%s)", missingSet.c_str(), missingTag.c_str());
    }

    // Does nothing when the element has no tags or no tag symbology. Otherwise the tags' symbology
    // is compared with the feature named for tags, and after that the tags must also agree with
    // one another.
    bool tagSymbology()
    {
        if (!feature.tagSymbologyToggle || e.tagCount < 1.0 || !e.tagSymbology[0])
            return true;
        if (!comSymbMatch_tagSymbology(tlConv_fromNarrow(f.tagFeature).c_str(),
                                       tlConv_fromNarrow(e.tagSymbology).c_str(), test.differences, drawingScale,
                                       tolerance, errorScale, multiScaleList, useRanges, test.score, model)) {
            // The comparison just made has already added its differences and score, so only the
            // result and the flag are set here.
            test.result = false;
            test.setFlag(COMSYMBMATCH_FLAG(tagSymbologyToggle));
            return !test.stopAtFirst;
        }
        // An index of 0 or more marks a tag whose symbology differs from the others. That fails
        // even when the symbology compared above matched, because one text can't describe them
        // all.
        if (e.tagMismatchIndex >= 0) {
            test.result = false;
            test.setFlag(COMSYMBMATCH_FLAG(tagSymbologyToggle));
            if (test.stopAtFirst)
                return false;
            test.appendDifference(u"tag symbology: (%s)", u"Multiple tag symbologies defined");
            if (test.score)
                test.score->failed += 1;
            return true;
        }
        return passed();
    }

    // Compares the values of the attached tags. The called comparison adds its own differences and
    // score, so a failure here only sets the result and the flag.
    bool tagValues()
    {
        if (!feature.tagValuesToggle || e.tagCount < 1.0)
            return true;
        if (comSymbMatch_tagValues(&feature, &e, test.differences, test.score, test.stopAtFirst, model, nullptr,
                                   nullptr))
            return true;
        test.result = false;
        test.setFlag(COMSYMBMATCH_FLAG(tagValuesToggle));
        return !test.stopAtFirst;
    }

    // Needs the general setting, the feature's switch and a non-empty property text; without any
    // one of them the check is passed over. Failures are recorded as for tag values.
    bool itemTypes()
    {
        if (!settings.bCheckItemTypes || !feature.itemTypesToggle || !f.itemProperties[0])
            return true;
        if (comSymbMatch_itemTypes(&feature, &e, test.differences, test.score, test.stopAtFirst))
            return true;
        test.result = false;
        test.setFlag(COMSYMBMATCH_FLAG(itemTypesToggle));
        return !test.stopAtFirst;
    }

    // Only cell and text features have angles to compare. Each switched-on axis is tested
    // separately: 45.0 against 45.25 passes, while 45.0 against 45.3 fails.
    bool angles()
    {
        if (feature.featureType != FEATURE_TYPE_CELL && feature.featureType != FEATURE_TYPE_TEXT)
            return true;
        // Element-type mask entries 121 to 123: the X, Y and Z angle switches.
        struct Angle
        {
            int32_t on;
            size_t flag;
            double featureAngle, elementAngle;
            const TChar* text;
        } angles[] = {
            {feature.rotationXToggle, COMSYMBMATCH_FLAG(rotationXToggle), f.angleX, e.angleX, u"X angle (%.1f°)"},
            {feature.rotationYToggle, COMSYMBMATCH_FLAG(rotationYToggle), f.angleY, e.angleY, u"Y angle (%.1f°)"},
            {feature.angleToggle, COMSYMBMATCH_FLAG(angleToggle), f.angleZ, e.angleZ, u"Z angle (%.1f°)"}};
        for (const Angle& a : angles) {
            if (!a.on)
                continue;
            if (std::fabs(a.featureAngle - a.elementAngle) <= ANGLE_TOLERANCE)
                test.pass();
            else if (!test.fail(
                         a.flag, 0, [&] { return comSymbMatch_getDoubleScore(a.featureAngle, a.elementAngle); }, a.text,
                         a.featureAngle))
                return false;
        }
        return true;
    }
};
}  // namespace

// The feature model compares through this comparison.
[[maybe_unused]] const bool matcherRegistered = (feature_setMatcher(comSymb_match), true);

// Tells whether a feature takes an element of this type. A cell and a shared cell are accepted for
// one another whatever the mask says; comSymb_match then notes the difference in kind. Other types
// are looked up in the mask, and the range 1 to 110 guards the index: 0 and 111 give false.
bool comSymb_takesElementType(const TLLIB_SYMBOLOGYDIALOG* settings, UInt32 elementType)
{
    const UInt32 featureType = settings->symbology.elmType;
    if ((elementType == ELMTYPE_SharedCell && featureType == ELMTYPE_CellHeader) ||
        (elementType == ELMTYPE_CellHeader && featureType == ELMTYPE_SharedCell))
        return true;
    return elementType >= 1 && elementType <= 110 && settings->elmTypeMask[elementType];
}

// True when only the exact level name can satisfy the level check, that is when no active range
// can widen it. It must follow the same conditions as the level check of the comparison.
bool comSymb_testsExactLevel(const TLLIB_SYMBOLOGYDIALOG* settings, bool useRanges)
{
    return settings->levelToggle && !(useRanges && settings->levelRangeToggle);
}

// Compares an element with a feature: first the checks shared by the feature types, then those of
// the feature's own type. With stopAtFirst set it returns at the first mismatch; otherwise it goes
// through all of them and collects text, flags and score. Null settings or symbology give false,
// and the text, flags and score may each be null.
bool comSymb_match(const TLLIB_SYMBOLOGYDIALOG* settings, const ELEMENT_SYMBOLOGY* symbology, double drawingScale,
                   double tolerance, double errorScale, const TChar* multiScaleList, TChar** mismatch, bool useRanges,
                   SYMBOLOGY_DIFFERENCES* differences, bool stopAtFirst, MATCH_SCORE* score, DgnModelRef* model)
{
    if (!settings || !symbology)
        return false;
    const ELEMENT_SYMBOLOGY& f = settings->symbology;
    const ELEMENT_SYMBOLOGY& e = *symbology;
    const UInt32 t = e.elmType;
    // A cell and a shared cell of the same name are compared, their kinds
    // noted, when the feature does not take the element's kind anyway.
    if (!comSymb_takesElementType(settings, t)) {
        if (mismatch)
            tlStringDynamic_listAppendV(mismatch, u"Unsupported element (type %d)", int(t));
        return false;
    }
    // Remembers that the element is the other kind of cell and that the mask doesn't list it. The
    // cell comparison below still runs, and only afterwards is the kind reported as a mismatch.
    UInt32 sharedMismatch = 0;
    if (t == ELMTYPE_SharedCell && f.elmType == ELMTYPE_CellHeader && !settings->elmTypeMask[ELMTYPE_SharedCell])
        sharedMismatch = ELMTYPE_SharedCell;
    else if (t == ELMTYPE_CellHeader && f.elmType == ELMTYPE_SharedCell && !settings->elmTypeMask[ELMTYPE_CellHeader])
        sharedMismatch = ELMTYPE_CellHeader;
    // Cleared before use because the checks only add to it, so a record reused by the caller
    // starts from nothing.
    if (score)
        *score = MATCH_SCORE{};
    COMSYMBMATCH_TEST test;
    test.differences = mismatch;
    test.flags = differences;
    test.score = score;
    test.stopAtFirst = stopAtFirst;
    Match m{*settings, f, e, drawingScale, tolerance, errorScale, multiScaleList, useRanges, model, test};
    // Level symbology serves the ByLevel similarities, so the lookups are made only when a score
    // is wanted. Otherwise the colours and weights passed on below are 0 and the style names
    // empty.
    if (score) {
        m.featureLevel = levelSymbology(f.levelName, model);
        m.elementLevel = levelSymbology(e.levelName, model);
    }
    const int type = settings->featureType;
    m.noteText = type == FEATURE_TYPE_NOTE && (t == ELMTYPE_Text || t == ELMTYPE_TextNode);
    // A graphic cell has its own colour, weight and style left out of the comparison when the
    // feature is for cells or for any element.
    m.symbologyOfCell = feature_isGfxCell(&e) && (type == FEATURE_TYPE_CELL || type == FEATURE_TYPE_ANY);
    // The chain ends at the first false, which means stop and not merely mismatch. Mismatches that
    // allow going on are held in the test's result, so a true chain doesn't yet mean that the
    // element matches.
    if (!(m.level() && m.colour() && m.noteTextColour() && m.weight() && m.style() && m.properties() && m.tags() &&
          m.itemTypes() && m.angles()))
        return false;
    const UInt32 flc = m.featureLevel.colour, elc = m.elementLevel.colour;
    // For comparisons that record their own differences: turns their answer into the overall
    // result and returns whether to go on.
    auto delegate = [&](bool matched) {
        if (matched)
            return true;
        test.result = false;
        return !stopAtFirst;
    };
    switch (type) {
    case FEATURE_TYPE_CELL:
        if (!delegate(comSymbMatch_cell(settings, &e, drawingScale, tolerance, errorScale, multiScaleList, mismatch,
                                        useRanges, differences, stopAtFirst, score, model)))
            return false;
        // Here the feature asks for a shared cell and the element is an ordinary one; the next
        // test covers the opposite case.
        if (sharedMismatch == ELMTYPE_CellHeader &&
            !test.fail(comSymbMatch_maskFlag(ELMTYPE_CellHeader), 0, comSymbMatch_noSimilarity, u"Cell is not shared"))
            return false;
        if (sharedMismatch == ELMTYPE_SharedCell &&
            !test.fail(comSymbMatch_maskFlag(ELMTYPE_SharedCell), 0, comSymbMatch_noSimilarity, u"Cell is shared"))
            return false;
        break;
    case FEATURE_TYPE_SHAPE:
        // A shape must be closed. The case then runs on into the linear one, because both share
        // the fill checks.
        if (e.isOpen) {
            if (!test.fail(COMSYMBMATCH_NO_FLAG, 0, comSymbMatch_noSimilarity, u"not closed element"))
                return false;
        } else
            test.pass();
        [[fallthrough]];
    case FEATURE_TYPE_LINEAR:
        if (settings->fillToggle) {
            if (e.isFilled == f.isFilled)
                test.pass();
            else if (!test.fail(COMSYMBMATCH_FLAG(fillToggle), 0, comSymbMatch_noSimilarity, u"fill type (%s)",
                                f.isFilled ? u"filled" : u"none"))
                return false;
        }
        if (settings->fillColourToggle) {
            if (e.fillColour == f.fillColour)
                test.pass();
            else if (!test.fail(
                         COMSYMBMATCH_FLAG(fillColourToggle), 0,
                         [&] { return comSymbMatch_getColourScore(f.fillColour, e.fillColour, 0, 0, true); },
                         u"fill colour (%s)", colourName(f.fillColour).c_str()))
                return false;
        }
        break;
    case FEATURE_TYPE_TEXT:
        if (!delegate(comSymbMatch_text(settings, &e, drawingScale, tolerance, errorScale, multiScaleList, mismatch,
                                        useRanges, differences, stopAtFirst, score, model, flc, elc)))
            return false;
        break;
    case FEATURE_TYPE_NOTE:
        // A note consists of several elements, and only its cell header, text nodes and texts
        // carry text settings to compare.
        if ((t == ELMTYPE_CellHeader || t == ELMTYPE_TextNode || t == ELMTYPE_Text) &&
            !delegate(comSymbMatch_text(settings, &e, drawingScale, tolerance, errorScale, multiScaleList, mismatch,
                                        useRanges, differences, stopAtFirst, score, model, flc, elc)))
            return false;
        break;
    case FEATURE_TYPE_HATCH:
        if (!delegate(comSymbMatch_hatch(settings, &e, drawingScale, tolerance, errorScale, multiScaleList, mismatch,
                                         useRanges, differences, stopAtFirst, score, model, flc, elc,
                                         m.featureLevel.weight, m.elementLevel.weight, m.featureLevel.style.c_str(),
                                         m.elementLevel.style.c_str())))
            return false;
        break;
    case FEATURE_TYPE_SOLID:
        // Only a cell header is asked for the 3D flag; other element types that the mask accepted
        // pass here.
        if (t == ELMTYPE_CellHeader && !(e.cellFlags & CELL_FLAG_3D)) {
            if (!test.fail(COMSYMBMATCH_NO_FLAG, 0, comSymbMatch_noSimilarity, u"Cell missing 3D Object attributes"))
                return false;
        } else
            test.pass();
        break;
    case FEATURE_TYPE_ELEMENT:
    case FEATURE_TYPE_SEPARATOR: return test.result;
    default: break;
    }
    // Dimension settings are compared last, so no stop test is needed after them. A note's cell
    // header takes part in both the text comparison above and this one.
    if (type == FEATURE_TYPE_DIMENSION ||
        (type == FEATURE_TYPE_NOTE && (t == ELMTYPE_Dimension || t == ELMTYPE_CellHeader)))
        if (!comSymbMatch_dim(settings, &e, drawingScale, tolerance, errorScale, multiScaleList, mismatch, useRanges,
                              differences, stopAtFirst, score, model, flc, elc, m.featureLevel.style.c_str(),
                              m.elementLevel.style.c_str()))
            test.result = false;
    return test.result;
}

// Shared cell definitions are excluded because they only hold the geometry that placed instances
// refer to. A null element gives false.
bool comSymb_elmIsSelectable(const MSElement* element)
{
    return element && mdlElement_getType(element) != ELMTYPE_SharedCellDef;
}

// Shortens the library path against the folders of MS_CELL. The output buffer must be large enough
// for the path, as no size is passed.
int comSymb_getCellLibAttachName(TChar* out, const TChar* libraryPath)
{
    if (!out || !libraryPath)
        return TLLIB_ERROR;
    return tlFile_getShortestPath(out, libraryPath, u"$(MS_CELL)");
}

// The cell-library picker of the shared dialog functions names the chosen
// library by this rule.
namespace {
// Registration happens while static objects are initialised, so no start-up call is needed. The
// comma expression only supplies a value for the constant.
[[maybe_unused]] const bool cellLibraryNamerRegistered =
    (dialog_setCellLibraryNamer(comSymb_getCellLibAttachName), true);
}  // namespace

int comSymb_checkCellExistsInLibrary(const TChar* folder, const TChar* library, const TChar* cellName,
                                     TChar* foundLibrary, int attachOption, bool attachFlag)
{
    (void)folder;
    (void)attachOption;
    if (!library || !cellName)
        return TLLIB_ERROR;
    TChar fullPath[TLCELL_PATH_SIZE] = {};
    // The cell is searched for only after the library is attached, and this function doesn't undo
    // the attachment. A caller that merely asks whether a cell exists thus also changes which
    // library is attached.
    if (tlCell_attachLibrary(fullPath, library, nullptr, false, attachFlag) != TLLIB_SUCCESS)
        return TLLIB_ERROR;
    DgnFileP found = nullptr;
    if (tlCell_findCell(cellName, &found, 0) != TLLIB_SUCCESS)
        return TLLIB_ERROR;
    // Written only after the cell was found. The buffer may be null, otherwise it must hold
    // TLCELL_PATH_SIZE characters, since the path is copied without a limit.
    if (foundLibrary)
        tlTChar_strcpy(foundLibrary, fullPath);
    return TLLIB_SUCCESS;
}

namespace {
// The point turned about x, then y, then z (degrees).
DPoint3d rotated(DPoint3d p, double angleX, double angleY, double angleZ)
{
    const double toRadians = M_PI / 180.0;
    double c = std::cos(angleX * toRadians), s = std::sin(angleX * toRadians);
    // The braces are evaluated in full from the old point before the assignment, so no temporary
    // is needed. The order x, y, z must stay, because turns about different axes can't be swapped.
    p = {p.x, p.y * c - p.z * s, p.y * s + p.z * c};
    c = std::cos(angleY * toRadians), s = std::sin(angleY * toRadians);
    p = {p.x * c + p.z * s, p.y, -p.x * s + p.z * c};
    c = std::cos(angleZ * toRadians), s = std::sin(angleZ * toRadians);
    // With only a z angle of 90 degrees the point (100, 0, 0) becomes (0, 100, 0).
    return {p.x * c - p.y * s, p.x * s + p.y * c, p.z};
}
}  // namespace

// The command must be sent before the two points, since it is what consumes them. A failed key-in
// doesn't stop the later ones; it only turns the returned status into an error.
int comSymb_setActiveAngle3D(double angleX, double angleY, double angleZ)
{
    // The host takes its active angle from two points: the origin and a
    // point 100 along x, both turned by the three angles.
    int status = mdlInput_sendKeyin(u"active angle pt2", 0, 0, nullptr) == SUCCESS ? TLLIB_SUCCESS : TLLIB_ERROR;
    for (DPoint3d p : {DPoint3d{0, 0, 0}, DPoint3d{100, 0, 0}}) {
        DPoint3d q = rotated(p, angleX, angleY, angleZ);
        TChar keyin[128];
        // Six decimals are sent per coordinate. For a z angle of 30 degrees the second point is
        // sent as "xy=86.602540,50.000000,0.000000"; the origin stays at zero under any turn.
        tlTChar_sprintf(keyin, u"xy=%.6lf,%.6lf,%.6lf", q.x, q.y, q.z);
        if (mdlInput_sendKeyin(keyin, 0, 0, nullptr) != SUCCESS)
            status = TLLIB_ERROR;
    }
    return status;
}

// Sets the colour of the descriptor's first element only and doesn't walk its components. The null
// arguments leave style and weight as they are. The result is 0x1 when the colour was set and 0x8
// otherwise, not the usual status values.
int comSymb_setColour(MSElementDescr* descriptor, UInt32 colour)
{
    if (!descriptor)
        return 0x8;
    return mdlElement_setSymbology(&descriptor->el, &colour, nullptr, nullptr) == SUCCESS ? 0x1 : 0x8;
}

// ---- levels -------------------------------------------------------------------------------

void comSymb_shortenAtSeparator(char* text, int n, char separator)
{
    // The limit counts characters without the terminator. Below 3 there is no room for the dots,
    // and a text that already fits is left as it is.
    if (!text || n < 3 || int(std::strlen(text)) <= n)
        return;
    // Cut at the last separator again and again until the rest and "..."
    // fit; the dots take the place of that separator.
    std::string rest(text);
    for (;;) {
        // With a limit of 8, "A-1,B-2,C-3" first becomes "A-1,B-2", which needs 10 with the dots,
        // and then "A-1", which needs 6. The result is "A-1...".
        size_t at = rest.rfind(separator);
        if (at == std::string::npos) {
            // Room for n - 3 bytes and the dots, cut at a whole character.
            std::vector<char> kept(size_t(n - 2));
            (void)tlConv_copyNarrowN(kept.data(), kept.size(), text);
            rest = kept.data();
            break;
        }
        rest.resize(at);
        if (int(rest.size()) + 3 <= n)
            break;
    }
    // Fits the caller's buffer, because the result has at most n characters and the text was
    // longer than n.
    std::strcpy(text, (rest + "...").c_str());
}

namespace {
// Takes two numbers in this order: the present length and the largest allowed one.
constexpr const TChar* LEVEL_RANGE_QUESTION =
    u"WARNING: The levels names in this range (%d characters) exceeds the maximum allowed size (%d characters). "
    u"To get around this limitation, Trelvamond can store level numbers instead of the level names.\n\nNote that "
    u"this may cause problems if all users do not use the same DGNLIB files, as it is possible for the user to "
    u"create a level with the correct name but a different level number.\n\nIf you want to avoid using level "
    u"numbers and instead use level names, you may wish to use a wildcard in the level name. For example, "
    u"'CIVIL-EXIST-B*' would match all levels that begin with 'CIVIL-EXIST-' such as 'CIVIL-EXIST-BRIDGES' and "
    u"'CIVIL-EXIST-BREAKLINES'.\n\nWhich would you prefer to define your level range with?";
// Takes the length before the cut and then the allowed length.
constexpr const TChar* LEVEL_RANGE_TRUNCATED =
    u"WARNING: The number of characters in this range (%d) exceeds the maximum allowed size (%d). The range has "
    u"therefore been truncated.\n\nTo get around this limitation you may need to create additional features and "
    u"split the ranges between them, or consider using wildcards for the level names.";
constexpr int LEVEL_RANGE_TRUNCATED_BOX = -119;

// The codes (or ids) of the model's levels that the comma list names, the
// names matched with wildcards ("*", "?", "|").
std::vector<byte> levelMask(const char* levelText, DgnModelRef* model, bool useCodes, int* highest)
{
    // Indexed by level number, so its size follows the highest number and not the count of levels.
    // It stays empty when no iterator can be made or no level matches.
    std::vector<byte> mask;
    *highest = 0;
    std::u16string wide = tlConv_fromNarrow(levelText);
    int count = int(tlStringAsList_getCount(wide.c_str(), u",", u"\"", false));
    LevelIterator* walk = nullptr;
    if (mdlLevelIterator_create(&walk, model) != SUCCESS)
        return mask;
    // Walks the model's levels and tests each against the listed names, so the result comes out by
    // number and a name that occurs in several patterns is entered once.
    for (LevelId id = mdlLevelIterator_getFirst(walk); id != LEVEL_NULL_ID; id = mdlLevelIterator_getNext(walk)) {
        TChar name[512] = {};
        if (tlLevel_getNameFromId(name, id, model, false, false) != TLLIB_SUCCESS)
            continue;
        for (int i = 0; i < count; ++i) {
            TChar item[2048] = {};
            tlStringAsList_getEntryToken(item, wide.c_str(), u",", u"\"", i);
            bool matched = false;
            tlStringMatch_withWildcards(&matched, item, name, TLSTRING_WILDCARD_Level(3), false);
            if (!matched)
                continue;
            // The id is the default; with useCodes the level code takes its place.
            UInt32 number = id;
            if (useCodes)
                tlLevel_getCodeFromId(&number, model, id);
            if (number >= mask.size())
                mask.resize(number + 1);
            mask[number] = 1;
            *highest = std::max(*highest, int(number));
            break;
        }
    }
    // The iterator belongs to this function. The loop has no early return, so this is reached
    // whenever one was created.
    mdlLevelIterator_free(&walk);
    return mask;
}

// Numbers and runs ("3,5-9") of the set entries.
std::string rangeText(const std::vector<byte>& mask)
{
    std::string text;
    for (size_t n = 0; n < mask.size(); ++n) {
        if (!mask[n])
            continue;
        // Extends the run as far as the entries stay set. Entries 3 and 5 to 9 give "3" and then
        // "5-9", and two neighbours give "5-6".
        size_t last = n;
        while (last + 1 < mask.size() && mask[last + 1])
            ++last;
        if (!text.empty())
            text += ',';
        text += std::to_string(n);
        if (last > n)
            text += '-' + std::to_string(last);
        // Resumes after the run; the loop's own increment then passes its last number.
        n = last;
    }
    return text;
}
}  // namespace

// Shortens a level list that exceeds maxLength, either by cutting names or by replacing them with
// level numbers. A null or fitting text is left alone and gives OK. Without ask, numbers are used
// at once. Without truncate, the number text may still be longer than maxLength, so callers that
// need the limit must set it.
int comSymb_levelStringClipToSize(char* levelText, DgnModelRef* model, int maxLength, bool ask, bool truncate,
                                  bool useLevelCodes)
{
    if (!levelText || int(std::strlen(levelText)) <= maxLength)
        return ACTIONBUTTON_OK;
    int length = int(std::strlen(levelText));
    bool useNames = false;
    if (ask) {
        TChar message[2048];
        tlTChar_sprintf(message, LEVEL_RANGE_QUESTION, length, maxLength);
        int chosen = 0;
        int answer =
            tlDialogMsgBox_radioOKCancel(&chosen, nullptr, u"Level Ranges", message, u"Use Level Numbers",
                                         u"Use Level Names", nullptr, nullptr, nullptr, TLDIALOG_MSGBOX_ICON_QUESTION);
        // Leaving the question without OK returns the answer and keeps the text unchanged.
        if (answer != ACTIONBUTTON_OK)
            return answer;
        // The choices count from 0 in the order of the labels, so 0 is level numbers and 1 is
        // level names.
        useNames = chosen == 1;
    }
    if (useNames) {
        comSymb_shortenAtSeparator(levelText, maxLength, ',');
        return ACTIONBUTTON_OK;
    }
    int highest = 0;
    std::string range = rangeText(levelMask(levelText, model, useLevelCodes, &highest));
    int result = ACTIONBUTTON_OK;
    if (truncate && int(range.size()) > maxLength) {
        // Kept from before the cut, because the warning states the length the range would have
        // had.
        int before = int(range.size());
        // The shortening works in place on a terminated character array, so the string is copied
        // into one and its terminator added.
        std::vector<char> cut(range.begin(), range.end());
        cut.push_back(0);
        comSymb_shortenAtSeparator(cut.data(), maxLength, ',');
        range = cut.data();
        // The warning appears only for callers that allow questions, and its answer becomes the
        // result; otherwise the cut is silent.
        if (ask)
            result = errorMsg_logMessageV(LEVEL_RANGE_TRUNCATED_BOX, MSGBOX_ICON_Warning, 1, LEVEL_RANGE_TRUNCATED,
                                          before, maxLength);
    }
    // The range replaces the text, never longer than what it replaces.
    range.resize(std::min(range.size(), size_t(length)));
    std::strcpy(levelText, range.c_str());
    return result;
}

namespace {
// The combo box's row of the level id (its value), or -1.
int levelRow(RawItemHdr* combo, UInt32 levelId)
{
    // A missing combo box or list model gives a row count of 0, so the search falls through to -1.
    ListModel* list = combo ? mdlDialog_comboBoxGetListModelP(combo) : nullptr;
    for (int i = 0, n = list ? mdlListModel_getRowCount(list) : 0; i < n; ++i) {
        MSValueDescr value;
        ListCell* cell = mdlListRow_getCellAtIndex(mdlListModel_getRowAtIndex(list, i), 0);
        if (cell && mdlListCell_getValue(cell, value) == SUCCESS && UInt32(value.GetLong()) == levelId)
            return i;
    }
    return -1;
}

const WChar* rowText(RawItemHdr* combo, int row)
{
    // Stays null when the cell supplies no text, so callers must test it. The combo box must not
    // be null here, and both callers make sure of that first.
    const WChar* text = nullptr;
    ListModel* list = mdlDialog_comboBoxGetListModelP(combo);
    mdlListCell_getDisplayText(mdlListRow_getCellAtIndex(mdlListModel_getRowAtIndex(list, row), 0), &text);
    return text;
}
}  // namespace

// Turns a level name into the text its combo box row shows. Success means that the row's text was
// found; otherwise the level name itself is copied and an error returned, so the output is filled
// in both cases. Only null arguments leave it unwritten.
int comSymb_setDisplayNameFromLevelName(RawItemHdr* combo, char* displayName, const char* levelName)
{
    if (!displayName || !levelName)
        return TLLIB_ERROR;
    std::u16string name = tlConv_fromNarrow(levelName);
    UInt32 id = 0;
    // Displayed names can differ from level names only when this variable defines a format, so
    // without it the level search is skipped.
    if (tlConfig_exists(u"MS_LEVEL_DISPLAY_FORMAT") &&
        tlLevel_getIdFromName(&id, name.c_str(), mdlModelRef_getActive(), true, true) == TLLIB_SUCCESS) {
        int row = levelRow(combo, id);
        const WChar* text = row >= 0 ? rowText(combo, row) : nullptr;
        if (text) {
            // The caller's buffer holds 511 bytes: a longer text is cut at a
            // whole character.
            tlConv_toNarrowN(displayName, 511, text);
            return TLLIB_SUCCESS;
        }
    }
    tlConv_copyNarrowN(displayName, 511, levelName);  // cut as above
    return TLLIB_ERROR;
}

// The reverse of comSymb_setDisplayNameFromLevelName: finds the row with this text and takes the
// level name from the id stored as its value. If none is found, the displayed text is copied as
// the name and an error returned.
int comSymb_setLevelNameFromDisplayName(RawItemHdr* combo, char* levelName, const char* displayName)
{
    if (!levelName || !displayName)
        return TLLIB_ERROR;
    if (tlConfig_exists(u"MS_LEVEL_DISPLAY_FORMAT") && combo) {
        std::u16string wanted = tlConv_fromNarrow(displayName);
        ListModel* list = mdlDialog_comboBoxGetListModelP(combo);
        for (int i = 0, n = list ? mdlListModel_getRowCount(list) : 0; i < n; ++i) {
            const WChar* text = rowText(combo, i);
            MSValueDescr value;
            ListCell* cell = mdlListRow_getCellAtIndex(mdlListModel_getRowAtIndex(list, i), 0);
            // The text must agree exactly, including case. Rows without text or value are skipped,
            // and the search also goes on when a matching row's id has no level name.
            if (!text || tlTChar_strcmp(text, wanted.c_str()) != 0 || mdlListCell_getValue(cell, value) != SUCCESS)
                continue;
            if (tlLevel_getNameFromIdA(levelName, UInt32(value.GetLong()), mdlModelRef_getActive(), true, true) ==
                TLLIB_SUCCESS)
                return TLLIB_SUCCESS;
        }
    }
    // The caller's buffer holds 511 bytes: a longer text is cut at a whole
    // character.
    tlConv_copyNarrowN(levelName, 511, displayName);
    return TLLIB_ERROR;
}

// ---- cell libraries --------------------------------------------------------------------

namespace {

// The file name is what may clash between libraries, and the full path tells whether two entries
// are really the same file.
struct Library
{
    std::string path;
    std::string name;
};

// The libraries that one MS_CELLLIST entry names: a file along MS_CELL, or
// the files that match a wildcard pattern.
void librariesOf(const TChar* entry, std::vector<Library>& out)
{
    TChar found[TLCELL_PATH_SIZE] = {};
    if (!tlTChar_strchr(entry, u'*') && !tlTChar_strchr(entry, u'?')) {
        // An entry without an extension is searched for as ".CEL". An entry that names no existing
        // file adds nothing.
        if (tlFile_find(found, entry, u"MS_CELL", u".CEL") == TLLIB_SUCCESS && tlFile_exists(found)) {
            std::filesystem::path p(tlConv_toNarrow(found));
            out.push_back({p.string(), p.filename().string()});
        }
        return;
    }
    std::filesystem::path pattern(tlConv_toNarrow(entry));
    std::error_code error;
    // The error code makes an unreadable or absent folder yield an empty listing instead of an
    // exception. Subfolders aren't entered, and wildcards are applied to the file name only.
    for (const auto& item : std::filesystem::directory_iterator(pattern.parent_path(), error)) {
        if (!item.is_regular_file())
            continue;
        std::string name = item.path().filename().string();
        bool matched = false;
        tlStringMatch_withWildcardsA(&matched, pattern.filename().string().c_str(), name.c_str(),
                                     TLSTRING_WILDCARD_LEVEL_FILENAME, false);
        if (matched)
            out.push_back({item.path().string(), name});
    }
}
}  // namespace

// Expands MS_CELLLIST into library files and looks for equal file names in different places.
// Returns true when there are none, which includes an unset variable. The list, which may be null,
// receives the clashing paths, one per line.
bool comSymb_checkCellListIsUnique(TChar** list)
{
    TChar* expanded = tlConfig_getExpandedCfgVar(u"MS_CELLLIST");
    std::vector<Library> libraries;
    if (expanded) {
        int count = int(tlStringAsList_getCount(expanded, u";", u"\"", false));
        for (int i = 0; i < count; ++i) {
            TChar entry[4096] = {};
            tlStringAsList_getEntryToken(entry, expanded, u";", u"\"", i);
            if (entry[0])
                librariesOf(entry, libraries);
        }
        // The expanded text belongs to this function and is released once the entries are read;
        // the libraries keep their own copies.
        tlConfig_free(expanded);
    }
    bool unique = true;
    std::vector<std::string> listed;
    auto append = [&](const std::string& path) {
        // A library that clashes with several others would come up once per pair, so paths already
        // listed are passed over.
        if (std::find(listed.begin(), listed.end(), path) != listed.end())
            return;
        listed.push_back(path);
        if (list)
            tlStringDynamic_addV(list, u"%s\n", tlConv_fromNarrow(path).c_str());
    };
    // Compares each pair once and goes on after the first clash, so the list is complete.
    // "a/std.cel" and "b/STD.CEL" clash because case is ignored in names, while the same path
    // reached through two entries doesn't.
    for (size_t i = 0; i < libraries.size(); ++i)
        for (size_t j = i + 1; j < libraries.size(); ++j)
            if (tlStringMatch_cmpNoCaseA(libraries[i].name.c_str(), libraries[j].name.c_str()) == 0 &&
                libraries[i].path != libraries[j].path) {
                unique = false;
                append(libraries[i].path);
                append(libraries[j].path);
            }
    return unique;
}

// ---- writing to elements -----------------------------------------------------------------
