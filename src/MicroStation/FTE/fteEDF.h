// fteEDF: the enter-data-field requirements of a cell feature. The
// requirement list (symbologyDialog.symbology.cellDataFields) holds one
// "%d=%s" entry per data field that must hold given characters: the field's
// number counted over all enter-data fields of the cell's texts, "=" and the
// required text; an entry holding "," or a double quote is enclosed in
// double quotes with inner quotes doubled; entries in ascending field order.
#pragma once
#include <string>
#include <vector>

#include "commandNumbers.h"
#include "dialogIds.h"
#include "tlTypes.h"

struct COMSYMB_DATAFIELD_LIST;
struct ListModel;

constexpr int FTEEDF_LIMIT = 1023;   // characters of a stored list
constexpr int FTEEDF_LABEL = 51006;  // its requirement count label

// One row of the requirements box: the field's label and the required text
// ("*" or blank for none).
struct FTEEDF_ROW
{
    std::string label;
    std::string required;
};

// The rows of the requirements box for the enter-data fields of a cell (its
// texts in order, numbered from 1): the label "%d) " for a text of one
// field, "%d-%d) " (text, field) otherwise, followed - when the field does
// not start the text - by the text between the previous field (or the
// text's start) and the field, and the field as underscores of its length.
// The required text: without a list (null) the field's own content unless
// it is blank; with a non-empty list its entry for the field; else "*";
// trailing blanks removed. *lengths (may be null) gets each field's length.
std::vector<FTEEDF_ROW> fteEDF_rowsFromFields(const COMSYMB_DATAFIELD_LIST& fields, const char* requirements,
                                              std::vector<int>* lengths = nullptr);

// The requirement list of the rows (row n is field n): each required text
// trimmed, "" and "*" left out, entries quoted where needed. With a list
// longer than limit the user is told (box -119) and only the entries that
// fit whole are kept. The text is returned; *fullLength (may be null) gets
// the length before any cut.
std::string fteEDF_listFromRows(const std::vector<FTEEDF_ROW>& rows, int limit, int* fullLength = nullptr);

// The requirements list model of the rows: column 0 the label, column 1 the
// required text with the field's length in its information field 0. A new
// model of the caller's (mdlListModel_destroy).
ListModel* fteEDF_listModelFromRows(const std::vector<FTEEDF_ROW>& rows, const std::vector<int>& lengths);

// The requirements box over the model (selection box 59003 titled
// "Enter-Data-Field Requirements", columns "Data Field #" and "Match
// String", with the wildcard hints of symbologyDialog's data-field level in
// its prompt). OK: the list of the rows (fteEDF_listFromRows with the
// limit) goes into out (limit + 1 bytes), 0. Cancel or a null argument:
// 0x8000, out unchanged.
int fteEDF_showDataFieldsDialog(ListModel* model, char* out, int limit);

// The number of entries of a requirement list ("," separated, double
// quotes, blanks trimmed, empty entries not counted).
int fteEDF_countRequirements(const char* list);

// Shows the number of requirements of symbologyDialog in the label 51006 of
// the open cell option dialog: "<No Data Fields Defined>", "One Mandatory
// Data Field" or "%d Mandatory Data Fields". Nothing while it is closed.
void fteEDF_updateLabel();

// ---- from a cell ----
struct MSElementDescr;
struct DgnModelRef;
struct TLLIB_SYMBOLOGYDIALOG;

// Adds the rows of the cell's enter-data fields to the model (two columns;
// fteEDF_rowsFromFields with the requirement list, which may be null);
// column 1 is edited in place by the box's text item 36414. 0; 0x8000 for a null
// model or cell, or a cell without fields (the model then unchanged).
int fteEDF_setListModelFromCellAndString(ListModel* model, MSElementDescr* cell, const char* requirements);

// The requirements of the feature's cell, edited in the box: the feature's
// library attached when it checks one; its cell found by the name pattern
// (when it checks the name), else chosen in the cell selector ("A cell must
// be selected before you can define the required Data Fields." without a
// choice; a chosen name becomes the cell name); with the data-field check
// on, the cell's definition is loaded ("A definition for cell '%s' could
// not be found. ..." when it cannot be) and its fields shown with the
// requirement list (null: the cell's own contents). OK stores the new list
// in the settings' cellDataFields.
void fteEDF_editDataFields(TLLIB_SYMBOLOGYDIALOG* settings, const char* requirements);

// The picked cell's fields for symbologyDialog: a cell of another name
// while the name check is on, or one its checked library does not hold, is
// refused with a warning (box -119) and the pick starts again (0x03101d00
// queued). Otherwise, with the data-field check on, the host's default
// command starts and the box shows the cell's own contents; OK stores the
// list into the selected feature. Nothing when the element or its name
// cannot be read.
void fteEDF_readDataFieldsFromCell(UInt32 filePos, DgnModelRef* model);

// 0x03101c00: the box over the current requirements; 0x03101e00: over the
// cell's own contents; then the selected feature takes the settings.
// 0x03101d00: the cell pick whose accept reads the picked cell. Each 0.
int fte_editDataFieldsKeyin(const TChar* argument);
int fte_readDataFieldsFromCellKeyin(const TChar* argument);
int fte_editDataFieldsFromCellKeyin(const TChar* argument);
