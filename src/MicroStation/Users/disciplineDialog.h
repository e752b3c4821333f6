// disciplineDialog: the administrator's discipline dialogs: the manager (58)
// of the feature or reporting disciplines, the discipline settings (59) and
// the new discipline (98), with their hooks.
#pragma once
#include <string>

#include "dialogIds.h"
#include "msDialog.h"
#include "tlTypes.h"
#include "usersItemIds.h"

constexpr int DISCIPLINEHOOKS_GENERIC = 41048;
constexpr int DISCIPLINEHOOKS_LISTBOX = 41049;
constexpr int DISCIPLINEHOOKS_NEW = 41259;
constexpr int DISCIPLINEHOOKS_EDIT = 41260;

// The manager's state (mode 0 feature disciplines, 1 reporting ones; its
// folder, active name and File DSN list) and what dialogs 59 and 98 edit.
struct DisciplineDialogState
{
    int mode = 0;
    std::u16string root;
    std::string activeName;
    std::u16string fileDsnList;
    // Dialogs 59 and 98.
    char name[256] = {};
    char copyFrom[256] = {};
    char configFile[512] = {};
    TChar title[256] = {};
    int storage = 1;     // dialog 59's storage type (0 database, 1 native)
    int newStorage = 1;  // dialog 98's
    bool modified = false;
    TChar help[512] = {};        // the help area of dialogs 58 and 59
    char borderFile[512] = {};   // the border-sheet file
    int borderKind = 0;          // 0 placed as a reference file, 1 as a cell
    char borderModel[512] = {};  // the chosen model or cell
    char masterUnit[64] = {};    // the working units' master and sub-unit: standard unit names
    char subUnit[64] = {};
    char masterLabel[64] = {};  // their labels, the host's label of the unit chosen
    char subLabel[64] = {};
};
DisciplineDialogState& disciplineDialog_state();

// The open dialog 59 / dialog 58, or null.
MSDialog* disciplineDialog_getDialogP();
MSDialog* disciplineDialog_getManagerDialogP();
// Fills the manager state for the mode: reporting disciplines (1) from the
// reporting folder, the report generator's discipline and the report File
// DSN list; feature disciplines (0) from the disciplines folder, the login's
// discipline and the File DSN list.
void disciplineDialog_initManager(int mode);
// Rebuilds the list box from the manager state, keeping the selected row
// (row 0 when it is gone). The list builder's status.
int disciplineDialog_rebuildListModel(RawItemHdr* list);
// Reads the File DSN list again and rebuilds the open manager. 0x8000
// without the dialog or its list.
int disciplineDialog_refreshManager();
// Clears what dialogs 59 and 98 edit.
void disciplineDialog_setDefaults();
// Enables 34454 by the modified byte and synchronises the items.
void disciplineDialog_update(MSDialog* dialog);
// The manager's menu mark and buttons (34486 for administrators; 34487,
// 34489 and 34496 for administrators while a row is selected).
void disciplineDialog_updateMgr(MSDialog* dialog);
// Refills the border-sheet combo with the models or cells of the
// border-sheet file and chooses the first. A file of no known type:
// "WARNING: CAD File not in a recognised format:\n'%s'." (box -119); a
// reference border that is not a version-8 design file has the model
// "Default"; a cell border needs a design file or cell library. 0 when
// filled, else 0x8000.
int disciplineDialog_updateCells(RawItemHdr* combo);
// Saving dialog 59's settings is not built: always 0x8000 (nothing of the
// dialog is written; only its storage type leads to the conversion offer).
int disciplineFile_saveChanges();
// The help text of a dialog item of 58 or 59; "Unknown dialog item." for
// others.
const TChar* disciplineDialog_helpText(int itemId);
// The selected row of the manager: its name and storage type; false
// without one.
bool disciplineDialog_selectedRow(std::string& name, int& storage);
// Asks for a new discipline with dialog 98 (name, copy-from) and creates it
// with the file operations of disciplineFile. The names go to the caller's buffers (256
// bytes each; copyFrom may be null). 0, or 0x8000 / the creation's result.
int disciplineFile_promptForNew(char* name, char* copyFrom, const char* initialCopyFrom, const TChar* defaultConfig,
                                const TChar* root, int mode);

void disciplineHooks_generic(DialogItemMessage* message);
void disciplineHooks_listBox(DialogItemMessage* message);
void disciplineHooks_newDiscipline(DialogItemMessage* message);
void disciplineHooks_editDialog(DialogMessage* message);
