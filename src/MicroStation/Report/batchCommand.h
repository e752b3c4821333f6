// batchCommand: the batch commands of the report generator's two command
// pages, run over every design file of its list: the tools page (42451:
// drawing scale, multi-scale, branding, key-ins, key-in files, VBA macros)
// and the search-and-replace page (42454: text, bilingual text and cell
// searches with symbology changes and substitutions, output to a file,
// import of bilingual text); their file picker and page hooks.
#pragma once
#include <cstdarg>

#include "batch.h"
#include "msDialog.h"
#include "tlTypes.h"

struct TLLIB_SYMBOLOGYDIALOG;

constexpr long BATCHHOOK_TAB_PAGE = 41055;
constexpr long BATCHHOOK_GENERIC = 41056;

// The run of the active command page: the answer of a refused or declined
// box (the refusals' box -119 answers OK, 3), 0x8000 without a login, the
// Reporting right ("Create Reports") or the generator dialog, else 0 after
// the run, which is one undo group.
int batch_process_command();
// The key-in 0x031f0100.
int cmd_trelvamond_batch_process(const TChar* unparsed);
// The file picker of the active batch page (0x031f0400).
int cmd_trelvamond_batch_browsefile(const TChar* unparsed);

// The symbology a searched element must have and the one it receives (run
// time, not saved); their featureType is 3 for text, 0 for cells.
TLLIB_SYMBOLOGYDIALOG& batchCommand_searchSettings();
TLLIB_SYMBOLOGYDIALOG& batchCommand_replaceSettings();

// The tab item of the generator dialog (hook 41055) and the items of the
// batch pages (hook 41056).
void batchHooks_tabPage(DialogItemMessage* message);
void batchHooks_generic(DialogItemMessage* message);

// The import of edited bilingual text (bsiImport_processFile): the
// statistics get counters 8 (deleted), 9 (errors) and 13 (imported).
int batch_processBsiFile(const TChar* inputFile, const TChar* dataSource, const TChar* reportFileDsnDir,
                         ScanStats* stats);
