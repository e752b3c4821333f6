// reportModel: the per-model function of a report run. For each model the
// walk hands it (the row's master and its references) it decides whether
// the row reports the model, repeats the conform engine's file-level checks
// without presenting them (folder and naming conventions, colour table,
// border sheet, elements outside the border shape, drawing scale), writes
// each failure as an error row, scans the model's elements and writes its
// design-file row.
#pragma once
#include <cstdarg>

struct DgnModelRef;

// The per-model function: the first variable argument is the row's
// BatchModelContext. 0 to go on, 0x8000 after an abort of the scan; 0
// without a context.
int report_processModelsFunc(DgnModelRef* model, va_list args);

// The folder rule (the folder that holds a design file begins with "B" or
// with the file's own first letter) is on while the configuration variable
// TRELVAMOND_REPORT_FOLDER_RULE is true when the plug-in loads: read it
// (the load sequence calls this once).
void reportModel_readFolderRule();
// Whether the folder rule is on.
bool reportModel_folderRuleOn();
