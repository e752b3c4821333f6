// fteCell: choosing the cell of the edited feature. The cell selector
// (dialog 49) names the cell of a cell feature, with its library, or the
// pattern cell of a hatch feature; a placed cell picked in a view gives
// its enter-data fields to the requirements box (fteEDF).
//
// The chosen names go into symbologyDialog: while the drafting options
// (dialog 96) are open only that dialog is synchronised; otherwise the
// selected feature takes the change (featureTable_commitChange, which also
// rebuilds its key-in text and default name).
#pragma once
#include "dialogIds.h"
#include "msElement.h"
#include "tlTypes.h"

struct DgnModelRef;

// The prompt of the cell pick ("Identify element to read from").
constexpr int FTECELL_PICK_PROMPT = 27;

// 0x031c0100. Without the right to edit features and with dialog 96
// closed: 0x8000, nothing opens. With dialog 96 closed and the hatch
// options open the selector names the pattern cell. Otherwise it names the
// feature's cell: the feature's library is attached first when its library
// check is on (a library that cannot be attached is reported and the user
// may choose another in the selector); a chosen cell sets the name's
// wildcard level to exact, and a library chosen in the selector is stored
// in its shortest form along MS_CELL. 0 when a cell was stored; the
// selector's status when it was cancelled.
int fteDialog_browseCell(const TChar* argument = nullptr);

// Starts the cell pick: a modify command (prompt 27) whose data point
// gives the located cell's position and model to the accept function, and
// whose reset starts the pick again. Locked elements cannot be picked, the
// search mask holds cell headers only and fteCell_pickFilter is installed.
typedef void (*FTECELL_AcceptFunc)(UInt32 filePos, DgnModelRef* model);
void fteCell_startPick(FTECELL_AcceptFunc accept);
// The pick's pre-locate filter: neutral only for the host's plain locate
// of an element that can be read at its position and is a cell header
// (type 2); rejected otherwise.
int fteCell_pickFilter(int action, MSElementCP element, UInt32 filePos, DgnModelRef* model);
