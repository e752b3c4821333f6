// tlListModel: whole host list models (msListModel.h): building them from
// list strings, arrays, file patterns, string lists and the tables of a
// design file (dimension styles, fonts, tag sets, text styles, models, text
// favourites), searching, editing and deleting rows, the sort comparison,
// the level synchronisation of symbology lists, and the list-model text
// file.
//
// The list-model text file has one line per row, cells in column order:
//   separated    a separator is given: the cells joined by it
//   fixed width  no separator, widths given: each cell "%-*s" in its width
//   plain        neither: each cell followed by a blank
// A cell's text is its display text, else its string value, else a blank;
// it is written between the quotes (a quote inside it doubled) when it
// holds a character of the separator or of the trigger characters. The
// list-box functions (tlListBox.h) use "#" as comment and trigger
// character and the double quote as quote.
//
// Rows and columns count from 0; a negative last row or column means the
// last one. Results are 0, 0x8000 for a null or missing argument, row or
// cell, or the host's status, unless said otherwise. Models that a function
// creates are the caller's (mdlListModel_destroy).
#pragma once
#include <cstdarg>

#include "msDialog.h"
#include "msListModel.h"
#include "tlListObject.h"
#include "tlTypes.h"

struct DgnFile;
struct DgnModelRef;
struct ModelIndexItem;
struct TLTextFile;
class TextFavoriteCategory;

// Called for each row of a walk: the model, the row, 0, and the walk's
// variable arguments. Non-zero stops the walk.
typedef int (*TLLISTMODEL_RowCallback)(ListModel* model, int row, int unused, va_list args);

// ---- building -------------------------------------------------------------------------
// A new model of columns columns filled from the list's tokens (skip, trim
// and drop sets, the separators ending a token, quotes kept whole, at most
// 255 characters; empty tokens passed over): a row is appended whenever the
// column counter is 0, the token goes to (row, counter) through the callback
// or, without one, as the cell's string value and display text, and the
// counter wraps at columns (six tokens and three columns give two rows).
// Null when the model cannot be made; a model without rows for a null list.
ListModel* tlListModel_createFromStringAsList(const TChar* list, const TChar* skip, const TChar* trim,
                                              const TChar* drop, const TChar* separators, const TChar* quotes,
                                              int columns, TLLIST_TokenCallback callback);
// The same from an array of count texts (empty texts passed over).
ListModel* tlListModel_createFromStringArray(const TChar* const* texts, int count, int columns,
                                             TLLIST_TokenCallback callback);
// One row per file that the file pattern finds (tlFileList_fromStringExt
// with the attribute mask, names without folder and extension), the name
// (at most 256 characters) as display text and string value in the column;
// when nothing matches, one row with noMatchText unless it is empty. A new
// model of columns columns is made when *model is null. 0; 0x8000 for a
// null model pointer or an empty pattern (no model is made then).
int tlListModel_createFromPath(ListModel** model, const TChar* spec, const TChar* noMatchText, int attributes,
                               bool namesOnly, int columns, int column);
// One row per member from start up to end (exclusive; negative: the list's
// size) in steps of step: the member's text as display text in the column,
// and when the list has info fields, the member's info field infoIndex as
// the cell's 32-bit info field 0. The host's status of the last row; 0x8000
// when no row was added.
int tlListModel_fromStringList(ListModel* model, StringList* list, int end, int step, int start, int column,
                               int infoIndex);
// Copies of all source rows, inserted into the target from position on in
// their order (-1: appended). The last insert's status; 0x8000 for a source
// without rows.
int tlListModel_copyRows(ListModel* target, ListModel* source, int position);

