// reportNames: the names list of the generator dialog's report-name combo
// box (item 38004), the mapping from a user report name to its internal name
// (the report number that names the tables) and default names from
// templates with macros between double dollar signs.
//
// Names list: a list model of 3 columns (name, user name, action date);
// column 0's info field 0 holds the report number (-1 for an entry rebuilt
// from information tables). Texts are wide unless said; results 0 or 0x8000.
#pragma once
#include "msDialog.h"
#include "msListModel.h"
#include "reportItemIds.h"
#include "tlTypes.h"

ListModel* reportNames_createList();
int reportNames_addEntry(ListModel* names, const TChar* name, const TChar* userName, const TChar* actionDate,
                         Int64 number);
// Each out may be null; texts point into the model.
int reportNames_getEntryByRow(ListModel* names, const TChar** name, const TChar** userName, const TChar** actionDate,
                              Int64* number, int row);
int reportNames_getEntryByName(ListModel* names, const TChar* name, const TChar** userName, const TChar** actionDate,
                               Int64* number);
int reportNames_updateEntryByName(ListModel* names, const TChar* name, const TChar* userName, const TChar* actionDate,
                                  Int64 number);
// The internal name (narrow, 256 bytes): the number in decimal when it is 0
// or more; else the name when there is one; else the next free report
// number, at least 1. Nothing for a null out.
int reportNames_getInternalName(char* out, const char* name, Int64 number);
// Sets gSettings.dialog.report.cReportNameA from cUserReportNameA.
void reportNames_updateReportNumFromName(ListModel* names);
// Rebuilds the names list of the dialog's combo box 38004 from the index
// (or, when that fails, from the information tables, written out as a new
// index).
void reportNames_buildReportNames(MSDialog* dialog);
// Copies the template (at most size - 1 characters) and replaces the macros
// $$USERFULLNAME$$, $$USERFIRSTNAME$$, $$USERINITIALS$$, $$CURRENTFILE$$ and
// $$CURRENTMODEL$$ (case ignored, first occurrence only). A replacement that
// would not fit empties the text. Nothing for a null or empty template.
int reportNames_getDefaultReportName(TChar* out, const TChar* templateText, int size);
// The same, macros replaced only when the text holds "$$"; a text holding a
// configuration macro is then replaced by its expansion when that is set.
int reportNames_getDefaultReportOutputName(TChar* out, const TChar* templateText, int size);
