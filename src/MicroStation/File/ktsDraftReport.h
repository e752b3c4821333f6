// ktsDraft (report): the URD report of a model and its output path.
//
// The report counts the cells and measures the linear elements of a model
// by the KTS IDs of their KTS ID linkages and writes the rows of the CU-ID
// entries they name (fileKTSControlCUID.h) to the URD report path.
#pragma once
#include <functional>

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
