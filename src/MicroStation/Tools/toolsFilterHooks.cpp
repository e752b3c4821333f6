// toolsFilterHooks: the string-filter history and the feature-type buttons.
#include "toolsFilterHooks.h"

#include <string>

#include "dialog.h"
#include "draft.h"
#include "fDict.h"
#include "mainSettings.h"
#include "msDialog.h"
#include "msListModel.h"
#include "tlTChar.h"

namespace {
constexpr int DIALOGID_SELECT_FEATURE = 64;

std::u16string wideOf(const char* text)
{
    TChar out[512] = {};
    tlTChar_frommbs(out, text, 511);
    return out;
}
}  // namespace

const TChar* toolsFilterHooks_historyPrefix(int dialogId, bool draftDialog)
{
    if (dialogId == DIALOGID_FEATURE_TABLE_EDITOR)
        return u"FTE";
    if (dialogId == DIALOGID_CONFORM)
        return u"Conform";
    if (dialogId == DIALOGID_SELECT_FEATURE)
        return u"SelectFeature";
    return draftDialog ? u"Draft" : u"Unknown";
}

int toolsFilterHooks_getHistoryFile(TChar* path, MSDialog* dialog)
{
    if (!path || !dialog || dialog->dialogId <= 0)
        return TLLIB_ERROR;
    std::u16string name = toolsFilterHooks_historyPrefix(dialog->dialogId, draftDialog_getIndex(dialog) >= 0);
    name += u"_StringFilterHistory";
    // The cache folder is made when missing; only the name is needed here.
    fDict_getCachePath(path, wideOf(gSettings.cStandardA).c_str(), wideOf(gSettings.cDatabaseNameA).c_str(),
                       wideOf(gSettings.Discipline).c_str(), gSettings.Type, name.c_str(), u"txt", true);
    return path[0] ? TLLIB_SUCCESS : TLLIB_ERROR;
}

int32_t toolsFilterHooks_typeMaskAfterButton(int buttonId, int32_t mask)
{
    switch (buttonId) {
    case TOOLSFILTER_BUTTON_ALLTYPES:
        return TOOLSFILTER_ALL_TYPES;
    case TOOLSFILTER_BUTTON_NOTYPES:
        return 0;
    case TOOLSFILTER_BUTTON_INVERT:
        return mask ^ TOOLSFILTER_ALL_TYPES;
    default:
        return mask;
    }
}

int toolsFilterHooks_clearHistory(ListModel* history)
{
    if (!history)
        return TLLIB_ERROR;
    while (mdlListModel_getRowCount(history) > 2)
        mdlListModel_removeRowAtIndex(history, 0, true);
    return TLLIB_SUCCESS;
}
