// batchBilingual: the batch worker's two bilingual text passes over one
// model, asked for on the search-and-replace page: the conversion of plain
// texts to bilingual text pairs (search for texts, replace with bilingual
// text, no substitutions) and the export of bilingual text pairs to the
// run's output file (replace with "output to file"). Every other search and
// replacement is the search-and-replace pass's.
//
// Both passes search the model for elements of the page's search symbology
// (batchCommand_searchSettings) with the conform dialog's scan options, from
// its start to its end as read before the search (what the pass adds at the
// end is not found again), ask "Abort Report Generation ?" after each
// element, and write what they did into the match-summary (256), match-list
// (128) and search-and-replace (64) reports. Counters of
// gSettings.conformStats, added to the row's statistics: 1 texts converted,
// 9 errors, 14 pairs exported; the row's file errors are counter 9, its
// passed count counter 14.
#pragma once
#include "tlTypes.h"

struct BatchModelContext;
struct DgnModelRef;

// What the page's actions ask of the passes.
enum BatchBilingualPass
{
    BATCHBILINGUAL_NONE = 0,
    BATCHBILINGUAL_CONVERT,
    BATCHBILINGUAL_EXPORT,
};
BatchBilingualPass batchBilingual_passOf();

// The pass over the model. The conversion places each qualifying text's
// pair (a word of more than three letters with "whole words only", else any
// text) and deletes the text; in preview nothing changes, yet what would be
// converted is entered in the reports. The export writes one line per
// graphic group (outputFile.h) into the context's output file, naming the
// row's file and, after "?", the model when it is not the file's default
// model (as the input-file batch reads it), with the
// loaded feature that matches the pair (its full path and name), or without
// one the name of a feature built from the pair's symbology. *aborted is set
// when the user answered the pass's abort question or the finder's with yes
// (report.biAbortReport set either way). 0.
int batchBilingual_processModel(DgnModelRef* model, BatchModelContext* context, bool* aborted);
