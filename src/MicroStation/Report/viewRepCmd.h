// viewRepCmd: the report viewer's key-ins (command numbers 0x0317GGSS).
// Handlers take the key-in's argument, which they do not read, and
// return 0.
#pragma once
#include "commandNumbers.h"
#include "tlTypes.h"

// 0x03170100: opens the viewer on the information kind of the current
// report, with the kinds that fit the generator's last page, at the saved
// size, titled "Viewing Report: '%s'" (the user's report name).
int viewRepCmd_open(const TChar* unparsed);
// 0x03170300: fills the list; every column then sorts by the shared value
// comparison, and the top row stays.
int viewRepCmd_submit(const TChar* unparsed);
// 0x03170400: shows the kind gSettings.dialog.report.iReportType.
int viewRepCmd_selectReportType(const TChar* unparsed);
// 0x03170500: asks for a saved text or CSV file ("Edit Text File Report")
// and opens it with its program (0x03060000 with the quoted path).
// 0x03170600: asks for a file ("Export Report as Text File") and saves the
// list into it. Both need a login, the reporting right and editors that are
// not read-only.
int viewRepCmd_editTextFile(const TChar* unparsed);
int viewRepCmd_exportTextFile(const TChar* unparsed);
// 0x03170700 / 0x03170800: hides / shows the query line.
int viewRepCmd_hideSqlQuery(const TChar* unparsed);
int viewRepCmd_showSqlQuery(const TChar* unparsed);
// 0x03170900, 0x03170a00, 0x03170d00: conform, drop or delete the elements
// behind the selected rows (viewRepRows.h). They need a login (the connect
// dialog opens when nobody is logged in) and the conform right.
int viewRepCmd_conformSelected(const TChar* unparsed);
int viewRepCmd_dropSelected(const TChar* unparsed);
int viewRepCmd_deleteSelected(const TChar* unparsed);
// 0x03170e00: toggles skipping elements that also conform; 0x03170f00 the
// symbology icons (the list is filled again).
int viewRepCmd_toggleConformingElms(const TChar* unparsed);
int viewRepCmd_toggleIcons(const TChar* unparsed);
// 0x03171201 to 0x03171204: toggle the "do not show again" flags of the
// conform, drop and delete confirmations and of the question about elements
// that also conform.
int viewRepCmd_togglePromptConformTo(const TChar* unparsed);
int viewRepCmd_togglePromptDrop(const TChar* unparsed);
int viewRepCmd_togglePromptDelete(const TChar* unparsed);
int viewRepCmd_togglePromptConformingElms(const TChar* unparsed);
