// tlListObject: a host list model (msListModel.h) used as an object
// addressed by row and column: creating it, its rows and cells, searching a
// column, filling it from a list string, and the selections of a list box's
// list model as list strings ("<ALL>", "<NONE>", "a, b", "1-3") and back.
//
// Rows and columns count from 0. Results are 0, 0x8000 for a null argument
// or a missing row or cell, or the host's status, unless said otherwise.
#pragma once
#include "msDialog.h"
#include "msListModel.h"
#include "tlTypes.h"

// Called for each token that fills a model: the model, the token, the row
// it goes to and the address of the column counter, which the callback may
// change (the counter then advances from the value it left). The result is
// not used.
typedef int (*TLLIST_TokenCallback)(ListModel* model, const TChar* token, int row, int* column);

// ---- the model ------------------------------------------------------------------------
// A new model of columns columns (null below 1); the kind is not used.
ListModel* tlListObject_create(int columns, int kind);
// Destroys the model with its values / removes every row.
int tlListObject_destroy(ListModel* model);
int tlListObject_deleteAllRows(ListModel* model);
// The list box's list model; null for a null item or a list box without one.
ListModel* tlListObject_getFromListBox(RawItemHdr* listBox);
// The combo box's list model; null for a null item or a combo box without one.
ListModel* tlListObject_getFromComboBox(RawItemHdr* comboBox);
// Gives the list box the model; flag goes to the host as it stands.
int tlListObject_setForListBox(RawItemHdr* listBox, ListModel* model, int flag);
// The row count; 0 for a null model (the second argument is not used).
int tlListObject_getNumRows(ListModel* model, int unused);

// ---- rows and cells ---------------------------------------------------------------------
// Inserts a new row before position (-1: at the end); *row gets the host's
// index of it. 0 when that index is 0 or more, else the negative index;
// 0x8000 for a null model or out, or columns below 1.
int tlListObject_insertRow(ListModel* model, int* row, int position, int columns);
// The cell's 64-bit info field.
int tlListObject_getInfoField(ListModel* model, Int64* value, int field, int row, int column);
// Stores the value as the cell's 32-bit info field: its low 32 bits, so the
// 64-bit field then reads that 32-bit number (0x100000005 reads 5,
// 0xFFFFFFFF reads -1).
int tlListObject_setInfoField(ListModel* model, int field, Int64 value, int row, int column);
// The cell's string value (a copy of the text).
int tlListObject_setStringInCell(ListModel* model, const TChar* text, int row, int column);
// The cell at (row, *column) gets the text's number as a double value and
// the text as display text.
int tlListObject_insertStringAsDouble(ListModel* model, const TChar* text, int row, const int* column);
// With displayText the cell's display text; otherwise its string value, or
// when it has none its 16-, 32- or 64-bit integer value in decimal, written
// into one buffer that this function shares among all callers (valid until
// the next call); other values give no text (null, 0x8000). *text points
// into the cell or that buffer. The fifth argument is not used.
int tlListObject_getStringInCell(ListModel* model, const TChar** text, int row, int column, int unused,
                                 bool displayText);
// The first row from startRow whose cell in the column (-1: column 0, then
// 1, ... until one matches) holds the text (the host's search: its text
// value, else string value, else display text). With numeric and a text of
// digits (a leading "-" allowed) the 32-bit number is sought instead. The
// row, or a negative value when nothing matches (also for a null model or
// text). The fifth argument is not used.
int tlListObject_searchForString(ListModel* model, const TChar* text, int startRow, int column, int unused,
                                 bool numeric);
// A new model of columns columns filled from the list's tokens (at the
// separators, quotes kept whole, at most 255 characters, empty tokens
// passed over): a row is appended whenever the column counter is 0, the
// token goes to (row, counter) through the callback or, without one, as the
// cell's string value, and the counter wraps at columns. Null when the model
// cannot be made; a model without rows for a null list. The fourth argument
// is not used.
ListModel* tlListObject_createFromStringAsList(const TChar* list, const TChar* separators, const TChar* quotes,
                                               int unused, int columns, TLLIST_TokenCallback callback);

// ---- list-box selections of one column ------------------------------------------------
// The selected rows' texts of the column of the list box's list model
// (tlListObject_getStringInCell with displayText), each a CSV value ("," and
// the double quote) joined by ", " into a new list string (*list is freed
// first). With wholeSet, no selection gives "<NONE>" and a selection of
// every row "<ALL>". With asRange a list of numbers and ranges is rewritten
// as ranges ("1, 2, 3, 5" gives "1-3,5"). 0; 0x8000 when nothing was taken
// or for a null argument or a list box without a list model.
int tlListObject_getListBoxSelectionAsDynamicList(TChar** list, RawItemHdr* listBox, bool wholeSet, bool asRange,
                                                  int column, bool displayText);
// Selects, in the column of the list box's list model (no redraw; rows
// already selected stay selected), the rows that the list names: with
// wholeSet "<ALL>" and "<NONE>" select every row or none; otherwise the list
// is read at "," (blanks trimmed, the double quote as quote). With ranges a
// number or range "a-b" selects, for each number from a to b, the first row
// whose cell holds it as text; a range with an end beyond -1,048,575 or
// 1,048,575 is passed over. Any other token selects every row whose cell
// equals it. The status of the last selection made, 0x8000 when nothing was
// selected. The fifth argument is not used.
int tlListObject_setListBoxSelectionFromDynamicList(RawItemHdr* listBox, const TChar* list, bool wholeSet, bool ranges,
                                                    int unused, int column);
