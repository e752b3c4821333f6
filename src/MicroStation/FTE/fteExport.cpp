// fteExport: exporting the editor's changed tables.
#include "fteExport.h"

#include "featureTable.h"
#include "fteDialog.h"
#include "ftm.h"
#include "ftmHtml.h"
#include "mainSettings.h"
#include "msDialog.h"
#include "tlConv.h"
#include "tlDialogMsgBox.h"
#include "tlList.h"
#include "tlTChar.h"

#include <string>

int fte_exportAllToDatabaseKeyin(const TChar*)
{
    fteDialog_clearFilter();
    bool cellLevels = gSettings.dialog.prompts.disabled.iCheckCellLevels == 0;
    int status = featureTable_checkFeatureTableMapping(gSettings.featureTableRoot, true, cellLevels, true, true, false,
                                                       false, true, true);
    if (status != TLLIB_SUCCESS)
        return status;
    return ftm_exportAllTables(gSettings.featureTableInfoList, gSettings.featureTableRoot, true, false);
}

namespace {
constexpr int HTML_OPTIONS_DIALOG = 114;
constexpr int MERGE_CSS_KEEP = 0;
constexpr int MERGE_CSS_MERGE = 1;

// The loaded tables' names joined with ",".
std::u16string loadedTableNames()
{
    std::u16string names;
    int count = gSettings.featureTableInfoList ? tlList_getSize(gSettings.featureTableInfoList) : 0;
    for (int i = 1; i <= count; ++i) {
        auto* info = static_cast<FEATURE_TABLE_INFO*>(tlList_getMemberByIndex(gSettings.featureTableInfoList, i));
        if (!info)
            continue;
        names += (names.empty() ? u"" : u",") + tlConv_fromNarrow(info->cShortNameA);
    }
    return names;
}

// Asks whether the style sheet goes into the report file; false when the
// user did not answer OK. The choice is stored as the export setting.
bool chooseMergeCss()
{
    if (gSettings.HTMLMergeCSS)
        return true;
    int choice = gSettings.dialog.exportDialog.iHTMLMergeCSS ? MERGE_CSS_MERGE : MERGE_CSS_KEEP;
    int dontAsk = 0;
    int answer = tlDialogMsgBox_radioOKCancel(
        &choice, &dontAsk, u"Merge CSS?",
        u"Do you wish to merge the Cascading Style Sheet (CSS) into the HTML File?\n\nThe advantage of merging the "
        u"CSS into the file is that it means the HTML file is standalone and transportable. The disadvantage is "
        u"that the style cannot easily be edited to customise company logos, fonts, etc.",
        u"Keep the CSS file separate from the output HTML File", u"Merge the CSS file into the output HTML File",
        nullptr, nullptr, u"Do not show me again.", TLDIALOG_MSGBOX_ICON_WARNING);
    if (answer != ACTIONBUTTON_OK)
        return false;
    gSettings.dialog.exportDialog.iHTMLMergeCSS = choice == MERGE_CSS_MERGE ? 1 : 0;
    gSettings.HTMLMergeCSS = dontAsk;
    return true;
}
}  // namespace

int fte_htmlReportKeyin(const TChar*)
{
    if (featureTable_areAnyModified(gSettings.featureTableInfoList) &&
        mdlDialog_openMessageBox(MSGBOX_OKCANCEL,
                                 u"One of the active Feature Tables has been modified. Do you wish to export the "
                                 u"changes to the database prior to generating the report?",
                                 MSGBOX_ICON_Question) == ACTIONBUTTON_OK)
        ftm_exportAllTables(gSettings.featureTableInfoList, gSettings.featureTableRoot, true, false);
    int action = ACTIONBUTTON_CANCEL;
    if (mdlDialog_openModal(&action, nullptr, HTML_OPTIONS_DIALOG) != SUCCESS || action != ACTIONBUTTON_OK)
        return TLLIB_SUCCESS;
    if (!chooseMergeCss())
        return TLLIB_SUCCESS;
    ftm_exportHTMLReport(loadedTableNames().c_str(), true, true, nullptr,
                         gSettings.dialog.exportDialog.iHTMLMergeCSS != 0);
    return TLLIB_SUCCESS;
}
