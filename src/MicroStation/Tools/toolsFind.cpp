// toolsFind: the find tools.
#include "toolsFind.h"

#include "conformFind.h"
#include "featureListBox.h"
#include "mainSettings.h"
#include "mdlState.h"
#include "msDialog.h"
#include "msWindow.h"
#include "tools.h"
#include "toolsDisplay.h"

namespace {
struct FindState
{
    MSDialog* current = nullptr;
    MSDialog* previous = nullptr;
};

FindState& state()
{
    static FindState s;
    return s;
}

bool isOpen(const MSDialog* dialog)
{
    for (MSWindow* window = mdlWindow_getFirst(); window && dialog; window = mdlWindow_getNext(window))
        if (window == dialog)
            return true;
    return false;
}

int findFrom(UInt32 startPos)
{
    MSDialog* dialog = toolsFind_rememberDialog(gSettings.lastFocusedDialog);
    ConformFindSelection selection{};
    selection.interactive = true;
    selection.testOtherFeatures = true;
    selection.startPos = startPos;
    // From the report viewer the find shows the element behind its row.
    ConformFindReportRow reportRow{};
    if (dialog && tools_isReportViewer(dialog)) {
        selection.fromReport = true;
        if (tools_getReportFindRow(&reportRow) == TLLIB_SUCCESS)
            selection.reportRow = &reportRow;
    }
    return conformFind_bySelection(&selection);
}

void endFind()
{
    tools_stopPresentation();
    mdlState_startDefaultCommand();
}
}  // namespace

int toolsFind_initialise()
{
    toolsDisplay_showSingleClickHint();
    if (dialog_getFTEorDraftListBox(nullptr) || !tools_reportViewerOpen())
        mdlState_startPrimitive(nullptr, endFind, 0, 0);
    else
        endFind();
    return 0;
}

int cmd_trelvamond_tools_find(const TChar*) { return toolsFind_initialise(); }

MSDialog* toolsFind_rememberDialog(MSDialog* dialog)
{
    FindState& s = state();
    if (dialog && dialog != s.current) {
        s.previous = s.current;
        s.current = dialog;
    }
    if (isOpen(s.current))
        return s.current;
    return isOpen(s.previous) ? s.previous : nullptr;
}

int cmd_trelvamond_tools_findfirst(const TChar*)
{
    if (!gSettings.dialog.prompts.disabled.iDisplayConformingElms)
        gSettings.dialog.viewReport.biDontShowConformingElms = 1;
    return findFrom(0);
}

int cmd_trelvamond_tools_findnext(const TChar*) { return findFrom(gSettings.resumeFilePos); }
