// bsiImport: the input-file batch of bilingual text. A file of bilingual
// text lines (outputFile.h), as the batch worker exports them and a user
// edits them, is read record by record; each record's design file (and
// model, after "?") is opened, the pair of the record's graphic group is
// found and replaced by a new pair that carries the record's texts in the
// old pair's layout (its points, frame, leader, dimension, angle and
// justification), with the settings of the record's feature.
//
// The import places the new pair before it deletes the old one, so a pair
// that cannot be placed stays as it was (counted as an error). Every design
// file opened is saved before the next one is opened and at the end; the
// design file active at the start is active again afterwards; lock 509 is
// on while the import runs. Counters of gSettings.conformStats: 8 members
// deleted, 9 errors, 13 pairs imported; they are added to the caller's
// statistics at the end.
#pragma once
#include "scanTypes.h"
#include "tlTypes.h"

constexpr int BSIIMPORT_LOCK = 509;

// The import of the file (the body of batch_processBsiFile): 0x8000 when the
// file cannot be read (said in box -119), the report database cannot be
// attached again (box -97), no record was processed or the last opening or
// placement failed; else 0. Stops reading when the user gives up on a
// design file that cannot be opened or answers the abort question with yes.
int bsiImport_processFile(const TChar* inputFile, const TChar* dataSource, const TChar* reportFileDsnDir,
                          ScanStats* stats);
