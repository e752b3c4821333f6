// fileHooks: the hooks of the import and export dialogs - the CSV import
// preview (111), the CSV columns (110), the database import (112), the GDM
// options (113), the DGN-library import options (115) and the feature-type
// keywords (116) - and the column choice through the combo-box cell editor.
//
// The dialogs' items are bound to gSettings.dialog.importDialog and
// gSettings.dialog.importCSV (fileCSVTypes.h).
#pragma once
#include <cstdint>

#include "dialogIds.h"
#include "fileCSVTypes.h"
#include "fileItemIds.h"
#include "tlTypes.h"

class MSDialog;
class ListModel;
struct DialogMessage;
struct DialogItemMessage;

// Hook ids.
constexpr long FILEHOOKS_IMPORT_CSV_DIALOG = 41290;   // dialog 111 itself
constexpr long FILEHOOKS_IMPORT_CSV_ITEMS = 41026;    // items of dialogs 110, 111, 112, 113
constexpr long FILEHOOKS_IMPORT_CSV_LISTBOX = 41070;  // list boxes 36808 and 36830
constexpr long FILEHOOKS_IMPORT_ODBC_ITEMS = 41043;   // combo boxes of dialog 112; items of dialog 110
constexpr long FILEHOOKS_IMPORT_ITEMS = 41280;        // items of dialogs 115 and 116

// The smallest size of the preview dialog, in dialog units.
constexpr int FILEHOOKS_PREVIEW_MIN_WIDTH = 762;
constexpr int FILEHOOKS_PREVIEW_MIN_HEIGHT = 288;

// Publishes the five hooks under their ids.
void fileHooks_publish();

// The hooks.
void fileHooks_importCSVDialog(DialogMessage* message);
void fileHooks_importCSVItems(DialogItemMessage* message);
void fileHooks_importCSVListBox(DialogItemMessage* message);
void fileHooks_importODBCItems(DialogItemMessage* message);
void fileHooks_importItems(DialogItemMessage* message);

// The column list: with a count above 0, rows beyond it removed and rows
// added up to it, each added row's cell the column name of its code (edited
// by the combo box 38120). 0; 0x8000 for a null model or codes.
int fileHooks_fillColumnList(ListModel* model, int count, const int32_t* codes);
// fileHooks_fillColumnList for list box 36830 of the dialog with
// dNumColumns and iFieldTypesA, redrawn from its top row.
void fileHooks_refreshColumnList(MSDialog* dialog);
// The field code of a column name (compared exactly; "<Ignore>" 0); 0 for
// any other text and for null.
int fileHooks_getFieldCodeFromName(const TChar* name);
// Lays the preview dialog's items out for a window of width by height
// dialog units.
void fileHooks_layoutImportDialog(MSDialog* dialog, int width, int height);
// Opens dialog 116 modal on the import settings; with another block than
// the settings themselves, the block is copied into the settings before and
// back after. 0; 0x8000 when it is cancelled.
int fileHooks_editGuessFeatureTypeOptions(IMPORT_DIALOG_SETTINGS* settings);
// The DGN-library options follow "import levels"; the keyword button both
// switches.
void fileHooks_enableDgnLibItems(MSDialog* dialog);
// Each keyword text and its button follow the type's switch.
void fileHooks_enableGuessFeatureTypeItems(MSDialog* dialog);
