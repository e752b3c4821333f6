// tlListBox: the rows, columns, selections and text files of the host's list
// boxes, and selections as list strings and back.
//
// A list box shows a host string list (one member per cell, row by row: the
// member of (row, column) is row x columns + column, with the list box's
// column count) or a list model (tlListModel.h, whose own column count
// then counts). Every function works on either unless it says otherwise.
// Selections are taken row by row: a selected row counts once, whichever of
// its cells the host reports. With the whole-set flag a selection of every
// row is written as "<ALL>" and an empty one as "<NONE>", and those two
// texts select every row or none. List-box text files are list-model text
// files (tlListModel.h) with "#" as comment and trigger character and the
// double quote as quote.
//
// Results are 0, 0x8000 for a null argument or a host failure, or the
// host's status, unless said otherwise. Functions that take the dialog and
// item id find the list box by type and id from index 0.
#pragma once
#include "mdlStringList.h"
#include "msDialog.h"
#include "msListModel.h"
#include "tlTypes.h"

struct TLTextFile;

// Filter of tlListBox_copyColumnExt: a copy of the member's text (511
// characters at most, may be changed), a copy of its info fields (may be
// changed), their count, the member's index and the caller's data; 0 takes
// the member (with the changes) into the copy.
typedef int (*TLLISTBOX_ColumnFilter)(TChar* text, Int64* infoFields, int infoCount, int index, void* userData);

// ---- rows and columns -------------------------------------------------------------------
// String list: its size / the column count; list model: its rows; else 0.
int tlListBox_getNumRows(RawItemHdr* listBox);
// The sort comparison given to list-box columns
// (mdlDialog_listBoxSetColumnSortFunc): two numeric texts or two long
// values compare as numbers, other texts as text; equal cells fall back to
// the column sorted before (tlListModel_compareRowsByColumn).
int tlListBox_compareRowValues(ListModel* model, ListRow* row1, ListRow* row2, int flags, int column);
// The number of selected rows; 0 on failure.
int tlListBox_getNumSelections(RawItemHdr* listBox);
// The first and last rows shown and the first selected row (-1 when none);
// each out may be null. The status of the selection query.
int tlListBox_getDisplay(int* firstRow, int* lastRow, int* selectedRow, RawItemHdr* listBox);
// The list-model cell the user is editing; null when none or the list box
// has no list model.
ListCell* tlListBox_getEditedCell(MSDialog* dialog, int itemId);
// The length of the longest display text of the column (string list: its
// members of the column); 0 for a column the list box does not have.
int tlListBox_getMaxColLength(RawItemHdr* listBox, int column);

// ---- selections -----------------------------------------------------------------------------
// The first selected row (-1 when none, or for a missing list box). With
// text: a list model's cell string value, else display text, a string
// list's member (null when it is missing); with info, the first count info
// fields, at most as many as the cell or member has.
int tlListBox_getSelection(MSDialog* dialog, int itemId, const TChar** text, Int64* info, int count);
// The selected texts joined by ", " (first letters capitalised) into the
// buffer of size units (emptied first). A text whose separator, text and
// terminator would not fit is not taken: the collected text is then cut at
// its last "," with "..." (so "Abcde, Fghi" into 20 units before a text of
// 11 gives "Abcde...") and reading stops. The status of the last look-up;
// 0x8000 for a null argument or a size below 1.
int tlListBox_getSelectionAsList(TChar* buffer, int size, RawItemHdr* listBox);
// A new list string of the selected rows (the old string at *list is freed
// first): with an offset of 0 or more the text of the cell at that column
// of each row (string list: member row x columns + offset), with -1 every
// cell of the row; each a CSV value (the quote where needed) joined by the
// separator (null: ","). With the whole-set flag "<ALL>" when every row is
// selected, "<NONE>" when none. 0; 0x8000 for a null address or list box.
int tlListBox_getSelectionAsListExt(TChar** list, RawItemHdr* listBox, int offset, const TChar* separator,
                                    const TChar* quote, bool wholeSet);
// tlListBox_setSelectionAsListExt without skip and trim sets, quotes and
// the whole-set flag.
int tlListBox_setSelectionAsList(const TChar* list, RawItemHdr* listBox, int column, const TChar* separators);
// Selects the rows named by the list's members (quote-aware, skip and trim
// sets, the separators as terminators, members of at most 511 characters)
// by the column's text (a list model is searched with the numeric flag of
// tlListObject_searchForString); with the column -1 the members go in groups
// of one per column and name the first row, from row 0 down, whose cells
// equal them (at most 16 columns, and 63 characters a member): each member
// is sought in its column from the current row, a later column's member
// found further down starts the group again at that row, and a member not
// found ends the group. Rows already selected stay selected. With the
// whole-set flag "<ALL>" and "<NONE>" select every row or none. The host's
// status of the last row selected; 0x8000 when no member selected a row
// (also for "<ALL>" and "<NONE>") or for a null argument.
int tlListBox_setSelectionAsListExt(const TChar* list, RawItemHdr* listBox, int column, const TChar* skip,
                                    const TChar* trim, const TChar* separators, const TChar* quotes, bool wholeSet);
// Enables or disables every cell of each row whose cell in the column holds
// a member of the list (split at the separators, nothing trimmed); no
// redraw. Always 0x8000.
int tlListBox_setEnabledRowByList(RawItemHdr* listBox, const TChar* list, const TChar* separators, int column,
                                  bool enable);
// Selects every row / no row; 0x8000 for a null item or a host failure.
int tlListBox_selectAll(RawItemHdr* listBox);
int tlListBox_selectNone(RawItemHdr* listBox);
// Selects the rows that were not selected and deselects the others; 0x8000
// for a null item or a list without rows.
int tlListBox_selectInvert(RawItemHdr* listBox);

// ---- string lists -----------------------------------------------------------------------
// A new string list (the caller's) of one column of the list box's string
// list: the members column, column + columns, ... with their texts and info
// fields (at most 32); with a filter, only those it takes, as it changed
// them. Null when the list box has no string list.
StringList* tlListBox_copyColumn(MSDialog* dialog, int itemId, int column);
StringList* tlListBox_copyColumnExt(MSDialog* dialog, int itemId, int column, TLLISTBOX_ColumnFilter filter,
                                    void* userData);
// Empties the target and appends the member of each selected row of the
// list box's string list (text and info fields), stopping at the first that
// cannot be stored. 0 after the last copy; 0x8000 when nothing was copied.
int tlListBox_copySelections(RawItemHdr* listBox, StringList* target);

// ---- text files -------------------------------------------------------------------------
// The list box's list model / string list as a list-model text file.
int tlListBox_exportListModelToTextFile(TLTextFile* file, RawItemHdr* listBox, const TChar* separator,
                                        const int* columnWidths);
int tlListBox_exportStringListToTextFile(TLTextFile* file, RawItemHdr* listBox, const TChar* separator,
                                         const int* columnWidths);
// Reads a list-model text file into the list box's list model (empty rows
// kept; the tokens as display texts with displayText, else string values)
// or string list, then tells the list box its rows changed and shows row 0.
// The import's status; 0x8000 for a list box with neither.
int tlListBox_importFromTextFile(TLTextFile* file, RawItemHdr* listBox, const TChar* separators,
                                 const int* columnWidths, bool displayText);
