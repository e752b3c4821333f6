// conformCellSettings: the cell lists of the cell-settings prompt.
#include "conformCellSettings.h"

#include <cstring>
#include <string>

#include "comSymbMatch.h"
#include "errorMsg.h"
#include "mdlStringList.h"
#include "msDialog.h"
#include "tlStringList.h"
#include "tlTChar.h"

namespace {

constexpr int MEMBERS_PER_ROW = 2;

std::u16string upper(const TChar* text)
{
    std::u16string out = text ? text : u"";
    for (TChar& c : out)
        if (c >= u'a' && c <= u'z')
            c = TChar(c - u'a' + u'A');
    return out;
}

const TChar* member(StringList* list, int index)
{
    const WChar* text = nullptr;
    if (mdlStringList_getMember(&text, nullptr, list, index) != SUCCESS || !text)
        return u"";
    return text;
}

// Whether a row stays under the pattern and the filter text.
bool keeps(const TChar* name, const TChar* description, const std::u16string& filter, int matchMode,
           const TChar* pattern, TLSTRING_WILDCARD_Level level)
{
    if (pattern && pattern[0]) {
        bool matched = false;
        if (tlStringMatch_withWildcards(&matched, pattern, name, level, false) == TLLIB_SUCCESS && matched)
            return true;
    }
    if (filter.empty())
        return false;
    if ((matchMode & CONFORMCELLSETTINGS_MATCH_NAME) && upper(name).find(filter) != std::u16string::npos)
        return true;
    return (matchMode & CONFORMCELLSETTINGS_MATCH_DESCRIPTION) &&
           upper(description).find(filter) != std::u16string::npos;
}

}  // namespace

int conformCellSettings_filterCellList(StringList* list, const TChar* library, const TChar* filter, int matchMode,
                                       const TChar* pattern, TLSTRING_WILDCARD_Level level)
{
    if (!list || !library || !library[0])
        return TLLIB_ERROR;
    mdlStringList_deleteMember(list, 0, mdlStringList_size(list));
    int status = tlStringList_getCells(list, library, MEMBERS_PER_ROW, false, true);
    if (status != TLLIB_SUCCESS)
        return status;
    bool hasPattern = pattern && pattern[0], hasFilter = filter && filter[0];
    const int filterBits = CONFORMCELLSETTINGS_MATCH_NAME | CONFORMCELLSETTINGS_MATCH_DESCRIPTION;
    if (!hasPattern && (!hasFilter || !(matchMode & filterBits)))
        return TLLIB_SUCCESS;
    std::u16string wanted = upper(filter);
    for (int row = mdlStringList_size(list) / MEMBERS_PER_ROW - 1; row >= 0; --row) {
        int at = row * MEMBERS_PER_ROW;
        if (!keeps(member(list, at), member(list, at + 1), wanted, matchMode, pattern, level))
            mdlStringList_deleteMember(list, at, MEMBERS_PER_ROW);
    }
    return TLLIB_SUCCESS;
}

bool conformCellSettings_rgbEqual(const unsigned char* a, const unsigned char* b)
{
    return a && b && std::memcmp(a, b, 3) == 0;
}

bool conformCellSettings_checkEnteredScale(double* scale, const TChar* range, double defaultScale,
                                           double activeScale, const TChar* multiScales, bool applyDrawingScale,
                                           DgnModelRef* model)
{
    if (!scale || !range || !range[0])
        return true;
    if (comSymb_matchTwoDoublesInRangeWithMultiScale(*scale, defaultScale, range, activeScale, multiScales, 0.0, 0.0,
                                                     nullptr, false, nullptr, model))
        return true;
    if (activeScale != 1.0 && activeScale != 0.0 && applyDrawingScale)
        errorMsg_logMessageV(-97, MSGBOX_ICON_Warning, ACTIONBUTTON_OK,
                             u"The cell scale '%.3lf' (entered as '%.3lf' at active scale %.3lf) is not within the "
                             u"allowed range of '%s'.",
                             *scale / activeScale, *scale, activeScale, range);
    else
        errorMsg_logMessageV(-97, MSGBOX_ICON_Warning, ACTIONBUTTON_OK,
                             u"The cell scale '%lf' is not within the allowed range of '%s'.", *scale, range);
    *scale = defaultScale;
    return false;
}
