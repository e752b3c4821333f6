// reportDialog: the report generator dialog (dialog 32) as other subsystems
// reach it: its items, its refresh and layout, the loaded-tables text it
// shows, the report menu's clip flag, and the SQL column types of custom
// design-file commands. The dialog's hooks are reportHooksDialog's, its
// key-ins reportCmd's.
#pragma once
#include <string>
#include <vector>

#include "dialogIds.h"
#include "mainSettings.h"
#include "mdlStringList.h"
#include "msDialog.h"
#include "reportItemIds.h"
#include "tlTypes.h"

constexpr int REPORTDIALOG_MENU_OPTIONS = 30592;
constexpr int REPORTDIALOG_MENU_PROMPTS = 30593;
constexpr int REPORTDIALOG_POPUP_MENU = 31050;
// The dialog's first size and the smallest one, in dialog units.
constexpr int REPORTDIALOG_FIRST_WIDTH = 336;
constexpr int REPORTDIALOG_FIRST_HEIGHT = 360;
constexpr int REPORTDIALOG_MIN_WIDTH = 354;
constexpr int REPORTDIALOG_MIN_HEIGHT = 348;

// The open generator dialog, its design-file list box 36804 and that list
// box's string list (the DesignFileList); each out may be null. 0x8000
// when the dialog, the item or the list is missing (the outs found so far
// are set).
int reportDialog_getItems(MSDialog** dialog, RawItemHdr** listBox, StringList** list);
// With the dialog open: when refreshTables is set the job's feature tables
// become the loaded tables; the loaded-tables text is set from them and the
// dialog's items synchronised. The failure of reportDialog_getItems
// otherwise.
int reportDialog_initialise(bool refreshTables);
// Refreshes the open dialog: the items of the active batch page, the
// branding toggle, the report menu's marks. Nothing when it is not open.
void reportDialog_update();
// Lays the items out for the size in pixels. 0.
int reportDialog_resize(MSDialog* dialog, int width, int height);
// Copies the level, colour, weight and line-style values of the settings
// with their four switches into symbologyDialog, then opens the symbology
// setter on the settings with its eight attribute switches on. 0x8000 for a
// null argument; the setter's answer.
int reportDialog_setSymbology(TLLIB_SYMBOLOGYDIALOG* settings);
// Makes a dialog stand in for the generator dialog (null: the real one),
// for callers that act on the open dialog.
void reportDialog_setStandIn(MSDialog* dialog);

// The loaded feature tables as the dialog shows them: at most 90
// characters, the last names dropped at a "," with "..." added.
const std::string& reportDialog_activeTables();
void reportDialog_setActiveTables(const char* tables);
// The prompt key-ins: each inverts one "do not show again" flag, shown as
// the check mark of one item of the report menu (pull-down menu 30593).
using ReportPromptFlags = decltype(PROMPT_SETTINGS::disabled);
struct ReportPromptKeyin
{
    UInt32 command;
    int32_t ReportPromptFlags::*flag;
    int menuItem;
};
const std::vector<ReportPromptKeyin>& reportDialog_promptKeyins();

// The report menu's clip flag (0 at start-up, not saved).
bool reportDialog_clipFlag();
void reportDialog_setClipFlag(bool on);
// The reporting source before "[Edit...]" or "[New...]" was picked in
// combo box 38006 (narrow, at most 255 bytes).
std::string& reportDialog_previousSource();

// A custom command's column type in the report tables: type code, SQL type
// name and display name of types 0 (BIT, Pass/Fail, 6), 1 (INTEGER, Whole
// Number, 4) and 2 (REAL, Real Number, 2); VARCHAR(255), Text and 1 for
// every other type. Each out may be null (the names hold 64 units), but not
// both names (0x8000).
int reportDialog_getSQLColumnType(int* typeCode, TChar* sqlTypeName, TChar* displayName, int columnType);
// The reverse by the SQL type name without case (types 0 to 3 and 4,
// "DOUBLE", "Double precision number"): a name not in the table sets
// nothing and gives 0; a null name gives 0x8000.
int reportDialog_getUserColumnType(int* columnType, TChar* displayName, const TChar* sqlTypeName);
