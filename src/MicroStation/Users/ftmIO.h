// ftmIO: the feature row - the fourteen named values of one feature that
// every feature-table store holds - and the two compound texts inside it,
// ElmType_Info and Extra_Info.
//
// Writing goes to one of two targets (one process-wide switch): database
// rows (an INSERT into "Table_<name>" through the ODBC layer, values bound
// as parameters) or dictionary lines (fDict_writeColumn, one line a value).
// Reading takes a row descriptor (MS_sqlda, wide names and values) from
// any store and looks every column up by name.
#pragma once
#include "featureTypes.h"
#include "tlDBWin.h"
#include "tlList.h"
#include "tlTypes.h"

// The row's columns in the order every writer writes them.
extern const char* const ftmIO_columnNames[14];

// 0 asks, 1 selects database rows, 2 dictionary lines, anything else leaves
// the target as it is. 1 for database rows, 0 for dictionary lines.
int ftmIO_isDBWrite(int mode);
// The Special_Flags column of a feature row packed from the settings.
uint32_t ftmIO_buildSpecialFlags(const TLLIB_SYMBOLOGYDIALOG* settings);
// Writes one row for the record (nothing for a null record, a flagged one,
// a feature type outside 0-10, or a database target without table name).
// 0 or the failing status of the statement.
int ftmIO_exportFeature(TLLIB_SYMBOLOGYFEATURE* record, const TChar* tableName);
// ftmIO_exportFeature over every record of the tree in pre-order. 0.
int ftmIO_exportFeatureList(TLLIB_SYMBOLOGYFEATURE* root, const TChar* tableName);
// Progress of a table write: the total that the caller stored beforehand
// resets the row count; the count of rows written since.
void ftmIO_resetRowCount(int total);
int ftmIO_getRowCount();

// Cuts the key-in text (CR and LF removed) into four dynamic narrow strings
// of at most 2000 characters (text beyond 8000 is dropped; pieces not needed
// stay null). 0x8000 when an argument is null, else 0.
int ftmIO_buildUserKeyinColumns(const char* text, char** keyin1, char** keyin2, char** keyin3, char** keyin4);
// Joins the row's key-in columns (UserKeyin when present and not empty,
// else UserKeyin1..4 up to the first missing or empty one) into a new
// dynamic narrow string (caller frees with tlStringDynamic_freeA); its
// length, 0 when there is none.
int ftmIO_readUserKeyinColumns(const MS_sqlda* row, char** keyin);
// Fills the whole record (zeroed first) from the row and hands back the
// row's ParentId. The separators are the store's and the running process's
// decimal characters, both null when equal or not known. 0 or 0x8000.
int ftmIO_copyFeatureFromDB(TLLIB_SYMBOLOGYFEATURE* record, const MS_sqlda* row, int* parentId,
                            const TChar* storeDecimal, const TChar* processDecimal);
// Reads one database row under the feature whose id is its ParentId,
// renumbers the tree and counts the row. The new feature or null.
TLLIB_SYMBOLOGYFEATURE* ftmIO_importFeature(TLLIB_SYMBOLOGYFEATURE* root, const MS_sqlda* row, int* count);

// The two compound texts into a dynamic wide string (null when there is
// nothing to write; the caller frees it with tlStringDynamic_free). 0.
int ftmIO_buildElmTypeInfo(TChar** out, const TLLIB_SYMBOLOGYFEATURE* record);
int ftmIO_buildExtraInfo(TChar** out, const TLLIB_SYMBOLOGYFEATURE* record);
// Parse the texts into a record already holding its defaults. 0, or 0x8000
// for a null or empty text.
int ftmIO_readElmTypeInfo(const TChar* text, TLLIB_SYMBOLOGYFEATURE* record);
int ftmIO_readExtraInfo(const TChar* text, TLLIB_SYMBOLOGYFEATURE* record);

// True when the table exists in the active store: logged in to a discipline
// with native storage, its file <name>.dict (a feature table) or <name>.xml
// in the active discipline folder; connected to a database with database
// storage, "Table_<name>" (a feature table) or the table of that name;
// false otherwise.
bool ftmIO_findTable(const TChar* tableName, bool featureTable);