// ---- lists of a design file -------------------------------------------------------------
// Replaces *model (destroyed) by the host's list of the model's dimension
// styles (names, ids as values), with a first row "(none)" when withNone is
// set. 0x8000 when *model is null or the list cannot be made.
int tlListModel_getDimStyles(ListModel** model, DgnModelRef* modelRef, bool withNone, MSDialog* unused);
// Appends the fonts of the active model (the host's font list; the filter,
// the dialog and value pass through: DgnFontNumMap.h filter bits, value the
// number of columns to fill).
int tlListModel_getFontNames(ListModel* model, int filter, MSDialog* dialog, int value);
// Appends the names of the tag sets of the model's file from member start
// on (tlListModel_fromStringList, column 0, info index 0); a non-zero
// result ("nothing to list") for a file without tag sets.
int tlListModel_getTagSets(ListModel* model, DgnModelRef* modelRef, int start);
// Appends each text style of the active model whose name column 0 does not
// hold yet: the name in column 0 with icon -6306 of type 'Icon' from the
// resource file of the dialog (none without a dialog); withNone also offers
// "(none)". The last icon's status; 0x8000 when nothing was added. The
// model reference is not used.
int tlListModel_getTextStyles(ListModel* model, DgnModelRef* unused, bool withNone, MSDialog* dialog);
#if TRELVAMOND_V8I
// In the V8i configuration the host's walk of the active model's text styles
// (mdlTextStyle_enumerate) calls tlListModel_addTextStyleRow for each, with
// the list model and the dialog; "(none)" goes first with withNone. 0 when a
// row was added; 0x8000 when none was, for a null list model or when there
// is no active model.
//
// The row callback: the name cut to 63 characters of narrow text (UTF-8,
// never half a character); when no cell of any column of the list model
// holds that text, a row is appended with it in column 0 and its icon -6306
// of type 'Icon' from the resources of the dialog's owner. 0; 0x8000 for a
// null name, argument or list model.
struct TLLISTMODEL_TextStyleRows
{
    ListModel* model;
    MSDialog* dialog;  // may be null
};
int tlListModel_addTextStyleRow(const WChar* name, void* userArg);
#endif
// Opens the design file as the active design (tlDgnFile_openDesignAndModel)
// and appends one row per model of it (tlListModel_getModelNamesFunc).
int tlListModel_getModelsFromDgn(ListModel* model, const TChar* path);
// A model walk's callback (tlDgnFile_processModels; its argument: the list
// model): with more than two columns, column 0 gets icon -79 ('Icon') for a
// model whose type is not 0 and -78 otherwise, column 1 the model's name and
// column 2 its description; with two, the name and description in columns
// 0 and 1. 0 (go on).
int tlListModel_getModelNamesFunc(ModelIndexItem* item, DgnModelRef* modelRef, va_list args);
// The text favourites of the active design file as a tree of rows (below),
// and with withLibraries also those of every DGN library listed for text
// favourites. The library walk's status with withLibraries, else 0x8000.
int tlListModel_getTextFavourites(ListModel* model, bool withLibraries);
// The rows of one file: each top category at depth 0. Always 0x8000.
int tlListModel_addTextFavouritesOfFile(ListModel* model, DgnFile* file);
// A DGN-library walk's callback (its argument: the list model): the rows of
// the library's file. Always 0 (the walk goes on).
int tlListModel_addTextFavouritesOfLibrary(DgnFile* file, const TChar* fileName, va_list args);
// Rows of a category at depth d: a heading row (cell 0: the name, indent
// 16 x d, icon -6802 'Icon' from the open resource files, row status 2),
// one row per favourite (its name, indent 16 x d + 16, icon -6306), then
// each sub-category at depth d + 1 until one gives a result other than 0.
// The result: 0 once a favourite row was made, then each sub-category's
// result in turn; 0x8000 for a category without favourites or
// sub-categories (and for a null category).
int tlListModel_addTextFavouriteCategory(ListModel* model, const TextFavoriteCategory* category, int depth);

// ---- reading and editing ----------------------------------------------------------------
// The first cell, row by row and column by column within the bounds, whose
// string value (else display text) equals the text (caseSensitive or not),
// or, when info is given, whose info field infoField equals *info. Row and
// column go to the outs (either may be null). 0 when found; 0x8000
// otherwise, also when a cell inside the bounds is missing.
int tlListModel_search(ListModel* model, const TChar* text, const Int64* info, int infoField, int firstRow, int lastRow,
                       int firstColumn, int lastColumn, bool caseSensitive, int* foundRow, int* foundColumn);
// The first cell in the same order whose display text, read as a number,
// differs from value by less than tolerance; null when none.
ListCell* tlListModel_findDoubleAsString(ListModel* model, double value, int firstRow, int firstColumn, int lastRow,
                                         int lastColumn, double tolerance);
// The display text (a pointer into the cell) of the column in the first row
// that is no heading (neither the row's status nor the cell's has flag 2).
int tlListModel_getFirstDisplayText(ListModel* model, const TChar** text, int column);
// Calls the callback for the rows firstRow to lastRow in order until one
// returns non-zero; the last result (0x8000 when none was called).
int tlListModel_processMembersByRow(TLLISTMODEL_RowCallback callback, ListModel* model, int firstRow, int lastRow, ...);
// Joins the display texts of the column of every row into a new list
// string (*list is freed first) through tlListModel_addStringFromRow.
int tlListModel_getColumnAsString(TChar** list, ListModel* model, int column, const TChar* separator,
                                  const TChar* quote, const TChar* replacement);
