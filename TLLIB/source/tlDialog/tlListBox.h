// tlListBox: selections of the host's list boxes as list strings and back,
// and selecting all, none or the inverse.
//
// A list box shows a host string list (one member per cell, row by row) or a
// list model. With the whole-set flag a selection of every row is written as
// "<ALL>" and an empty one as "<NONE>", and those two texts select every row
// or none.
#pragma once
#include "msDialog.h"
#include "tlTypes.h"

// A new list string of the selected rows (the old string at *list is freed
// first): the key column's text of each selected row, or with the key column
// -1 every column of it, each a CSV value (the quote where needed) joined by
// the separator (null: ","). 0; 0x8000 for a null address or list box.
int tlListBox_getSelectionAsListExt(TChar** list, RawItemHdr* listBox, int keyColumn, const TChar* separator,
                                    const TChar* quote, bool wholeSet);
// Selects the rows named by the list's members (quote-aware, skip and trim
// sets, the separators as terminators, members of at most 511 characters)
// by the key column's text; with the key column -1 the members go in groups
// of one per column and name the first row whose cells equal them (at most
// 16 columns, and 63 characters a member). Rows already selected stay
// selected. With the whole-set flag "<ALL>" and "<NONE>" select every row or
// none. The host's status of the last row selected; 0x8000 when no member
// selected a row (also for "<ALL>" and "<NONE>") or for a null argument.
int tlListBox_setSelectionAsListExt(const TChar* list, RawItemHdr* listBox, int keyColumn, const TChar* skip,
                                    const TChar* trim, const TChar* separators, const TChar* quotes, bool wholeSet);
// Selects every row / no row; 0x8000 for a null item or a host failure.
int tlListBox_selectAll(RawItemHdr* listBox);
int tlListBox_selectNone(RawItemHdr* listBox);
// Selects the rows that were not selected and deselects the others; 0x8000
// for a null item or a list without rows.
int tlListBox_selectInvert(RawItemHdr* listBox);
