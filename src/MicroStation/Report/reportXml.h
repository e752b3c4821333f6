// reportXml: the XML report documents, one per report kind, and their slots.
//
// A report document is UTF-8 XML: the root "ECSchema" with the attributes
// schemaName "Trelvamond XML Report", nameSpacePrefix "QJ" and version
// "1.0" in that order; "ColumnNames" with one empty element per column (a
// custom command's column with the integer attribute "ColumnType"); and
// "AllRows" with one "Row" per table row, whose children are named like the
// columns. Native storage keeps the documents as the report tables in the
// report source's folder; database storage keeps them in the temporary
// report folder (disciplineFile_buildReportFileName with the temporary
// flag).
//
// Slots: for each of the nine kinds the module keeps the document, its root
// and its "AllRows" element. They belong to the report run and are empty
// outside it; a write into an empty slot does nothing. "AllRows" stays
// detached until the first row is added.
#pragma once
#include <string>

#include "msXml.h"
#include "tlDBWin.h"
#include "tlTypes.h"

// The addresses of the kind's three slots: 0; 0x8000 for a null address or
// a kind that is not one of the nine bits.
int reportXml_getDomRefAndRootNode(int kind, CXmlDom*** dom, CXmlNode*** root, CXmlNode*** allRows);
// Prepares the kind's document for a run: with removeExisting the earlier
// file is deleted; without it an existing file is loaded (its "AllRows"
// kept). Otherwise a new document. 0; 0x8000 for a null name or a kind that
// is not one bit; the host's status when no document can be made.
int reportXml_initDomRefAndRootNode(int kind, const TChar* table, bool removeExisting);
// For a run that writes no document of the kind: the earlier file is
// deleted and the slot stays empty, so that rows go to the tables alone.
// 0; 0x8000 for a null name or a kind that is not one bit.
int reportXml_dropDocument(int kind, const TChar* table);
// Frees the kind's document and clears its slots: 0; 0x8000 for a kind that
// is not one of the nine bits.
int reportXMl_destroyDomRefAndRootNode(int kind);
// Saves the document as UTF-8 to the table's file (temporary folder when
// temporary is set) with the folder word "Reporting". The path builder's
// status when no path can be formed; 0x8000 for a null argument.
int reportXml_exportFile(const TChar* table, CXmlDom* dom, bool temporary);
// Writes Num_Errors and Num_Passed into the first information row whose
// User_Name and Action_Date both equal the texts and saves the file: the
// save's status; 0 when no row matches; 0x8000 for a null number text or a
// missing file; the load status when it does not load.
int reportXml_updateInfo(const TChar* number, long errors, long passed, const TChar* actionDate, const TChar* userName);
// Zeroes the descriptor and fills its column count, names and types
// ("ColumnType", else 0) from the document's "ColumnNames". 0 once the file
// loaded (count 0 without "ColumnNames"); 0x8000 for null arguments or a
// missing file; the load status when it does not load. The caller frees the
// descriptor with tlDBWin_freeSQLDADescriptorW.
int reportXml_buildTemplateSqlDataFromColumnNames(MS_sqlda* columns, const TChar* path);

// ---- helpers shared by the report modules ------------------------------------------
// A new document with the root "ECSchema" and its three attributes set as
// the document's root: 0 and both handles; the host's status otherwise
// (nothing kept).
int reportXml_createDocument(CXmlDom** dom, CXmlNode** root);
// The first child element of parent with that name (null when none). The
// caller frees the handle with mdlXMLDomNode_free.
CXmlNode* reportXml_findChild(CXmlNode* parent, const TChar* name);
// The number of element children of the node.
int reportXml_countElements(CXmlNode* node);
// The text of an element (empty when it has none).
std::u16string reportXml_text(CXmlNode* element);
// Saves a report document as UTF-8 with the folder word "Reporting".
int reportXml_save(CXmlDom* dom, const TChar* path);
