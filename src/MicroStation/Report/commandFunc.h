// commandFunc: the per-model batch worker of batch command runs. Started
// from the tools page it applies one tools action to each model of the list;
// from the search-and-replace page it searches each model for elements of
// the searched kind and symbology and rewrites them with the replacement
// symbology and the substitutions list, entering every element it changes
// (or, in preview, would change) in the search-and-replace, match-list and
// match-summary lists of the report.
#pragma once
#include "batch.h"

struct ReportFeatureList;

// Calls the per-model function for the model with the context as its first
// variable argument: the function's result.
int commandFunc_callProcessFunctionV(BatchModelFunc function, DgnModelRef* model, ...);

// The per-model function of a batch command run (the context the first
// variable argument). A reference row goes on only when the context
// processes references; a row whose drawing scale could not be read runs at
// the default scale. The model's file is saved after a master row's work
// (outside a preview); then, in database storage, the reporting source is
// attached (counter 16 and 0x8000 when it cannot be) and the design-file row
// written. 0x8000 when the user aborted the search.
int commandFunc_processModelsFunc(DgnModelRef* model, va_list args);
// The tools page's action on the active design: 0 and 1 set (and save) or
// delete the drawing scale, 2 and 3 the multi-scale list, 4 brands with the
// value's tables, 5 removes the branding, 6 sends the key-ins of a
// ";"-separated list (blanks trimmed, quotes group, empty pieces skipped),
// 7 runs the key-in file "@\"<file>\"", 8 sends "vba run <macro>". Always 0.
int commandFunc_runToolsAction(DgnModelRef* model, const TChar* number, const TChar* userName, int* fileErrors);
// The search pass over one model, to its end as it was before the search:
// each element found is changed as the page says (0 text, 1 cells, 2
// bilingual text: substitutions and the rewrite), the user asked whether to
// abort after each; the three lists are written at the end. Substitution
// rows are tried in list order: a disabled row is skipped, each row's own
// wildcard level and case column govern it (the page's level for a row
// without one), the first that replaces ends the search for that element.
// *fileErrors gets the failed rewrites. Always 0.
int commandFunc_searchAndReplace(DgnModelRef* model, const TChar* number, const TChar* userName, int* fileErrors,
                                 int* passed, bool* abort, const TChar* rowFile, ScanStats* stats);
// Writes one list into the report's table of that kind (a completion bar
// titled by the progress format with the count in graphics mode). 0; 0x8000
// for a missing list, user report name or format, or when the user declines
// the size question.
int commandFunc_writeReportList(ReportFeatureList* list, const TChar* number, const TChar* userName,
                                const TChar* rowFile, int kind, DgnModelRef* model, const TChar* progress);
// After an export: copies the template beside the output file with the
// extension "xls" (asking again while the copy fails) and queues the
// run-program command with the copy's whole path as one quoted argument.
// 0; 0x8000 for a missing text or template (reported); the answer that
// ended the retries.
int commandFunc_openXLSFileFromSeed(const TChar* outputFile, const TChar* templateFile);
