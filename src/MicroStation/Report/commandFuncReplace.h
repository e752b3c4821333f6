// commandFuncReplace: the search-and-replace pass of the per-model batch
// worker. Started from the search-and-replace page, it searches the model
// for the elements of the searched kind and symbology (the page's search
// settings), changes each as the page asks (the replacement symbology, the
// text or cell-name substitutions of the substitutions list) with the
// symbology writer, and writes the changed elements into the run's match
// summary (kind 256), match list (128) and search-and-replace (64) rows.
//
// Conventions, stated once:
// - The search goes on to the model's end as it stood before the search:
//   after an element was handled it resumes behind it (behind its new
//   position when the rewrite moved it), so an element moved to the end of
//   the file is not found again.
// - A substitution row (the list's five columns: enabled "1"/"0", search
//   text, replacement, wildcard level 0 to 5, case-sensitive "1"/"0") is
//   skipped when disabled; its own level and case columns govern its match
//   and replacement, and a row without a level takes the page's
//   substitutions.iWildcards, one without a case column is case-sensitive.
// - A substitution changes a text's string (feature type 3) or a cell's
//   name (0); the element is rewritten with a copy of the replacement
//   settings that carries the new text or name, so the page's settings stay
//   as the user set them for the next element.
// - In preview nothing in the file changes; the elements that would be
//   rewritten are still entered in the lists.
// - The page's replacement actions 0 (text), 1 (cells) and 2 (bilingual
//   text) change what is found; the conversion of plain text to bilingual
//   text and the export of bilingual text (action 7) are not made here.
#pragma once
#include <vector>

#include "featureTypes.h"
#include "report.h"
#include "reportScan.h"
#include "scanTypes.h"
#include "tlTypes.h"

struct DgnModelRef;
struct MSElementDescr;
struct ListModel;

// The three entry lists of one model.
struct CommandFuncLists
{
    ReportFeatureList matchSummary{REPORTKIND_MATCH_SUMMARY, {}};
    ReportFeatureList matchList{REPORTKIND_MATCH_LIST, {}};
    ReportFeatureList searchReplace{REPORTKIND_SEARCH_REPLACE, {}};
};

// What the change of one found element works with.
struct CommandFuncChange
{
    MSElementDescr* element;               // the found element (inside its descriptor)
    const ELEMENT_SYMBOLOGY* symbology;    // read from it
    const TLLIB_SYMBOLOGYDIALOG* replace;  // the page's replacement settings
    UInt32 filePos;                        // the outermost element's position
    DgnModelRef* model;
    ListModel* substitutions;  // may be null
    const TChar* searchName;   // the search feature's name (entries)
    CommandFuncLists* lists;
    UInt32 newFilePos = 0;  // out: the outermost element's position afterwards
};

// The change of one found element: the first enabled substitution row that
// matches and replaces gives the text (feature type 3) or cell name (0) it
// is rewritten with; without one the element is rewritten only when the
// page's iSearchForMatch is on. Outside preview the rewrite goes through
// toolsSet_setElementByFeature at scale 1, a component of a complex element
// alone through toolsSet_setElmdscrByFeature (its siblings may hold other
// texts); a failed rewrite counts in counter 9 of conformStats; a changed element (in preview: one that would
// be rewritten) counts in counter 1 and enters the three lists with the
// row's search text and replacement. 0 when a substitution replaced, else
// 0x8000.
int commandFunc_changeElement(CommandFuncChange* change);

// The search pass over one model (its counters added to stats, counter 9
// into *fileErrors and 14 into *passed; each may be null). "Abort Report
// Generation ?" is asked after each element (graphics mode); Yes, or a yes
// to the finder's own question (report.biAbortReport), sets *abort and
// ends the search, the lists are still written. Always 0.
int commandFunc_searchAndReplace(DgnModelRef* model, const TChar* reportName, const TChar* userReportName,
                                 int* fileErrors, int* passed, bool* abort, const TChar* rowFileName, ScanStats* stats);

// Writes the list into the report's table of its kind with the progress
// text (a format taking the count) on the completion bar (graphics mode),
// through the report scan's list writer (report_writeFeatureList): 0;
// 0x8000 for a missing list, user report name or format, or when the user
// declines the size question.
int commandFunc_writeReportList(const ReportFeatureList* list, const TChar* reportName, const TChar* userReportName,
                                const TChar* rowFileName, DgnModelRef* model, const TChar* progressFormat);
