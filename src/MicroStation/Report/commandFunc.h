// commandFunc: the per-model batch worker of batch command runs. Started
// from the tools page it applies one tools action to each model of the
// list, from the search-and-replace page it runs the search-and-replace
// pass (commandFuncReplace.h); then it writes the row's design-file row.
#pragma once
#include "batch.h"

// Calls the per-model function for the model with the context as its first
// variable argument: the function's result.
int commandFunc_callProcessFunctionV(BatchModelFunc function, DgnModelRef* model, ...);

// The per-model function of a batch command run (the context the first
// variable argument). A reference row goes on only when the context
// processes references; a row whose drawing scale could not be read runs at
// the default scale. The model's file is saved after a master row's work
// (outside a preview); then, in database storage, the reporting source is
// attached (counter 16 and 0x8000 when it cannot be) and the design-file row
// written with the pass's file errors and passed counts. On the
// search-and-replace page either the bilingual conversion or export
// (batchBilingual.h) or else the search-and-replace pass
// (commandFuncReplace.h) runs over the model. 0x8000 when the user stopped
// the search or aborted the bilingual pass.
int commandFunc_processModelsFunc(DgnModelRef* model, va_list args);
// The tools page's action on the active design: 0 and 1 set (and save) or
// delete the drawing scale, 2 and 3 the multi-scale list, 4 brands with the
// value's tables, 5 removes the branding, 6 sends the key-ins of a
// ";"-separated list (blanks trimmed, quotes group, empty pieces skipped),
// 7 runs the key-in file "@\"<file>\"", 8 sends "vba run <macro>". Always 0.
int commandFunc_runToolsAction(DgnModelRef* model, const TChar* number, const TChar* userName, int* fileErrors);
// After an export: copies the template beside the output file with the
// extension "xls" (asking again while the copy fails) and queues the
// run-program command with the copy's whole path as one quoted argument.
// 0; 0x8000 for a missing text or template (reported); the answer that
// ended the retries.
int commandFunc_openXLSFileFromSeed(const TChar* outputFile, const TChar* templateFile);
