// viewRep: the report viewer (dialog 36), which lists the rows of one kind
// of the current report (gSettings.dialog.report.cReportNameA) in its list
// box VIEWREP_LIST_ID: in database storage the rows of the query line
// (gSettings.dialog.report.cSqlQueryA, run only when it is one SELECT
// statement), in native storage every row of the kind's report document.
// From the list the user saves the rows as a text or CSV file and acts on
// the elements behind them (viewRepRows.h).
//
// Coordinates are dialog units unless said; sizes kept in the settings
// (dialog.viewReport.iLastDialogWidth, iLastDialogHeight) are pixels.
// Results are 0 and 0x8000 unless said otherwise.
#pragma once
#include "dialogIds.h"
#include "reportItemIds.h"
#include "tlTypes.h"

class MSDialog;
struct RawItemHdr;
struct ListModel;
struct ListCell;
struct MS_sqlda;

constexpr int VIEWREP_MENU_ID = 30575;
constexpr int VIEWREP_POPUP_MENU_ID = 31055;
constexpr int VIEWREP_DIALOG_HOOK = 41018;
constexpr int VIEWREP_LIST_HOOK = 41020;
// The smallest and the first size of the viewer.
constexpr int VIEWREP_MIN_WIDTH = 540;
constexpr int VIEWREP_MIN_HEIGHT = 144;
constexpr int VIEWREP_FIRST_HEIGHT = 300;
// The list shows at most this many rows of a report.
constexpr int VIEWREP_MAX_ROWS = 65535;
// The plug-in's check icons of yes/no columns.
constexpr int VIEWREP_ICON_YES = 39207;
constexpr int VIEWREP_ICON_NO = 39208;

// The viewer, its list box and the list box's model; any out may be null.
// 0 when every one asked for was found (the others are null).
int viewRep_getDialogItems(MSDialog** dialog, RawItemHdr** listBox, ListModel** listModel);
// The kind the radio button selects; 0 for another item.
int viewRep_kindOfRadioButton(int itemId);
// Turns on the radio button of gSettings.dialog.report.iReportType and off
// the others.
void viewRep_setRadioButtons(MSDialog* dialog);
// Lays the viewer out again: the saved size, the query line and Submit
// only in database storage with dialog.viewReport.iViewSQLQuery, the six
// check marks of the menu.
int viewrep_updateDialog(MSDialog* dialog);
// Places the list 114 units below the top (84 without the query line) and
// fits it to width x height pixels, the query line, its group box and
// Submit to the width.
int viewRep_resizeDialog(MSDialog* dialog, int width, int height);
// The kind's query with each "<TABLE>" replaced by the table, as narrow text
// of at most limit bytes; an empty text and 0x8000 for a kind that is not
// one of the nine; 0x8000 too for a longer query, cut at a whole character.
int viewRep_getSqlQuery(char* query, int limit, const TChar* table, int kind);
// Shows the kind gSettings.dialog.report.iReportType: queues the submit when
// the kind exists, else says so and falls back to the last kind shown (or
// closes the viewer when even the information kind is missing).
int viewRep_selectReportType();
// Fills the list from the query line (database) or the kind's report
// document (native). Nothing without the viewer.
int viewRep_submit();
// Makes the list box's columns those of the descriptor: title, width 48.
int viewrep_buildListBox(const MS_sqlda* columns, RawItemHdr* listBox);
// The cell's symbology icon by its column's name (none for an empty value).
// Always 0.
int viewRep_setIconByColumnName(MSDialog* dialog, ListCell* cell, const TChar* columnName, const TChar* value);
// With icons on and the viewer open, every non-empty cell's icon again.
void viewRep_updateAllIcons();
// Writes the list to the file: an extension "TXT" (any case) the titles, a
// line of "-" and fixed-width rows; any other the rows separated by ",".
int viewrep_saveReport(const TChar* path);
