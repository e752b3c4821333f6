// reportOpts: the report options dialog (dialog 34) and what the report run
// takes from it: the configuration locks, the design-file columns that
// have nothing to check, the custom design-file commands and the key-ins
// that choose output folders and restore default queries.
#pragma once
#include "dialogIds.h"
#include "mainSettings.h"
#include "msDialog.h"
#include "msListModel.h"
#include "reportItemIds.h"

// The open report options dialog, or null.
MSDialog* reportOpts_getDialog();
// The dialog or tab page of the dialog that holds the item; null when none.
MSDialog* reportOpts_itemHolder(MSDialog* dialog, int itemId, int itemType);
// Enables the open dialog's items by the settings (output folders, column
// names, the SQL queries button), switches off the undefined columns,
// applies the configuration locks and synchronises the dialog. 0.
int reportOpts_updateDialog();
// Applies the configuration locks to the settings, in order: checking
// reference watermarks, reference clipping, undisplayed references while
// references are certified, raster, metadata, overwriting watermarks, the
// models added. With a dialog the locked items are disabled.
void reportOpts_setWatermarkSettings(MSDialog* dialog);
// Switches off the design-file columns whose checks have nothing to check
// (and disables their items in the open dialog). 0.
int reportOpts_disableUndefinedColumns();
// Loads the custom design-file commands of the list text ("name, key-in,
// type, templates" entries separated by ";") into the array, at most
// maximum of them; *count gets the number loaded. With a list model a row
// per command is appended. The count is set to 0 first; 0x8000 (after
// that) for a null text, array or count.
int reportOpts_insertCustomCommands(ListModel* list, const TChar* text, ReportCustomCommand* commands, int32_t* count,
                                    int maximum);

// Key-ins: choose the text, CSV and XML output folders (0x03160508 to
// 0x0316050a); restore the default queries (0x03171101 to 0x03171107).
int reportOpts_chooseTextFolder(const TChar* unparsed);
int reportOpts_chooseCSVFolder(const TChar* unparsed);
int reportOpts_chooseXMLFolder(const TChar* unparsed);
int reportCmd_defaultSQLInfo(const TChar* unparsed);
int reportCmd_defaultSQLDesign(const TChar* unparsed);
int reportCmd_defaultSQLAllErrors(const TChar* unparsed);
int reportCmd_defaultSQLErrorSummary(const TChar* unparsed);
int reportCmd_defaultSQLFeatureSummary(const TChar* unparsed);
int reportCmd_defaultSQLWatermarks(const TChar* unparsed);
int reportCmd_defaultSQLSearchReplace(const TChar* unparsed);