// A row walk's callback; its arguments: TChar** list, int column, separator,
// quote, replacement. Appends the row's display text in the column, after
// the separator unless the list is empty. A text holding the separator's
// first character is put between quotes when a quote is given, else has
// each character of the separator replaced by the replacement when one is
// given, else goes as it stands. 0; 1 when the row or cell is missing.
int tlListModel_addStringFromRow(ListModel* model, int row, int unused, va_list args);
int tlListModel_setDisplayStringByIndex(ListModel* model, const TChar* text, int row, int column);
int tlListModel_setDisplayStringByRow(ListRow* row, const TChar* text, int column);
// From the last row to the first: removes the row when its display text in
// the column is a member of the list (tlStringAsList_isMember with the
// separators, trim set and noCase) and deleteMembers is set, or is not a
// member and deleteMembers is clear. The number of rows removed.
int tlListModel_deleteRowsByDisplayColumn(ListModel* model, const TChar* list, int column, const TChar* separators,
                                          const TChar* trim, bool noCase, bool deleteMembers);
// Removes every row whose text in the column is a proper prefix of another
// row's text there (of A, AB and ABC only ABC stays). 0 when a row was
// removed, else 0x8000 (also for a column the model does not have).
int tlListModel_deletePrefixRows(ListModel* model, int column);
// Shows the level in the "ByLevel" rows of a colour (flag 2), fill (0x10),
// line-style (8) and weight (4) list, in that order, through the host's
// level-list synchronisation; a level that is not valid in the model counts
// as none. The status of the last call, 0x8000 when no flag is set.
int tlListModel_synchroniseByLevel(MSDialog* dialog, ListModel* model, DgnModelRef* modelRef, int flags,
                                   const UInt32* levelId);
// A sort function of a list-model column (ListModelSortFunc): the cells of
// the column compared A then B when ascending, else B then A. Values of the
// same format type: short and 32-bit integers and doubles by number (-1, 0,
// 1), wide texts as texts, any other type by display text (a missing first
// text sorts after, a missing second before); different types and missing
// cells compare equal.
int tlListModel_sortByInternalValue(ListModel* model, ListRow* rowA, ListRow* rowB, int ascending, int column);
// The report viewer's column order (a ListModelSortFunc). flags without
// TLLISTMODEL_SORT_Fallback is the direction: non-zero compares row1's
// cell with row2's, 0 row2's with row1's. A cell's value is its value, or
// its string value as text when it has no value. Values of one format type:
// texts (and empty values) that are both numeric (digits, ".", a leading
// "-") as numbers, other texts as texts; 32-bit integers as numbers; any
// other type by its text, a missing text after a present one. Different
// types compare equal, but an empty value orders before any other; missing
// rows and cells compare equal. An equal comparison falls back, marked
// with TLLISTMODEL_SORT_Fallback, to the column sorted before, unless that
// is this column or the model no longer has it. After an unmarked
// comparison the column becomes the column sorted last and the one sorted
// last before it (when it was another) the column sorted before: the
// process-wide sort state, changed by every sort of any list through this
// function. -1, 0 or 1 for numbers, the text comparison's result for texts.
constexpr int TLLISTMODEL_SORT_Fallback = 0x100;
int tlListModel_compareRowsByColumn(ListModel* model, ListRow* row1, ListRow* row2, int flags, int column);

// ---- the text file ---------------------------------------------------------------------
// Writes the model row by row (above). 0; 0x8000 for a null file or model.
int tlListModel_exportToTextFileExt(TLTextFile* file, ListModel* model, const TChar* separator, const int* columnWidths,
                                    const TChar* triggerChars, const TChar* quote);
// Reads rows: each line (cut at 511 characters, at a carriage return or
// line feed, blanks and tabs around it dropped) that is not empty and does
// not begin with a comment character becomes a row of up to columns tokens
// (blanks and tabs skipped and trimmed, ending at a separator or before a
// comment character, quotes kept whole, cut at the column's width less one;
// a width below 1, or no widths, means 1,024). A non-empty token becomes the
// cell's display text (displayText) or string value. A row whose tokens are
// all empty is kept only with keepEmpty. 0; 0x8000 for a null file or model
// or columns below 1.
int tlListModel_importFromTextFile(TLTextFile* file, ListModel* model, int columns, const TChar* separators,
                                   const TChar* commentChars, const int* columnWidths, const TChar* quotes,
                                   bool keepEmpty, bool displayText);
