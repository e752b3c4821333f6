// ktsDraft (report): the URD report of a model and its output path.
//
// The report counts the cells and measures the linear elements of a model
// by the KTS IDs of their KTS ID linkages and writes the rows of the CU-ID
// entries they name (fileKTSControlCUID.h) to the URD report path.
#pragma once
#include <functional>

#include "commandNumbers.h"
#include "dialogIds.h"
#include "fileItemIds.h"
#include "fileKTSControlCUID.h"
#include "msElement.h"
#include "tlTypes.h"

struct DgnModelRef;

// Hands every graphic element of the model (a descriptor the walk frees
// afterwards, and its file position) to the visitor, through the plug-in's
// element walk (scan_processAllElements: invisible elements passed over, a
// corrupt element ends it): only the selected elements with selectedOnly,
// only those inside the fence clip when one is given (the walk releases it).
struct ClipVector;
void ktsDraft_walkModelElements(DgnModelRef* model, const std::function<void(MSElementDescr*, UInt32)>& visit,
                                bool selectedOnly = false, ClipVector* fenceClip = nullptr);

// The URD report path held by the plug-in (empty at start).
const TChar* ktsDraft_getGlobalTextOutputFileName();
void ktsDraft_setGlobalTextOutputFileName(const TChar* path);

// Counts (linear false) or measures (linear true: the stroke's length at
// tolerance 0.1 in master units) one element under its KTS ID. 0, or the
// measuring status.
int ktsDraft_addReportItem(KTS_URD_CUID_Report* report, int ktsId, bool linear, MSElementDescr* descriptor);
// Writes the URD report of the model to the path (CSV or fixed width):
// KTS_CUID_FILE must name a readable CU-ID file with entries. Always 0x8000,
// which callers ignore.
int ktsDraft_exportASCIIFile(const TChar* path, DgnModelRef* model, bool csv);
// The key-in that picks the report file and writes a text report of the
// active model (a login required). 0 when written, else 0x8000 or the
// picker's status.
int cmd_ktsce_project_create(const TChar* unparsed);

// The project dialogs: 105 a new project (path field, browse 34502, create
// 34504), 106 the report (path field, select 34503, view 34505, create
// 34506, the format radio buttons 40171 text and 40172 CSV).

class MSDialog;
// The new-project key-in (0x0C030100): opens dialog 105. The report key-in
// (0x0C030200): opens dialog 106 with the text format chosen; without a URD
// report path its view and create buttons and format buttons are disabled,
// otherwise an existing report file is shown. 0, or 0x8000 when the dialog
// cannot be opened.
int cmd_ktsce_project_new(const TChar* unparsed);
int cmd_ktsce_project_save(const TChar* unparsed);
// Enables or disables the view and create buttons and the format radio
// buttons of dialog 106.
void ktsDraft_enableReportItems(MSDialog* dialog, bool enable);
// Dialog 105's buttons. Browse: the picker for a design file, shown in the
// path field. Create (a login required; an empty path does nothing): a path
// that names the active design file is refused with a message; a missing
// seed (MS_DESIGNSEED) shows its message; an existing file is replaced only
// when the user says Yes; the seed is copied to the path, opened as the new
// design file and the dialog closed. 0, or 0x8000 / the picker's status.
int ktsDraft_browseNewProject(MSDialog* dialog);
int ktsDraft_createNewProject(MSDialog* dialog);
// Dialog 106's buttons (select and create need a login). Select: the picker
// for the report file; a chosen file becomes the URD report path and is
// shown; the view, create and format items are enabled exactly when one
// was chosen. Create: the path field (the active design file when empty)
// with "csv" or "txt" as the format says becomes the URD report path, the
// picker confirms it and the report of the active model is written. View:
// an existing report file is queued quoted to 0x03060000; otherwise the
// message that it has not been created yet.
int ktsDraft_selectReport(MSDialog* dialog);
int ktsDraft_createReport(MSDialog* dialog);
int ktsDraft_viewReport(MSDialog* dialog);
